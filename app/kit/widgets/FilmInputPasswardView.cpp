/*
 * Builds the pay password panel in code and ties the send button to the field's text. Loading
 * registers the builder, which lays out the views and hands the panel its background and send
 * button; waking then adds the field and starts the text observation. From there each text change
 * sets the send button's state, and a touch on either button goes to the delegate with the panel
 * and the button. The panel does not close itself or clear the field, so both are left to the
 * delegate.
 */
#include "app/kit/widgets/FilmInputPasswardView.h"

#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/views/Button.h"
#include "platform/ui/views/ImageView.h"
#include "platform/ui/views/Label.h"

namespace {

// The value heightOfTextView_ takes when editing first begins; until then it is 0.
constexpr std::int64_t kEditingTextViewHeight = 37;

// Gives both buttons one look. The paler title for the disabled state matters for send, which
// starts out disabled.
std::shared_ptr<ui::Button> panelButton(const ui::Rect& frame, const char* title, const char* name,
                                        const ui::Color& colour) {
    auto button = ui::Button::create(frame);
    button->setName(name);
    button->setTitle(title, ui::ControlState::Normal);
    button->setTitleColor(ui::Color::whiteColor(), ui::ControlState::Normal);
    button->setTitleColor(ui::Color::grey255(220), ui::ControlState::Disabled);
    button->titleLabel()->setFont(ui::Font::systemFontOfSize(16));
    button->setBackgroundColor(colour);
    return button;
}

// The panel's interface file: the background view across the panel, a
// prompt strip the field is laid on (the field itself is made as the panel
// wakes), cancel at the bottom left and send at the bottom right.
std::vector<std::shared_ptr<ui::View>> buildPasswordPanel(ui::Responder*) {
    using Panel = FilmInputPasswardView;
    auto panel = Panel::create({0, 0, Panel::kWidth, Panel::kHeight});
    panel->setBackgroundColor(ui::Color::grey255(242));

    // Added first so that it lies behind the prompt, the buttons and the field.
    auto background = ui::ImageView::create({0, 0, Panel::kWidth, Panel::kHeight});
    background->setName("backGdView");
    background->setBackgroundColor(ui::Color::grey255(242));
    panel->addSubview(background);
    panel->setBackGdView(background);

    auto prompt = ui::Label::create({10, 10, 300, 30});
    prompt->setName("prompt");
    prompt->setText("请输入支付密码");
    prompt->setFont(ui::Font::systemFontOfSize(15));
    prompt->setTextColor(ui::Color::grey255(80));
    prompt->setBackgroundColor(ui::Color::clearColor());
    panel->addSubview(prompt);

    // The two buttons share the 320-point width: 10 + 145 ends at 155, send starts at 165 and ends
    // at 310, which leaves 10 points at each side and between them.
    auto cancel = panelButton({10, 105, 145, 36}, "取消", "cancelButton", ui::Color::grey255(170));
    cancel->addTarget(panel, &Panel::cancelButtonPressed, ui::ControlEvent::TouchUpInside);
    panel->addSubview(cancel);

    auto send = panelButton({165, 105, 145, 36}, "确定", "sentButton", ui::Color::rgb255(87, 189, 235));
    send->addTarget(panel, &Panel::sendButtonSelect, ui::ControlEvent::TouchUpInside);
    // The field starts empty and no change has been reported yet, so the disabled state has to be
    // set by hand here.
    send->setEnabled(false);
    panel->addSubview(send);
    // textDidChange reaches the button through this pointer; without it send would stay disabled
    // whatever is typed.
    panel->setSentButton(send);
    return {panel};
}

}  // namespace

// A panel made here directly has no field, and contentTextField() stays null until awakeFromNib
// has run.
std::shared_ptr<FilmInputPasswardView> FilmInputPasswardView::create(const ui::Rect& frame) {
    return adopt(new FilmInputPasswardView(frame));
}

void FilmInputPasswardView::registerInterfaceFileIfNeeded() {
    if (!ui::NibRegistry::contains(kInterfaceFileName)) ui::NibRegistry::add(kInterfaceFileName, buildPasswordPanel);
}

std::shared_ptr<FilmInputPasswardView> FilmInputPasswardView::loadFromInterfaceFile() {
    registerInterfaceFileIfNeeded();
    return ui::NibRegistry::loadFirst<FilmInputPasswardView>(kInterfaceFileName);
}

// Meant to run once per panel: another call would lay a second field over the first.
void FilmInputPasswardView::awakeFromNib() {
    num_ = 0;
    lineCount_ = 1;
    // Taken before the panel is moved, so backToDefault can undo later frame changes.
    defaultFrame_ = frame();

    contentTextField_ = ui::TextField::create(ui::Rect(10, 45, 300, 50));
    contentTextField_->setName("contentTextField");
    contentTextField_->setBackgroundColor(ui::Color::whiteColor());
    contentTextField_->setTextColor(ui::Color::blackColor());
    contentTextField_->setFont(ui::Font::systemFontOfSize(16));
    // Passed weakly because the panel owns the field; an owning pointer back would keep both alive
    // for good.
    contentTextField_->setDelegate(std::weak_ptr<ui::TextFieldDelegate>(sharedFromThis<FilmInputPasswardView>()));
    contentTextField_->setSecureTextEntry(true);
    contentTextField_->setReturnKeyType(ui::ReturnKeyType::Next);
    contentTextField_->setContentVerticalAlignment(ui::ContentVerticalAlignment::Center);
    addSubview(contentTextField_);

    // No particular field is named, so changes in other text fields arrive here too.
    fnd::NotificationCenter::defaultCenter().addObserver(sharedFromThis<FilmInputPasswardView>(),
                                                         &FilmInputPasswardView::textDidChange,
                                                         ui::kTextFieldTextDidChangeNotification);
}

void FilmInputPasswardView::textDidChange(const fnd::Notification&) {
    // Only the panel's own field decides; another field's change reads the
    // same text again.
    if (sentButton_ && contentTextField_) sentButton_->setEnabled(!contentTextField_->text().empty());
}

// Only a height still at 0 is replaced, so editing again leaves the stored value alone.
void FilmInputPasswardView::textFieldDidBeginEditing(ui::TextField&) {
    if (heightOfTextView_ == 0) heightOfTextView_ = kEditingTextViewHeight;
}

// The local owner keeps the panel alive if the delegate drops its last reference during the call.
// With no delegate left, the touch does nothing.
void FilmInputPasswardView::sendButtonSelect(ui::Button& sender) {
    auto keep = sharedFromThis<FilmInputPasswardView>();
    if (auto target = delegate()) target->filmInputSendButtonSelect(*this, sender);
}

void FilmInputPasswardView::cancelButtonPressed(ui::Button& sender) {
    auto keep = sharedFromThis<FilmInputPasswardView>();
    if (auto target = delegate()) target->filmInputCancleButtonSelect(*this, sender);
}

// Restores the frame only; the typed text and the send button's state stay as they are.
void FilmInputPasswardView::backToDefault() { setFrame(defaultFrame_); }
