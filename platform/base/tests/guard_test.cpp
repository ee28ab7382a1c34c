/*
 * Checks that a callback bound to a weakly held receiver forwards its arguments while the receiver
 * lives, and does nothing after it is destroyed.
 */
#include "platform/base/Guard.h"

#include <gtest/gtest.h>

namespace {

struct Screen {
    int shown = 0;
};

TEST(Guard, runs_while_the_receiver_lives_and_drops_the_call_after_it_has_gone) {
    auto screen = std::make_shared<Screen>();
    auto show = base::guard(std::weak_ptr<Screen>(screen), [](Screen& s, int n) { s.shown += n; });

    show(2);
    EXPECT_EQ(screen->shown, 2);

    screen.reset();
    show(3);  // the receiver has gone: nothing happens
}

}  // namespace
