#include "app/shell/ShellScreens.h"

#include "app/kit/nav/ScreenTable.h"
#include "app/shell/home/HomeSecondViewController.h"
#include "app/shell/home/QVHomePageViewController.h"

void registerShellScreens() {
    ScreenTable::registerMaker("QVHomePageViewController",
                               [](const ScreenTable::Properties&) { return QVHomePageViewController::create(); });
    ScreenTable::registerMaker("HomeSecondViewController", [](const ScreenTable::Properties& properties) {
        auto page = HomeSecondViewController::create();
        if (const std::string* title = properties.findString("modelTitle")) page->setModelTitle(*title);
        if (const base::Array* modules = properties.findArray("modelListArray")) page->setModelListArray(*modules);
        return page;
    });
}
