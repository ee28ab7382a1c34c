#include "app/shell/ShellScreens.h"

#include "app/kit/nav/ScreenTable.h"
#include "app/shell/home/HomeAllModelViewController.h"
#include "app/shell/home/HomeRecords.h"
#include "app/shell/home/HomeSecondViewController.h"
#include "app/shell/home/QVHomePageViewController.h"
#include "app/shell/launch/BeginnerViewController.h"
#include "app/shell/web/QVNewWebViewController.h"

namespace {

// The hybrid web container with "requestUrl" and the texts an opener may
// keep on it ("titleStr", "subTitleStr", "picStr", "adId").
std::shared_ptr<ui::ViewController> makeWebContainer(const ScreenTable::Properties& properties) {
    using home_records::textOf;
    auto page = QVNewWebViewController::create();
    page->setRequestUrl(textOf(properties, "requestUrl"));
    page->setTitleStr(textOf(properties, "titleStr"));
    page->setSubTitleStr(textOf(properties, "subTitleStr"));
    page->setPicStr(textOf(properties, "picStr"));
    page->setAdId(textOf(properties, "adId"));
    return page;
}

}  // namespace

void registerShellScreens() {
    ScreenTable::registerMaker("QVHomePageViewController",
                               [](const ScreenTable::Properties&) { return QVHomePageViewController::create(); });
    ScreenTable::registerMaker("HomeSecondViewController", [](const ScreenTable::Properties& properties) {
        auto page = HomeSecondViewController::create();
        if (const std::string* title = properties.findString("modelTitle")) page->setModelTitle(*title);
        if (const base::Array* modules = properties.findArray("modelListArray")) page->setModelListArray(*modules);
        return page;
    });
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
}
