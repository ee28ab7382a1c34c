/*
 * Applies the cashier's look to a title bar that the caller owns.
 */
#include "app/payment/cashier/LMPayTitleBar.h"

#include "app/payment/cashier/LMPayArtwork.h"
#include "platform/ui/views/ImageView.h"

namespace lmpay {

void styleTitleBar(QVTitleBarView& bar, const std::string& title) {
    bar.setBackgroundColor(ui::Color::whiteColor());
    bar.setTitle(title);
    bar.setTitleColor(titleBlue());
    bar.setBackButtonImage(kBackImage);
    // The line is placed from the bar's present bounds, so size the bar first. A second call would
    // add a second line.
    const ui::Size size = bar.bounds().size;
    auto line = ui::ImageView::create(ui::Rect(0, size.height - 1, size.width, 1));
    line->setName("separateLine");
    line->setImage(ui::Image::imageNamed(kSeparateLine));
    bar.addSubview(line);
}

}  // namespace lmpay
