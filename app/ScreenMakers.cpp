#include "app/ScreenMakers.h"

#include "app/account/signin/AccountScreens.h"
#include "app/shell/ShellScreens.h"

void registerScreenMakers() {
    registerAccountScreens();
    registerShellScreens();
}
