/*
 * Builds a text-entry bar and turns its button taps, return key and keyboard notifications into
 * delegate calls. The views are made once, in didCreate and buildStrip, and the other methods use
 * them unchecked, so none of those may run earlier. The four buttons share one handler,
 * buttonOpration, which tells them apart by tag. Text passes two gates: shouldChangeTextInRange
 * judges an edit before it lands, and textViewDidChange trims what has landed. The delegate is
 * locked afresh for each action, so without a living host an action ends after the text view has
 * given up focus.
 */
#include "app/traffic/send/NorvektCustomTextView.h"

#include "app/kit/frame/FrameMetrics.h"
#include "platform/base/Guard.h"
#include "platform/base/Text.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/runloop/Dispatch.h"
#include "platform/sdk/toast/Toast.h"
#include "platform/ui/image/Image.h"
#include "platform/ui/text/Font.h"
#include "platform/ui/textinput/Keyboard.h"
#include "platform/ui/views/Button.h"
#include "platform/ui/views/ImageView.h"
#include "platform/ui/views/Label.h"

namespace norvekt_bar {

const ui::Color kStripColour = ui::Color::rgb255(227, 227, 221);
const ui::Color kTextBorderColour = ui::Color::rgb255(228, 228, 228);
const ui::Color kTextBackground = ui::Color::whiteColor().colorWithAlphaComponent(0.5);
constexpr double kTitleWidth = 190;
constexpr double kTitleHeight = 44;
constexpr double kTitleFontSize = 15;
constexpr double kTextFontSize = 18;
constexpr double kTextTop = 49;
constexpr double kTextHeight = 90;
constexpr double kTextCornerRadius = 5;
constexpr const char* kSpace = " ";
constexpr const char* kLineBreak = "\n";

}  // namespace norvekt_bar

// The delegate is kept as a weak pointer, so a host may own the bar without forming an ownership
// cycle.
std::shared_ptr<NorvektCustomTextView> NorvektCustomTextView::initWithFrame(
    const ui::Rect& frame, std::weak_ptr<NorvektTextViewDelegate> delegate) {
    auto bar = adopt(new NorvektCustomTextView(frame));
    bar->setDelegate(std::move(delegate));
    return bar;
}

NorvektCustomTextView::~NorvektCustomTextView() = default;

// The views are wired here and not in the constructor because sharedFromThis needs a shared_ptr
// that already owns the object. The height is read once and no layout follows in this class, so
// the frame must have its final height at creation and exceed kStripHeight, or the overlay has no
// room. With a height of 480 the overlay covers 0 to 330 and the strip 330 to 480.
void NorvektCustomTextView::didCreate() {
    ui::View::didCreate();
    setBackgroundColor(ui::Color::clearColor());
    const double height = bounds().size.height;
    layButton_ = ui::Button::create(ui::Rect(0, 0, kOverlayWidth, height - kStripHeight));
    layButton_->setName("layButton");
    layButton_->setTag(kOverlayTag);
    // Stays disabled until the delayed block in keyboardDidShow enables it.
    layButton_->setEnabled(false);
    layButton_->addTarget(sharedFromThis<NorvektCustomTextView>(), &NorvektCustomTextView::buttonOpration,
                          ui::ControlEvent::TouchUpInside);
    addSubview(layButton_);
    buildStrip();

    auto self = sharedFromThis<NorvektCustomTextView>();
    auto& centre = fnd::NotificationCenter::defaultCenter();
    // Observing starts last because the handlers use layButton_ and public_textView_, which must
    // exist by then.
    centre.addObserver(self, &NorvektCustomTextView::keyboardDidShow, ui::kKeyboardDidShowNotification);
    centre.addObserver(self, &NorvektCustomTextView::keyboardDidHide, ui::kKeyboardDidHideNotification);
}

void NorvektCustomTextView::buildStrip() {
    using namespace norvekt_bar;
    // The strip and its parts follow the screen's width (the overlay above
    // stays 320 points wide whatever the screen).
    const double width = kit::screenWidth();
    auto strip = ui::View::create(ui::Rect(0, bounds().size.height - kStripHeight, width, kStripHeight));
    strip->setName("strip");
    strip->setBackgroundColor(kStripColour);
    addSubview(strip);

    // On a 320-point screen the title spans 65 to 255 and so overlaps the photo button, which
    // spans 52 to 84. The buttons are added to the strip later and therefore lie above the label.
    reportLabel_ = ui::Label::create(ui::Rect(width / 2 - kTitleWidth / 2, 0, kTitleWidth, kTitleHeight));
    reportLabel_->setName("reportLabel");
    reportLabel_->setBackgroundColor(ui::Color::clearColor());
    reportLabel_->setFont(ui::Font::systemFontOfSize(kTitleFontSize));
    reportLabel_->setTextColor(ui::Color::blackColor());
    reportLabel_->setTextAlignment(ui::TextAlignment::Center);
    reportLabel_->setText(kTitle);
    strip->addSubview(reportLabel_);

    voiceButton_ = modeButton(ui::Rect(10, 9, 32, 32), kVoiceImage, kVoiceOnImage, kVoiceTag);
    voiceButton_->setName("voiceButton");
    strip->addSubview(voiceButton_);
    // The dot spans 39 to 45 across and the voice button 10 to 42, so it straddles the button's
    // upper right corner. It has to be added after the button to be drawn over it; the photo pair
    // repeats this 42 points further right.
    vMarkImage_ = dot(39);
    vMarkImage_->setName("vMarkImage");
    strip->addSubview(vMarkImage_);
    photoButton_ = modeButton(ui::Rect(52, 9, 32, 32), kPhotoImage, kPhotoOnImage, kPhotoTag);
    photoButton_->setName("photoButton");
    strip->addSubview(photoButton_);
    pMarkImage_ = dot(81);
    pMarkImage_->setName("pMarkImage");
    strip->addSubview(pMarkImage_);

    sendButton_ = ui::Button::create(ui::Rect(width - 60, 6, 50, 32));
    sendButton_->setName("sendButton");
    sendButton_->setImage(ui::Image::imageNamed(kSendImage), ui::ControlState::Normal);
    sendButton_->setTag(kSendTag);
    sendButton_->addTarget(sharedFromThis<NorvektCustomTextView>(), &NorvektCustomTextView::buttonOpration,
                           ui::ControlEvent::TouchUpInside);
    strip->addSubview(sendButton_);

    public_textView_ = ui::TextView::create(ui::Rect(10, kTextTop, width - 20, kTextHeight));
    public_textView_->setName("public_textView");
    public_textView_->setBackgroundColor(ui::Color::whiteColor());
    public_textView_->setFont(ui::Font::systemFontOfSize(kTextFontSize));
    // Next is only the key's label: the press arrives in shouldChangeTextInRange as a line break
    // and closes the bar.
    public_textView_->setReturnKeyType(ui::ReturnKeyType::Next);
    public_textView_->layer().setCornerRadius(kTextCornerRadius);
    public_textView_->layer().setBorderWidth(1);
    public_textView_->layer().setBorderColor(kTextBorderColour);
    // The layer's colour is the view's: the field lets the strip show
    // through at half strength.
    public_textView_->layer().setBackgroundColor(kTextBackground);
    public_textView_->setDelegate(std::weak_ptr<ui::TextViewDelegate>(sharedFromThis<NorvektCustomTextView>()));
    strip->addSubview(public_textView_);
}

std::shared_ptr<ui::Button> NorvektCustomTextView::modeButton(const ui::Rect& frame, const char* image,
                                                              const char* selectedImage, long tag) {
    auto button = ui::Button::create(frame);
    button->setImage(ui::Image::imageNamed(image), ui::ControlState::Normal);
    button->setImage(ui::Image::imageNamed(selectedImage), ui::ControlState::Selected);
    button->setTag(tag);
    // Both mode buttons start selected and so show selectedImage first; buttonOpration leaves that
    // state alone when they are tapped.
    button->setSelected(true);
    button->addTarget(sharedFromThis<NorvektCustomTextView>(), &NorvektCustomTextView::buttonOpration,
                      ui::ControlEvent::TouchUpInside);
    return button;
}

std::shared_ptr<ui::ImageView> NorvektCustomTextView::dot(double left) {
    auto mark = ui::ImageView::create(ui::Rect(left, 6, 6, 6));
    mark->setImage(ui::Image::imageNamed(kDotImage));
    // A dot stays hidden until the host reports its state through setVoiceMarkBool.
    mark->setHidden(true);
    return mark;
}

// The flags mean hidden, not marked: setVoiceMarkBool(false, true) shows the voice dot and hides
// the photo dot.
void NorvektCustomTextView::setVoiceMarkBool(bool voiceDotHidden, bool photoDotHidden) {
    vMarkImage_->setHidden(voiceDotHidden);
    pMarkImage_->setHidden(photoDotHidden);
}

void NorvektCustomTextView::cleanTextView() {
    public_textView_->resignFirstResponder();
    public_textView_->setText("");
    // The title is set to kTitle only while the strip is built, so it stays blank after this until
    // a caller sets it through reportLabel().
    reportLabel_->setText("");
}

std::string NorvektCustomTextView::cappedText(const std::string& text) {
    // Past this line the text has at least 141 units, so index kCutLength used below always
    // exists.
    if (base::text::utf16Length(text) <= kLongestText) return text;
    // Never cut a composed character (a surrogate pair, a keycap) in two:
    // the cut falls before the sequence that crosses it.
    const base::Range crossing = base::text::rangeOfComposedCharacterSequenceAtIndex(text, kCutLength);
    // With a surrogate pair at units 138 and 139 the sequence starts at 138, so 138 units are
    // kept. With the pair at 139 and 140 it starts at the cut itself, and 139 units are kept
    // without the pair.
    const std::size_t end = crossing.location < kCutLength ? crossing.location : kCutLength;
    return base::text::substringToIndex(text, end);
}

void NorvektCustomTextView::buttonOpration(ui::Button& sender) {
    public_textView_->resignFirstResponder();
    auto host = delegate();
    // The text is copied before the host is called, so a host that calls cleanTextView from its
    // callback doesn't empty the string it was handed.
    const std::string text = public_textView_->text();
    switch (sender.tag()) {
    case kVoiceTag:
    case kPhotoTag:
        if (host) host->textViewOpration(static_cast<unsigned long>(sender.tag()), text);
        break;
    case kSendTag:
        // The empty-text check comes before the host check, so the toast appears even when no host
        // is left.
        if (text.empty()) {
            sdk::Toast::show(kEmptyTextToast);
        } else if (host) {
            host->sure_EditorTextViewWithInfor(text);
        }
        break;
    case kOverlayTag:
        if (host) host->cancel_EditorTextView(text);
        break;
    default:
        break;
    }
}

void NorvektCustomTextView::keyboardDidShow(const fnd::Notification&) {
    // The block gets a weak pointer, so a pending delay doesn't keep a discarded bar alive.
    rt::DispatchQueue::main()->asyncAfter(kOverlayDelay, base::guard(std::weak_ptr<NorvektCustomTextView>(
                                                                         sharedFromThis<NorvektCustomTextView>()),
                                                                     [](NorvektCustomTextView& self) {
                                                                         self.layButton_->setEnabled(true);
                                                                     }));
}

// Covers a keyboard that went away by some route other than the bar's own buttons or return key.
void NorvektCustomTextView::keyboardDidHide(const fnd::Notification&) { public_textView_->resignFirstResponder(); }

bool NorvektCustomTextView::shouldChangeTextInRange(ui::TextView& textView, base::Range,
                                                    const std::string& replacement) {
    // Deletions arrive as an empty replacement and are let through first, so a text over the limit
    // can still be shortened.
    if (replacement.empty()) return true;
    if (replacement == norvekt_bar::kSpace) return false;
    // The test looks at the text before the edit. At exactly 140 units one more character is let
    // in, making 141, and textViewDidChange then cuts the text to 139.
    if (base::text::utf16Length(textView.text()) > kLongestText) return false;
    if (replacement == norvekt_bar::kLineBreak) {
        // Refusing the edit keeps the line break out of the text that closeBar hands to the host.
        closeBar();
        return false;
    }
    return true;
}

void NorvektCustomTextView::textViewDidChange(ui::TextView& textView) {
    std::string capped = cappedText(textView.text());
    // Text is written back only when it was cut. A cut text has at most 139 units, so passing
    // through here again would leave it unchanged.
    if (capped != textView.text()) textView.setText(std::move(capped));
}

// The return key's way to close; it ends in the same delegate call as a tap on the overlay in
// buttonOpration.
void NorvektCustomTextView::closeBar() {
    public_textView_->resignFirstResponder();
    if (auto host = delegate()) host->cancel_EditorTextView(public_textView_->text());
}
