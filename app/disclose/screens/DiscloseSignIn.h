#pragma once

// How the tip-off screens ask for a sign-in: the sign-in screen, leaving by
// dismissal, as the root of a navigation controller of its own with a
// hidden bar, presented animated over the screen that needed the user. The
// screen does not go on after the sign-in; the user taps again.

namespace ui {
class ViewController;
}

enum class DiscloseSignInLayout {
    // The sign-in screen's own layout.
    Plain,
    // Laid out for a presented screen, the size of the presenter's view.
    Presented,
};

void presentDiscloseSignIn(ui::ViewController& presenter, DiscloseSignInLayout layout = DiscloseSignInLayout::Plain);
