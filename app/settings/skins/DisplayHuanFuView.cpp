/*
 * Lays out one page of the skin chooser from its size and passes a press of its button on to the
 * delegate. The preview picture and the button's tag are left for the owner to set.
 */
#include "app/settings/skins/DisplayHuanFuView.h"

#include "platform/ui/image/Image.h"
#include "platform/ui/views/Button.h"
#include "platform/ui/views/ImageView.h"

std::shared_ptr<DisplayHuanFuView> DisplayHuanFuView::initWithFrame(const ui::Rect& frame) {
    return adopt(new DisplayHuanFuView(frame));
}

void DisplayHuanFuView::didCreate() {
    ui::View::didCreate();
    const double w = bounds().size.width;
    const double h = bounds().size.height;
    auto strip = ui::View::create(ui::Rect(0, h - 60, w, 60));
    strip->setBackgroundColor(ui::Color::rgb255(248, 248, 248));
    addSubview(strip);
    // For h 400 the picture spans y 40 to 340, exactly down to the strip.
    huanFuImage_ = ui::ImageView::create(ui::Rect(0, 40, w, h - 100));
    huanFuImage_->setName("huanFuImage");
    huanFuImage_->setContentMode(ui::ContentMode::ScaleAspectFit);
    addSubview(huanFuImage_);
    huanFuButton_ = ui::Button::create(ui::Rect((w - 140) / 2, h - 38, 140, 38));
    huanFuButton_->setName("huanFuButton");
    huanFuButton_->setBackgroundImage(ui::Image::imageNamed("votied_post_btnOn.png"), ui::ControlState::Normal);
    // Needs a shared owner, which a constructor does not have yet.
    huanFuButton_->addTarget(sharedFromThis<DisplayHuanFuView>(), &DisplayHuanFuView::buttonPressed,
                             ui::ControlEvent::TouchUpInside);
    addSubview(huanFuButton_);
}

// With the delegate gone, a press does nothing.
void DisplayHuanFuView::buttonPressed(ui::Button& sender) {
    if (auto listener = delegate()) listener->changeHuanfu(sender);
}
