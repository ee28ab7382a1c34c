#pragma once

#include <memory>

#include "platform/ui/geometry/Geometry.h"

namespace fnd {
struct Notification;
}
namespace ui {
class View;
}

// Moves any view out of the keyboard's way and back (the keyboard-following
// extension of the view type). The state lives on the view itself, as
// attached values under the names below, so any view can follow:
//   mode 0  move the view up by what the keyboard would cover,
//   mode 1  put the view's bottom edge on the keyboard's top edge,
//   other   do not move.
// The observations hold the view weakly; a view that goes away is simply
// no longer told. Main thread.
class JHFollowKeyboard {
public:
    static constexpr const char* kTypeKey = "jhFollowKeyboardType";
    static constexpr const char* kDeltaYKey = "deltaY";
    static constexpr const char* kEndKeyboardRectKey = "endKeyboardRect";
    // The name of the notification made up when another field takes focus.
    static constexpr const char* kFirstResponderChangedName = "firstResponderChanged";
    static constexpr double kFocusChangeDuration = 0.25;
    // Room kept between the focused input and the keyboard in mode 0.
    static constexpr double kMargin = 20;

    // Stops any earlier following, stores the mode and observes text fields
    // beginning to edit, keyboard-will-show and keyboard-will-hide.
    static void openFollowKeyboard(const std::shared_ptr<ui::View>& view, long mode);
    // Removes those observations (the stored state stays).
    static void closeFollowKeyboard(ui::View& view);
    static bool isFollowingKeyboard(const ui::View& view);

    static void keyboardWillShow(ui::View& view, const fnd::Notification& notification);
    static void keyboardWillHidden(ui::View& view, const fnd::Notification& notification);
    // Another field began editing: re-adjusts while the keyboard is up.
    static void firstResponderChanged(ui::View& view);

    // The attached state (defaults 0, 0 and the empty rectangle).
    static long jhFollowKeyboardType(const ui::View& view);
    static float deltaY(const ui::View& view);
    static ui::Rect endKeyboardRect(const ui::View& view);
};

// jh_firstResponder: a text field or text view answers itself when it is
// first responder and nothing otherwise; any other view asks its subviews in
// order, depth first, and answers the first hit.
class JHExtension {
public:
    static std::shared_ptr<ui::View> jh_firstResponder(const std::shared_ptr<ui::View>& view);
};
