/*
 * Registers a maker for each screen under its class name, so that the screen table can build it
 * from that name and a set of properties. The tip-off detail takes its record and id from the
 * properties, and the other three makers ignore them.
 */
#include "app/disclose/DiscloseScreens.h"

#include "app/disclose/mine/UserCenter_MyDiscloseController.h"
#include "app/disclose/models/Disclose_listCellModel.h"
#include "app/disclose/posting/SendDiscloseViewController.h"
#include "app/disclose/screens/DiscloseMainViewController.h"
#include "app/disclose/screens/Disclose_ListDetailViewController.h"
#include "app/kit/nav/ScreenTable.h"

namespace {

std::shared_ptr<ui::ViewController> makeTipOffDetail(const ScreenTable::Properties& properties) {
    auto detail = Disclose_ListDetailViewController::create();
    // The record is optional and is handed over before loading starts, so the screen already has
    // it when the load is requested.
    if (const base::Value* record = properties.find("detailCellModel")) {
        detail->setDetailCellModel(record->asObject<Disclose_listCellModel>());
    }
    std::optional<std::string> discloseId;
    // A null id is treated like a missing one. A numeric id is turned into text, so 17 becomes
    // "17".
    if (const base::Value* id = properties.find("discloseId"); id && !id->isNull()) discloseId = id->description();
    // Called even without an id, which leaves the handling of that case to the screen.
    detail->loaddiscloseWithId(discloseId);
    return detail;
}

}  // namespace

void registerDiscloseScreens() {
    ScreenTable::registerMaker("DiscloseMainViewController",
                               [](const ScreenTable::Properties&) { return DiscloseMainViewController::create(); });
    ScreenTable::registerMaker("Disclose_ListDetailViewController", makeTipOffDetail);
    ScreenTable::registerMaker("SendDiscloseViewController",
                               [](const ScreenTable::Properties&) { return SendDiscloseViewController::create(); });
    ScreenTable::registerMaker("UserCenter_MyDiscloseController", [](const ScreenTable::Properties&) {
        return UserCenter_MyDiscloseController::create();
    });
}
