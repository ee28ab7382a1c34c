/*
 * Keeps the state of two independent push services in process-wide objects, one per service, and
 * writes each configuring call and payload to the shared log. Setup, registration and device
 * tokens are checked for an empty key or token first: the refusal is logged under its own event
 * name, the caller gets false and the stored state stays as it was. Binding draws on both earlier
 * steps of the channel service, so it succeeds only after a registration and a token, in either
 * order. Nothing here takes a lock.
 */
#include "platform/sdk/push/PushService.h"

#include <string_view>

#include "platform/base/Text.h"
#include "platform/runloop/RunLoop.h"
#include "platform/sdk/StandInLog.h"

namespace sdk {

namespace {

// Turns the raw token bytes into hex text so the log holds printable characters, two digits per
// byte. The length is passed explicitly because a token may contain zero bytes, which would end a
// C string early.
std::string tokenText(const base::Data& token) {
    return base::text::toHex(std::string_view(reinterpret_cast<const char*>(token.data()), token.size()));
}

// What the first service remembers between calls. A default-constructed value is the state before
// any call, which resetForTesting relies on.
struct PushState {
    unsigned types = 0;
    bool setUp = false;
    PushService::Setup setup;
    base::Data token;
    std::vector<base::Value> notifications;
};

// Built on first use, so a caller running during static initialisation still finds it constructed.
// The reference stays valid for later calls because a reset assigns into the same object.
PushState& pushState() {
    static PushState s;
    return s;
}

// The next ids are what a bind will hand out; userId and channelId are what the last successful
// bind did hand out. Keeping the pairs apart means setBindIds changes nothing a caller can read
// until another bind succeeds.
struct ChannelState {
    bool registered = false;
    ChannelPushService::Registration registration;
    base::Data token;
    std::vector<base::Value> notifications;
    std::string nextUserId = "test-user";
    std::string nextChannelId = "test-channel";
    std::string userId;
    std::string channelId;
};

ChannelState& channelState() {
    static ChannelState s;
    return s;
}

}  // namespace

// --- PushService -------------------------------------------------------------

void PushService::registerForRemoteNotificationTypes(unsigned types) {
    pushState().types = types;
    // Widened to a signed 64-bit number so that a mask with its top bit set is logged as a
    // positive value.
    StandInLog::shared().record("push", "registerTypes", static_cast<std::int64_t>(types));
}

bool PushService::setupWithOption(const base::Value& launchOptions, const std::string& appKey,
                                  const std::string& channel, bool apsForProduction,
                                  const std::string& advertisingIdentifier) {
    // Only the application key decides; an empty channel or advertising identifier is accepted.
    const bool accepted = !appKey.empty();
    StandInLog::shared().record("push", accepted ? "setup" : "setupRefused",
                                base::Dictionary{{"appKey", appKey},
                                                 {"channel", channel},
                                                 {"apsForProduction", apsForProduction},
                                                 {"advertisingIdentifier", advertisingIdentifier}});
    // Leaves before touching the state, so a refused call after a good one keeps the earlier setup
    // and isSetUp stays true.
    if (!accepted) return false;
    auto& s = pushState();
    s.setUp = true;
    s.setup = Setup{launchOptions, appKey, channel, apsForProduction, advertisingIdentifier};
    return true;
}

// Doesn't look at setUp, so a token may arrive before or after setupWithOption. A new token
// replaces the old one.
bool PushService::registerDeviceToken(const base::Data& deviceToken) {
    const bool accepted = !deviceToken.empty();
    StandInLog::shared().record("push", accepted ? "deviceToken" : "deviceTokenRefused", tokenText(deviceToken));
    if (accepted) pushState().token = deviceToken;
    return accepted;
}

// Payloads are kept unfiltered and in arrival order; the same payload handed over twice is listed
// twice.
void PushService::handleRemoteNotification(const base::Value& userInfo) {
    pushState().notifications.push_back(userInfo);
    StandInLog::shared().record("push", "handleNotification", userInfo);
}

unsigned PushService::registeredTypes() { return pushState().types; }
bool PushService::isSetUp() { return pushState().setUp; }
// Returned by value, like the token and the notification list, so what a caller holds isn't
// altered by later calls or a reset.
PushService::Setup PushService::setup() { return pushState().setup; }
base::Data PushService::deviceToken() { return pushState().token; }
std::vector<base::Value> PushService::handledNotifications() { return pushState().notifications; }
// Assigning a fresh state clears every field at once, including ones added later. The entries
// already in the shared log are not touched.
void PushService::resetForTesting() { pushState() = PushState(); }

// --- ChannelPushService ------------------------------------------------------

bool ChannelPushService::registerChannel(const base::Value& launchOptions, const std::string& apiKey, int pushMode,
                                         const std::string& firstAction, const std::string& secondAction,
                                         const std::string& category, bool isDebug) {
    const bool accepted = !apiKey.empty();
    StandInLog::shared().record("channelPush", accepted ? "registerChannel" : "registerChannelRefused",
                                base::Dictionary{{"apiKey", apiKey},
                                                 {"pushMode", pushMode},
                                                 {"firstAction", firstAction},
                                                 {"secondAction", secondAction},
                                                 {"category", category},
                                                 {"isDebug", isDebug}});
    // As with the first service, a refusal keeps an earlier registration, and binds go on working
    // with it.
    if (!accepted) return false;
    auto& s = channelState();
    s.registered = true;
    s.registration = Registration{launchOptions, apiKey, pushMode, firstAction, secondAction, category, isDebug};
    return true;
}

bool ChannelPushService::registerDeviceToken(const base::Data& deviceToken) {
    const bool accepted = !deviceToken.empty();
    StandInLog::shared().record("channelPush", accepted ? "deviceToken" : "deviceTokenRefused",
                                tokenText(deviceToken));
    if (accepted) channelState().token = deviceToken;
    return accepted;
}

// With the initial ids, a bind after registration and token yields "test-user", "test-channel" and
// error code 0. The same call before the token arrives yields two empty ids and 10002.
void ChannelPushService::bindChannel(BindCompletion completion) {
    auto& s = channelState();
    base::Dictionary result;
    if (s.registered && !s.token.empty()) {
        s.userId = s.nextUserId;
        s.channelId = s.nextChannelId;
        result = {{"user_id", s.userId}, {"channel_id", s.channelId}, {"error_code", 0}};
    } else {
        // The stored ids are left alone here; only the result carries empty ones.
        result = {{"user_id", ""}, {"channel_id", ""}, {"error_code", kBindErrorNotReady}};
    }
    // Must come before the lambda below, which moves the result away.
    StandInLog::shared().record("channelPush", "bindChannel", result);
    // A bind without a completion has still stored its ids and been logged.
    if (!completion) return;
    // Posted, not called directly, so the completion runs after bindChannel has returned, on
    // success and failure alike. The result travels with the task, so a setBindIds or reset in
    // between doesn't change what it reports.
    rt::postToMainLoop([completion = std::move(completion), result = std::move(result)] { completion(result); });
}

void ChannelPushService::handleNotification(const base::Value& userInfo) {
    channelState().notifications.push_back(userInfo);
    StandInLog::shared().record("channelPush", "handleNotification", userInfo);
}

std::string ChannelPushService::getUserId() { return channelState().userId; }
std::string ChannelPushService::getChannelId() { return channelState().channelId; }

// Takes effect at the next successful bind; getUserId and getChannelId keep their present answers
// until then.
void ChannelPushService::setBindIds(const std::string& userId, const std::string& channelId) {
    channelState().nextUserId = userId;
    channelState().nextChannelId = channelId;
}

bool ChannelPushService::isRegistered() { return channelState().registered; }
ChannelPushService::Registration ChannelPushService::registration() { return channelState().registration; }
base::Data ChannelPushService::deviceToken() { return channelState().token; }
std::vector<base::Value> ChannelPushService::handledNotifications() { return channelState().notifications; }
// Also puts the next ids back to their initial values, undoing setBindIds.
void ChannelPushService::resetForTesting() { channelState() = ChannelState(); }

}  // namespace sdk
