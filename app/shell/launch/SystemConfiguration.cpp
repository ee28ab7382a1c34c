/*
 * Creates the holder at first use, never destroys it, and sets its default times.
 */
#include "app/shell/launch/SystemConfiguration.h"

SystemConfiguration& SystemConfiguration::getInstance() {
    static auto* instance = new SystemConfiguration();
    return *instance;
}

void SystemConfiguration::setDefaults() {
    home_Ad1Time_ = "3";
    home_Ad2Time_ = "3";
    life_AdTime_ = "0";
}
