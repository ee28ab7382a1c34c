/*
 * Answers date, version and device questions mostly by forwarding to VekTaAddition, Utility, the
 * main bundle, the current device and the application. Each call reads its source afresh and keeps
 * nothing between calls.
 */
#include "app/util/Util.h"

#include <cmath>

#include "app/util/Utility.h"
#include "app/util/VekTaAddition.h"
#include "platform/base/Format.h"
#include "platform/foundation/Bundle.h"
#include "platform/ui/app/Application.h"
#include "platform/ui/app/Screen.h"

// ---- dates ----

std::string Util::strFromDate(base::Date date, std::string_view format) {
    return VekTaAddition::stringWithFormat(date, format);
}

std::string Util::dateToSecondStr(base::Date date) {
    return base::format("%.0f", date.timeIntervalSince1970());
}

std::string Util::dateToHHMM(base::Date date) {
    return VekTaAddition::stringWithFormat(date, "h:mm a");
}

// ---- versions ----

std::string Util::appVersion() {
    // Utility::appVersion returns the build version instead, so the two cannot be swapped;
    // appVersionCompare measures against the short version returned here.
    return fnd::Bundle::mainBundle()->shortVersion();
}

bool Util::appVersionCompare(std::string_view version) {
    return Utility::appVersionCompare(version);
}

// ---- device facts ----

std::string Util::systemVersion() {
    return ui::Device::currentDevice().systemVersion();
}

std::string Util::getSystemName() {
    return ui::Device::currentDevice().systemName();
}

bool Util::isMultitaskingSupported() {
    return ui::Device::currentDevice().isMultitaskingSupported();
}

bool Util::isDevicePortrait() {
    const auto orientation = ui::Application::shared().statusBarOrientation();
    return orientation == ui::InterfaceOrientation::Portrait ||
           orientation == ui::InterfaceOrientation::PortraitUpsideDown;
}

bool Util::isEqualDouble(double a, double b) {
    // The tolerance is absolute: for values beyond about a million, neighbouring doubles lie
    // further apart than 1e-10, so only identical ones pass. NaN equals nothing.
    return std::fabs(a - b) < 1e-10;
}

std::string Util::lengthDesc(int metres) {
    // The bound belongs to metres: 1000 gives "1000米", 1001 gives "1.0公里" and 2600 gives "2.6公里".
    if (metres <= 1000) {
        return base::format("%d米", metres);
    }
    return base::format("%1.1f公里", static_cast<float>(metres) / 1000.0f);
}
