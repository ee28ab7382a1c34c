/*
 * Enters three screens by name in the kit's screen table, each with a maker that creates a new
 * screen and copies the text properties it knows onto it. A property that is missing or no text
 * leaves the screen's own value alone. The setters run before the maker returns, so the values are
 * in place when viewDidLoad reads them.
 */
#include "app/payment/recharge/RechargeScreens.h"

#include "app/kit/nav/ScreenTable.h"
#include "app/payment/recharge/MakeSureRecharge.h"
#include "app/payment/recharge/RechargeDetailViewController.h"
#include "app/payment/recharge/RechargeViewController.h"

namespace {

// A text property, or nothing when it is missing or no text.
template <class Setter>
void applyText(const ScreenTable::Properties& properties, const char* key, Setter setter) {
    if (const auto* value = properties.find(key); value && value->asString()) setter(*value->asString());
}

}  // namespace

void registerRechargeScreens() {
    ScreenTable::registerMaker("RechargeViewController", [](const ScreenTable::Properties& properties) {
        auto screen = RechargeViewController::init();
        // The setter captures `screen` by reference, which holds because applyText calls it at
        // once and does not keep it.
        applyText(properties, "marst_phoneNum", [&](const std::string& v) { screen->setMarst_phoneNum(v); });
        applyText(properties, "remainMoney_str", [&](const std::string& v) { screen->setRemainMoney_str(v); });
        return screen;
    });
    ScreenTable::registerMaker("RechargeDetailViewController",
                               [](const ScreenTable::Properties&) { return RechargeDetailViewController::init(); });
    ScreenTable::registerMaker("MakeSureRecharge", [](const ScreenTable::Properties& properties) {
        auto screen = MakeSureRecharge::initWithNibName("");
        applyText(properties, "payType", [&](const std::string& v) { screen->setPayType(v); });
        applyText(properties, "orderNum", [&](const std::string& v) { screen->setOrderNum(v); });
        applyText(properties, "orderTitle", [&](const std::string& v) { screen->setOrderTitle(v); });
        return screen;
    });
}
