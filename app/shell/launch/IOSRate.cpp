/*
 * Counts uses of the application per version in user defaults and asks for a rating when the count
 * reaches a set number. Creating the shared instance subscribes it to the launch and foreground
 * notifications, so it has to exist before the launch notification is posted for that launch to
 * count. Both notifications lead to showAlertView, which adds a use and then decides whether to
 * ask. The alert reports back to this object, which opens the store page.
 */
#include "app/shell/launch/IOSRate.h"

#include <charconv>

#include "app/network/ServerSettings.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/runloop/Clock.h"
#include "platform/ui/app/Application.h"

namespace {

std::shared_ptr<fnd::UserDefaults> rateDefaults() { return fnd::UserDefaults::standardUserDefaults(); }

}  // namespace

IOSRate& IOSRate::sharedInstance() {
    // Made once (thread-safe static) and kept for the whole process.
    static const std::shared_ptr<IOSRate> instance = [] {
        auto made = std::shared_ptr<IOSRate>(new IOSRate());
        // Kept out of the constructor: weak_from_this is empty until a shared_ptr owns the object,
        // and the observers would then have no target.
        made->observeApplication();
        return made;
    }();
    return *instance;
}

void IOSRate::observeApplication() {
    auto& center = fnd::NotificationCenter::defaultCenter();
    const std::weak_ptr<IOSRate> weak = weak_from_this();
    center.addObserver(
        weak, base::guard(weak, [](IOSRate& self, const fnd::Notification&) { self.applicationLaunched(); }),
        ui::Application::kDidFinishLaunchingNotification);
    center.addObserver(
        weak, base::guard(weak, [](IOSRate& self, const fnd::Notification&) { self.applicationWillEnterForeground(); }),
        ui::Application::kWillEnterForegroundNotification);
}

// The whole text must be a number that fits: "123abc", "-5", an empty text or an overflow all give
// 0, which openRatingsPageInAppStore takes as no id.
std::uint64_t IOSRate::appStoreIDFromSettings() {
    const std::string text = ServerSettings::value(ServerSettings::kAppStoreId);
    std::uint64_t id = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), id);
    return error == std::errc() && end == text.data() + text.size() ? id : 0;
}

std::string IOSRate::ratingsPageAddress(std::uint64_t appStoreID) {
    return "itms-apps://itunes.apple.com/app/id" + std::to_string(appStoreID);
}

std::uint64_t IOSRate::usesCount() const {
    return static_cast<std::uint64_t>(rateDefaults()->integerForKey(kUseCountKey));
}

std::optional<base::Date> IOSRate::firstUsed() const {
    auto value = rateDefaults()->objectForKey(kFirstUsedKey);
    return value ? value->asDate() : std::nullopt;
}

std::optional<base::Date> IOSRate::lastReminded() const {
    auto value = rateDefaults()->objectForKey(kLastRemindedKey);
    return value ? value->asDate() : std::nullopt;
}

void IOSRate::applicationLaunched() {
    auto defaults = rateDefaults();
    // A changed version starts the count afresh. The launch itself is then use 1, because
    // showAlertView adds one after the reset to 0.
    if (defaults->stringForKey(kLastVersionUsedKey) != applicationVersion_) {
        defaults->setObject(base::Value(applicationVersion_), kLastVersionUsedKey);
        defaults->setObject(base::Value(rt::now()), kFirstUsedKey);
        defaults->setInteger(0, kUseCountKey);
        defaults->removeObjectForKey(kLastRemindedKey);
        defaults->synchronize();
    }
    showAlertView();
}

void IOSRate::applicationWillEnterForeground() {
    // Only a return from the background counts as a use.
    if (ui::Application::shared().applicationState() == ui::ApplicationState::Background) showAlertView();
}

void IOSRate::incrementUseCount() {
    auto defaults = rateDefaults();
    defaults->setInteger(static_cast<std::int64_t>(usesCount() + 1), kUseCountKey);
    defaults->synchronize();
}

// Equality, not "at least", limits the prompt to one use per version: with rateCount_ at 5, the
// fifth use asks and the sixth does not.
bool IOSRate::shouldPromptForRating() const { return usesCount() == rateCount_; }

void IOSRate::showAlertView() {
    // Counted before the check, so the current use is included: a stored 4 becomes 5 and prompts
    // when rateCount_ is 5.
    incrementUseCount();
    if (!shouldPromptForRating()) return;
    ui::AlertView::create(std::nullopt, applicationMessageString_, weak_from_this(), "取消", {"确定"})->show();
}

void IOSRate::openRatingsPageInAppStore() {
    if (appStoreID_ == 0) return;
    ui::Application::shared().openURL(ratingsPageAddress(appStoreID_));
}

void IOSRate::clickedButtonAtIndex(ui::AlertView& alertView, long index) {
    // Any button but cancel opens the store. Either answer leaves the count alone, so the next use
    // moves it past rateCount_.
    if (index != alertView.cancelButtonIndex()) openRatingsPageInAppStore();
}

// Resets only the members; the count, version and dates in user defaults stay as they are.
void IOSRate::resetForTesting() {
    appStoreID_ = 0;
    applicationMessageString_ = kDefaultMessage;
    applicationVersion_ = "1.0";
    rateCount_ = 5;
}
