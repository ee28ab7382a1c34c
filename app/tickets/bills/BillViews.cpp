/*
 * Builds the label and the empty-receipt band that the bill screens have in common. Both functions
 * return the view they made, but the label still needs adding to a parent, while the band is
 * already in its root.
 */
#include "app/tickets/bills/BillViews.h"

#include "app/tickets/bills/BillValues.h"
#include "platform/ui/image/Image.h"
#include "platform/ui/views/ImageView.h"
#include "platform/ui/views/Label.h"

namespace bills {

std::shared_ptr<ui::Label> makeLabel(const ui::Rect& frame, const std::string& text, const ui::Font& font,
                                     const ui::Color& colour, ui::TextAlignment alignment) {
    auto label = ui::Label::create(frame);
    label->setText(text);
    label->setFont(font);
    label->setTextColor(colour);
    label->setTextAlignment(alignment);
    return label;
}

std::shared_ptr<ui::View> addEmptyReceipt(ui::View& root) {
    constexpr double kReceiptBandTop = 50;
    // The height is worked out here from the root's bounds: a root 480 high gets a band 430 high.
    auto band = ui::View::create(ui::Rect(0, kReceiptBandTop, 320, root.bounds().size.height - kReceiptBandTop));
    band->setName("emptyReceipt");
    band->setBackgroundColor(moduleBlue());
    // This frame is relative to the band, so the picture starts at y 150 in the root.
    auto receipt = ui::ImageView::create(ui::Rect(0, 100, 320, 255));
    receipt->setName("receipt");
    receipt->setImage(ui::Image::imageNamed("User_myOrder_empty_receipt.png"));
    band->addSubview(receipt);
    root.addSubview(band);
    return band;
}

}  // namespace bills
