/*
 * Decides which transfer pane a host receives: one from the registered maker, or a grey view with
 * a centred text. The maker is shared by the whole process and read on each make call, so setting
 * it later does not alter panes already made.
 */
#include "app/transit/bus/TransferSearchPane.h"

#include "platform/ui/views/Label.h"

namespace {

TransferSearchPane::Maker& registeredMaker() {
    // Created on first use and never deleted, so it stays usable during static setup and exit.
    static auto* maker = new TransferSearchPane::Maker();
    return *maker;
}

}  // namespace

std::shared_ptr<TransferSearchPane> TransferSearchPane::make(const ui::Rect& frame,
                                                             std::weak_ptr<TransferSearchViewDelegate> delegate) {
    if (const auto& maker = registeredMaker()) {
        // A maker that returns null also leads to the placeholder.
        if (auto pane = maker(frame, std::move(delegate))) return pane;
    }
    return adopt(new TransferSearchPane(frame));
}

void TransferSearchPane::setMaker(Maker maker) { registeredMaker() = std::move(maker); }

void TransferSearchPane::didCreate() {
    ui::View::didCreate();
    setBackgroundColor(ui::Color::grey255(235));
    auto label = ui::Label::create(ui::Rect(0, 40, bounds().size.width, 20));
    label->setName("placeholder");
    label->setBackgroundColor(ui::Color::clearColor());
    label->setTextColor(ui::Color::grey255(153));
    label->setTextAlignment(ui::TextAlignment::Center);
    label->setFont(ui::Font::systemFontOfSize(15));
    label->setText(kPlaceholderText);
    addSubview(label);
}
