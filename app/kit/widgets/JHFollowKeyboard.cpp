/*
 * Moves a view as the keyboard comes and goes, keeping all state in values attached to that view.
 * Opening registers three observations; a keyboard-will-show measures the focused input against
 * the keyboard's top, moves the view and stores both the shift and the keyboard's frame. When a
 * field begins editing, the stored frame is replayed through the same calculation. Hiding uses the
 * shift to bring a mode 0 view back, then clears both values.
 */
#include "app/kit/widgets/JHFollowKeyboard.h"

#include "platform/base/Guard.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/app/Screen.h"
#include "platform/ui/scroll/ScrollView.h"
#include "platform/ui/textinput/Keyboard.h"
#include "platform/ui/textinput/TextField.h"
#include "platform/ui/textinput/TextView.h"
#include "platform/ui/views/View.h"

namespace {

// The presence of this value is what counts as following; there is no separate flag.
constexpr const char* kObservationKey = "jhFollowKeyboard.observation";

// The registration of one following view with the notification centre. The
// centre holds it weakly; the view holds it through an attached value, so
// dropping the attached value (or the view) ends the observations.
struct Observation {
    std::weak_ptr<ui::View> view;
};

// The result points into the attached value, so it must not be used after that value is removed.
const std::shared_ptr<Observation>* observationOf(const ui::View& view) {
    return view.attached<std::shared_ptr<Observation>>(kObservationKey);
}

// Without a duration the answer is 0, and the move then happens at once.
double durationOf(const fnd::Notification& notification) {
    const base::Dictionary* info = notification.userInfo.asDictionary();
    const base::Value* value = info ? info->find(ui::kKeyboardAnimationDurationUserInfoKey) : nullptr;
    // Read as a float, as the duration is stored by the keyboard.
    return value ? static_cast<float>(value->doubleValue()) : 0.0;
}

// The focused input's frame in window coordinates, or the zero rectangle
// when nothing inside the view is editing.
ui::Rect responderRectInWindow(ui::View& view) {
    auto responder = JHExtension::jh_firstResponder(view.sharedFromThis<ui::View>());
    if (!responder) return ui::Rect::zero();
    // The null target stands for the window. The bounds are in the input's own coordinates, so the
    // conversion starts from the input itself.
    return responder->convertRectToView(responder->bounds(), nullptr);
}

void setDeltaY(ui::View& view, float value) { view.setAttachedValue(JHFollowKeyboard::kDeltaYKey, value); }

// Changes y, keeps the size and sets x to 0, so a following view is expected at its superview's
// left edge. The block owns the view until the animation is done with it.
void moveTo(ui::View& view, double y, double duration) {
    auto strong = view.sharedFromThis<ui::View>();
    const ui::Size size = view.frame().size;
    ui::View::animateWithDuration(duration, [strong, y, size] { strong->setFrame({0, y, size.width, size.height}); });
}

}  // namespace

void JHFollowKeyboard::openFollowKeyboard(const std::shared_ptr<ui::View>& view, long mode) {
    if (!view) return;
    // Opening twice would otherwise leave two sets of observations and handle each notification
    // twice. The shift survives, so a view that is already moved can still find its way back.
    closeFollowKeyboard(*view);
    view->setAttachedValue(kTypeKey, mode);
    auto observation = std::make_shared<Observation>(Observation{view});
    // The attached value is the lasting owner; without it the observation would end with this
    // function.
    view->setAttachedValue(kObservationKey, observation);

    auto& center = fnd::NotificationCenter::defaultCenter();
    std::weak_ptr<ui::View> weak = view;
    // Focus can pass between fields while the keyboard stays up, so the start of editing is
    // observed besides the keyboard itself.
    center.addObserver(
        observation,
        base::guard(weak, [](ui::View& v, const fnd::Notification&) { firstResponderChanged(v); }),
        ui::kTextFieldTextDidBeginEditingNotification);
    center.addObserver(
        observation,
        base::guard(weak, [](ui::View& v, const fnd::Notification& n) { keyboardWillShow(v, n); }),
        ui::kKeyboardWillShowNotification);
    center.addObserver(
        observation,
        base::guard(weak, [](ui::View& v, const fnd::Notification& n) { keyboardWillHidden(v, n); }),
        ui::kKeyboardWillHideNotification);
}

// Does nothing for a view that is not following. A view closed while shifted stays where it is,
// since only the observations end.
void JHFollowKeyboard::closeFollowKeyboard(ui::View& view) {
    const auto* observation = observationOf(view);
    if (!observation) return;
    // Must come before the attached value is removed, because the pointer read here leads into it.
    fnd::NotificationCenter::defaultCenter().removeObserver(std::weak_ptr<void>(*observation));
    view.removeAttachedValue(kObservationKey);
}

bool JHFollowKeyboard::isFollowingKeyboard(const ui::View& view) { return observationOf(view) != nullptr; }

// A view with no stored mode reads as mode 0.
long JHFollowKeyboard::jhFollowKeyboardType(const ui::View& view) {
    const long* mode = view.attached<long>(kTypeKey);
    return mode ? *mode : 0;
}

float JHFollowKeyboard::deltaY(const ui::View& view) {
    const float* delta = view.attached<float>(kDeltaYKey);
    return delta ? *delta : 0.0f;
}

ui::Rect JHFollowKeyboard::endKeyboardRect(const ui::View& view) {
    const ui::Rect* rect = view.attached<ui::Rect>(kEndKeyboardRectKey);
    return rect ? *rect : ui::Rect::zero();
}

// In mode 0, position plus shift stays equal to the resting position. With the view at 0, a
// 30-point input at 400 and the keyboard at 352, overlap is 30 + 400 + 20 − 352 = 98: the view
// goes to −98 and the shift becomes 98. A next input now at window y 352 gives 50 more, hence −148
// and 148.
void JHFollowKeyboard::keyboardWillShow(ui::View& view, const fnd::Notification& notification) {
    // A notification without the keyboard's frame reads as the zero rectangle.
    const ui::Rect keyboard =
        ui::rectFromUserInfo(notification.userInfo, ui::kKeyboardFrameEndUserInfoKey).value_or(ui::Rect::zero());
    const double duration = durationOf(notification);
    const double ky = keyboard.origin.y;
    const long mode = jhFollowKeyboardType(view);
    const ui::Rect frame = view.frame();
    const float delta = deltaY(view);

    const ui::Rect responder = responderRectInWindow(view);
    // The shift records how far up the view already is, so adding it to the current y gives the
    // resting y: −98 + 98 = 0.
    double p = responder.origin.y + (frame.origin.y + delta);
    if (auto* scroll = dynamic_cast<ui::ScrollView*>(&view)) p -= scroll->contentOffset().y;
    double overlap = responder.size.height + p + kMargin - ky;

    if (mode == 0 || mode == 1) {
        // Mode 1 ignores the overlap for the position: a 44-point bar with the keyboard at 352
        // goes to 308. The overlap still helps decide below whether it moves.
        double target = mode == 1 ? ky - frame.size.height : frame.origin.y - overlap;
        const double screenHeight = ui::Screen::mainScreen().bounds().size.height;
        // A view whose bottom would end above the keyboard comes down onto it.
        const bool endsAboveKeyboard = target + screenHeight < ky;
        // On a 568-point screen with the keyboard at 352, a target of −218 would end at 350, so u
        // is 2 and the target becomes −216, ending exactly at 352.
        const double u = endsAboveKeyboard ? ky - (target + screenHeight) : 0;
        if (overlap > 0) {
            target += u;
            // The shift must shrink by the same amount as the move, or hiding would bring the view
            // back to the wrong place.
            overlap -= u;
            setDeltaY(view, static_cast<float>(delta + overlap));
            moveTo(view, target, duration);
        } else if (endsAboveKeyboard) {
            target += u;
            setDeltaY(view, static_cast<float>(delta + overlap - u));
            moveTo(view, target, duration);
        }
    }
    // Stored in every mode, moved or not, since firstResponderChanged takes a non-empty frame to
    // mean that the keyboard is up.
    view.setAttachedValue(kEndKeyboardRectKey, keyboard);
}

// Mode 1 puts the view's top at the screen's height, out of sight below. Mode 0 adds the shift
// back, for example −148 + 148 = 0.
void JHFollowKeyboard::keyboardWillHidden(ui::View& view, const fnd::Notification& notification) {
    const double duration = durationOf(notification);
    const long mode = jhFollowKeyboardType(view);
    if (mode == 1) {
        moveTo(view, ui::Screen::mainScreen().bounds().size.height, duration);
    } else if (mode == 0) {
        moveTo(view, view.frame().origin.y + deltaY(view), duration);
    }
    // Cleared only after the move above has read it; a leftover shift would be counted again at
    // the next showing.
    setDeltaY(view, 0.0f);
    view.setAttachedValue(kEndKeyboardRectKey, ui::Rect::zero());
}

// An empty stored frame means the keyboard is down, and nothing moves. Otherwise a made-up
// notification carries the stored frame and a fixed duration through the usual path.
void JHFollowKeyboard::firstResponderChanged(ui::View& view) {
    const ui::Rect keyboard = endKeyboardRect(view);
    if (keyboard.isEmpty()) return;
    base::Dictionary info{
        {ui::kKeyboardFrameEndUserInfoKey, base::Value(std::make_shared<ui::RectValue>(keyboard))},
        {ui::kKeyboardAnimationDurationUserInfoKey, kFocusChangeDuration},
    };
    keyboardWillShow(view, fnd::Notification{kFirstResponderChangedName, {}, base::Value(std::move(info))});
}

std::shared_ptr<ui::View> JHExtension::jh_firstResponder(const std::shared_ptr<ui::View>& view) {
    if (!view) return nullptr;
    // The search stops at a text input even when it is not editing, so its inner views are never
    // offered as the answer.
    if (dynamic_cast<ui::TextField*>(view.get()) || dynamic_cast<ui::TextView*>(view.get())) {
        return view->isFirstResponder() ? view : nullptr;
    }
    for (const auto& subview : view->subviews()) {
        if (auto hit = jh_firstResponder(subview)) return hit;
    }
    return nullptr;
}
