#include "app/ScreenMakers.h"

#include "app/account/signin/AccountScreens.h"
#include "app/disclose/DiscloseScreens.h"
#include "app/shell/ShellScreens.h"
#include "app/video/VideoScreens.h"

void registerScreenMakers() {
    registerAccountScreens();
    registerShellScreens();
    registerVideoScreens();
    registerDiscloseScreens();
}
