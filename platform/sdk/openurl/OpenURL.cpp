/*
 * Decides whether an address may open, and records the attempt instead of opening anything. One
 * process-wide table holds the rules and the records, guarded by its mutex; install() routes the
 * application's open and can-open calls here. openURL() checks the rules, stores an accepted
 * address and its telephone number if it has one under the lock, then logs the outcome after
 * releasing it.
 */
#include "platform/sdk/openurl/OpenURL.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <mutex>

#include "platform/base/Value.h"
#include "platform/sdk/StandInLog.h"
#include "platform/ui/app/Application.h"

namespace sdk {

namespace {

constexpr const char* kSystemSchemes[] = {"http", "https", "tel", "telprompt", "mailto",
                                          "sms",  "itms",  "itms-apps", "maps"};

struct Table {
    std::mutex mutex;
    std::map<std::string, bool> schemes;
    std::vector<std::pair<std::string, bool>> prefixes;  // latest first
    std::vector<std::string> opened;
    std::vector<std::string> dialed;
};

void fillDefaults(Table& table) {
    table.schemes.clear();
    table.prefixes.clear();
    for (const char* scheme : kSystemSchemes) table.schemes[scheme] = true;
}

Table& table() {
    // Allocated once and never freed, so the table stays usable while other static objects are
    // being destroyed.
    static Table* instance = [] {
        auto* t = new Table();
        fillDefaults(*t);
        return t;
    }();
    return *instance;
}

std::string lower(std::string_view text) {
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
    return out;
}

// Prefix first (the most recent that matches), then the scheme.
bool canOpenLocked(Table& t, const std::string& url) {
    for (const auto& [prefix, allowed] : t.prefixes) {
        if (url.rfind(prefix, 0) == 0) return allowed;
    }
    const auto it = t.schemes.find(OpenURL::schemeOf(url));
    return it != t.schemes.end() && it->second;
}

}  // namespace

std::string OpenURL::schemeOf(std::string_view url) {
    const auto colon = url.find(':');
    if (colon == std::string_view::npos || colon == 0) return {};
    const std::string_view scheme = url.substr(0, colon);
    const bool valid = std::all_of(scheme.begin(), scheme.end(), [](unsigned char c) {
        return std::isalnum(c) || c == '+' || c == '-' || c == '.';
    });
    return valid ? lower(scheme) : std::string();
}

std::optional<std::string> OpenURL::telephoneNumber(std::string_view url) {
    const std::string scheme = schemeOf(url);
    if (scheme != "tel" && scheme != "telprompt") return std::nullopt;
    std::string_view rest = url.substr(scheme.size() + 1);
    if (rest.rfind("//", 0) == 0) rest.remove_prefix(2);
    return std::string(rest);
}

void OpenURL::install() {
    ui::Application::shared().setURLOpener([](const std::string& url) { return OpenURL::openURL(url); },
                                           [](const std::string& url) { return OpenURL::canOpenURL(url); });
}

bool OpenURL::canOpenURL(const std::string& url) {
    if (url.empty()) return false;
    std::lock_guard lock(table().mutex);
    return canOpenLocked(table(), url);
}

bool OpenURL::openURL(const std::string& url) {
    bool opened = false;
    std::optional<std::string> number;
    {
        // Check and record share one lock, so no change to the rules can fall between them.
        std::lock_guard lock(table().mutex);
        opened = !url.empty() && canOpenLocked(table(), url);
        if (opened) {
            table().opened.push_back(url);
            number = telephoneNumber(url);
            if (number) table().dialed.push_back(*number);
        }
    }
    base::Dictionary details;
    details.set("url", base::Value(url));
    details.set("opened", base::Value(opened));
    StandInLog::shared().record(kFacility, "open", base::Value(std::move(details)));
    if (number) StandInLog::shared().record(kFacility, "dial", base::Value(*number));
    return opened;
}

void OpenURL::setCanOpenScheme(const std::string& scheme, bool canOpen) {
    std::lock_guard lock(table().mutex);
    // Stored in lower case because lookups use schemeOf(), which lowers too.
    table().schemes[lower(scheme)] = canOpen;
}

void OpenURL::setCanOpenPrefix(const std::string& prefix, bool canOpen) {
    std::lock_guard lock(table().mutex);
    auto& prefixes = table().prefixes;
    // Dropping the old entry first keeps a prefix in the list once, and the front insert lets the
    // latest setting win: after "tel:1" and then "tel:" are set, the address "tel:12" follows
    // "tel:".
    prefixes.erase(std::remove_if(prefixes.begin(), prefixes.end(), [&](const auto& p) { return p.first == prefix; }),
                   prefixes.end());
    prefixes.insert(prefixes.begin(), {prefix, canOpen});
}

std::vector<std::string> OpenURL::openedURLs() {
    std::lock_guard lock(table().mutex);
    return table().opened;
}

std::vector<std::string> OpenURL::dialedNumbers() {
    std::lock_guard lock(table().mutex);
    return table().dialed;
}

void OpenURL::reset() {
    std::lock_guard lock(table().mutex);
    fillDefaults(table());
    table().opened.clear();
    table().dialed.clear();
}

}  // namespace sdk
