/*
 * Builds an alert panel out of a title, a message, optional text fields and buttons, and runs its
 * showing and dismissal through the modal stack. The setters store their value, pass it to the
 * matching subview and ask for layout; layoutSubviews then measures the texts, stacks the parts
 * downwards and sets the panel's own frame from the height reached. The stored titles are the
 * source for the button views, and each button carries its index as a tag, which brings a tap back
 * to tapButtonAtIndex. From there the delegate is told and the stack lets go of the alert.
 */
#include "platform/ui/alerts/AlertView.h"

#include <algorithm>
#include <sstream>

#include "platform/ui/alerts/ModalStack.h"
#include "platform/ui/app/Screen.h"

namespace ui {

namespace {
// Names the choice at the call in setAlertViewStyle, where a bare true or false would not say what
// it switches.
enum class SecureEntry { No, Yes };
constexpr double kFieldHeight = 29;
}  // namespace

// Makes no subviews and starts with an empty frame; didCreate adds the labels and the first layout
// gives the panel its size.
AlertView::AlertView(std::weak_ptr<AlertViewDelegate> delegate) : View(Rect()), delegate_(std::move(delegate)) {}

std::shared_ptr<AlertView> AlertView::create(std::optional<std::string> title, std::optional<std::string> message,
                                             std::weak_ptr<AlertViewDelegate> delegate,
                                             std::optional<std::string> cancelButtonTitle,
                                             std::vector<std::string> otherButtonTitles) {
    // The setters below write to the labels made in didCreate, so that hook must have run by the
    // time adopt returns.
    auto alert = adopt(new AlertView(std::move(delegate)));
    alert->setTitle(title.value_or(""));
    alert->setMessage(message.value_or(""));
    if (cancelButtonTitle) {
        // Added before the others so that it takes index 0: a cancel title with two others gives
        // cancel 0 and others 1 and 2. Without a cancel title the index stays -1 and the others
        // start at 0.
        alert->cancelIndex_ = alert->addButtonWithTitle(*cancelButtonTitle);
    }
    for (auto& t : otherButtonTitles) {
        alert->addButtonWithTitle(t);
    }
    return alert;
}

void AlertView::didCreate() {
    View::didCreate();
    setBackgroundColor(Color::colorWithWhite(0.97, 1));
    titleLabel_ = Label::create();
    titleLabel_->setName("alert.title");
    titleLabel_->setFont(Font::boldSystemFontOfSize(17));
    titleLabel_->setTextAlignment(TextAlignment::Center);
    // Zero means no line limit, which matches layoutSubviews measuring the wrapped text with
    // unbounded height; a limit here would leave blank space in the frame.
    titleLabel_->setNumberOfLines(0);
    titleLabel_->setBackgroundColor(std::nullopt);
    messageLabel_ = Label::create();
    messageLabel_->setName("alert.message");
    messageLabel_->setFont(Font::systemFontOfSize(13));
    messageLabel_->setTextAlignment(TextAlignment::Center);
    messageLabel_->setNumberOfLines(0);
    messageLabel_->setBackgroundColor(std::nullopt);
    addSubview(titleLabel_);
    addSubview(messageLabel_);
}

void AlertView::setTitle(std::string t) {
    title_ = std::move(t);
    titleLabel_->setText(title_);
    setNeedsLayout();
}

void AlertView::setMessage(std::string m) {
    message_ = std::move(m);
    messageLabel_->setText(message_);
    setNeedsLayout();
}

long AlertView::addButtonWithTitle(std::string title) {
    titles_.push_back(std::move(title));
    rebuildButtons();
    return static_cast<long>(titles_.size()) - 1;
}

std::optional<std::string> AlertView::buttonTitleAtIndex(long index) const {
    // Also covers the -1 that cancelButtonIndex gives when no cancel button is set.
    if (index < 0 || index >= numberOfButtons()) return std::nullopt;
    return titles_[static_cast<std::size_t>(index)];
}

// Finds the lowest index that is not the cancel one: 1 when cancel is 0 and more follow, 0 when
// there is no cancel button, and -1 when there are no buttons or only the cancel one.
long AlertView::firstOtherButtonIndex() const {
    for (long i = 0; i < numberOfButtons(); ++i) {
        if (i != cancelIndex_) return i;
    }
    return -1;
}

void AlertView::setAlertViewStyle(AlertViewStyle s) {
    style_ = s;
    // The old fields leave both the view tree and the list before new ones are made, so setting a
    // style, even the same one again, loses text already typed.
    for (auto& field : fields_) field->removeFromSuperview();
    fields_.clear();
    auto addField = [this](SecureEntry secure) {
        auto field = TextField::create();
        field->setName("alert.field");
        field->setBorderStyle(TextBorderStyle::Line);
        field->setSecureTextEntry(secure == SecureEntry::Yes);
        addSubview(field);
        // The order of adding is the index textFieldAtIndex uses, so the login field must be added
        // before the password field.
        fields_.push_back(std::move(field));
    };
    switch (s) {
        case AlertViewStyle::Default: break;
        case AlertViewStyle::PlainTextInput: addField(SecureEntry::No); break;
        case AlertViewStyle::SecureTextInput: addField(SecureEntry::Yes); break;
        case AlertViewStyle::LoginAndPasswordInput:
            addField(SecureEntry::No);
            addField(SecureEntry::Yes);
            break;
    }
    setNeedsLayout();
}

std::shared_ptr<TextField> AlertView::textFieldAtIndex(std::size_t index) const {
    return index < fields_.size() ? fields_[index] : nullptr;
}

// Discards all button views and makes them again from the titles, so tags always match positions
// in titles_. Button pointers obtained before a title was added no longer belong to the alert.
void AlertView::rebuildButtons() {
    for (auto& b : buttons_) b->removeFromSuperview();
    buttons_.clear();
    for (std::size_t i = 0; i < titles_.size(); ++i) {
        auto button = Button::buttonWithType(ButtonType::System);
        button->setTag(static_cast<long>(i));
        button->setName("alert.button");
        button->setTitle(titles_[i], ControlState::Normal);
        // The alert owns the button and the button its action, so capturing a shared pointer to
        // the alert here would form a cycle that keeps both alive.
        button->addAction("alertButton", [this](Control& sender, const Event*) {
            buttonTapped(static_cast<Button&>(sender));
        }, ControlEvent::TouchUpInside);
        addSubview(button);
        buttons_.push_back(button);
    }
    setNeedsLayout();
}

void AlertView::buttonTapped(Button& button) { tapButtonAtIndex(button.tag()); }

void AlertView::show() {
    auto self = sharedFromThis<AlertView>();
    if (auto d = delegate_.lock()) d->willPresentAlertView(*this);
    ModalStack::shared().present(self);
    // Locked again instead of reusing the first pointer, because the delegate may have been
    // replaced or released during the earlier call.
    if (auto d = delegate_.lock()) d->didPresentAlertView(*this);
}

// True only for the front item: an alert covered by a newer one is still in the stack but reports
// false here.
bool AlertView::isVisible() const {
    auto top = ModalStack::shared().top();
    return top.get() == this;
}

void AlertView::dismissWithClickedButtonIndex(long index, Animated) {
    // The stack may own the last reference and drops it in dismiss, so this one has to last until
    // the did-dismiss call has returned.
    auto self = sharedFromThis<AlertView>();
    if (auto d = delegate_.lock()) d->willDismissWithButtonIndex(*this, index);
    ModalStack::shared().dismiss(*this);
    if (auto d = delegate_.lock()) d->didDismissWithButtonIndex(*this, index);
}

void AlertView::tapButtonAtIndex(long index) {
    // A tap on an alert that is not in the stack, such as a second tap after dismissal, sends no
    // callbacks.
    if (!ModalStack::shared().contains(*this)) return;
    auto self = sharedFromThis<AlertView>();
    if (auto d = delegate_.lock()) d->clickedButtonAtIndex(*this, index);
    dismissWithClickedButtonIndex(index, Animated::Yes);
}

void AlertView::layoutSubviews() {
    double w = kPanelWidth;
    double y = 20;
    // An empty text counts as zero height, so it takes no room; otherwise it wraps within 238
    // points, the panel width less 16 on each side.
    Size titleSize = titleLabel_->text().empty() ? Size() : TextMetrics::sizeWithFont(title_, titleLabel_->font(), Size(w - 32, kFloatMax), LineBreakMode::WordWrap);
    titleLabel_->setFrame(Rect(16, y, w - 32, titleSize.height));
    y += titleSize.height + (titleSize.height > 0 ? 4 : 0);
    Size messageSize = message_.empty() ? Size() : TextMetrics::sizeWithFont(message_, messageLabel_->font(), Size(w - 32, kFloatMax), LineBreakMode::WordWrap);
    messageLabel_->setFrame(Rect(16, y, w - 32, messageSize.height));
    y += messageSize.height + 20;
    for (auto& field : fields_) {
        // The field moves up 8 into the 20 left under the message. With y at 100, two fields lie
        // at 92 and 125, y ends at 166 and the 8 added after the loop makes 174, which is 20 below
        // the last field.
        field->setFrame(Rect(16, y - 8, w - 32, kFieldHeight));
        y += kFieldHeight + 4;
    }
    if (!fields_.empty()) y += 8;
    // Two buttons sit side by side, any other number stacks.
    if (buttons_.size() == 2) {
        buttons_[0]->setFrame(Rect(0, y, w / 2, kButtonHeight));
        buttons_[1]->setFrame(Rect(w / 2, y, w / 2, kButtonHeight));
        y += kButtonHeight;
    } else {
        // Stacks in index order from the top; with no buttons the loop adds nothing and the panel
        // ends below the text or fields.
        for (auto& b : buttons_) {
            b->setFrame(Rect(0, y, w, kButtonHeight));
            y += kButtonHeight;
        }
    }
    // Centred on what it lies on (the modal stage, turned with the interface).
    const auto stage = superview();
    const Rect area = stage ? stage->bounds() : Screen::mainScreen().bounds();
    // By now y is the full content height. In a 320 by 480 area a panel 150 high gets its origin
    // at 25, 165.
    Rect panel(area.midX() - w / 2, area.midY() - y / 2, w, y);
    // Writing the frame only when it differs keeps a repeated layout from setting the same
    // geometry again.
    if (frame() != panel) setFrame(panel);
}

std::string AlertView::describeContent() const {
    std::ostringstream out;
    out << "title=\"" << title_ << "\" message=\"" << message_ << "\" buttons=[";
    for (std::size_t i = 0; i < titles_.size(); ++i) out << (i ? ", " : "") << "\"" << titles_[i] << "\"";
    out << "] cancel=" << cancelIndex_;
    return out.str();
}

}  // namespace ui
