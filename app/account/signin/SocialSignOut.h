#pragma once

// What a sign-out from the personal data also undoes: the social accounts
// bound in the in-house social kit. The kit lies above the account
// screens, so the application installs that step at launch; until then a
// sign-out has nothing more to do. Main thread only.

#include <functional>

class SocialSignOut {
public:
    using Step = std::function<void()>;
    // Replaces the step (nothing: none).
    static void install(Step step);
    // Runs the installed step, if any.
    static void run();
};
