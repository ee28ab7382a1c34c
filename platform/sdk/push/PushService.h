#pragma once

// The two push-notification service clients. Each records what the
// application configured, the device token it was given and every payload
// handed to it, in order, to the shared StandInLog ("push" and
// "channelPush") and to its own lists that tests read. Keys are passed in by
// the application, which keeps them in its settings. Main thread only.

#include <functional>
#include <string>
#include <vector>

#include "platform/base/Value.h"

namespace sdk {

// The first service: register the notification types, set up with the
// application key, hand over the device token, handle payloads.
class PushService {
public:
    struct Setup {
        base::Value launchOptions;
        std::string appKey;
        std::string channel;
        bool apsForProduction = false;
        std::string advertisingIdentifier;
    };

    static void registerForRemoteNotificationTypes(unsigned types);
    // False (and not set up) for an empty application key.
    static bool setupWithOption(const base::Value& launchOptions, const std::string& appKey,
                                const std::string& channel, bool apsForProduction,
                                const std::string& advertisingIdentifier = {});
    // An empty token is refused (false) and the previous one kept.
    static bool registerDeviceToken(const base::Data& deviceToken);
    static void handleRemoteNotification(const base::Value& userInfo);

    // --- read back ------------------------------------------------------
    static unsigned registeredTypes();
    static bool isSetUp();
    static Setup setup();
    static base::Data deviceToken();
    static std::vector<base::Value> handledNotifications();
    static void resetForTesting();
};

// Push modes of the second service.
inline constexpr int kChannelPushModeDevelopment = 0;
inline constexpr int kChannelPushModeProduction = 1;

// The second service: register a channel with the API key, hand over the
// device token, bind to learn this device's user and channel ids, handle
// payloads.
class ChannelPushService {
public:
    struct Registration {
        base::Value launchOptions;
        std::string apiKey;
        int pushMode = kChannelPushModeDevelopment;
        std::string firstAction;
        std::string secondAction;
        std::string category;
        bool isDebug = false;
    };
    // Receives {"user_id", "channel_id", "error_code"} (error code 0 on
    // success) on the main run loop.
    using BindCompletion = std::function<void(const base::Dictionary& result)>;
    static constexpr int kBindErrorNotReady = 10002;

    // False (and not registered) for an empty API key.
    static bool registerChannel(const base::Value& launchOptions, const std::string& apiKey, int pushMode,
                                const std::string& firstAction = {}, const std::string& secondAction = {},
                                const std::string& category = {}, bool isDebug = false);
    static bool registerDeviceToken(const base::Data& deviceToken);
    // Binds once registered and given a token; otherwise the completion
    // hears kBindErrorNotReady.
    static void bindChannel(BindCompletion completion);
    static void handleNotification(const base::Value& userInfo);
    // Empty until a bind succeeded.
    static std::string getUserId();
    static std::string getChannelId();

    // --- test driver and read back --------------------------------------
    // The ids the next successful bind reports.
    static void setBindIds(const std::string& userId, const std::string& channelId);
    static bool isRegistered();
    static Registration registration();
    static base::Data deviceToken();
    static std::vector<base::Value> handledNotifications();
    static void resetForTesting();
};

}  // namespace sdk
