#include "app/util/Utility.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <vector>

#include "app/util/VekTaAddition.h"
#include "platform/base/Format.h"
#include "platform/base/Random.h"
#include "platform/base/Text.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Keychain.h"
#include "platform/foundation/RegularExpression.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/media/CaptureDevice.h"
#include "platform/ui/app/DeviceProfile.h"

namespace {

int gregorianWeekday(base::Date date) {
    return VekTaAddition::gregorianCalendarComponents(date).weekday.value_or(0);
}

// The .NET JSON date pattern, compiled once.
const fnd::RegularExpression* dotNetDatePattern() {
    static const std::shared_ptr<fnd::RegularExpression> pattern = fnd::RegularExpression::regularExpressionWithPattern(
        R"(^\/date\((-?\d++)(?:([+-])(\d{2})(\d{2}))?\)\/$)", fnd::RegexOption::CaseInsensitive);
    return pattern.get();
}

// The mobile-number patterns: mobile numbers in general, then the prefix sets
// of the three operators.
constexpr std::array<std::string_view, 4> kMobilePatterns = {
    R"(^1(3[0-9]|5[0-35-9]|8[025-9])\d{8}$)",
    R"(^1(34[0-9]|(3[5-9]|4|[7]|5[0127-9]|8[278])\d)\d{7}$)",
    R"(^1(3[0-2]|4[5]|5[256]|8[56])\d{8}$)",
    R"(^1((33|53|8[019])[0-9])\d{7}$)",
};

constexpr std::string_view kEmailPattern = R"([A-Z0-9a-z._%+-]+@[A-Za-z0-9.-]+\.[A-Za-z]{2,4})";

// A web address inside scanned text: an optional "http://" with a host part,
// or "www" and any character; a name, a dot and an optional top-level
// domain; dots, letters and the like; optional path pieces that stop at
// white space, ",", ";" and Chinese characters; a final domain or slash.
constexpr std::string_view kWebAddressPattern =
    R"(((http://)?[a-z]+[.]|www.)\w+[.]([a-z]{2,4})?[[.]([a-z]{2,4})]+((/[\S&&[^,;\u4E00-\u9FA5]]+)+)?([.][a-z]{2,4}+|/?))";

constexpr std::string_view kDeviceUUIDKey = "UUID";

}  // namespace

// ---- dates ----

std::string Utility::formateDate(base::Date date, std::string_view format) {
    return VekTaAddition::stringWithFormat(date, format);
}

std::string Utility::strFromDate(base::Date date, std::string_view format) {
    return VekTaAddition::stringWithFormat(date, format);
}

std::optional<base::Date> Utility::stringToDate(std::string_view text) {
    return VekTaAddition::dateFromString(text, VekTaAddition::timestampFormatString());
}

std::string Utility::dateToString(base::Date date) {
    return VekTaAddition::string(date);
}

std::string Utility::weekdayofDate(base::Date date) {
    static constexpr std::array<std::string_view, 7> kNames = {"星期日", "星期一", "星期二", "星期三",
                                                               "星期四", "星期五", "星期六"};
    const int weekday = gregorianWeekday(date);
    return weekday >= 1 && weekday <= 7 ? std::string(kNames[static_cast<std::size_t>(weekday - 1)]) : std::string();
}

std::string Utility::weekdayofDateEnglish(base::Date date) {
    // "Firday" is the text the application has always shown.
    static constexpr std::array<std::string_view, 7> kNames = {
        "星期日 Sunday",   "星期一 Monday", "星期二 Tuesday",  "星期三 Wednesday",
        "星期四 Thursday", "星期五 Firday", "星期六 Saturday",
    };
    const int weekday = gregorianWeekday(date);
    return weekday >= 1 && weekday <= 7 ? std::string(kNames[static_cast<std::size_t>(weekday - 1)]) : std::string();
}

std::string Utility::dateWithWeekDay(base::Date date) {
    auto components = VekTaAddition::gregorianCalendarComponents(date);
    return base::format("%d-%02d-%02d %@", components.year.value_or(0), components.month.value_or(0),
                        components.day.value_or(0), weekdayofDate(date));
}

std::optional<base::Date> Utility::mfDateFromDotNetJSONString(std::string_view text) {
    const auto* pattern = dotNetDatePattern();
    if (!pattern) {
        return std::nullopt;
    }
    // The whole text must be the date text: "$" alone would also let a
    // trailing line break through.
    auto match = pattern->firstMatchInString(text);
    if (!match || !match->group(1) || match->group(0) != text) {
        return std::nullopt;
    }
    double seconds = std::strtod(match->group(1)->c_str(), nullptr) / 1000.0;
    if (auto sign = match->group(2)) {
        const int direction = *sign == "-" ? -1 : 1;
        const int hours = direction * std::atoi(match->group(3).value_or("0").c_str());
        const int minutes = direction * std::atoi(match->group(4).value_or("0").c_str());
        seconds += hours * 3600.0 + minutes * 60.0;
    }
    return base::Date::fromTimeIntervalSince1970(seconds);
}

// ---- input checks ----

std::string Utility::telephoneAddress(std::string_view number) {
    std::string dialled;
    for (const char c : number) {
        if ((c >= '0' && c <= '9') || c == '+' || c == '*' || c == '#' || c == '-') dialled.push_back(c);
    }
    return "tel:" + dialled;
}

bool Utility::validateUserPhone(std::string_view text) {
    // Every mobile number has 11 digits; the operator patterns alone would
    // also take 10 digits after "14" or "17".
    if (!fnd::textMatchesPattern(text, R"(\d{11})")) {
        return false;
    }
    for (std::string_view pattern : kMobilePatterns) {
        if (fnd::textMatchesPattern(text, pattern)) {
            return true;
        }
    }
    return false;
}

bool Utility::isValidateEmail(std::string_view text) {
    return fnd::textMatchesPattern(text, kEmailPattern);
}

bool Utility::isNumberic(std::string_view text) {
    return base::text::scanWholeInteger(text).has_value();
}

std::string Utility::isValidateURL(std::string_view text) {
    static const std::shared_ptr<fnd::RegularExpression> pattern =
        fnd::RegularExpression::regularExpressionWithPattern(kWebAddressPattern);
    if (!pattern) {
        return "";
    }
    auto match = pattern->firstMatchInString(text);
    return match ? match->group(0).value_or("") : "";
}

int Utility::textLength(std::string_view text) {
    double length = 0;
    base::text::forEachCodePoint(text, [&length](char32_t, std::size_t, std::size_t byteLength) {
        // A character of three bytes (Chinese) counts 1; every other character
        // counts a half.
        if (byteLength == 3) {
            length += 1;
        } else {
            length += 0.5;
        }
    });
    return static_cast<int>(std::ceil(length));
}

// ---- versions ----

std::string Utility::appVersion() {
    return fnd::Bundle::mainBundle()->buildVersion();
}

bool Utility::appVersionCompare(std::string_view version) {
    const auto offered = base::text::componentsSeparatedByString(version, ".");
    const auto installed = base::text::componentsSeparatedByString(fnd::Bundle::mainBundle()->shortVersion(), ".");
    const std::size_t count = std::max(offered.size(), installed.size());
    for (std::size_t i = 0; i < count; ++i) {
        const std::int64_t mine = i < offered.size() ? base::text::integerValue(offered[i]) : 0;
        const std::int64_t theirs = i < installed.size() ? base::text::integerValue(installed[i]) : 0;
        if (mine != theirs) {
            return mine > theirs;
        }
    }
    return false;
}

// ---- device facts ----

float Utility::iosVersion() {
    return base::text::floatValue(ui::DeviceProfile::current().systemVersion);
}

bool Utility::flashIsAvailable() { return media::CaptureDevice::hasFlash(); }

std::string Utility::macaddress() { return deviceUUID().value_or(""); }

std::optional<std::string> Utility::deviceUUID() {
    // Two first reads at once would each make a UUID and the later one
    // would replace the earlier after it was sent.
    static std::mutex firstRead;
    std::lock_guard lock(firstRead);
    auto defaults = fnd::UserDefaults::standardUserDefaults();
    if (auto stored = defaults->stringForKey(kDeviceUUIDKey)) return stored;
    auto bundle = fnd::Bundle::mainBundle();
    const std::string identity = bundle ? bundle->bundleIdentifier().value_or("") : std::string();
    if (!fnd::Keychain::password(identity, identity)) {
        fnd::Keychain::setPassword(stringWithGUID(), identity, identity);
    }
    auto kept = fnd::Keychain::password(identity, identity);
    if (kept) defaults->setObject(base::Value(*kept), kDeviceUUIDKey);
    else defaults->removeObjectForKey(kDeviceUUIDKey);
    defaults->synchronize();
    return kept;
}

std::string Utility::stringWithGUID() {
    return base::uuidString();
}
