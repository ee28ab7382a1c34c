#pragma once

#include <memory>
#include <string>

#include "platform/ui/textinput/TextField.h"
#include "platform/ui/views/View.h"

namespace ui {
class ImageView;
}

// The grey search bar of the flight-number search and the air-quality
// screen: a rounded field picture across the screen with the magnifier at
// its left and a centred text field (tag 100) on it. The bar is its
// field's delegate. Main thread.
class QVSearchBarV : public ui::View, public ui::TextFieldDelegate {
public:
    static constexpr long kFieldTag = 100;

    // initWithFrame: the grey bar with the field picture, the magnifier and
    // the field.
    static std::shared_ptr<QVSearchBarV> initWithFrame(const ui::Rect& frame);
    static std::shared_ptr<QVSearchBarV> create(const ui::Rect& frame = {}) { return initWithFrame(frame); }
    std::string className() const override { return "QVSearchBarV"; }

    const std::shared_ptr<ui::TextField>& searchT() const { return searchT_; }
    void setSearchT(std::shared_ptr<ui::TextField> field) { searchT_ = std::move(field); }
    const std::shared_ptr<ui::ImageView>& searchIcon() const { return searchIcon_; }
    // The picture behind the field.
    const std::shared_ptr<ui::ImageView>& fieldImage() const { return fieldImage_; }

    // --- field delegate ----------------------------------------------------
    // Nothing happens when the field starts editing.
    void textFieldDidBeginEditing(ui::TextField&) override {}

protected:
    using ui::View::View;
    void didCreate() override;

private:
    std::shared_ptr<ui::ImageView> fieldImage_;
    std::shared_ptr<ui::ImageView> searchIcon_;
    std::shared_ptr<ui::TextField> searchT_;
};
