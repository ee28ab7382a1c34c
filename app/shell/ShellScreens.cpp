/*
 * Registers a maker for each of the shell's screens under its class name, so that a screen can be
 * opened by name without its header. Registering creates no screen: a maker runs when its name is
 * asked for, creates the screen and copies the opener's properties onto it before handing it back.
 * The plain screens are added by registerShellScreens, which then calls registerWebModules for
 * most of the web pages. The only state touched is the screen table itself.
 */
#include "app/shell/ShellScreens.h"

#include "app/kit/nav/ScreenTable.h"
#include "app/shell/directory/QDRNumMainViewController.h"
#include "app/shell/food/QVCateVC.h"
#include "app/shell/home/HomeAllModelViewController.h"
#include "app/shell/home/HomeRecords.h"
#include "app/shell/home/HomeSecondViewController.h"
#include "app/shell/home/QVHomePageViewController.h"
#include "app/shell/launch/BeginnerViewController.h"
#include "app/shell/web/LMMallWebView.h"
#include "app/shell/web/MutableOprationWebViewController.h"
#include "app/shell/web/QVNewWebViewController.h"
#include "app/shell/web/WebModuleScreens.h"

namespace {

// The hybrid web container with "requestUrl" and the texts an opener may
// keep on it ("titleStr", "subTitleStr", "picStr", "adId").
std::shared_ptr<ui::ViewController> makeWebContainer(const ScreenTable::Properties& properties) {
    using home_records::textOf;
    auto page = QVNewWebViewController::create();
    // All five setters are called whatever the opener gave; textOf supplies the value for each
    // key.
    page->setRequestUrl(textOf(properties, "requestUrl"));
    page->setTitleStr(textOf(properties, "titleStr"));
    page->setSubTitleStr(textOf(properties, "subTitleStr"));
    page->setPicStr(textOf(properties, "picStr"));
    page->setAdId(textOf(properties, "adId"));
    return page;
}

// The navigation type an opener gives ("navType"), 0 when none.
std::uint64_t navTypeOf(const ScreenTable::Properties& properties) {
    // The pointer tells a missing key from a given one, so intValue is asked only of a value that
    // exists. An opener that gives 0 and one that gives nothing are therefore treated alike.
    const base::Value* type = properties.find("navType");
    return type ? static_cast<std::uint64_t>(type->intValue()) : 0;
}

void registerWebModules() {
    using home_records::textOf;
    ScreenTable::registerMaker("MutableOprationWebViewController", [](const ScreenTable::Properties& properties) {
        auto page = MutableOprationWebViewController::create();
        page->setRequestUrl(textOf(properties, "requestUrl"));
        page->setNavType(navTypeOf(properties));
        return page;
    });
    ScreenTable::registerMaker("PublicWebViewController", [](const ScreenTable::Properties& properties) {
        auto page = PublicWebViewController::create();
        page->setRequestUrl(textOf(properties, "requestUrl"));
        page->setNavType(navTypeOf(properties));
        return page;
    });
    ScreenTable::registerMaker("QVYingYongViewController", [](const ScreenTable::Properties& properties) {
        auto page = QVYingYongViewController::create();
        page->setRequestUrl(textOf(properties, "requestUrl"));
        return page;
    });
    // This screen takes nothing from its opener, so the properties are left unnamed and whatever
    // is passed is ignored.
    ScreenTable::registerMaker("GameCenterWebViewController",
                               [](const ScreenTable::Properties&) { return GameCenterWebViewController::create(); });
    ScreenTable::registerMaker("QVFilmViewController",
                               [](const ScreenTable::Properties&) { return QVFilmViewController::create(); });
    ScreenTable::registerMaker("LMMallWebView", [](const ScreenTable::Properties& properties) {
        auto mall = LMMallWebView::create();
        mall->setRequestUrl(textOf(properties, "requestUrl"));
        return mall;
    });
    ScreenTable::registerMaker("ShowWebViewController", [](const ScreenTable::Properties& properties) {
        auto page = ShowWebViewController::create();
        // The key here is "webViewURL", unlike the "requestUrl" of the other web pages. The weibo
        // circle opens its off-site links with this key, so both sides must change together.
        page->setWebViewURL(textOf(properties, "webViewURL"));
        return page;
    });
}

}  // namespace

// Has to run before any of these names is opened, since the table can make only what was
// registered.
void registerShellScreens() {
    ScreenTable::registerMaker("QVHomePageViewController",
                               [](const ScreenTable::Properties&) { return QVHomePageViewController::create(); });
    ScreenTable::registerMaker("HomeSecondViewController", [](const ScreenTable::Properties& properties) {
        auto page = HomeSecondViewController::create();
        // A property that is missing leaves its setter uncalled, so the screen keeps the value it
        // was created with instead of being given an empty one. The two are independent: a title
        // without modules is accepted.
        if (const std::string* title = properties.findString("modelTitle")) page->setModelTitle(*title);
        if (const base::Array* modules = properties.findArray("modelListArray")) page->setModelListArray(*modules);
        return page;
    });
    // The function already has the form of a maker, so it is passed as it is, without a lambda
    // around it.
    ScreenTable::registerMaker("QVNewWebViewController", makeWebContainer);
    ScreenTable::registerMaker("HomeAllModelViewController", [](const ScreenTable::Properties& properties) {
        auto screen = HomeAllModelViewController::create();
        if (const base::Dictionary* lists = properties.findDictionary("allModeDic")) screen->setAllModeDic(*lists);
        return screen;
    });
    ScreenTable::registerMaker("BeginnerViewController", [](const ScreenTable::Properties& properties) {
        auto guide = BeginnerViewController::create();
        if (const std::string* source = properties.findString("sourceStr")) guide->setSourceStr(*source);
        return guide;
    });
    ScreenTable::registerMaker("QDRNumMainViewController",
                               [](const ScreenTable::Properties&) { return QDRNumMainViewController::create(); });
    ScreenTable::registerMaker("QVCateVC", [](const ScreenTable::Properties&) { return QVCateVC::create(); });
    registerWebModules();
}
