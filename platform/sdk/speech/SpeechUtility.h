#pragma once

// Set-up of the speech SDK: the utility made from the parameter text
// "appid=<id>,timeout=<ms>" that the application builds from its settings,
// and the SDK's logging settings. The stand-in parses and records what it
// was given; recognition itself is behind SpeechRecognizer.

#include <memory>
#include <string>

#include "platform/base/Value.h"

namespace sdk {

class SpeechUtility {
public:
    // Parses "key=value,key=value". Nothing (and no utility) when the text
    // does not parse or names no "appid". A second call replaces the first.
    static std::shared_ptr<SpeechUtility> createUtility(const std::string& params);
    // The utility made last, or null.
    static std::shared_ptr<SpeechUtility> getUtility();
    static void destroy();

    const std::string& appId() const { return appId_; }
    // The parameters in the order given ("appid", "timeout", …).
    const base::Dictionary& parameters() const { return parameters_; }

private:
    SpeechUtility() = default;
    std::string appId_;
    base::Dictionary parameters_;
};

// Log levels of the speech SDK; -1 logs everything.
enum class SpeechLogLevel { All = -1, None = 0, Low = 7, Normal = 15, Detail = 31 };

// The SDK's logging settings (process-wide).
class SpeechSetting {
public:
    static void setLogFile(SpeechLogLevel level);
    static SpeechLogLevel logLevel();
    static void showLogcat(bool show);
    static bool isLogcatShown();
    static void setLogFilePath(const std::string& path);
    static std::string logFilePath();
    static void resetForTesting();
};

}  // namespace sdk
