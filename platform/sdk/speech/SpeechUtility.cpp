#include "platform/sdk/speech/SpeechUtility.h"

#include <mutex>
#include <optional>

#include "platform/sdk/StandInLog.h"

namespace sdk {

namespace {

constexpr const char* kSpeechUtilityFacility = "speech";

struct SpeechState {
    std::mutex mutex;
    std::shared_ptr<SpeechUtility> utility;
    SpeechLogLevel level = SpeechLogLevel::Normal;
    bool logcat = false;
    std::string logPath;
};

SpeechState& speechState() {
    // Built on the first call, so code that runs during static initialisation can already use it.
    static SpeechState s;
    return s;
}

std::string trimmed(std::string_view s) {
    const auto first = s.find_first_not_of(' ');
    // A text of nothing but spaces becomes empty. Tabs and line ends are not trimmed.
    if (first == std::string_view::npos) return {};
    const auto last = s.find_last_not_of(' ');
    return std::string(s.substr(first, last - first + 1));
}

std::optional<base::Dictionary> parseParams(std::string_view text) {
    base::Dictionary params;
    // An empty text gives an empty dictionary, not a failure. A comma at the end is accepted
    // ("appid=1," leaves nothing to parse), but "appid=1,,timeout=2" fails because the empty pair
    // has no equals sign.
    while (!text.empty()) {
        const auto comma = text.find(',');
        const std::string_view pair = text.substr(0, comma);
        const auto eq = pair.find('=');
        if (eq == std::string_view::npos) return std::nullopt;
        std::string key = trimmed(pair.substr(0, eq));
        if (key.empty()) return std::nullopt;
        // The first equals sign splits the pair, so "a=b=c" gives key "a" with value "b=c". The
        // value may be empty.
        params.set(std::move(key), trimmed(pair.substr(eq + 1)));
        if (comma == std::string_view::npos) break;
        text = text.substr(comma + 1);
    }
    return params;
}

}  // namespace

std::shared_ptr<SpeechUtility> SpeechUtility::createUtility(const std::string& params) {
    auto parsed = parseParams(params);
    // Points into the parsed dictionary, so the id has to be copied out before that dictionary is
    // moved into the utility.
    const std::string* appId = parsed ? parsed->findString("appid") : nullptr;
    // The application id is a credential of the application: the log keeps
    // only which parameters were given.
    base::Array keys;
    if (parsed) {
        for (const auto& [key, value] : *parsed) keys.push_back(base::Value(key));
    }
    StandInLog::shared().record(kSpeechUtilityFacility, "createUtility",
                                base::Dictionary{{"keys", std::move(keys)}, {"created", appId && !appId->empty()}});
    if (!appId || appId->empty()) return nullptr;
    std::shared_ptr<SpeechUtility> utility(new SpeechUtility());
    utility->appId_ = *appId;
    utility->parameters_ = std::move(*parsed);
    std::lock_guard lock(speechState().mutex);
    speechState().utility = utility;
    return utility;
}

std::shared_ptr<SpeechUtility> SpeechUtility::getUtility() {
    std::lock_guard lock(speechState().mutex);
    return speechState().utility;
}

void SpeechUtility::destroy() {
    StandInLog::shared().record(kSpeechUtilityFacility, "destroyUtility");
    std::lock_guard lock(speechState().mutex);
    // Drops the shared reference only: a caller that still holds the utility keeps it alive.
    speechState().utility.reset();
}

void SpeechSetting::setLogFile(SpeechLogLevel level) {
    StandInLog::shared().record(kSpeechUtilityFacility, "setLogFile", static_cast<int>(level));
    std::lock_guard lock(speechState().mutex);
    speechState().level = level;
}

SpeechLogLevel SpeechSetting::logLevel() {
    std::lock_guard lock(speechState().mutex);
    return speechState().level;
}

void SpeechSetting::showLogcat(bool show) {
    StandInLog::shared().record(kSpeechUtilityFacility, "showLogcat", show);
    std::lock_guard lock(speechState().mutex);
    speechState().logcat = show;
}

bool SpeechSetting::isLogcatShown() {
    std::lock_guard lock(speechState().mutex);
    return speechState().logcat;
}

void SpeechSetting::setLogFilePath(const std::string& path) {
    StandInLog::shared().record(kSpeechUtilityFacility, "setLogFilePath", path);
    std::lock_guard lock(speechState().mutex);
    speechState().logPath = path;
}

std::string SpeechSetting::logFilePath() {
    std::lock_guard lock(speechState().mutex);
    return speechState().logPath;
}

void SpeechSetting::resetForTesting() {
    std::lock_guard lock(speechState().mutex);
    speechState().utility.reset();
    speechState().level = SpeechLogLevel::Normal;
    speechState().logcat = false;
    speechState().logPath.clear();
}

}  // namespace sdk
