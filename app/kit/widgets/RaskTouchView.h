#pragma once

#include <memory>
#include <string>

#include "platform/ui/views/View.h"

namespace ui {
class GestureRecognizer;
}
class RaskTouchView;

// What a touch view tells its owner; optional.
class RaskTouchViewDelegate {
public:
    virtual ~RaskTouchViewDelegate() = default;
    virtual void touchedInView(RaskTouchView& view) {}
};

// A clear view laid behind input panels: a tap anywhere on it reaches the
// delegate, so that a tap beside a panel can end editing. Main thread.
class RaskTouchView : public ui::View {
public:
    // initWithFrame: clear, with a tap recogniser calling viewTaped.
    static std::shared_ptr<RaskTouchView> initWithFrame(const ui::Rect& frame);
    static std::shared_ptr<RaskTouchView> create(const ui::Rect& frame = {}) { return initWithFrame(frame); }
    std::string className() const override { return "RaskTouchView"; }

    std::shared_ptr<RaskTouchViewDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<RaskTouchViewDelegate> delegate) { delegate_ = std::move(delegate); }

    // The tap recogniser's action.
    void viewTaped(ui::GestureRecognizer& recognizer);

protected:
    using ui::View::View;
    void didCreate() override;

private:
    std::weak_ptr<RaskTouchViewDelegate> delegate_;
};
