/*
 * Creates the shared object on first use and never deletes it.
 */
#include "app/storage/HomeAdJumpSingleton.h"

HomeAdJumpSingleton& HomeAdJumpSingleton::getInstance() {
    static auto* instance = new HomeAdJumpSingleton();
    return *instance;
}
