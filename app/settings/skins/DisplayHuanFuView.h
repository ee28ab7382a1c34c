#pragma once

#include <memory>
#include <string>

#include "platform/ui/views/View.h"

namespace ui {
class Button;
class ImageView;
}  // namespace ui

class DisplayHuanFuViewDelegate {
public:
    virtual ~DisplayHuanFuViewDelegate() = default;
    // changeHuanfu: the pressed apply button, tagged with its skin.
    virtual void changeHuanfu(ui::Button& sender) = 0;
};

// One page of the skin chooser, w by h: the skin's preview picture at
// (0, 40, w, h - 100) over a strip (0, h - 60, w, 60) of RGB (248, 248, 248)
// holding the apply button ((w - 140) / 2, h - 38, 140, 38), which tells the
// delegate (held weakly).
class DisplayHuanFuView : public ui::View {
public:
    // initWithFrame: the strip, the preview and the apply button for the
    // page's size.
    static std::shared_ptr<DisplayHuanFuView> initWithFrame(const ui::Rect& frame);
    static std::shared_ptr<DisplayHuanFuView> create(const ui::Rect& frame) { return initWithFrame(frame); }
    std::string className() const override { return "DisplayHuanFuView"; }

    const std::shared_ptr<ui::ImageView>& huanFuImage() const { return huanFuImage_; }
    const std::shared_ptr<ui::Button>& huanFuButton() const { return huanFuButton_; }
    std::shared_ptr<DisplayHuanFuViewDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<DisplayHuanFuViewDelegate> delegate) { delegate_ = std::move(delegate); }

    void buttonPressed(ui::Button& sender);

protected:
    using ui::View::View;
    void didCreate() override;

private:
    std::shared_ptr<ui::ImageView> huanFuImage_;
    std::shared_ptr<ui::Button> huanFuButton_;
    std::weak_ptr<DisplayHuanFuViewDelegate> delegate_;
};
