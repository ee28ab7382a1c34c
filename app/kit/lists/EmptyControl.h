#pragma once

#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "platform/ui/views/View.h"

// The empty-list view: transparent, a grey title 30 points above the
// vertical centre, and one button over the whole view that runs a block
// (the list's retry).
class EmptyControl : public ui::View {
public:
    using ClickBlock = std::function<void()>;

    // initWithTitle:frame:onClick:
    static std::shared_ptr<EmptyControl> initWithTitle(const std::string& title, const ui::Rect& frame,
                                                       ClickBlock onClick);
    static std::shared_ptr<EmptyControl> create(const std::string& title, const ui::Rect& frame, ClickBlock onClick) {
        return initWithTitle(title, frame, std::move(onClick));
    }
    std::string className() const override { return "EmptyControl"; }

    const ClickBlock& btnClickBlock() const { return btnClickBlock_; }
    void setBtnClickBlock(ClickBlock block) { btnClickBlock_ = std::move(block); }
    // Runs the block when there is one.
    void btnClick();

protected:
    EmptyControl(const ui::Rect& frame, std::string title, ClickBlock onClick)
        : ui::View(frame), title_(std::move(title)), btnClickBlock_(std::move(onClick)) {}
    void didCreate() override;

private:
    std::string title_;
    ClickBlock btnClickBlock_;
};
