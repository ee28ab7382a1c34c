/*
 * Wraps one TextField and turns its events into SearchBarDelegate calls. The bar is the field's
 * delegate for focus and the return key, and listens to EditingChanged for the text. The field
 * exists only once didCreate has run, and the accessors use it unchecked.
 */
#include "platform/ui/textinput/SearchBar.h"

#include <algorithm>

#include "platform/ui/views/Control.h"

namespace ui {

namespace {

// The field's inset in the bar.
constexpr double kFieldInsetX = 8;
constexpr double kFieldInsetY = 6;

}  // namespace

std::shared_ptr<SearchBar> SearchBar::create(const Rect& frame) { return adopt(new SearchBar(frame)); }

void SearchBar::didCreate() {
    View::didCreate();
    field_ = TextField::create();
    field_->setBorderStyle(TextBorderStyle::RoundedRect);
    field_->setBackgroundColor(Color::whiteColor());
    field_->setFont(Font::systemFontOfSize(15));
    field_->setReturnKeyType(ReturnKeyType::Search);
    field_->setDelegate(std::weak_ptr<TextFieldDelegate>(sharedFromThis<SearchBar>()));
    // The bar owns the field and so this action; a strong pointer here would make a cycle and keep
    // both alive.
    std::weak_ptr<SearchBar> weakBar = sharedFromThis<SearchBar>();
    field_->addAction(
        "SearchBar.textDidChange",
        [weakBar](Control&, const Event*) {
            if (auto bar = weakBar.lock()) bar->fieldTextChanged();
        },
        ControlEvent::EditingChanged);
    addSubview(field_);
    setNeedsLayout();
}

void SearchBar::layoutSubviews() {
    View::layoutSubviews();
    const Rect b = bounds();
    // A 320 by 44 bar gives a 304 by 32 field; a bar smaller than its insets gives zero, not a
    // negative size.
    field_->setFrame({kFieldInsetX, kFieldInsetY, std::max(0.0, b.size.width - 2 * kFieldInsetX),
                      std::max(0.0, b.size.height - 2 * kFieldInsetY)});
}

bool SearchBar::textFieldShouldBeginEditing(TextField&) {
    auto d = delegate();
    return !d || d->searchBarShouldBeginEditing(*this);
}

bool SearchBar::textFieldShouldReturn(TextField&) {
    if (auto d = delegate()) d->searchBarSearchButtonClicked(*this);
    // false makes TextField::pressReturn stop before it can resign.
    return false;
}

void SearchBar::fieldTextChanged() {
    if (auto d = delegate()) d->textDidChange(*this, field_->text());
}

}  // namespace ui
