/*
 * Shows a sheet with an optional title above a column of full-width buttons, at the bottom of the
 * modal stage. The titles are the source: each added one rebuilds the buttons, and a button's tag
 * is its title's index, the number the delegate receives. Showing goes through the shared modal
 * stack, and a tap reports the click and then dismisses the sheet. The delegate is held weakly and
 * locked anew for each call, so it may go away between two of them.
 */
#include "platform/ui/alerts/ActionSheet.h"

#include <sstream>

#include "platform/ui/alerts/ModalStack.h"
#include "platform/ui/app/Screen.h"

namespace ui {

ActionSheet::ActionSheet(std::weak_ptr<ActionSheetDelegate> delegate) : View(Rect()), delegate_(std::move(delegate)) {}

// The order of the calls fixes the indices: destructive first, then the others, cancel last. With
// "Delete", "Copy", "Move" and "Cancel", destructive is 0, the others are 1 and 2, and cancel is
// 3.
std::shared_ptr<ActionSheet> ActionSheet::create(std::optional<std::string> title,
                                                 std::weak_ptr<ActionSheetDelegate> delegate,
                                                 std::optional<std::string> cancelButtonTitle,
                                                 std::optional<std::string> destructiveButtonTitle,
                                                 std::vector<std::string> otherButtonTitles) {
    auto sheet = adopt(new ActionSheet(std::move(delegate)));
    // A missing title becomes an empty one, which layoutSubviews() gives no row.
    sheet->setTitle(title.value_or(""));
    if (destructiveButtonTitle) sheet->destructiveIndex_ = sheet->addButtonWithTitle(*destructiveButtonTitle);
    for (auto& t : otherButtonTitles) sheet->addButtonWithTitle(t);
    if (cancelButtonTitle) sheet->cancelIndex_ = sheet->addButtonWithTitle(*cancelButtonTitle);
    return sheet;
}

// setTitle() writes to titleLabel_ without a check, so the label must be made here, before
// create() sets the title.
void ActionSheet::didCreate() {
    View::didCreate();
    setBackgroundColor(Color::colorWithWhite(0.97, 1));
    titleLabel_ = Label::create();
    titleLabel_->setName("sheet.title");
    titleLabel_->setFont(Font::systemFontOfSize(13));
    titleLabel_->setTextAlignment(TextAlignment::Center);
    titleLabel_->setBackgroundColor(std::nullopt);
    addSubview(titleLabel_);
}

void ActionSheet::setTitle(std::string t) {
    title_ = std::move(t);
    titleLabel_->setText(title_);
    setNeedsLayout();
}

// Returns the new button's index. Titles are appended, so indices handed out earlier stay valid.
long ActionSheet::addButtonWithTitle(std::string title) {
    titles_.push_back(std::move(title));
    rebuildButtons();
    return static_cast<long>(titles_.size()) - 1;
}

// With three buttons the valid indices are 0 to 2; -1 or 3 gives no title.
std::optional<std::string> ActionSheet::buttonTitleAtIndex(long index) const {
    if (index < 0 || index >= numberOfButtons()) return std::nullopt;
    return titles_[static_cast<std::size_t>(index)];
}

// The first button that is neither cancel nor destructive: 1 when the destructive one is at 0 and
// others follow. Gives -1 when there is none.
long ActionSheet::firstOtherButtonIndex() const {
    for (long i = 0; i < numberOfButtons(); ++i) {
        if (i != cancelIndex_ && i != destructiveIndex_) return i;
    }
    return -1;
}

void ActionSheet::rebuildButtons() {
    // The old buttons must leave the view tree as well as the list, or they would stay on screen
    // under the new ones.
    for (auto& b : buttons_) b->removeFromSuperview();
    buttons_.clear();
    for (std::size_t i = 0; i < titles_.size(); ++i) {
        auto button = Button::buttonWithType(ButtonType::System);
        button->setTag(static_cast<long>(i));
        button->setName("sheet.button");
        button->setTitle(titles_[i], ControlState::Normal);
        // Captures a plain `this`: the sheet owns its buttons, and a strong reference in the
        // action would form a cycle that keeps the sheet alive.
        button->addAction("sheetButton", [this](Control& sender, const Event*) { tapButtonAtIndex(sender.tag()); },
                          ControlEvent::TouchUpInside);
        addSubview(button);
        buttons_.push_back(button);
    }
    setNeedsLayout();
}

void ActionSheet::showInView(const std::shared_ptr<View>& view) {
    auto self = sharedFromThis<ActionSheet>();
    shownIn_ = view;
    // Told before the layout, so buttons the delegate adds here are laid out too.
    if (auto d = delegate_.lock()) d->willPresentActionSheet(*this);
    // Without a superview this pass measures against the screen and leaves placed_ false, so a
    // layout on the stage can still set the final frame.
    layoutSubviews();
    ModalStack::shared().present(self);
    layoutIfNeeded();
    if (auto d = delegate_.lock()) d->didPresentActionSheet(*this);
}

void ActionSheet::showFromRect(const Rect&, const std::shared_ptr<View>& view, Animated) { showInView(view); }

// True only for the topmost entry: a sheet covered by another modal is still in the stack but not
// visible.
bool ActionSheet::isVisible() const { return ModalStack::shared().top().get() == this; }

void ActionSheet::dismissWithClickedButtonIndex(long index, Animated) {
    // The stack may hold the last reference, so this one keeps the sheet alive for the final
    // delegate call.
    auto self = sharedFromThis<ActionSheet>();
    if (auto d = delegate_.lock()) d->willDismissWithButtonIndex(*this, index);
    ModalStack::shared().dismiss(*this);
    // Lets the next showing place the sheet afresh.
    placed_ = false;
    if (auto d = delegate_.lock()) d->didDismissWithButtonIndex(*this, index);
}

void ActionSheet::tapButtonAtIndex(long index) {
    // A tap that arrives when the sheet is not in the stack, such as a second one after dismissal,
    // is dropped. The delegate otherwise hears clicked, will dismiss and did dismiss, in that
    // order.
    if (!ModalStack::shared().contains(*this)) return;
    auto self = sharedFromThis<ActionSheet>();
    if (auto d = delegate_.lock()) d->clickedButtonAtIndex(*this, index);
    dismissWithClickedButtonIndex(index, Animated::Yes);
}

void ActionSheet::layoutSubviews() {
    // Across the bottom of what it lies on (the modal stage, turned with the
    // interface), or of the screen before it is shown.
    const auto stage = superview();
    const Rect area = stage ? stage->bounds() : Screen::mainScreen().bounds();
    // Grows into the sheet's full height: a title and three buttons make 4 * kButtonHeight, and
    // the sheet's top lies that far above the bottom of the area.
    double y = 0;
    if (!title_.empty()) {
        titleLabel_->setFrame(Rect(0, 0, area.size.width, kButtonHeight));
        y = kButtonHeight;
    } else {
        titleLabel_->setFrame(Rect());
    }
    for (auto& b : buttons_) {
        b->setFrame(Rect(0, y, area.size.width, kButtonHeight));
        y += kButtonHeight;
    }
    // Placed once it is on the stage; a subclass that set its own frame, or
    // moved the sheet once shown, keeps it.
    if (!sizedByCaller_ && !placed_) {
        setFrame(Rect(0, area.size.height - y, area.size.width, y));
        // Only a frame worked out on a stage counts as final; one based on the screen is worked
        // out again.
        placed_ = stage != nullptr;
    }
}

// Gives, for example, title="Photo" buttons=["Delete", "Cancel"] cancel=1 destructive=0. Quotes
// inside a title are not escaped.
std::string ActionSheet::describeContent() const {
    std::ostringstream out;
    out << "title=\"" << title_ << "\" buttons=[";
    for (std::size_t i = 0; i < titles_.size(); ++i) out << (i ? ", " : "") << "\"" << titles_[i] << "\"";
    out << "] cancel=" << cancelIndex_ << " destructive=" << destructiveIndex_;
    return out.str();
}

}  // namespace ui
