/*
 * Lets the bank page and the password panel be opened by name: a maker that turns a property
 * dictionary into a configured page goes into the screen table, and the panel registers its own
 * interface file.
 */
#include "app/payment/bank/BankScreens.h"

#include "app/kit/nav/ScreenTable.h"
#include "app/payment/bank/CCBWebViewController.h"
#include "app/kit/widgets/FilmInputPasswardView.h"

namespace {

std::shared_ptr<ui::ViewController> makeBankPage(const ScreenTable::Properties& properties) {
    const base::Value* address = properties.find("URL");
    auto page = CCBWebViewController::initWithAddress(address ? address->stringValue() : std::string());
    // An absent property leaves the page's own value, so selectNum and differTag stay 0.
    if (const base::Value* toolbar = properties.find("selectBool")) page->setSelectBool(toolbar->boolValue());
    if (const base::Value* mode = properties.find("selectNum")) page->setSelectNum(mode->intValue());
    if (const base::Value* whole = properties.find("differTag")) page->setDifferTag(whole->intValue());
    return page;
}

}  // namespace

void registerBankScreens() {
    ScreenTable::registerMaker("CCBWebViewController", makeBankPage);
    FilmInputPasswardView::registerInterfaceFileIfNeeded();
}
