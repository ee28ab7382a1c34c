/*
 * Draws a title bar on a root view in the order bar, title, button, so the later ones lie above
 * the bar, and returns the button for the caller to wire; a Look carries what differs between
 * screens.
 */
#include "app/payment/recharge/RechargeHeader.h"

#include "app/kit/frame/BaseScreenBuilders.h"
#include "app/kit/frame/FrameMetrics.h"
#include "platform/ui/views/Button.h"
#include "platform/ui/views/ImageView.h"
#include "platform/ui/views/Label.h"

namespace recharge_header {

std::shared_ptr<ui::Button> build(ui::View& root, const std::string& title, const Look& look) {
    const double width = kit::screenWidth();
    // The bar's lower edge stays at y 50: an origin of -20 gives a height of 70, an origin of 0
    // gives 50.
    const double top = root.bounds().origin.y;
    auto bar = ui::ImageView::create(ui::Rect(0, top, width, 50 - top));
    bar->setName("titleBar");
    bar->setBackgroundColor(kit::skyBlue());
    root.addSubview(bar);

    auto label = kit::makeBarTitle(ui::Rect(0, 0, width, 50));
    label->setFont(look.titleFont);
    label->setText(title);
    root.addSubview(label);

    auto button = kit::makeBarButton("back", look.buttonFrame, look.buttonImage, look.buttonHighlightedImage);
    button->setHidden(false);
    root.addSubview(button);
    return button;
}

Look backArrowLook(ui::Font titleFont) {
    return Look{std::move(titleFont), ui::Rect(0, 3, 50, 44), "Public-BackBtn.png", "Public-BackBtnON.png"};
}

}  // namespace recharge_header
