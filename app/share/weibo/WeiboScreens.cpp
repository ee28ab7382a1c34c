#include "app/share/weibo/WeiboScreens.h"

#include "app/kit/nav/ScreenTable.h"
#include "app/share/weibo/WeiBoQuanViewController.h"

void registerWeiboScreens() {
    ScreenTable::registerMaker("WeiBoQuanViewController",
                               [](const ScreenTable::Properties&) { return WeiBoQuanViewController::create(); });
}
