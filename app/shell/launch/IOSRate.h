#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/base/Date.h"
#include "platform/ui/alerts/AlertView.h"

namespace fnd {
struct Notification;
}

// The rating prompt: counts the uses of each application version
// (launches and returns from the background) in the user defaults and, on
// exactly the rateCount-th use, asks the user once to rate the application
// in the App Store. A new version restarts the count. Main thread only.
class IOSRate : public ui::AlertViewDelegate, public std::enable_shared_from_this<IOSRate> {
public:
    static constexpr const char* kLastVersionUsedKey = "IOSRateLastVersionUsedKey";
    static constexpr const char* kFirstUsedKey = "IOSRateFirstUsedKey";
    static constexpr const char* kUseCountKey = "IOSRateUseCountKey";
    static constexpr const char* kLastRemindedKey = "IOSRateLastRemindedKey";
    static constexpr const char* kDefaultMessage = "喜欢本应用？评分鼓励下";

    // The one instance; it observes the application's launch and
    // foreground notifications from its creation on.
    static IOSRate& sharedInstance();
    // The App Store identifier of the settings (0 when it is not a number).
    static std::uint64_t appStoreIDFromSettings();
    // The App Store page of an identifier.
    static std::string ratingsPageAddress(std::uint64_t appStoreID);

    std::uint64_t appStoreID() const { return appStoreID_; }
    void setAppStoreID(std::uint64_t id) { appStoreID_ = id; }
    const std::string& applicationMessageString() const { return applicationMessageString_; }
    void setApplicationMessageString(std::string text) { applicationMessageString_ = std::move(text); }
    const std::string& applicationVersion() const { return applicationVersion_; }
    void setApplicationVersion(std::string version) { applicationVersion_ = std::move(version); }
    std::uint64_t rateCount() const { return rateCount_; }
    void setRateCount(std::uint64_t count) { rateCount_ = count; }

    std::uint64_t usesCount() const;
    std::optional<base::Date> firstUsed() const;
    std::optional<base::Date> lastReminded() const;

    void applicationLaunched();
    void applicationWillEnterForeground();
    // Adds one use to the stored count.
    void incrementUseCount();
    // Whether the stored count is exactly rateCount.
    bool shouldPromptForRating() const;
    // Counts one use and shows the prompt when it is the rateCount-th.
    void showAlertView();
    void openRatingsPageInAppStore();

    void clickedButtonAtIndex(ui::AlertView& alertView, long index) override;

    // Back to the defaults (the observation stays).
    void resetForTesting();

private:
    IOSRate() = default;
    void observeApplication();

    std::uint64_t appStoreID_ = 0;
    std::string applicationMessageString_ = kDefaultMessage;
    std::string applicationVersion_ = "1.0";
    std::uint64_t rateCount_ = 5;
};
