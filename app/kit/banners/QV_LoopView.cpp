/*
 * Shows one advert picture and, while its button is visible, passes taps to a delegate together
 * with the advert held at that moment. didCreate adds the button last, so it lies over the picture
 * and the strip. setConfigurationWSDisplayTitle then picks what is visible, and
 * setLoopViewWithDictionary can replace the record at any time after creation.
 */
#include "app/kit/banners/QV_LoopView.h"

#include "app/kit/banners/BannerSupport.h"
#include "platform/ui/views/Button.h"
#include "platform/ui/views/ImageView.h"
#include "platform/ui/views/Label.h"

std::shared_ptr<QV_LoopView> QV_LoopView::initWithFrame(const ui::Rect& frame) {
    return adopt(new QV_LoopView(frame));
}

void QV_LoopView::didCreate() {
    ui::View::didCreate();
    const ui::Size size = bounds().size;

    displayImage_ = ui::ImageView::create({0, 0, size.width, size.height});
    displayImage_->setName("displayImage");
    displayImage_->setContentMode(ui::ContentMode::ScaleToFill);
    addSubview(displayImage_);

    // Measured up from the bottom edge: in an item 150 high the strip starts at 150 - 30 = 120.
    garyView_ = ui::View::create({0, size.height - kTitleStripHeight, size.width, kTitleStripHeight});
    garyView_->setName("garyView");
    garyView_->setBackgroundColor(ui::Color::blackColor());
    garyView_->setAlpha(0.5);
    garyView_->setHidden(true);
    addSubview(garyView_);

    imageTitle_ = ui::Label::create({10, 0, size.width - 20, kTitleStripHeight});
    imageTitle_->setName("imageTitle");
    imageTitle_->setBackgroundColor(ui::Color::clearColor());
    imageTitle_->setTextColor(ui::Color::whiteColor());
    imageTitle_->setFont(ui::Font::systemFontOfSize(15));
    // The label is a child of the strip, so hiding or showing the strip takes the title with it.
    garyView_->addSubview(imageTitle_);

    clickButton_ = ui::Button::buttonWithType(ui::ButtonType::Custom);
    clickButton_->setName("clickButton");
    clickButton_->setFrame({0, 0, size.width, size.height});
    clickButton_->setHidden(true);
    clickButton_->addTarget(sharedFromThis<QV_LoopView>(), &QV_LoopView::clickButtonPressed,
                            ui::ControlEvent::TouchUpInside);
    addSubview(clickButton_);
}

void QV_LoopView::setLoopViewWithDictionary(const base::Dictionary& advert) {
    imageDic_ = advert;
    banner_support::loadAdvertImage(displayImage_, base::Value(imageDic_));
}

void QV_LoopView::setConfigurationWSDisplayTitle(std::uint32_t title, std::uint32_t clickType) {
    if (title == 1) garyView_->setHidden(false);
    else if (title == 0) garyView_->setHidden(true);
    if (clickType == 1) clickButton_->setHidden(false);
    else if (clickType == 0) clickButton_->setHidden(true);
}

void QV_LoopView::clickButtonPressed() {
    // A copy: the delegate may refill this item while it handles the tap.
    const base::Dictionary advert = imageDic_;
    // Locking the weak pointer keeps the delegate alive for the whole call; if it is already gone,
    // the tap is dropped.
    if (auto d = loopDelegate()) d->clickImageOpration(advert);
}
