// Notifications and URL callbacks reaching the launched application
// delegate: remote payloads opening their pushed news or subject (at once
// after a tap from the background, after the push alert when in front),
// the pushed news list fetched on becoming active with a badge, local
// notifications, and the URLs of the payment and social clients.

#include <gtest/gtest.h>

#include <map>

#include "app/kit/nav/NotBuiltYetViewController.h"
#include "app/kit/nav/ScreenTableLoaders.h"
#include "app/shell/launch/AppDelegate.h"
#include "app/shell/launch/IOSRate.h"
#include "app/shell/launch/QVHomeLoadingADViewController.h"
#include "app/shell/tests/shell_fixture.h"
#include "app/storage/GlobalStatus.h"
#include "platform/sdk/payment/AlipayClient.h"
#include "platform/ui/drivers/AlertDriver.h"
#include "platform/ui/views/Button.h"

using shell_test::envelopeReply;

namespace {

// Launches the application delegate and plays the system's part towards it: payloads, taps,
// badges, tokens and URLs go in through ui::Application, and the tests read back presented
// screens, alerts and the records of the services. A payload arriving just after a return from the
// background counts as a tap and opens its item at once, while one arriving in front waits behind
// an alert. So returnFromBackground comes before the payload is delivered, and launch before both.
// Screens, alerts and service records outlive a single case, so tests that run through a table
// clear them in between.
base::Value payloadOf(const std::string& json) { return *base::json::parse(json); }

// The tests call launch() themselves and do not leave it to SetUp, because some start with a
// notification and others replace server routes first.
class PushTest : public shell_test::LaunchingShellTest {
protected:
    void SetUp() override {
        LaunchingShellTest::SetUp();
        // The channel state is static. It is reset here and again in TearDown, so that a grid
        // channel entered by one test does not change the host used by the next.
        GlobalStatus::reset();
        // The first-run guide would cover the root screen.
        fnd::UserDefaults::standardUserDefaults()->setBool(true, QVHomeLoadingADViewController::kFirstLaunchDoneKey);
        sdk::AlipayClient::defaultService().resetForTesting();
        // The many returns from the background would reach the rating
        // prompt's use.
        IOSRate::sharedInstance().setRateCount(1000);
    }

    void TearDown() override {
        LaunchingShellTest::TearDown();
        GlobalStatus::reset();
        IOSRate::sharedInstance().resetForTesting();
    }

    // The placeholder presented over the root stack, or nothing.
    std::shared_ptr<NotBuiltYetViewController> presentedScreen() const {
        // A controller of any other class reads as nothing here. Tests that present a plain one
        // have to ask the root for it directly.
        auto root = delegate->rootNavigation();
        return root ? std::dynamic_pointer_cast<NotBuiltYetViewController>(root->presentedViewController()) : nullptr;
    }

    void closePresentedScreen() {
        // Past the presentation's animation.
        loop.advance(1);
        // Asks the root itself, so that a controller which is no placeholder is dismissed as well.
        if (auto root = delegate->rootNavigation(); root && root->presentedViewController()) {
            root->dismissViewControllerAnimated(ui::Animated::No);
        }
        ASSERT_FALSE(presentedScreen());
        // Takes away the alerts still waiting too. A test with several alerts open therefore has
        // to close its screens by hand.
        ui::ModalStack::shared().reset();
        settle();
    }

    // A user's tap on a notification: the application comes back from the
    // background and the notification arrives inside the foreground window.
    void returnFromBackground() {
        // Coming to the foreground starts the time in which a notification counts as a tap. The
        // application is not made active here; tests that need it call becomeActive after
        // delivering the payload, in the order of a real tap.
        auto& app = ui::Application::shared();
        app.enterBackground();
        app.enterForeground();
    }

    // The push alert on screen.
    static std::optional<ui::ModalInfo> pushAlert() {
        for (const auto& modal : ui::AlertDriver::visible()) {
            // Found by its tag, so an alert of another kind on screen is not taken for it.
            if (modal.tag == AppDelegate::kPushAlertTag) return modal;
        }
        return std::nullopt;
    }

    // Points into the screen's own properties, so it is good for as long as the screen is. Null
    // when there is no dictionary under the key.
    static const base::Dictionary* recordOf(const NotBuiltYetViewController& screen, const char* key) {
        return screen.properties().findDictionary(key);
    }

    // For screens with the shared title bar; each link from the screen to its button is checked
    // before use.
    static void tapBack(const std::shared_ptr<ui::ViewController>& screen) {
        auto basic = std::dynamic_pointer_cast<QVBasicViewController>(screen);
        ASSERT_TRUE(basic && basic->titleBarView() && basic->titleBarView()->backButton());
        basic->titleBarView()->backButton()->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
    }

    // Null until a test assigns it from launch(); closePresentedScreen and presentedScreen both go
    // through it.
    std::shared_ptr<AppDelegate> delegate;
};

// A pushed item needs m equal to 1, as text or number, and a t of 1 for news or 4 for a subject.
// The link is built from the ids: c 12 and id 345 give /news/main/show/c/12/id/345.html. An id
// that would lead out of that path opens nothing, and in front an item without an alert text opens
// nothing either.
TEST_F(PushTest, a_payload_opens_its_item_at_once_after_a_tap_and_after_the_alert_when_in_front) {
    struct Case {
        const char* name;
        const char* payload;
        bool fromBackground;
        const char* opens;     // the screen class, or "" for nothing
        const char* record;    // its record property
        const char* linkEnd;   // how the record's link ends
    };
    const Case cases[] = {
        {"news after a tap", R"({"m":"1","t":1,"c":12,"id":345,"aps":{"alert":"城区新闻"}})", true,
         "NewsDetailViewController", "news", "/news/main/show/c/12/id/345.html"},
        {"m as the number 1", R"({"m":1,"t":1,"c":"12","id":"345","aps":{"alert":"城区新闻"}})", true,
         "NewsDetailViewController", "news", "/news/main/show/c/12/id/345.html"},
        {"subject after a tap", R"({"m":"1","t":4,"id":"678","aps":{"alert":"城区新闻"}})", true,
         "SubjectListViewController", "subject", "/678.html"},
        {"another kind", R"({"m":"1","t":7,"id":"678","aps":{"alert":"城区新闻"}})", true, "", "", ""},
        {"not a pushed item", R"({"m":"0","t":1,"c":12,"id":345,"aps":{"alert":"城区新闻"}})", true, "", "", ""},
        {"an id that leaves the path", R"({"m":"1","t":1,"c":12,"id":"../../pay/x","aps":{"alert":"城区新闻"}})",
         true, "", "", ""},
        {"news in front, after 查看", R"({"m":"1","t":1,"c":12,"id":345,"aps":{"alert":"城区新闻"}})", false,
         "NewsDetailViewController", "news", "/news/main/show/c/12/id/345.html"},
        {"subject in front, after 查看", R"({"m":1,"t":4,"id":678,"aps":{"alert":"城区新闻"}})", false,
         "SubjectListViewController", "subject", "/678.html"},
        {"in front without an alert text", R"({"m":"1","t":1,"c":12,"id":345})", false, "", "", ""},
        {"in front, not a pushed item", R"({"m":"2","t":1,"c":12,"id":345,"aps":{"alert":"城区新闻"}})", false, "",
         "", ""},
    };
    // One launch serves the whole table, so each case begins by clearing the screen, the alerts
    // and both service records.
    delegate = launch();
    auto& app = ui::Application::shared();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        closePresentedScreen();
        sdk::PushService::resetForTesting();
        sdk::ChannelPushService::resetForTesting();
        // Any number above zero will do: it has to be seen going to 0 further down.
        app.setApplicationIconBadgeNumber(5);
        if (c.fromBackground) {
            returnFromBackground();
            EXPECT_TRUE(delegate->triggeredByPush());
        } else {
            // Past the foreground window nothing counts as a tap.
            returnFromBackground();
            loop.advance(AppDelegate::kForegroundWindow);
            settle();
            EXPECT_FALSE(delegate->triggeredByPush());
        }
        const base::Value payload = payloadOf(c.payload);
        app.receiveRemoteNotification(payload);
        // Follows the payload, so the delegate meets it while still on its way to being active.
        app.becomeActive();

        EXPECT_EQ(app.applicationIconBadgeNumber(), 0);
        // The first push service gets each payload once and unchanged, also those that open
        // nothing.
        EXPECT_EQ(sdk::PushService::handledNotifications(), std::vector<base::Value>{payload});
        // The mark for a tap is used up by the notification, so a later one is not taken for a tap
        // as well.
        EXPECT_FALSE(delegate->triggeredByPush());
        // An alert is due when the application was in front and the payload has something to open.
        // "subject in front" gives true, "news after a tap" false, and so does "in front, not a
        // pushed item".
        const bool alerted = !c.fromBackground && *c.opens;
        // The second push service hears of it only when it was not a tap.
        EXPECT_EQ(sdk::ChannelPushService::handledNotifications().size(), c.fromBackground ? 0u : 1u);
        if (alerted) {
            // Until the user answers, the item stays unopened.
            EXPECT_FALSE(presentedScreen());
            auto alert = pushAlert();
            ASSERT_TRUE(alert);
            EXPECT_EQ(alert->title, "城区新闻");
            EXPECT_EQ(alert->message, "");
            EXPECT_EQ(alert->buttons, (std::vector<std::string>{"取消", "查看"}));
            EXPECT_EQ(alert->tag, AppDelegate::kPushAlertTag);
            // The delegate keeps the payload while the alert waits, complete and not reduced to
            // the ids.
            EXPECT_EQ(delegate->pushPayload(), *payload.asDictionary());
            ASSERT_TRUE(ui::AlertDriver::tapButton("查看"));
            settle();
        } else {
            EXPECT_FALSE(pushAlert());
        }
        auto screen = presentedScreen();
        // The remaining checks read the opened screen, so a case that opens nothing ends here.
        if (!*c.opens) {
            EXPECT_FALSE(screen);
            continue;
        }
        ASSERT_TRUE(screen);
        EXPECT_EQ(screen->screenClassName(), c.opens);
        const base::Dictionary* record = recordOf(*screen, c.record);
        ASSERT_TRUE(record);
        EXPECT_EQ(*record->findString("title"), "城区新闻");
        const std::string link = *record->findString("link");
        // The host comes from the settings, so the link is compared at its two ends: the old
        // service's host in front, the path built from the ids behind.
        EXPECT_TRUE(link.starts_with(ServerSettings::value(ServerSettings::kOldHost))) << link;
        EXPECT_TRUE(link.ends_with(c.linkEnd)) << link;
    }
}

// The payload comes without a return from the background and so brings the alert; its first button
// closes it with no screen following.
TEST_F(PushTest, the_push_alert_cancel_opens_nothing) {
    delegate = launch();
    ui::Application::shared().receiveRemoteNotification(
        payloadOf(R"({"m":"1","t":1,"c":12,"id":345,"aps":{"alert":"城区新闻"}})"));
    ASSERT_TRUE(ui::AlertDriver::tapButton("取消"));
    settle();
    EXPECT_FALSE(presentedScreen());
}

// Two payloads arrive before either is answered. The delegate's pushPayload holds just the later
// one, so an alert that looked there for its item would open the subject twice.
TEST_F(PushTest, each_push_alert_opens_the_item_it_was_shown_for) {
    delegate = launch();
    auto& app = ui::Application::shared();
    app.receiveRemoteNotification(payloadOf(R"({"m":"1","t":1,"c":12,"id":345,"aps":{"alert":"第一条"}})"));
    app.receiveRemoteNotification(payloadOf(R"({"m":"1","t":4,"id":"678","aps":{"alert":"第二条"}})"));
    EXPECT_EQ(*delegate->pushPayload().find("id"), base::Value("678")) << "the last payload shown";

    // The later alert lies on top; then the earlier one, whose payload has
    // been replaced meanwhile, still opens its own news item.
    const std::pair<const char*, const char*> answers[] = {{"第二条", "SubjectListViewController"},
                                                           {"第一条", "NewsDetailViewController"}};
    for (const auto& [title, opens] : answers) {
        SCOPED_TRACE(title);
        auto alert = ui::AlertDriver::top();
        ASSERT_TRUE(alert);
        EXPECT_EQ(alert->tag, AppDelegate::kPushAlertTag);
        // Makes sure which alert is being answered before its button is tapped.
        EXPECT_EQ(alert->title, title);
        ASSERT_TRUE(ui::AlertDriver::tapButton("查看"));
        settle();
        auto screen = presentedScreen();
        ASSERT_TRUE(screen);
        EXPECT_EQ(screen->screenClassName(), opens);
        // Closed without clearing the alerts still waiting.
        loop.advance(1);
        delegate->rootNavigation()->dismissViewControllerAnimated(ui::Animated::No);
        settle();
        ASSERT_FALSE(presentedScreen());
    }
    // Both alerts are used up; neither answer brought back the other.
    EXPECT_FALSE(pushAlert());
}

// Showing a pushed item leaves the grid channel for as long as the item is open. When nothing
// opens there is no screen whose closing could restore the channel, so it has to be entered again
// within the same call.
TEST_F(PushTest, a_pushed_item_that_opens_nothing_re_enters_the_grid_channel_it_left) {
    delegate = launch();
    GlobalStatus::enterGridChannel();
    delegate->showPushNews(*payloadOf(R"({"m":"1","t":9,"id":"5"})").asDictionary());
    EXPECT_TRUE(GlobalStatus::stayInGridChannel());
    // The web service host changes with the channel, so requests go to the grid's host again too.
    EXPECT_EQ(GlobalStatus::currentWSHost(), GlobalStatus::gridHost());
    // An item that opens leaves it while it is shown.
    delegate->showPushNews(*payloadOf(R"({"m":"1","t":4,"id":"678"})").asDictionary());
    EXPECT_FALSE(GlobalStatus::stayInGridChannel());
}

// A second form of payload, with its item under audience.extras. It opens the news detail if there
// is an id or an http or https link; one of the two is enough, and the missing one is passed on as
// an empty text.
TEST_F(PushTest, the_extras_item_opens_only_with_an_id_or_a_web_link) {
    struct Case {
        const char* name;
        const char* payload;
        const char* newsId;  // "" when nothing opens
        const char* link;
    };
    // The id may be a number, as with 56, and arrives in the record as the text "56". The script
    // link uses the raw string delimiter J because its own text contains a bracket followed by a
    // quote, which would end a plain one.
    const Case cases[] = {
        {"an id and a link",
         R"({"audience":{"extras":{"id":"55","title":"快讯","url":"http://old.quvimarsk.test/news/55.html"}}})", "55",
         "http://old.quvimarsk.test/news/55.html"},
        {"a link only", R"({"audience":{"extras":{"title":"快讯","url":"https://old.quvimarsk.test/a.html"}}})", "",
         "https://old.quvimarsk.test/a.html"},
        {"an id only", R"({"audience":{"extras":{"id":56,"title":"快讯"}}})", "56", ""},
        {"no extras", R"({"m":"0"})", nullptr, nullptr},
        {"empty extras", R"({"audience":{"extras":{}}})", nullptr, nullptr},
        {"a script link", R"J({"audience":{"extras":{"url":"javascript:alert(1)"}}})J", nullptr, nullptr},
    };
    delegate = launch();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        closePresentedScreen();
        ui::Application::shared().receiveRemoteNotification(payloadOf(c.payload));
        // Read straight after delivery with no button tapped: these items open at once although
        // the application did not come from the background.
        auto screen = presentedScreen();
        // A null newsId marks a case in which nothing opens. An empty one stands for an item that
        // opens by its link alone.
        if (!c.newsId) {
            EXPECT_FALSE(screen);
            continue;
        }
        ASSERT_TRUE(screen);
        EXPECT_EQ(screen->screenClassName(), "NewsDetailViewController");
        const base::Dictionary* news = recordOf(*screen, "news");
        ASSERT_TRUE(news);
        EXPECT_EQ(*news->findString("newsId"), c.newsId);
        EXPECT_EQ(*news->findString("link"), c.link);
    }
}

// The payload is part of the launch options, so there is no return from the background and no
// alert to answer. The item is over the root as soon as the launch is done.
TEST_F(PushTest, a_launch_through_a_notification_opens_its_item_over_the_root) {
    const base::Value payload = payloadOf(R"({"m":1,"t":1,"c":12,"id":345,"aps":{"alert":"城区新闻"}})");
    delegate = launch(base::Value(base::Dictionary{{AppDelegate::kRemoteNotificationKey, payload}}));
    auto screen = presentedScreen();
    ASSERT_TRUE(screen);
    EXPECT_EQ(screen->screenClassName(), "NewsDetailViewController");
    EXPECT_TRUE(recordOf(*screen, "news")->findString("link")->ends_with("/news/main/show/c/12/id/345.html"));
    // Unlike a tap from the background, a launch through a notification is reported to the second
    // push service as well.
    EXPECT_EQ(sdk::ChannelPushService::handledNotifications(), std::vector<base::Value>{payload});
}

// The payload would open its item at once, since it follows a return from the background. With a
// module already presented it is dropped: the module stays, nothing is stacked on it, and no alert
// is shown in its place.
TEST_F(PushTest, a_pushed_item_is_not_shown_over_a_feature_screen_already_presented) {
    delegate = launch();
    // A module opened from the home page sits over the root.
    auto feature = ui::ViewController::create();
    // The same controller has to be found there afterwards, so it is kept in a local and compared
    // by pointer.
    delegate->rootNavigation()->presentViewController(feature, ui::Animated::No);
    settle();
    returnFromBackground();
    ui::Application::shared().receiveRemoteNotification(
        payloadOf(R"({"m":"1","t":1,"c":12,"id":345,"aps":{"alert":"城区新闻"}})"));
    ui::Application::shared().becomeActive();
    settle();
    EXPECT_EQ(delegate->rootNavigation()->presentedViewController(), feature);
    EXPECT_FALSE(feature->presentedViewController()) << "nothing goes over the feature either";
    EXPECT_FALSE(pushAlert());
}

// The entry with a completion block answers NewData once, before it returns, and the results are
// compared as a whole list so that a second answer would show.
TEST_F(PushTest, the_completion_entry_reports_new_data_and_runs_the_plain_handler) {
    delegate = launch();
    std::vector<AppDelegate::FetchResult> results;
    const base::Value payload = payloadOf(R"({"m":"1","t":1,"c":12,"id":345,"aps":{"alert":"城区新闻"}})");
    delegate->didReceiveRemoteNotification(ui::Application::shared(), payload,
                                           [&](AppDelegate::FetchResult result) { results.push_back(result); });
    EXPECT_EQ(results, std::vector<AppDelegate::FetchResult>{AppDelegate::FetchResult::NewData});
    // One payload is recorded twice: by this entry itself and by the plain handler it goes on to
    // call.
    EXPECT_EQ(sdk::PushService::handledNotifications().size(), 2u);
    // The alert comes from the plain handler, the application being in front, and so shows that it
    // ran.
    EXPECT_EQ(ui::AlertDriver::top()->tag, AppDelegate::kPushAlertTag);
}

TEST_F(PushTest, registration_hands_the_token_on_and_settings_ask_for_remote_notifications) {
    delegate = launch();
    auto& app = ui::Application::shared();
    const base::Data token(32, 7);
    app.deliverDeviceToken(token);
    EXPECT_EQ(sdk::PushService::deviceToken(), token);
    // Launching may already have registered for something, so the test counts from here and
    // expects exactly one more.
    const auto before = app.notificationRegistrations().size();
    delegate->didRegisterUserNotificationSettings(app, 7);
    ASSERT_EQ(app.notificationRegistrations().size(), before + 1);
    EXPECT_EQ(app.notificationRegistrations().back().kind, ui::NotificationRegistration::Kind::Remote);
}

// The body becomes the alert's message under a fixed title. A push alert is built the other way
// round, with its text as the title and an empty message.
TEST_F(PushTest, a_local_notification_shows_its_body_in_a_reminder) {
    delegate = launch();
    ui::Application::shared().receiveLocalNotification(base::Value(base::Dictionary{{"alertBody", "该缴电费了"}}));
    auto alert = ui::AlertDriver::top();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->title, "提醒");
    EXPECT_EQ(alert->message, "该缴电费了");
    EXPECT_EQ(alert->buttons, std::vector<std::string>{"知道了"});
    EXPECT_EQ(alert->tag, AppDelegate::kLocalNotificationAlertTag);
}

// ---- the pushed news list ----

class PushListTest : public PushTest {
protected:
    // The news screens' stand-ins: placeholders whose making and loading
    // are counted by class, each load recording the item's id.
    void SetUp() override {
        // Runs first, so that the makers and loaders below are registered after the common set-up
        // and are the ones in force when a test launches.
        PushTest::SetUp();
        for (const char* className : {"NewsDetailViewController", "RichTextNewsViewController"}) {
            // Making and loading are counted apart, because several items may go into one screen:
            // three items should give one making and three loadings.
            ScreenTable::registerMaker(className, [this, className](const ScreenTable::Properties& properties) {
                ++made[className];
                return NotBuiltYetViewController::create(className, {}, properties);
            });
            ScreenTableLoaders::registerLoader(
                className, [this, className](ui::ViewController&, const ScreenTable::Properties& properties) {
                    const base::Dictionary* news = properties.findDictionary("news");
                    const std::string* id = news ? news->findString("newsId") : nullptr;
                    // A loading without an id is recorded as an empty text, so the length of the
                    // list is still the number of loadings.
                    loaded[className].push_back(id ? *id : std::string());
                    return true;
                });
        }
    }

    // Becomes active again with the badge at `badge`.
    void becomeActiveWithBadge(long badge) {
        auto& app = ui::Application::shared();
        // The application has to be inactive first for the next call to be a change. The badge is
        // set in between, so that it is in place when the delegate reads it on activation.
        app.resignActive();
        app.setApplicationIconBadgeNumber(badge);
        app.becomeActive();
    }

    std::vector<backend::RecordedRequest> listRequests() const {
        std::vector<backend::RecordedRequest> found;
        for (const auto& request : requestsFor("/Json")) {
            // The old web service puts its methods behind one path, so the method name decides. It
            // may stand in the address or in the body; the space keeps a match from running across
            // the two.
            const std::string asked = request.target + " " + request.body;
            if (asked.find("method=GetRichmediaPushListLast") != std::string::npos) found.push_back(request);
        }
        return found;
    }

    std::string lastLoaded(const std::string& className) const {
        // Empty when nothing was loaded for the class, and also when the last item had no id.
        auto found = loaded.find(className);
        return found == loaded.end() || found->second.empty() ? std::string() : found->second.back();
    }

    // Keyed by screen class; reading a class that was not made gives 0.
    std::map<std::string, int> made;
    std::map<std::string, std::vector<std::string>> loaded;
};

// The list of pushed news is shown in the window itself and not presented from the root, so it
// also appears over a feature screen. Its items go one after another into a single screen, and the
// last one is what the user sees.
TEST_F(PushListTest, three_plain_items_load_one_by_one_into_one_screen_over_everything_until_back) {
    delegate = launch();
    EXPECT_TRUE(listRequests().empty());
    // A feature screen over the root does not hide the list.
    delegate->rootNavigation()->presentViewController(ui::ViewController::create(), ui::Animated::No);
    // Counted before the list is shown, to prove below that exactly one view was added for three
    // items.
    const auto windowViews = delegate->window()->subviews().size();
    becomeActiveWithBadge(3);
    settle();

    ASSERT_EQ(listRequests().size(), 1u);
    // After the list is shown the badge is left at -1, where a handled notification leaves it at
    // 0.
    EXPECT_EQ(ui::Application::shared().applicationIconBadgeNumber(), -1);
    auto screen = delegate->deatilPushNewsViewController();
    ASSERT_TRUE(screen);
    // One screen made for the three, each item loaded into it in order.
    EXPECT_EQ(made["NewsDetailViewController"], 1);
    ASSERT_EQ(loaded["NewsDetailViewController"].size(), 3u);
    EXPECT_EQ(lastLoaded("NewsDetailViewController"), "9103");
    EXPECT_FALSE(delegate->richTextPushNewsViewController());
    // Added to the window itself, in front, faded in.
    const auto& subviews = delegate->window()->subviews();
    EXPECT_EQ(subviews.size(), windowViews + 1);
    // The last subview is drawn in front of the others.
    EXPECT_EQ(subviews.back(), screen->view());
    EXPECT_EQ(screen->view()->frame(), delegate->window()->bounds());
    EXPECT_DOUBLE_EQ(screen->view()->alpha(), 1.0);

    // Puts the state where it is when the list interrupts a grid channel: entered, then left for
    // the time being. The back button has to restore it.
    GlobalStatus::enterGridChannel();
    GlobalStatus::leaveGridChannelForTemp();
    tapBack(screen);
    // The delegate lets go of the screen as well as its view, and this is what makes the next list
    // build a new one.
    EXPECT_FALSE(delegate->deatilPushNewsViewController());
    EXPECT_EQ(screen->view()->superview(), nullptr);
    EXPECT_TRUE(GlobalStatus::stayInGridChannel());

    // The next list (from the old web service's own host again) makes a
    // screen anew.
    GlobalStatus::reset();
    becomeActiveWithBadge(1);
    settle();
    EXPECT_EQ(made["NewsDetailViewController"], 2);
    // Three more loadings although the badge was 1: the badge decides whether to ask, not how many
    // items of the reply are used.
    EXPECT_EQ(loaded["NewsDetailViewController"].size(), 6u);
}

// Type 1 goes to the plain news screen, type 2 to the rich text one, and type 3 to neither. Of the
// four items here, 82 lands in the first, 81 and 84 in the second in the order of the list, and 83
// is left out.
TEST_F(PushListTest, mixed_items_fill_both_screens_and_each_back_removes_its_own) {
    server.route("host.old", "POST", "/Json?method=GetRichmediaPushListLast",
                 backend::Reply::html(R"({"errorCode":0,"list":[)"
                                      R"({"type":"2","pId":"81","title":"图文一"},{"type":"1","pId":"82","title":"新闻"},)"
                                      R"({"type":"3","pId":"83","title":"视频"},{"type":"2","pId":"84","title":"图文二"}]})"));
    delegate = launch();
    becomeActiveWithBadge(2);
    settle();
    auto plain = delegate->deatilPushNewsViewController();
    auto rich = delegate->richTextPushNewsViewController();
    ASSERT_TRUE(plain && rich);
    EXPECT_EQ(loaded["NewsDetailViewController"], (std::vector<std::string>{"82"}));
    EXPECT_EQ(loaded["RichTextNewsViewController"], (std::vector<std::string>{"81", "84"}));
    // Made once for its two items; the second is loaded into the screen already there.
    EXPECT_EQ(made["RichTextNewsViewController"], 1);
    EXPECT_EQ(std::dynamic_pointer_cast<NotBuiltYetViewController>(rich)->screenClassName(),
              "RichTextNewsViewController");
    // The back button runs its action once, however many items were loaded.
    GlobalStatus::enterGridChannel();
    GlobalStatus::leaveGridChannelForTemp();
    tapBack(rich);
    EXPECT_FALSE(delegate->richTextPushNewsViewController());
    EXPECT_EQ(rich->view()->superview(), nullptr);
    // The two screens lie in the window independently, so closing one must leave the other where
    // it is.
    EXPECT_EQ(plain->view()->superview(), delegate->window());
    EXPECT_TRUE(GlobalStatus::stayInGridChannel());
    tapBack(plain);
    EXPECT_EQ(plain->view()->superview(), nullptr);
}

TEST_F(PushListTest, a_news_screen_with_a_bar_of_its_own_goes_back_to_the_application) {
    // The news detail draws its own bar: its back button, named "back", sits
    // in the screen's view and would only dismiss the screen, which is not
    // presented.
    struct OwnBack {
        // Counts the presses that reach the screen's own action. It is held by shared pointer, as
        // a target for the button.
        int presses = 0;
        void pressed() { ++presses; }
    };
    auto own = std::make_shared<OwnBack>();
    std::shared_ptr<ui::Button> ownBack;
    // Replaces the maker from SetUp with a screen that has its own bar, so there is no shared
    // title bar and the delegate has to find the button within the view.
    ScreenTable::registerMaker("NewsDetailViewController", [&](const ScreenTable::Properties&) {
        ++made["NewsDetailViewController"];
        auto screen = ui::ViewController::create();
        auto bar = ui::View::create(ui::Rect(0, 0, 320, 64));
        screen->view()->addSubview(bar);
        ownBack = ui::Button::create(ui::Rect(0, 20, 50, 44));
        ownBack->setName("back");
        // The action the screen would have by itself. The delegate has to take its place, not be
        // added beside it.
        ownBack->addTarget(own, &OwnBack::pressed, ui::ControlEvent::TouchUpInside);
        bar->addSubview(ownBack);
        return screen;
    });
    delegate = launch();
    becomeActiveWithBadge(1);
    settle();
    auto screen = delegate->deatilPushNewsViewController();
    ASSERT_TRUE(screen && ownBack);
    EXPECT_EQ(screen->view()->superview(), delegate->window());

    GlobalStatus::enterGridChannel();
    GlobalStatus::leaveGridChannelForTemp();
    ownBack->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
    // No press arrived here, yet the checks below find the screen gone: the delegate's action ran
    // alone.
    EXPECT_EQ(own->presses, 0);
    EXPECT_FALSE(delegate->deatilPushNewsViewController());
    EXPECT_EQ(screen->view()->superview(), nullptr);
    EXPECT_TRUE(GlobalStatus::stayInGridChannel());
}

// The badge is looked at twice, on becoming active to decide whether to ask, and again when the
// reply comes to decide whether to show it. A failed request leaves both the badge and the window
// as they were.
TEST_F(PushListTest, the_reply_is_ignored_without_a_badge_and_a_failure_changes_nothing) {
    delegate = launch();
    // Cleared before the reply came.
    becomeActiveWithBadge(2);
    // The request is already on its way and its reply not yet handled, so this falls between the
    // two looks at the badge.
    ui::Application::shared().setApplicationIconBadgeNumber(0);
    settle();
    EXPECT_EQ(listRequests().size(), 1u);
    EXPECT_FALSE(delegate->deatilPushNewsViewController());
    EXPECT_EQ(ui::Application::shared().applicationIconBadgeNumber(), 0);

    // No badge: no request.
    becomeActiveWithBadge(0);
    settle();
    EXPECT_EQ(listRequests().size(), 1u);

    // A failed reply shows nothing; the next activation asks again.
    server.route("host.old", "POST", "/Json?method=GetRichmediaPushListLast", backend::Reply::html("oops", 500));
    becomeActiveWithBadge(1);
    settle();
    EXPECT_FALSE(delegate->deatilPushNewsViewController());
    // Still 1, so the news counts as unseen and another activation can ask for it.
    EXPECT_EQ(ui::Application::shared().applicationIconBadgeNumber(), 1);
    // Drops the failing route; the backend's usual list, which ends with 9103, answers again.
    server.clearRoutes();
    becomeActiveWithBadge(1);
    settle();
    // One request for the badge of 2, one that failed and this last one. The activation with no
    // badge added none.
    EXPECT_EQ(listRequests().size(), 3u);
    EXPECT_EQ(lastLoaded("NewsDetailViewController"), "9103");
}

// ---- URL callbacks ----

TEST_F(PushTest, urls_reach_the_qq_sign_in_the_payment_client_and_the_share_client) {
    // URLs are offered in turn to the QQ sign-in, the payment client and the share client, and
    // after those to the handlers added to the application. The two records used here, the payment
    // log and chained, show how far each URL went.
    delegate = launch();
    auto& app = ui::Application::shared();
    std::vector<std::string> chained;
    // Returns false, so the overall answer is true just when something earlier in the chain
    // accepted the URL.
    app.addOpenURLHandler([&](const std::string& url, const std::string&, const base::Value&) {
        chained.push_back(url);
        return false;
    });
    // Reads the log anew at each call, so the counts below grow as the URLs pass.
    auto processed = [] { return sdk::StandInLog::shared().names("payment"); };

    // The QQ sign-in callback: "QQ" and the application id in hex.
    ServerSettings::setValue(ServerSettings::kQQAppId, "1104823567");
    // 1104823567 is 41DA450F in hex, so this scheme matches the id set above. It is accepted at
    // the first step, and the payment client and the added handler see nothing of it.
    EXPECT_TRUE(app.openIncomingURL("QQ41DA450F://response_from_qq?source=qq"));
    EXPECT_TRUE(processed().empty());
    EXPECT_TRUE(chained.empty());

    // The share client's own return: its answer, after the payment client.
    EXPECT_TRUE(app.openIncomingURL("tencent1104823567://qzapp/mqzone/0?ret=0"));
    // The payment client is asked first, though the URL belongs to the share client.
    EXPECT_EQ(processed(), std::vector<std::string>{"alipayProcessOrderResult"});
    EXPECT_TRUE(chained.empty());

    // Anything else: the share client answers NO, so the chain goes on.
    EXPECT_FALSE(app.openIncomingURL("https://elsewhere.test/back"));
    // One entry from the URL before and one from this, which passed the payment client too on its
    // way to the added handler.
    EXPECT_EQ(processed().size(), 2u);
    EXPECT_EQ(chained, std::vector<std::string>{"https://elsewhere.test/back"});

    // The one-argument entry accepts everything and does nothing.
    EXPECT_TRUE(delegate->handleOpenURL(app, "anything://at/all"));
    // Unchanged, so this entry does not reach the payment client.
    EXPECT_EQ(processed().size(), 2u);
}

// The payment's result arrives as a URL that may be delivered more than once. The waiting
// completion is used up by the first, so the second identical URL reports nothing.
TEST_F(PushTest, a_waiting_alipay_payment_ends_once_through_the_callback) {
    delegate = launch();
    auto& alipay = sdk::AlipayClient::defaultService();
    EXPECT_EQ(alipay.gatewayAddress(), ServerSettings::value(ServerSettings::kPaymentGatewayHost))
        << "the launch lets the client pay in place against the provider's server";
    // With the Alipay application on the phone instead, its answer comes back
    // through the application's URL handler.
    alipay.setGatewayAddress("");
    std::vector<std::string> statuses;
    // The order stays open after this call; its completion runs when the answering URL comes in.
    alipay.payOrder("order", "qvalipay", [&](const base::Dictionary& result) {
        statuses.push_back(*result.findString("resultStatus"));
    });
    const std::string url = "qvalipay://safepay/?resultStatus=9000&memo=&result=ok";
    ui::Application::shared().openIncomingURL(url);
    ui::Application::shared().openIncomingURL(url);
    settle();
    // A single entry after two deliveries, with the resultStatus taken from the URL's query.
    EXPECT_EQ(statuses, std::vector<std::string>{"9000"});
}

}  // namespace
