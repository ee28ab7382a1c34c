/*
 * Checks two push services that keep their state in static members: one records setup, token and
 * notifications, the other answers channel binds. Calls take effect at once and can be read back
 * through getters or the log, while bind answers arrive on the main loop.
 */
#include "platform/sdk/push/PushService.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/sdk/StandInLog.h"
#include "platform/testing/MainLoop.h"

namespace {

using sdk::ChannelPushService;
using sdk::PushService;

class PushTest : public ::testing::Test {
protected:
    // The state belongs to the classes and not to an object, so it would carry over from test to
    // test without this.
    PushTest() { reset(); }
    ~PushTest() override { reset(); }
    static void reset() {
        PushService::resetForTesting();
        ChannelPushService::resetForTesting();
        sdk::StandInLog::shared().clear();
    }
    testkit::MainLoop loop;
    const base::Data token{0xde, 0xad, 0xbe, 0xef};
    const base::Value payload = base::Dictionary{{"m", "1"}, {"t", 1}, {"id", "345"}, {"c", 12},
                                                 {"aps", base::Dictionary{{"alert", "新闻"}}}};
};

TEST_F(PushTest, TheFirstServiceRecordsRegistrationTokenAndNotificationsInOrder) {
    PushService::registerForRemoteNotificationTypes(7);
    ASSERT_TRUE(PushService::setupWithOption(base::Value(), "d4179d3483fea6cb5ed19c53", "", true));
    ASSERT_TRUE(PushService::registerDeviceToken(token));
    EXPECT_FALSE(PushService::registerDeviceToken({}));
    PushService::handleRemoteNotification(payload);

    EXPECT_EQ(PushService::registeredTypes(), 7u);
    EXPECT_EQ(PushService::setup().appKey, "d4179d3483fea6cb5ed19c53");
    EXPECT_TRUE(PushService::setup().apsForProduction);
    // Reading the token back after the refusal shows that a bad call does not overwrite good
    // state.
    EXPECT_EQ(PushService::deviceToken(), token);  // the refused empty token changed nothing
    EXPECT_EQ(PushService::handledNotifications(), (std::vector<base::Value>{payload}));
    // The refused token has an event name of its own, so the log tells refusals from
    // registrations.
    EXPECT_EQ(sdk::StandInLog::shared().names("push"),
              (std::vector<std::string>{"registerTypes", "setup", "deviceToken", "deviceTokenRefused",
                                        "handleNotification"}));
    // The third event is the accepted token. Its bytes de ad be ef are logged as lowercase
    // hexadecimal without separators.
    EXPECT_EQ(sdk::StandInLog::shared().events("push")[2].details, base::Value("deadbeef"));

    EXPECT_FALSE(PushService::setupWithOption(base::Value(), "", "", true));
    // The refused setup left the earlier key in place.
    EXPECT_EQ(PushService::setup().appKey, "d4179d3483fea6cb5ed19c53");
}

TEST_F(PushTest, TheSecondServiceBindsOnlyOnceRegisteredWithAToken) {
    std::vector<base::Dictionary> binds;
    auto record = [&](const base::Dictionary& r) { binds.push_back(r); };
    ChannelPushService::bindChannel(record);
    EXPECT_FALSE(ChannelPushService::registerChannel(base::Value(), "", 0));
    ASSERT_TRUE(ChannelPushService::registerChannel(base::Value(), "pR7tKe2NyQb8WmJf3LxZ5cHd",
                                                    sdk::kChannelPushModeDevelopment, {}, {}, {}, true));
    // Registered by now, but still without a device token, so this bind fails as well.
    ChannelPushService::bindChannel(record);
    ChannelPushService::registerDeviceToken(token);
    ChannelPushService::setBindIds("u-1", "c-1");
    // Both conditions are met from here on, and this is the one bind that succeeds.
    ChannelPushService::bindChannel(record);
    EXPECT_TRUE(binds.empty());  // answers come on the main loop
    loop.runUntilIdle();

    ASSERT_EQ(binds.size(), 3u);
    // Readiness is judged when bindChannel is called, not when the answer is delivered. By the
    // time the loop runs, registration and token are both there, yet the first two answers still
    // report an error.
    EXPECT_EQ(binds[0].findInt("error_code"), ChannelPushService::kBindErrorNotReady);
    EXPECT_EQ(binds[1].findInt("error_code"), ChannelPushService::kBindErrorNotReady);
    EXPECT_EQ(binds[2].findInt("error_code"), 0);
    EXPECT_EQ(ChannelPushService::getUserId(), "u-1");
    EXPECT_EQ(ChannelPushService::getChannelId(), "c-1");
    EXPECT_TRUE(ChannelPushService::registration().isDebug);
    EXPECT_EQ(ChannelPushService::registration().apiKey, "pR7tKe2NyQb8WmJf3LxZ5cHd");

    ChannelPushService::handleNotification(payload);
    EXPECT_EQ(ChannelPushService::handledNotifications(), (std::vector<base::Value>{payload}));
}

}  // namespace
