#pragma once

// The one way a feature screen asks for the user: the sign-in screen,
// presented animated over the screen that needed the user, as the root of a
// navigation controller of its own with a hidden bar. The sign-in screen
// dismisses itself when done (back type "dismiss"); the presentation holds
// the pair, so both go when it is dismissed.

#include <functional>
#include <memory>

namespace ui {
class ViewController;
}
class NewLoginViewController;

namespace account {

struct SignInPresentation {
    // The sign-in screen's layout for a feature's presented screen (its
    // "come from traffic" look); off gives the screen's own layout.
    bool featureLayout = true;
    // Frames the sign-in screen to the presenter's view before it appears.
    bool sizedToPresenter = false;
    // Runs after a successful sign-in (the screen that asked goes on).
    std::function<void()> afterSignIn;
};

// Returns the sign-in screen it presented; nothing without a presenter.
std::shared_ptr<NewLoginViewController> presentSignIn(const std::shared_ptr<ui::ViewController>& presenter,
                                                      SignInPresentation how = {});

}  // namespace account
