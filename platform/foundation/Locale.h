#pragma once

#include <string>
#include <string_view>

namespace fnd {

// A locale by its identifier ("zh_CN", "en_US"; "zh-Hans-CN" style tags are
// accepted and kept as given). The current locale is zh_CN unless a test or
// the application sets another; formatters and calendars without an explicit
// locale use it, so weekday, month and AM/PM texts follow it.
class Locale {
public:
    explicit Locale(std::string identifier) : identifier_(std::move(identifier)) {}
    static Locale localeWithLocaleIdentifier(std::string_view identifier) { return Locale(std::string(identifier)); }

    static Locale currentLocale();
    static void setCurrentLocale(const Locale& locale);
    static constexpr std::string_view kDefaultIdentifier = "zh_CN";

    const std::string& localeIdentifier() const { return identifier_; }
    // The identifier in ICU's form ("zh_Hans_CN" for "zh-Hans-CN").
    std::string icuIdentifier() const;

    bool operator==(const Locale&) const = default;

private:
    std::string identifier_;
};

}  // namespace fnd
