#pragma once

// A transparent view that runs an action whenever a touch lands on it and
// lets the touch go on to the views beneath: the gallery lays it over the
// pictures during a slide show, so any touch ends the show and still works.

#include <functional>
#include <memory>
#include <string>

#include "platform/ui/views/View.h"

class VekTaOverlayView : public ui::View {
public:
    static std::shared_ptr<VekTaOverlayView> create(const ui::Rect& frame = {});
    // initWithFrame: a plain view.
    static std::shared_ptr<VekTaOverlayView> initWithFrame(const ui::Rect& frame);
    std::string className() const override { return "VekTaOverlayView"; }

    // Replaces an earlier action.
    void addActionWhenTouch(std::function<void()> action) { block_ = std::move(action); }
    const std::function<void()>& block() const { return block_; }
    void setBlock(std::function<void()> action) { block_ = std::move(action); }

    // Runs the action for a point inside; never answers a view of its own.
    std::shared_ptr<ui::View> hitTest(ui::Point point, const ui::Event* event) override;

protected:
    explicit VekTaOverlayView(const ui::Rect& frame) : ui::View(frame) {}

private:
    std::function<void()> block_;
};
