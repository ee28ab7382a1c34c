#include "platform/ui/textinput/Keyboard.h"

#include "platform/foundation/NotificationCenter.h"
#include "platform/runloop/Timer.h"
#include "platform/ui/app/Screen.h"
#include "platform/ui/support/Delay.h"
#include "platform/ui/textinput/KeyboardKeys.h"
#include "platform/ui/views/Window.h"

namespace ui {

namespace {

constexpr const char* kDefaultKeysName = "keyboard.keys";

}  // namespace

std::optional<Rect> rectFromUserInfo(const base::Value& userInfo, std::string_view key) {
    const base::Dictionary* dict = userInfo.asDictionary();
    if (!dict) return std::nullopt;
    const base::Value* value = dict->find(key);
    if (!value) return std::nullopt;
    auto box = value->asObject<RectValue>();
    if (!box) return std::nullopt;
    return box->rect;
}

Keyboard& Keyboard::shared() {
    // Never destroyed: the keyboard's views must not outlive the view layer
    // at exit.
    static Keyboard* keyboard = [] {
        auto* k = new Keyboard();
        k->frame_ = k->hiddenFrame(kDefaultHeight);
        return k;
    }();
    return *keyboard;
}

void Keyboard::resetForTesting() {
    if (pendingTimer_) pendingTimer_->invalidate();
    pendingTimer_.reset();
    pending_ = nullptr;
    visible_ = false;
    height_ = kDefaultHeight;
    accessory_.reset();
    inputView_.reset();
    keys_.reset();
    window_.reset();
    handoffs_ = 0;
    resignedDuringHandoff_ = activatedDuringHandoff_ = false;
    frame_ = hiddenFrame(kDefaultHeight);
}

Rect Keyboard::shownFrame(double total) const {
    const Rect screen = Screen::mainScreen().bounds();
    return {0, screen.size.height - total, screen.size.width, total};
}

Rect Keyboard::hiddenFrame(double total) const {
    const Rect screen = Screen::mainScreen().bounds();
    return {0, screen.size.height, screen.size.width, total};
}

void Keyboard::post(const char* name, const Rect& begin, const Rect& end) {
    base::Dictionary info{
        {kKeyboardFrameBeginUserInfoKey, base::Value(std::make_shared<RectValue>(begin))},
        {kKeyboardFrameEndUserInfoKey, base::Value(std::make_shared<RectValue>(end))},
        {kKeyboardAnimationDurationUserInfoKey, kAnimationDuration},
        {kKeyboardAnimationCurveUserInfoKey, kAnimationCurve},
    };
    fnd::NotificationCenter::defaultCenter().postNotificationName(name, {}, base::Value(std::move(info)));
}

void Keyboard::flushPending() {
    if (pendingTimer_) pendingTimer_->invalidate();
    pendingTimer_.reset();
    auto pending = std::move(pending_);
    pending_ = nullptr;
    if (pending) pending();
}

void Keyboard::schedule(const char* didName, const Rect& begin, const Rect& end) {
    pending_ = [this, didName, begin, end] {
        post(kKeyboardDidChangeFrameNotification, begin, end);
        post(didName, begin, end);
    };
    pendingTimer_ = runAfter(kAnimationDuration, [this] { flushPending(); });
}

void Keyboard::installViews() {
    if (!window_) {
        window_ = Window::create(frame_);
        window_->setWindowLevel(kWindowLevelNormal + 1);
        window_->setName("keyboard.window");
    }
    const bool defaultKeys = !inputView_;
    if (defaultKeys && (!keys_ || keys_->name() != kDefaultKeysName)) {
        keys_ = KeyboardKeys::create();
        keys_->setName(kDefaultKeysName);
    } else if (!defaultKeys) {
        keys_ = inputView_;
    }
    // Without an input view of its own, an input gets drawn keys that type
    // when tapped; they follow the input that is typing: its keyboard type and
    // return key.
    auto* input = dynamic_cast<TextInput*>(Responder::currentFirstResponder().get());
    if (auto* keys = dynamic_cast<KeyboardKeys*>(keys_.get()); keys && input) {
        keys->setKeyboardType(input->keyboardType(), input->returnKeyType());
    }
    // The last input's views that the new one does not show leave; those it
    // shows again stay in the window, since the new input may lie inside its
    // own accessory (a comment bar riding on the keyboard), and a view
    // leaving the window takes first responder with it.
    const auto shown = window_->subviews();
    for (const auto& view : shown) {
        if (view != accessory_ && view != keys_) view->removeFromSuperview();
    }
    window_->setFrame(frame_);
    const double accessoryHeight = accessory_ ? accessory_->frame().size.height : 0;
    if (accessory_) {
        accessory_->setFrame({0, 0, frame_.size.width, accessoryHeight});
        if (accessory_->superview() != window_) window_->addSubview(accessory_);
    }
    keys_->setFrame({0, accessoryHeight, frame_.size.width, frame_.size.height - accessoryHeight});
    if (keys_->superview() != window_) window_->addSubview(keys_);
    window_->setHidden(false);
}

void Keyboard::inputBecameActive(const std::shared_ptr<View>& newInputView, const std::shared_ptr<View>& newAccessory) {
    // An input lying inside the keyboard's own views (the field of a panel
    // riding on the keys) keeps the views it lies in: they are where the
    // user types, and taking them away would take the input off the screen.
    auto input = std::dynamic_pointer_cast<View>(Responder::currentFirstResponder());
    const auto keepIfInside = [&](const std::shared_ptr<View>& fresh, const std::shared_ptr<View>& shown) {
        return !fresh && visible_ && shown && input && input->isDescendantOfView(shown.get()) ? shown : fresh;
    };
    const std::shared_ptr<View> inputView = keepIfInside(newInputView, inputView_);
    const std::shared_ptr<View> accessory = keepIfInside(newAccessory, accessory_);
    flushPending();
    if (handoffs_ > 0) activatedDuringHandoff_ = true;
    const double keys = inputView && inputView->frame().size.height > 0 ? inputView->frame().size.height : height_;
    const double total = keys + (accessory ? accessory->frame().size.height : 0);
    const Rect begin = visible_ ? frame_ : hiddenFrame(total);
    const Rect end = shownFrame(total);
    inputView_ = inputView;
    accessory_ = accessory;
    visible_ = true;
    frame_ = end;
    installViews();
    post(kKeyboardWillChangeFrameNotification, begin, end);
    post(kKeyboardWillShowNotification, begin, end);
    schedule(kKeyboardDidShowNotification, begin, end);
}

void Keyboard::inputResigned() {
    if (handoffs_ > 0) {
        resignedDuringHandoff_ = true;
        return;
    }
    hide();
}

void Keyboard::hide() {
    if (!visible_) return;
    flushPending();
    const Rect begin = frame_;
    const Rect end = hiddenFrame(frame_.size.height);
    visible_ = false;
    frame_ = end;
    if (window_) window_->setHidden(true);
    post(kKeyboardWillChangeFrameNotification, begin, end);
    post(kKeyboardWillHideNotification, begin, end);
    schedule(kKeyboardDidHideNotification, begin, end);
}

Keyboard::Handoff::Handoff() {
    auto& k = shared();
    if (k.handoffs_++ == 0) k.resignedDuringHandoff_ = k.activatedDuringHandoff_ = false;
}

Keyboard::Handoff::~Handoff() {
    auto& k = shared();
    if (--k.handoffs_ > 0) return;
    if (k.resignedDuringHandoff_ && !k.activatedDuringHandoff_) k.hide();
}

}  // namespace ui
