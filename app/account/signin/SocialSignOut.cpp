/*
 * Holds one replaceable callback in a function-local static and calls it on sign-out, doing
 * nothing while it is empty.
 */
#include "app/account/signin/SocialSignOut.h"

#include <utility>

namespace {

SocialSignOut::Step& installedStep() {
    static SocialSignOut::Step step;
    return step;
}

}  // namespace

void SocialSignOut::install(Step step) { installedStep() = std::move(step); }

void SocialSignOut::run() {
    if (const Step& step = installedStep()) step();
}
