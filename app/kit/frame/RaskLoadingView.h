#pragma once

#include <memory>

#include "platform/ui/controls/SmallControls.h"
#include "platform/ui/views/View.h"

// A translucent overlay with a grey spinner in its middle, shown while a
// list or a detail loads. Built hidden.
class RaskLoadingView : public ui::View {
public:
    // The same as initWithFrame.
    static std::shared_ptr<RaskLoadingView> create(const ui::Rect& frame);
    // initWithFrame:
    static std::shared_ptr<RaskLoadingView> initWithFrame(const ui::Rect& frame);
    std::string className() const override { return "RaskLoadingView"; }

    // Unhides, starts the spinner and comes to the front of its superview
    // (when it has one).
    void show();
    // Hides and stops the spinner.
    void dismiss();

    const std::shared_ptr<ui::ActivityIndicatorView>& actView() const { return actView_; }
    void setActView(std::shared_ptr<ui::ActivityIndicatorView> view) { actView_ = std::move(view); }

protected:
    explicit RaskLoadingView(const ui::Rect& frame) : ui::View(frame) {}
    void didCreate() override;

private:
    std::shared_ptr<ui::ActivityIndicatorView> actView_;
};
