#include "app/kit/widgets/TickView.h"

#include "platform/ui/views/Label.h"

std::shared_ptr<TickView> TickView::create(const ui::Rect& frame) { return adopt(new TickView(frame)); }

void TickView::didCreate() {
    ui::View::didCreate();
    auto label = ui::Label::create(bounds());
    label->setTextAlignment(ui::TextAlignment::Center);
    label->setBackgroundColor(ui::Color::clearColor());
    label->setAutoresizingMask(ui::AutoresizingMask::FlexibleWidth | ui::AutoresizingMask::FlexibleHeight);
    setText(label);
}

void TickView::setText(std::shared_ptr<ui::Label> label) {
    if (label == text_) return;
    if (text_) text_->removeFromSuperview();
    text_ = std::move(label);
    if (text_ && text_->superview().get() != this) addSubview(text_);
}
