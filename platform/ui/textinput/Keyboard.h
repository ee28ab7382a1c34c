#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string_view>

#include "platform/base/Object.h"
#include "platform/base/Value.h"
#include "platform/ui/geometry/Geometry.h"

namespace rt {
class Timer;
}

namespace ui {

class View;
class Window;

inline constexpr const char* kKeyboardWillShowNotification = "UIKeyboardWillShowNotification";
inline constexpr const char* kKeyboardDidShowNotification = "UIKeyboardDidShowNotification";
inline constexpr const char* kKeyboardWillHideNotification = "UIKeyboardWillHideNotification";
inline constexpr const char* kKeyboardDidHideNotification = "UIKeyboardDidHideNotification";
inline constexpr const char* kKeyboardWillChangeFrameNotification = "UIKeyboardWillChangeFrameNotification";
inline constexpr const char* kKeyboardDidChangeFrameNotification = "UIKeyboardDidChangeFrameNotification";
inline constexpr const char* kKeyboardFrameBeginUserInfoKey = "UIKeyboardFrameBeginUserInfoKey";
inline constexpr const char* kKeyboardFrameEndUserInfoKey = "UIKeyboardFrameEndUserInfoKey";
inline constexpr const char* kKeyboardAnimationDurationUserInfoKey = "UIKeyboardAnimationDurationUserInfoKey";
inline constexpr const char* kKeyboardAnimationCurveUserInfoKey = "UIKeyboardAnimationCurveUserInfoKey";

// A rectangle carried in a userInfo dictionary (NSValue with a CGRect).
class RectValue : public base::Object {
public:
    explicit RectValue(Rect r) : rect(r) {}
    std::string className() const override { return "NSValue"; }
    Rect rect;
};
// The rectangle under `key` of a notification's userInfo, if there is one.
std::optional<Rect> rectFromUserInfo(const base::Value& userInfo, std::string_view key);

// The simulated system keyboard. Text fields and text views tell it when
// they become and stop being first responder; it posts the keyboard
// notifications on the default centre with the begin and end frames in
// window (screen) coordinates, the duration (0.25 s) and the curve (7):
//   show:    will-change-frame, will-show … after the duration on the main
//            clock: did-change-frame, did-show
//   hide:    will-change-frame, will-hide … did-change-frame, did-hide
//   switch:  (another input takes over while shown) will-change-frame,
//            will-show with the new frame … did-change-frame, did-show
// A new change first posts the did- notifications still pending.
// The keyboard is `height()` tall (216 by default; the input view's height
// when the input has one), plus the input accessory view's height; the
// accessory rides on top of it. Both live in the keyboard window, a window
// exactly over the keyboard's frame, so taps reach the accessory's buttons.
class Keyboard {
public:
    static Keyboard& shared();
    // Hidden, default height, nothing pending (between tests).
    void resetForTesting();

    static constexpr double kDefaultHeight = 216;
    static constexpr double kAnimationDuration = 0.25;
    static constexpr int kAnimationCurve = 7;

    double height() const { return height_; }
    void setHeight(double h) { height_ = h; }
    bool isVisible() const { return visible_; }
    // The frame now (screen coordinates); below the screen when hidden.
    Rect frame() const { return frame_; }
    // What shows above the keys and instead of them.
    std::shared_ptr<View> accessoryView() const { return accessory_; }
    std::shared_ptr<View> inputView() const { return inputView_; }
    std::shared_ptr<Window> window() const { return window_; }

    // --- the text inputs' side ------------------------------------------
    void inputBecameActive(const std::shared_ptr<View>& inputView, const std::shared_ptr<View>& accessory);
    void inputResigned();
    // While a handoff is open, an input that resigns does not hide the
    // keyboard: the next one takes it over (or, if none does, the keyboard
    // hides when the handoff closes).
    class Handoff {
    public:
        Handoff();
        ~Handoff();
        Handoff(const Handoff&) = delete;
        Handoff& operator=(const Handoff&) = delete;
    };

private:
    Keyboard() = default;
    Rect shownFrame(double totalHeight) const;
    Rect hiddenFrame(double totalHeight) const;
    void post(const char* name, const Rect& begin, const Rect& end);
    void flushPending();
    void schedule(const char* didName, const Rect& begin, const Rect& end);
    void hide();
    void installViews();

    double height_ = kDefaultHeight;
    bool visible_ = false;
    Rect frame_;
    std::shared_ptr<View> accessory_, inputView_, keys_;
    std::shared_ptr<Window> window_;
    std::shared_ptr<rt::Timer> pendingTimer_;
    std::function<void()> pending_;
    int handoffs_ = 0;
    bool resignedDuringHandoff_ = false;
    bool activatedDuringHandoff_ = false;
};

}  // namespace ui
