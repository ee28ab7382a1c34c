/*
 * Ties two class names to maker functions in the screen table, so a caller can open either screen
 * by its name and hand over properties.
 */
#include "app/settings/SettingsScreens.h"

#include "app/kit/nav/ScreenTable.h"
#include "app/settings/SettingViewController.h"
#include "app/settings/notices/PrivatesInfoSettingViewController.h"

void registerSettingsScreens() {
    ScreenTable::registerMaker("SettingViewController", [](const ScreenTable::Properties& properties) {
        // The user centre makes the screen under its own layout name.
        auto settings = SettingViewController::initWithNibName(SettingViewController::kNibName);
        // A missing "diffFirst" leaves the screen's own starting value alone; a value that is
        // present is narrowed to 32 bits.
        if (const base::Value* first = properties.find("diffFirst"))
            settings->setDiffFirst(static_cast<std::int32_t>(first->intValue()));
        return settings;
    });
    ScreenTable::registerMaker("PrivatesInfoSettingViewController",
                               [](const ScreenTable::Properties&) { return PrivatesInfoSettingViewController::create(); });
}
