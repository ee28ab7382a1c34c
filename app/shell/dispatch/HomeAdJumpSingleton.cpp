/*
 * Makes the one shared instance at the first call and never deletes it.
 */
#include "app/shell/dispatch/HomeAdJumpSingleton.h"

HomeAdJumpSingleton& HomeAdJumpSingleton::getInstance() {
    static auto* instance = new HomeAdJumpSingleton();
    return *instance;
}
