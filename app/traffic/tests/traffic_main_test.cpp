// The smart-traffic main screen against the backend's road reports: the two
// requests and what they carry, marks and rows, the broadcast walk with the
// scripted synthesiser and the recordings on the virtual clock, the
// 30-second refresh and its paging id, the held and free map, the banner,
// the mode switch and the screen without location services.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "app/account/signin/NewLoginViewController.h"
#include "app/kit/nav/LoadingNextViewController.h"
#include "app/kit/nav/NotBuiltYetViewController.h"
#include "app/storage/QVDataSingleton.h"
#include "app/traffic/TrafficScreens.h"
#include "app/traffic/list/TrafficByLocationParameter.h"
#include "app/traffic/main/NorvektTrafficAlreader.h"
#include "app/traffic/main/NorvektTrafficMainViewController.h"
#include "app/traffic/reports/TrafficListDetailViewController.h"
#include "app/traffic/more/TrafficSettingFiles.h"
#include "app/traffic/tabbar/TrafficTabBarViewController.h"
#include "app/traffic/tests/traffic_fixture.h"
#include "app/traffic/voice/TrafficPublicVoicePlayer.h"
#include "app/transit/map/BikeAnnotation.h"
#include "app/transit/map/QVBaiduMapView.h"
#include "app/video/VideoScreens.h"
#include "platform/base/Json.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/testing/NotificationRecorder.h"
#include "platform/media/MoviePlayerController.h"
#include "platform/media/MoviePlayerViewController.h"
#include "platform/render/Snapshot.h"
#include "platform/sdk/location/LocationServices.h"
#include "platform/sdk/map/AnnotationView.h"
#include "platform/sdk/speech/SpeechSynthesizer.h"
#include "platform/sdk/speech/SpeechUtility.h"
#include "platform/ui/animation/AnimationLog.h"
#include "platform/ui/drivers/AlertDriver.h"
#include "platform/ui/drivers/TouchDriver.h"
#include "platform/ui/drivers/ViewQuery.h"
#include "platform/ui/views/Button.h"

namespace {

using Player = TrafficPublicVoicePlayer;

// Runs the main screen against the local backend and judges it by what leaves it: request bodies,
// spoken texts, toasts and opened screens. Loading sends a broadcast request (long_type 1), whose
// reports are read out in turn, and a nearby request (long_type 2), which fills the map marks and
// the list rows. Time is virtual, so tests advance the loop to reach refreshes and the ends of
// speech or recordings, then settle it. Many tests stop the refresh timer or the voice first,
// because either would otherwise change what is being measured.
constexpr const char* kPath = "/api/traffic/get_traffic_by_location";
constexpr const char* kAdvert = "路况播报由城市交通广播为您提供";
// Close to the default position 29.874556, 121.550357 but not equal to it, so a request shows
// whether it was sent with the fix or with the fallback.
const sdk::LocationCoordinate2D kHere{29.875, 121.551};

class TrafficMainTest : public traffic_test::TrafficScreenTest {
protected:
    // The screen is not opened here. Tests can still write settings files, replace routes or
    // change the location services before it loads and sends its requests.
    void SetUp() override {
        traffic_test::TrafficScreenTest::SetUp();
        sdk::SpeechUtility::createUtility("appid=test,timeout=20000");
        registerVideoScreens();
        registerTrafficScreens();
        sdk::LocationServices::shared().setCurrentLocation(sdk::Location(kHere));
    }

    void resetState() override {
        traffic_test::TrafficScreenTest::resetState();
        // Runs after the base reset and puts back what a broadcast leaves in singletons. A paging
        // id kept from an earlier test would change the last_id of the first refresh.
        traffic_test::resetBroadcastState();
    }

    void TearDown() override {
        // Lets go of the screen before the base takes down the loop and the backend it talks to.
        screen.reset();
        traffic_test::TrafficScreenTest::TearDown();
    }

    // The screen as the root of a stack, both replies in.
    void open() {
        // May be called more than once in a test: a new screen then replaces the old one, while
        // the request log keeps counting. A failed ASSERT in here leaves this helper, not the
        // calling test.
        screen = NorvektTrafficMainViewController::create();
        showInNavigation(screen);
        ASSERT_TRUE(loop.settle());
    }

    // The screen as page 0 of the module under its bar, both replies in.
    void openInModule() {
        auto module = TrafficTabBarViewController::create();
        showInNavigation(module);
        // The module makes its pages itself, so the screen is taken from its list of controllers
        // and cast back to its own type.
        screen = std::dynamic_pointer_cast<NorvektTrafficMainViewController>(module->viewControllers()[0]);
        ASSERT_TRUE(screen);
        ASSERT_TRUE(loop.settle());
    }

    // The bodies of the by-location requests, in order.
    std::vector<base::Dictionary> bodies() const {
        std::vector<base::Dictionary> found;
        for (const auto& request : requestsFor(kPath)) {
            auto body = base::json::parse(request.body);
            // A body that does not parse, or is no object, becomes an empty dictionary. The result
            // keeps one entry per request, so counts and indexes stay right.
            found.push_back(body && body->asDictionary() ? *body->asDictionary() : base::Dictionary());
        }
        return found;
    }

    // The marker text tells a missing key from one sent with an empty value, which matters for
    // last_id.
    static std::string member(const base::Dictionary& body, const char* key) {
        const std::string* text = body.findString(key);
        return text ? *text : std::string("<none>");
    }

    static std::vector<std::string> spoken() {
        std::vector<std::string> texts;
        for (const auto& event : sdk::StandInLog::shared().events("speech")) {
            // The whole log since its last clear is returned. Tests interested in later speech
            // clear the log first.
            if (event.name == "startSpeaking") texts.push_back(*event.details.findString("text"));
        }
        return texts;
    }

    std::shared_ptr<media::MoviePlayerController> moviePlayer() const {
        auto holder = std::dynamic_pointer_cast<media::MoviePlayerViewController>(Player::getInstance()->VideoController());
        // Null while the player's current controller is no movie player, so callers have to check
        // it.
        return holder ? holder->moviePlayer() : nullptr;
    }

    // Plays the recording now loading to its end.
    void finishRecording() {
        // Waits until the recording is fully buffered before moving the clock, so playback cannot
        // run into data that has not arrived. The test for a duration above 0 is needed because
        // before loading 0 >= 0 would already hold.
        ASSERT_TRUE(loop.runUntil([&] {
            auto movie = moviePlayer();
            return movie && movie->duration() > 0 && movie->playableDuration() >= movie->duration();
        }));
        // The extra half second carries the clock past the end: a recording of 3 seconds is
        // advanced by 3.5.
        loop.advance(moviePlayer()->duration() + 0.5);
        ASSERT_TRUE(loop.settle());
    }

    // Lets the text being spoken end (and no more).
    void finishSpeaking() {
        auto synthesizer = sdk::SpeechSynthesizer::sharedInstance();
        const std::string text = synthesizer->text();
        // Stops as soon as the text changes, so that a report following at once is left to the
        // caller. The limit of 400 steps of 0.25 seconds ends the wait after 100 virtual seconds
        // if speech never finishes.
        for (int step = 0; step < 400 && synthesizer->isSpeaking() && synthesizer->text() == text; ++step) {
            loop.advance(0.25);
        }
        ASSERT_TRUE(loop.settle());
    }

    std::shared_ptr<sdk::MapView> innerMap() const { return screen->trafficMapView()->mapView()->mapView(); }

    // The view of the mark placed for the nearby report at `index`.
    std::shared_ptr<sdk::AnnotationView> markView(std::int32_t index) const {
        for (const auto& mark : innerMap()->annotations()) {
            auto placed = std::dynamic_pointer_cast<BikeAnnotation>(mark);
            // The tag of a mark is its report's index in the nearby list. Annotations of another
            // type fail the cast and are passed over.
            if (placed && placed->tag() == index) {
                return std::dynamic_pointer_cast<sdk::AnnotationView>(innerMap()->viewForAnnotation(mark));
            }
        }
        return nullptr;
    }

    std::shared_ptr<ui::ViewController> topScreen() const { return navigation->topViewController(); }

    static std::string openedName(const std::shared_ptr<ui::ViewController>& opened) {
        auto placeholder = std::dynamic_pointer_cast<NotBuiltYetViewController>(opened);
        return placeholder ? placeholder->screenClassName() : (opened ? opened->className() : "");
    }

    std::shared_ptr<NorvektTrafficMainViewController> screen;
};

}  // namespace

// ---- loading ----

TEST_F(TrafficMainTest, LoadsTheBroadcastThenTheReportsAroundTheUser) {
    open();
    // The map's own user-location service runs from its creation.
    ASSERT_TRUE(screen->trafficMapView()->locService());
    EXPECT_TRUE(screen->trafficMapView()->locService()->isRunning());
    const auto sent = bodies();
    // Asserted before indexing: with fewer than two requests the reads below would go past the end
    // of the vector.
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(member(sent[0], "long_type"), "1");
    EXPECT_EQ(member(sent[0], "last_id"), "0");
    EXPECT_EQ(member(sent[0], "map_type"), "1");
    // The own location service has no fix yet as the screen loads: the
    // service city's default position; the nearby request has the fix.
    EXPECT_EQ(member(sent[0], "baidu_lat"), "29.874556");
    EXPECT_EQ(member(sent[0], "baidu_lng"), "121.550357");
    // The nearby request carries the fix with six decimals, so 29.875 is sent as 29.875000.
    EXPECT_EQ(member(sent[1], "long_type"), "2");
    EXPECT_EQ(member(sent[1], "last_id"), "0");
    EXPECT_EQ(member(sent[1], "baidu_lat"), "29.875000");
    EXPECT_EQ(member(sent[1], "baidu_lng"), "121.551000");
    for (const auto& body : sent) {
        EXPECT_EQ(member(body, "cate"), "0") << "no topic file: every topic";
        EXPECT_EQ(member(body, "long"), "<none>") << "no do-not-disturb file";
    }

    // Three marks and three rows of the nearby list; the banner on both faces.
    EXPECT_EQ(screen->trafficMapView()->mapView()->modelArray().size(), 3u);
    EXPECT_EQ(innerMap()->annotations().size(), 3u);
    EXPECT_EQ(screen->trafficList()->listArray().size(), 3u);
    // 2105 does not occur in the broadcast, whose reports are 2101 to 2103. Finding it here shows
    // that the rows come from the nearby reply.
    EXPECT_EQ(screen->trafficList()->listArray()[2].id, "2105");
    EXPECT_EQ(screen->trafficList()->listArray()[0].id, "2102");
    ASSERT_TRUE(screen->trafficMapView()->adView());
    ASSERT_TRUE(screen->trafficList()->adView());
    EXPECT_FALSE(screen->publicProgress()->isShowing());
    // The first marks centre the map on the user.
    EXPECT_NEAR(innerMap()->centerCoordinate().latitude, kHere.latitude, 1e-6);
    EXPECT_NEAR(innerMap()->centerCoordinate().longitude, kHere.longitude, 1e-6);
    // The shared position text uses the same six decimals as the requests, which lets the two be
    // compared as strings.
    EXPECT_EQ(*PublicLocationInformation::getInstance().currentLat(), "29.875000");
}

TEST_F(TrafficMainTest, TheLoadedMapWritesThePositionTextsFromItsOwnUserLocation) {
    open();
    auto map = innerMap();
    // The position differs from kHere, so the texts checked below cannot be leftovers from
    // loading.
    map->updateLocationData(std::make_shared<sdk::UserLocation>(
        std::make_shared<sdk::Location>(sdk::LocationCoordinate2D{30.5, 120.25}), std::nullopt, true));
    // The map view passes the inner map's load report on to its owner.
    screen->trafficMapView()->mapView()->didFinishLoadingMap(*map);
    EXPECT_EQ(*PublicLocationInformation::getInstance().currentLat(), "30.500000");
    EXPECT_EQ(*PublicLocationInformation::getInstance().currentLng(), "120.250000");
}

TEST_F(TrafficMainTest, TheTopicAndDoNotDisturbFilesSteerEveryRequest) {
    // Stored key order, not numeric order; "0" values stay out.
    ASSERT_TRUE(fnd::writePropertyListToFile(
        base::Value(base::Dictionary{{"5", "1"}, {"2", "0"}, {"1", "1"}, {"3", "1"}}),
        traffic_settings::topicFilePath(), fnd::Atomically::Yes));
    ASSERT_TRUE(traffic_settings::writeCloseTag("1"));
    open();
    // One refresh period brings the third request, so the settings are checked on a timed request
    // as well as on the two sent at load.
    loop.advance(30);
    ASSERT_TRUE(loop.settle());
    const auto sent = bodies();
    ASSERT_EQ(sent.size(), 3u) << "broadcast, nearby, one refresh";
    for (const auto& body : sent) {
        EXPECT_EQ(member(body, "cate"), "5,1,3");
        EXPECT_EQ(member(body, "long"), "5");
    }
}

TEST_F(TrafficMainTest, MapModeWithMarksAndBannerLooksAsDrawn) {
    // Opened inside the module so that the picture includes the bar below the map.
    openInModule();
    EXPECT_TRUE(screen->mapInFront());
    EXPECT_TRUE(render::snapshotScreen("traffic_main_map", goldenOptions()));
}

TEST_F(TrafficMainTest, ListModeLooksAsDrawn) {
    openInModule();
    ASSERT_TRUE(ui::TouchDriver::tap(*screen->rightButton()));
    ASSERT_TRUE(loop.settle());
    EXPECT_FALSE(screen->mapInFront());
    // The list was behind the map until now. Laying it out first makes sure that its rows are
    // built when the picture is taken.
    screen->trafficList()->layoutIfNeeded();
    EXPECT_TRUE(render::snapshotScreen("traffic_main_list", goldenOptions()));
}

TEST_F(TrafficMainTest, TheModeSwitchTurnsTheFacesWithACube) {
    open();
    // Picks the face switches out of the shared animation log, which also holds other animations,
    // and checks their duration on the way. The log is not cleared, so each call returns all turns
    // since the load.
    auto cubes = [] {
        std::vector<std::string> subtypes;
        for (const auto& record : ui::AnimationLog::shared().recordsOf(ui::AnimationRecord::Source::LayerAnimation)) {
            if (record.transition == "cube" && record.name == "animation") {
                EXPECT_DOUBLE_EQ(record.duration, 0.5);
                subtypes.push_back(record.subtype);
            }
        }
        return subtypes;
    };
    EXPECT_EQ(cubes(), (std::vector<std::string>{"fromLeft"})) << "the load brings the map in front";
    EXPECT_TRUE(screen->rightButton()->isSelected());

    ASSERT_TRUE(ui::TouchDriver::tap(*screen->rightButton()));
    EXPECT_FALSE(screen->mapInFront());
    EXPECT_FALSE(screen->rightButton()->isSelected());
    ASSERT_TRUE(ui::TouchDriver::tap(*screen->rightButton()));
    EXPECT_TRUE(screen->mapInFront());
    EXPECT_TRUE(screen->rightButton()->isSelected());
    // In order: the load, the switch to the list, the switch back to the map. The return turns the
    // other way.
    EXPECT_EQ(cubes(), (std::vector<std::string>{"fromLeft", "fromLeft", "fromRight"}));
}

TEST_F(TrafficMainTest, WithoutLocationServicesItSaysSoAndAsksNothing) {
    struct Case {
        bool enabled;
        sdk::AuthorizationStatus status;
        bool buttonsAlert;
    };
    // Services switched off and permission denied are separate causes. Both show the same message
    // at load but differ when the voice button is pressed.
    const Case cases[] = {{false, sdk::AuthorizationStatus::AuthorizedAlways, false},
                          {true, sdk::AuthorizationStatus::Denied, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.enabled);
        sdk::LocationServices::shared().setServicesEnabled(c.enabled);
        sdk::LocationServices::shared().setAuthorizationStatus(c.status);
        // The request log runs on from the first case to the second, so the check compares with
        // this count and not with zero.
        const std::size_t before = requestsFor(kPath).size();
        open();
        auto alert = ui::AlertDriver::top();
        ASSERT_TRUE(alert);
        EXPECT_EQ(alert->title, "提示");
        EXPECT_EQ(alert->message, NorvektTrafficMainViewController::kNoLocationMessage);
        EXPECT_EQ(alert->buttons, (std::vector<std::string>{"确定"}));
        // The alert has to be gone before the voice button is tried, or the check further down
        // would find this one instead of a new one.
        ASSERT_TRUE(ui::AlertDriver::tapButton("确定"));
        EXPECT_FALSE(screen->trafficMapView()->isTicking());
        // Long enough for two refreshes. An unchanged count shows that the timer never started,
        // not merely that it was late.
        loop.advance(60);
        ASSERT_TRUE(loop.settle());
        EXPECT_EQ(requestsFor(kPath).size(), before);

        screen->voiceButtonPressed(*screen->voiceButton());
        EXPECT_EQ(ui::AlertDriver::top().has_value(), c.buttonsAlert);
        if (c.buttonsAlert) {
            ASSERT_TRUE(ui::AlertDriver::tapButton("确定"));
        }
        // Services off: the switch turns on, with nothing to play.
        EXPECT_EQ(screen->voiceButton()->isSelected(), !c.buttonsAlert);
    }
}

TEST_F(TrafficMainTest, ARefusalShowsItsToastAndTheFirstRefreshSendsNoPagingId) {
    const std::string refusal = R"({"errorCode":"1","errorMsg":"fail"})";
    // Both load requests use this path, so one route refuses both of them. That is why the same
    // toast is expected twice.
    server.route("host.traffic", "POST", kPath, backend::Reply::json(refusal));
    open();
    EXPECT_EQ(sdk::Toast::shownTexts(), (std::vector<std::string>{"网络请求失败，请重试！", "网络请求失败，请重试！"}));
    EXPECT_TRUE(screen->trafficList()->listArray().empty());
    EXPECT_FALSE(screen->voiceButton()->isSelected());
    EXPECT_FALSE(screen->publicProgress()->isShowing());

    loop.advance(30);
    ASSERT_TRUE(loop.settle());
    const auto sent = bodies();
    ASSERT_EQ(sent.size(), 3u);
    EXPECT_EQ(member(sent[2], "long_type"), "1");
    // The first broadcast request sent last_id 0, but a refresh without a stored id leaves the key
    // out altogether. The refusal does not stop the timer either.
    EXPECT_EQ(member(sent[2], "last_id"), "<none>") << "no broadcast reply has come in this process";
}

TEST_F(TrafficMainTest, AViewLoadedAgainWatchesForTheModulesCloseOnce) {
    open();
    // The timers are stopped before counting, here and again after the reload, so that both counts
    // are taken in the same state.
    screen->trafficMapView()->stopRunDistance();
    ASSERT_TRUE(loop.settle());
    auto& centre = fnd::NotificationCenter::defaultCenter();
    const std::size_t registrations = centre.observerCount();
    navigation->pushViewController(ui::ViewController::create(), ui::Animated::No);
    ASSERT_TRUE(loop.settle());
    // The pushed screen covers this one, which allows the warning to drop its view. The controller
    // itself lives on, along with whatever it registered when the view first loaded.
    ui::ViewController::simulateMemoryWarning();
    ASSERT_FALSE(screen->isViewLoaded());
    navigation->popViewControllerAnimated(ui::Animated::No);
    ASSERT_TRUE(loop.settle());
    ASSERT_TRUE(screen->isViewLoaded());
    screen->trafficMapView()->stopRunDistance();
    // Loading the view runs its setup again. A second registration would raise the count, and the
    // close would then be handled twice.
    EXPECT_EQ(centre.observerCount(), registrations);
}

TEST_F(TrafficMainTest, AViewLoadedAgainWhoseRequestsAreRefusedHasNothingToReadOut) {
    open();
    screen->trafficMapView()->stopRunDistance();
    // The voice is silenced along with the timer, so that neither adds speech or requests while
    // the view is away.
    Player::getInstance()->stopOldPlayVoice();
    ASSERT_TRUE(loop.settle());
    ASSERT_FALSE(screen->trafficArray().empty());
    // Under a pushed screen the view goes at a memory warning; loaded again,
    // both its requests are refused.
    navigation->pushViewController(ui::ViewController::create(), ui::Animated::No);
    ASSERT_TRUE(loop.settle());
    ui::ViewController::simulateMemoryWarning();
    ASSERT_FALSE(screen->isViewLoaded());
    // Replaced between unloading and reloading: the first load has filled the arrays, and the
    // second has to empty them although it gets no data.
    server.route("host.traffic", "POST", kPath, backend::Reply::json(R"({"errorCode":"1","errorMsg":"fail"})"));
    navigation->popViewControllerAnimated(ui::Animated::No);
    ASSERT_TRUE(loop.settle());
    ASSERT_TRUE(screen->isViewLoaded());
    screen->trafficMapView()->stopRunDistance();
    EXPECT_TRUE(screen->trafficArray().empty());
    EXPECT_TRUE(screen->trafficArray_D().empty());
    EXPECT_TRUE(screen->trafficList()->listArray().empty());

    // The broadcast switch finds no report of the first view to read out.
    sdk::StandInLog::shared().clear();
    screen->voiceButtonPressed(*screen->voiceButton());
    ASSERT_TRUE(loop.settle());
    EXPECT_TRUE(spoken().empty());
}

// ---- the broadcast walk ----

TEST_F(TrafficMainTest, TheBroadcastReadsTheAdvertOnceThenEveryReportInTurn) {
    open();
    // The walk alone: no refresh interrupts it.
    screen->trafficMapView()->stopRunDistance();
    EXPECT_TRUE(screen->voiceButton()->isSelected()) << "the first reply starts the broadcast";
    EXPECT_EQ(spoken(), (std::vector<std::string>{kAdvert}));
    // Index -1 stands for the advert, which precedes report 0 and is not part of the array.
    EXPECT_EQ(screen->currentPlayNum(), -1);
    EXPECT_TRUE(screen->trafficMapView()->isHeld());

    finishSpeaking();
    // 2101 has a recording: it plays from its address.
    EXPECT_EQ(Player::getInstance()->playContentU(), "http://upload.traffic.quvimarsk.test/files/audio/report-3s.mp3");
    // The report counts as read when its playback starts, since the recording is not over yet.
    // Leaving halfway through therefore does not bring it back.
    EXPECT_EQ(screen->readIds(), (std::vector<std::string>{"2101"}));
    finishRecording();
    // Two texts although three items have been started: 2101 was heard as a recording and never
    // reaches the synthesiser.
    EXPECT_EQ(spoken(), (std::vector<std::string>{kAdvert, "世纪大道事故已处理完毕"}));
    finishSpeaking();
    // A null "audio" is spoken from the text too.
    EXPECT_EQ(spoken(), (std::vector<std::string>{kAdvert, "世纪大道事故已处理完毕", "宁穿路施工，请减速慢行"}));
    // The toast belongs to the end of the walk. The last report is still being spoken here, so
    // nothing may be shown yet.
    EXPECT_TRUE(sdk::Toast::shownTexts().empty());
    finishSpeaking();
    EXPECT_EQ(sdk::Toast::shownTexts(), (std::vector<std::string>{"周边暂无新的路况信息！"}));
    EXPECT_TRUE(screen->voiceButton()->isSelected()) << "the switch stays on for the next refresh";

    // A second object reads the marks back, which proves that they were stored and are not merely
    // held by the screen.
    NorvektTrafficAlreader stored;
    stored.load();
    EXPECT_EQ(stored.ids(), (std::vector<std::string>{"2101", "2102", "2103"}));
    EXPECT_EQ(screen->trafficList()->readArray(), stored.ids()) << "the rows' unread dots follow";
}

TEST_F(TrafficMainTest, ARecordingThatFailsToPlayPassesToTheNextReport) {
    // The reply carries no advert, so the first text spoken is already the result of passing over
    // the broken recording.
    server.route("host.traffic", "POST", kPath,
                 backend::Reply::json(
                     R"({"errorCode":0,"data":{"max_id":"3002","list":[)"
                     R"({"id":"3001","audio":"http://upload.traffic.quvimarsk.test/files/audio/broken.mp3","content":"x"},)"
                     R"({"id":"3002","audio":"","content":"前方畅通"}]}})"));
    open();
    screen->trafficMapView()->stopRunDistance();
    ASSERT_TRUE(loop.runUntil([] { return !spoken().empty(); }));
    // The failed report is not read out from its content "x" instead. It still counts as read, so
    // a later walk does not run into the same failure again.
    EXPECT_EQ(spoken(), (std::vector<std::string>{"前方畅通"}));
    EXPECT_EQ(screen->readIds(), (std::vector<std::string>{"3001", "3002"}));
    EXPECT_TRUE(screen->voiceButton()->isSelected());
}

TEST_F(TrafficMainTest, ReportsHeardBeforeARestartAreSkippedAndAllHeardSaysNothing) {
    // Marks are stored as they are added, so the screen finds them when it opens, just as it would
    // after a restart.
    NorvektTrafficAlreader heard;
    heard.add("2101");
    heard.add("2103");
    open();
    screen->trafficMapView()->stopRunDistance();
    finishSpeaking();  // the advert
    EXPECT_EQ(spoken(), (std::vector<std::string>{kAdvert, "世纪大道事故已处理完毕"}));
    finishSpeaking();
    EXPECT_EQ(spoken().size(), 2u);
    EXPECT_TRUE(sdk::Toast::shownTexts().empty()) << "only heard reports were left: no word";
    // The stored marks come first, in the order they were added, and the report just heard goes to
    // the end.
    EXPECT_EQ(screen->readIds(), (std::vector<std::string>{"2101", "2103", "2102"}));

    // Everything heard: a restarted walk plays nothing and says nothing.
    sdk::StandInLog::shared().clear();
    screen->voiceButtonPressed(*screen->voiceButton());
    ASSERT_TRUE(loop.settle());
    EXPECT_FALSE(screen->voiceButton()->isSelected());
    // The switch is on at this point, so the first press turned it off and this one turns it on
    // and restarts the walk from the beginning.
    screen->voiceButtonPressed(*screen->voiceButton());
    ASSERT_TRUE(loop.settle());
    EXPECT_TRUE(spoken().empty());
    EXPECT_TRUE(sdk::Toast::shownTexts().empty());
    EXPECT_TRUE(screen->voiceButton()->isSelected());
}

TEST_F(TrafficMainTest, TheRowOfTheReportBeingReadShowsItPlaying) {
    open();
    screen->trafficMapView()->stopRunDistance();
    // Builds the rows now, so that the walk has cells to mark when the recording starts.
    screen->trafficList()->layoutIfNeeded();
    finishSpeaking();  // the advert; 2101's recording starts
    // The list shows the nearby reports, where 2101 is the second row.
    ASSERT_EQ(screen->trafficList()->listArray()[1].id, "2101");
    // Fetches the cell on each use, because a row may have been rebuilt when the read marks
    // changed.
    auto row = [&](long index) { return screen->trafficList()->cellWithIndex(index); };
    ASSERT_TRUE(row(0));
    ASSERT_TRUE(row(1));
    EXPECT_TRUE(row(1)->vMarkImage()->isAnimating());
    // The playing row already counts as read while it animates. The row above it shows the
    // opposite on both points.
    EXPECT_TRUE(row(1)->isReaderImage()->isHidden());
    EXPECT_FALSE(row(0)->vMarkImage()->isAnimating());
    EXPECT_FALSE(row(0)->isReaderImage()->isHidden()) << "2102 is not heard yet";
}

TEST_F(TrafficMainTest, TheReadMarksKeepTheFiftyNewest) {
    NorvektTrafficAlreader marks;
    // The 51st mark pushes out the oldest: 1 goes, and 2 to 51 remain, which makes 50.
    for (int id = 1; id <= 51; ++id) marks.add(std::to_string(id));
    EXPECT_EQ(marks.ids().size(), 50u);
    EXPECT_EQ(marks.ids().front(), "2");
    EXPECT_EQ(marks.ids().back(), "51");
    NorvektTrafficAlreader reread;
    reread.load();
    EXPECT_EQ(reread.ids(), marks.ids());
}

// ---- the 30-second refresh ----

TEST_F(TrafficMainTest, TheTickRefreshesTheBroadcastAndThePagingIdMovesOnlyAfterTheUnreadBar) {
    // The paging id goes through three states here: the first refresh sends 2103, the second
    // repeats 2103 because nobody asked for the new reports, and the one after the tap sends 2104.
    open();
    loop.advance(30);
    ASSERT_TRUE(loop.settle());
    auto sent = bodies();
    ASSERT_EQ(sent.size(), 3u);
    EXPECT_EQ(member(sent[2], "long_type"), "1");
    EXPECT_EQ(member(sent[2], "last_id"), "2103") << "the first reply's newest id";
    // The bar counts the unread reports, and the refresh restarts the walk
    // at the first report not heard: 2104.
    EXPECT_FALSE(screen->trafficList()->reportView()->isHidden());
    EXPECT_EQ(screen->trafficList()->reportLabel()->text(), "您有1条新消息未读");
    ASSERT_FALSE(spoken().empty());
    // The walk starts over at the refresh but skips what is marked as read, so 2101 to 2103 are
    // not repeated.
    EXPECT_EQ(spoken().back(), "环城南路畅通");
    EXPECT_EQ(screen->readIds().back(), "2104");
    // A refresh feeds the walk and the bar, not the rows. The reader's list does not shift until
    // the bar is tapped.
    EXPECT_EQ(screen->trafficList()->listArray().size(), 3u) << "the list keeps the nearby reports";

    loop.advance(30);
    ASSERT_TRUE(loop.settle());
    sent = bodies();
    ASSERT_EQ(sent.size(), 4u);
    EXPECT_EQ(member(sent[3], "last_id"), "2103") << "no tap on the bar: the id stays";

    // The last subview of the bar is its tap area. The action is sent directly because the map is
    // in front and a touch would not reach the list behind it.
    auto bar = std::dynamic_pointer_cast<ui::Button>(screen->trafficList()->reportView()->subviews().back());
    ASSERT_TRUE(bar);
    bar->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
    ASSERT_TRUE(loop.settle());
    EXPECT_TRUE(screen->trafficList()->reportView()->isHidden());
    sent = bodies();
    ASSERT_EQ(sent.size(), 5u);
    // The tap asks for the nearby list at once, while the new paging id is first seen in the next
    // timed request below.
    EXPECT_EQ(member(sent[4], "long_type"), "2") << "the tap reloads the nearby list";
    loop.advance(30);
    ASSERT_TRUE(loop.settle());
    sent = bodies();
    ASSERT_EQ(sent.size(), 6u);
    EXPECT_EQ(member(sent[5], "last_id"), "2104");
    EXPECT_TRUE(screen->trafficList()->reportView()->isHidden()) << "\"un_read_count\" 0 hides the bar";
}

TEST_F(TrafficMainTest, TheFirstReplysNewestIdPagesTheRefreshAndAReplyWithoutOneLeavesNone) {
    struct Case {
        const char* maxId;
        const char* lastId;
    };
    // The id is accepted as text or as a number. When it is null or absent nothing takes its
    // place, although the list itself contains a report with id 9.
    const Case cases[] = {{R"("max_id":"9",)", "9"},
                          {R"("max_id":9,)", "9"},
                          {R"("max_id":null,)", "<none>"},
                          {"", "<none>"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.maxId);
        // The id is shared by the process. Without the reset, the cases expecting none would still
        // send the 9 of the round before.
        TrafficByLocationParameter::getInstance().reset();
        server.route("host.traffic", "POST", kPath,
                     backend::Reply::json(std::string(R"({"errorCode":0,"data":{)") + c.maxId +
                                          R"("list":[{"id":"9","audio":"","content":"前方畅通"}]}})"));
        open();
        loop.advance(30);
        ASSERT_TRUE(loop.settle());
        const auto sent = bodies();
        // The log grows from round to round, so an exact count would hold only in the first. The
        // latest request is the refresh of this round.
        ASSERT_GE(sent.size(), 3u);
        EXPECT_EQ(member(sent.back(), "long_type"), "1");
        EXPECT_EQ(member(sent.back(), "last_id"), c.lastId);
        // Quiets this round's screen before the next one replaces it, so that no late refresh or
        // speech of its own falls into the following round.
        screen->trafficMapView()->stopRunDistance();
        Player::getInstance()->stopOldPlayVoice();
        ASSERT_TRUE(loop.settle());
    }
}

// ---- the map ----

TEST_F(TrafficMainTest, WhileTheVoicePlaysTheMapIsHeldAndFollowsTheUser) {
    // Loading starts the broadcast, so the map is already held here without a press on the voice
    // button.
    open();
    auto map = screen->trafficMapView();
    ASSERT_TRUE(map->isHeld());
    ASSERT_TRUE(map->isRecentring());
    // Moved away in code (no hand can move it now), the 300-second tick
    // brings it back to the user.
    innerMap()->setCenterCoordinate({29.9, 121.6});
    ASSERT_TRUE(loop.settle());
    const std::size_t before = bodies().size();
    EXPECT_EQ(before, 2u) << "a region change while held asks nothing";
    EXPECT_EQ(Player::getInstance()->currentStatus(), Player::Status::Playing) << "and leaves the voice playing";
    // With the refresh still running, 300 seconds would bring about ten more requests and restart
    // the walk. Recentring has to go on without it.
    screen->trafficMapView()->stopRunDistance();
    Player::getInstance()->setVoiceDelete();
    loop.advance(300);
    ASSERT_TRUE(loop.settle());
    EXPECT_NEAR(innerMap()->centerCoordinate().latitude, kHere.latitude, 1e-6);
}

TEST_F(TrafficMainTest, APanWhileHeldAsksAndConfirmingFreesTheMapForNewCentres) {
    open();
    auto map = screen->trafficMapView();
    // A drag by hand goes through the pan recogniser and raises the question. The map must not
    // move before it is answered.
    ui::TouchDriver::drag({160, 250}, {100, 200});
    auto alert = ui::AlertDriver::top();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->message, "是否退出语音播报！");
    EXPECT_EQ(alert->tag, TrafficVoiceMapView::kPanAlertTag);
    // Cancelling changes nothing, so the same drag has to raise the alert a second time.
    ASSERT_TRUE(ui::AlertDriver::tapButton("取消"));
    EXPECT_TRUE(map->isHeld());

    ui::TouchDriver::drag({160, 250}, {100, 200});
    ASSERT_TRUE(ui::AlertDriver::tapButton("确定"));
    ASSERT_TRUE(loop.settle());
    EXPECT_FALSE(map->isHeld());
    EXPECT_FALSE(map->isRecentring());
    EXPECT_FALSE(screen->voiceButton()->isSelected());
    EXPECT_FALSE(map->panGes()->view()) << "the pan recogniser leaves with the hold";

    // Free: a drag moves the centre and asks for the reports around it.
    ASSERT_TRUE(innerMap()->panBy({-60, -50}));
    ASSERT_TRUE(loop.settle());
    auto sent = bodies();
    ASSERT_EQ(sent.size(), 3u);
    EXPECT_EQ(member(sent[2], "long_type"), "2");
    // The request has to carry the centre the screen has noted, which is compared as text so that
    // a difference in rounding would show.
    EXPECT_EQ(member(sent[2], "baidu_lat"), screen->fiveLat());
    EXPECT_EQ(member(sent[2], "baidu_lng"), screen->fiveLng());
    EXPECT_NE(screen->fiveLng(), "121.551000");
    // The marks of the new centre leave the map where the user put it.
    EXPECT_GT(std::abs(innerMap()->centerCoordinate().longitude - kHere.longitude), 1e-4);
    // The same centre again asks nothing; the marks do not move the map.
    const auto centre = innerMap()->centerCoordinate();
    // Repeats the last coordinates exactly. Without the comparison inside, small settling
    // movements of the map would each send another request.
    screen->refreshMapDataWSLat(screen->fiveLat(), screen->fiveLng());
    ASSERT_TRUE(loop.settle());
    EXPECT_EQ(bodies().size(), 3u);
    EXPECT_EQ(innerMap()->centerCoordinate(), centre);
}

TEST_F(TrafficMainTest, AMarksCalloutPlaysTheReportOrOpensItsDetail) {
    open();
    screen->trafficMapView()->stopRunDistance();
    Player::getInstance()->stopOldPlayVoice();
    ASSERT_TRUE(loop.settle());
    // The broadcast's own speech is dropped from the log, leaving just what the callout starts.
    sdk::StandInLog::shared().clear();

    // The third mark has no text: its callout title is one blank.
    EXPECT_EQ(screen->trafficMapView()->mapView()->modelArray()[2]->title, " ");
    EXPECT_EQ(screen->trafficMapView()->mapView()->modelArray()[0]->imageName, "Traffic_MapMark_Image2.png");
    auto mark = markView(0);
    ASSERT_TRUE(mark);
    auto play = std::dynamic_pointer_cast<ui::Button>(mark->leftCalloutAccessoryView());
    ASSERT_TRUE(play);
    play->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
    ASSERT_TRUE(loop.settle());
    EXPECT_EQ(spoken(), (std::vector<std::string>{"世纪大道事故已处理完毕"}));
    EXPECT_TRUE(play->isSelected());
    // The caller tells the player's listeners who started the play, so the end of this one is
    // handled by the map's button and not by a list row.
    EXPECT_EQ(Player::getInstance()->classType(), Player::Caller::MapMark);
    finishSpeaking();
    EXPECT_FALSE(play->isSelected()) << "the end of the report releases the button";

    auto detail = std::dynamic_pointer_cast<ui::Button>(mark->rightCalloutAccessoryView());
    ASSERT_TRUE(detail);
    detail->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
    ASSERT_TRUE(loop.settle());
    auto opened = std::dynamic_pointer_cast<TrafficListDetailViewController>(topScreen());
    ASSERT_TRUE(opened);
    // Mark 0 belongs to the first nearby report, 2102, so the index has led from the mark's tag
    // back to the right entry.
    EXPECT_EQ(opened->trafficID(), "2102");
}

TEST_F(TrafficMainTest, AnotherMarksPlayWhileOneReportPlaysMovesTheSelectionToTheNewMark) {
    open();
    screen->trafficMapView()->stopRunDistance();
    Player::getInstance()->stopOldPlayVoice();
    ASSERT_TRUE(loop.settle());
    auto first = std::dynamic_pointer_cast<ui::Button>(markView(0)->leftCalloutAccessoryView());
    auto second = std::dynamic_pointer_cast<ui::Button>(markView(1)->leftCalloutAccessoryView());
    ASSERT_TRUE(first && second);
    first->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
    ASSERT_TRUE(loop.settle());
    ASSERT_TRUE(first->isSelected());
    // The takeover is tested only if the first report is really still playing. A finished one
    // would release its button anyway.
    ASSERT_EQ(Player::getInstance()->currentStatus(), Player::Status::Playing);

    // The second mark (a recording) takes over: the cancel the first report
    // hears releases the first button and leaves the second one playing.
    second->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
    ASSERT_TRUE(loop.settle());
    EXPECT_FALSE(first->isSelected());
    EXPECT_TRUE(second->isSelected());
    // finishRecording waits for a movie player, so the switch from speech to a recording is
    // confirmed first.
    ASSERT_TRUE(moviePlayer());
    EXPECT_EQ(Player::getInstance()->playContentU(), "http://upload.traffic.quvimarsk.test/files/audio/report-3s.mp3");
    finishRecording();
    EXPECT_FALSE(second->isSelected()) << "the end of the recording releases its button";
    EXPECT_FALSE(first->isSelected());
}

TEST_F(TrafficMainTest, TheBannerOpensItsPageUnlessTheServerClosedIt) {
    for (const bool closed : {false, true}) {
        SCOPED_TRACE(closed);
        if (closed) {
            // This reply still carries the banner's text and its address; check_chat_open "1" is
            // what closes it. The banner therefore appears in both rounds, and its tap is what
            // differs.
            server.route("host.traffic", "POST", kPath,
                         backend::Reply::json(R"({"errorCode":0,"data":{"max_id":"1","list":[],)"
                                              R"("check_chat_msg":"今晚施工","check_chat_open":"1",)"
                                              R"("check_chat_url":"http://www.quvimarsk.test/traffic/chat.html"}})"));
        }
        open();
        ASSERT_TRUE(screen->trafficMapView()->adView());
        // The last subview lies on top of the banner and takes the tap.
        ASSERT_TRUE(ui::TouchDriver::tap(*screen->trafficMapView()->adView()->subviews().back()));
        ASSERT_TRUE(loop.settle());
        auto page = std::dynamic_pointer_cast<LoadingNextViewController>(topScreen());
        // In the closed round the main screen stays on top, so the cast gives null. That is the
        // expected result, not an error.
        EXPECT_EQ(page != nullptr, !closed);
        if (page) {
            ASSERT_TRUE(page->urlRequest());
            EXPECT_EQ(page->urlRequest()->url()->absoluteString(), "http://www.quvimarsk.test/traffic/chat.html");
        }
    }
}

TEST_F(TrafficMainTest, TheLocationButtonBringsTheMapBackToTheUserAndAsksForTheReportsThere) {
    open();
    auto map = screen->trafficMapView();
    // Freed by confirming the pan alert, then moved away by hand.
    ui::TouchDriver::drag({160, 250}, {100, 200});
    ASSERT_TRUE(ui::AlertDriver::tapButton("确定"));
    ASSERT_TRUE(loop.settle());
    ASSERT_TRUE(innerMap()->panBy({-60, -50}));
    ASSERT_TRUE(loop.settle());
    // The count is fixed before the button is tried, so that the fourth request can come only from
    // the button.
    ASSERT_EQ(bodies().size(), 3u);
    ASSERT_GT(std::abs(innerMap()->centerCoordinate().longitude - kHere.longitude), 1e-4);

    auto locate = ui::query::find<ui::Button>(map, "locationButton");
    ASSERT_TRUE(locate);
    // A top 100 points above the lower edge with a height of 48 leaves 52 points free below the
    // button.
    EXPECT_EQ(locate->frame(), ui::Rect(11, map->bounds().size.height - 100, 48, 48));
    ASSERT_TRUE(ui::TouchDriver::tap(*locate));
    ASSERT_TRUE(loop.settle());
    EXPECT_NEAR(innerMap()->centerCoordinate().latitude, kHere.latitude, 1e-6);
    EXPECT_NEAR(innerMap()->centerCoordinate().longitude, kHere.longitude, 1e-6);
    const auto sent = bodies();
    // The user's position was already asked for at load. It is asked for again because the dragged
    // centre came in between, so the map is no longer showing that reply's reports.
    ASSERT_EQ(sent.size(), 4u);
    EXPECT_EQ(member(sent[3], "long_type"), "2");
    EXPECT_EQ(member(sent[3], "baidu_lat"), "29.875000");
    EXPECT_EQ(member(sent[3], "baidu_lng"), "121.551000");
}

TEST_F(TrafficMainTest, ARemovedBannerLeavesNoTapAreaOverTheMap) {
    open();
    auto map = screen->trafficMapView();
    ASSERT_TRUE(map->adView());
    // The position is kept as plain numbers, because the banner no longer exists when its place is
    // tapped.
    const ui::Rect banner = ui::query::screenFrame(*map->adView());
    const ui::Point bannerPoint(banner.origin.x + banner.size.width / 2, banner.origin.y + banner.size.height / 2);
    // The next nearby reply carries no banner text.
    server.route("host.traffic", "POST", kPath,
                 backend::Reply::json(R"({"errorCode":0,"data":{"max_id":"1","list":[]}})"));
    // These coordinates differ from the last ones asked for. Repeating the same centre would send
    // no request, and the new reply would never arrive.
    screen->refreshMapDataWSLat("29.900000", "121.600000");
    ASSERT_TRUE(loop.settle());
    EXPECT_FALSE(map->adView());
    EXPECT_FALSE(map->rateLabelOne());
    // The tap area is looked up by name as well: invisible itself, it could stay over the map
    // after the banner and its label had gone.
    EXPECT_FALSE(ui::query::find(map, "mapBannerButton"));
    // The result is ignored, since it does not matter whether the map takes this tap. Nothing may
    // be opened by it.
    ui::TouchDriver::tap(bannerPoint);
    ASSERT_TRUE(loop.settle());
    EXPECT_EQ(topScreen(), screen) << "a tap where the banner was opens nothing";
}

// ---- leaving ----

TEST_F(TrafficMainTest, TheModuleClosingStopsTheVoiceAndTheTimers) {
    open();
    ASSERT_TRUE(Player::getInstance()->currentStatus() == Player::Status::Playing);
    // The name is matched as text, so its spelling has to be the same wherever it is posted or
    // observed.
    fnd::NotificationCenter::defaultCenter().postNotification({"dissmisNorvektTraffic", {}, {}});
    ASSERT_TRUE(loop.settle());
    EXPECT_FALSE(screen->trafficMapView()->isTicking());
    EXPECT_NE(Player::getInstance()->currentStatus(), Player::Status::Playing);
    // Covers two refresh periods. The two requests from loading must remain the only ones.
    loop.advance(60);
    ASSERT_TRUE(loop.settle());
    EXPECT_EQ(bodies().size(), 2u) << "no refresh after the close";
}

TEST_F(TrafficMainTest, TheReportButtonAsksForTheUserFirst) {
    open();
    ASSERT_TRUE(ui::TouchDriver::tap(*screen->discloseButton()));
    // Gives the animated presentation time to finish before the presented controller is read.
    loop.advance(1);
    ASSERT_TRUE(loop.settle());
    // The sign-in screen comes wrapped in a navigation controller of its own, so it is found as
    // the first controller inside it.
    auto presented = std::dynamic_pointer_cast<ui::NavigationController>(navigation->presentedViewController());
    ASSERT_TRUE(presented);
    EXPECT_TRUE(std::dynamic_pointer_cast<NewLoginViewController>(presented->viewControllers().front()));
    EXPECT_FALSE(screen->voiceButton()->isSelected()) << "the report stops the broadcast";
}
