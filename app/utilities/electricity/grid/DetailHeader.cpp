/*
 * Builds the picture and the back button that detail screens put at their top, and shifts a root
 * view's coordinates so that content drawn from y 0 clears the status bar.
 */
#include "app/utilities/electricity/grid/DetailHeader.h"

#include "app/kit/frame/FrameMetrics.h"
#include "platform/ui/image/Image.h"
#include "platform/ui/views/Button.h"
#include "platform/ui/views/ImageView.h"

namespace electricity {

std::shared_ptr<ui::ImageView> detailHeaderImage(const ui::Rect& frame) {
    auto header = ui::ImageView::create(frame);
    header->setName("headBg");
    header->setImage(ui::Image::imageNamed("Public_navDetail_Image.png"));
    return header;
}

std::shared_ptr<ui::Button> detailBackButton(double top) {
    auto button = ui::Button::buttonWithType(ui::ButtonType::Custom);
    button->setName("backButton");
    button->setFrame({0, top, 50, kit::kBarHeight});
    button->setImage(ui::Image::imageNamed("Public_navDetailBack_Image.png"), ui::ControlState::Normal);
    button->setImage(ui::Image::imageNamed("Public_navDetailBack_ImageON.png"), ui::ControlState::Highlighted);
    return button;
}

void layOutUnderStatusBar(ui::View& root, ui::View* headerPicture) {
    if (!kit::statusBarOverlaps()) return;
    if (headerPicture) headerPicture->setFrame({0, -20, 320, 64});
    // The size is read back so that only the origin moves. With the origin at -20, a subview at y
    // 0 appears 20 points down, and the header from -20 to 44 fills the top 64 points.
    const ui::Size size = root.bounds().size;
    root.setBounds({0, -20, size.width, size.height});
}

}  // namespace electricity
