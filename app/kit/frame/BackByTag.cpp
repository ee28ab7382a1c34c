/*
 * Turns the tag of a pressed back button into an animated exit; BarScreen uses it as the default
 * action of its left button.
 */
#include "app/kit/frame/BackByTag.h"

#include "platform/ui/controllers/NavigationController.h"
#include "platform/ui/controllers/ViewController.h"

namespace kit {

void leaveByBackTag(ui::ViewController& screen, long tag) {
    switch (tag) {
        case static_cast<long>(BackTag::Dismiss):
            screen.dismissViewControllerAnimated(ui::Animated::Yes);
            return;
        case static_cast<long>(BackTag::Pop):
            // A screen outside a navigation controller has nothing to pop, so the press then does
            // nothing.
            if (auto navigation = screen.navigationController()) {
                navigation->popViewControllerAnimated(ui::Animated::Yes);
            }
            return;
        default:
            return;
    }
}

}  // namespace kit
