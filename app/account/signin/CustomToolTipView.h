#pragma once

#include <memory>

#include "platform/ui/views/View.h"

namespace ui {
class Button;
}

// Told when the tip's button is pressed.
class customViewDelgete {
public:
    virtual ~customViewDelgete() = default;
    virtual void tooptipBtnAction(ui::Button&) {}
};

// The white "绑定成功" tip with its picture, a blue border and a "确  定"
// button that passes itself to the delegate.
class CustomToolTipView : public ui::View {
public:
    static std::shared_ptr<CustomToolTipView> initWithFrame(const ui::Rect& frame);
    std::string className() const override { return "CustomToolTipView"; }

    void setDelgete(std::weak_ptr<customViewDelgete> delegate) { delgete_ = std::move(delegate); }
    std::shared_ptr<customViewDelgete> delgete() const { return delgete_.lock(); }
    void Action(ui::Button& sender);

protected:
    explicit CustomToolTipView(const ui::Rect& frame) : ui::View(frame) {}

private:
    void build();
    std::weak_ptr<customViewDelgete> delgete_;
};
