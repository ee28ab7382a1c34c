/*
 * Supplies the digit cell's layout from code: a builder is registered under the interface file's
 * name, and loading registers it if needed before asking the registry for the cell.
 */
#include "app/kit/widgets/TickView.h"

#include <vector>

#include "platform/ui/nib/NibRegistry.h"
#include "platform/ui/views/Label.h"

namespace {

std::vector<std::shared_ptr<ui::View>> buildTickView(ui::Responder*) {
    auto tick = TickView::create({0, 0, 30, 40});
    auto label = ui::Label::create(tick->bounds());
    label->setTextAlignment(ui::TextAlignment::Center);
    label->setBackgroundColor(ui::Color::clearColor());
    label->setAutoresizingMask(ui::AutoresizingMask::FlexibleWidth | ui::AutoresizingMask::FlexibleHeight);
    tick->addSubview(label);
    // Only stores the pointer in text_; the addSubview() above is what puts the label in the view
    // tree, so both calls are needed.
    tick->setText(label);
    return {tick};
}

}  // namespace

std::shared_ptr<TickView> TickView::initWithFrame(const ui::Rect& frame) { return adopt(new TickView(frame)); }

void TickView::registerInterfaceFileIfNeeded() {
    // A layout already registered under this name is kept, so repeated loads add nothing.
    if (!ui::NibRegistry::contains(kInterfaceFileName)) ui::NibRegistry::add(kInterfaceFileName, buildTickView);
}

std::shared_ptr<TickView> TickView::loadFromInterfaceFile() {
    registerInterfaceFileIfNeeded();
    return ui::NibRegistry::loadFirst<TickView>(kInterfaceFileName);
}

void TickView::setText(std::shared_ptr<ui::Label> label) { text_ = std::move(label); }
