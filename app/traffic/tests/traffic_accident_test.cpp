// The minor-accident page: its hours rule and dialling, the located
// address, the six photos (camera, files, uploads, preview), the checks of
// steps 2 and 3, the submission as the traffic server sees it, the
// progress list, and the sign-in, back and help of the page.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <future>
#include <memory>
#include <string>
#include <vector>

#include "app/account/signin/NewLoginViewController.h"
#include "app/kit/frame/QVAlertView.h"
#include "app/location/QvbvLocalMagnder.h"
#include "app/traffic/TrafficScreens.h"
#include "app/traffic/accident/AccidentFourView.h"
#include "app/traffic/accident/AccidentHelpViewController.h"
#include "app/traffic/accident/AccidentIMGView.h"
#include "app/traffic/accident/AccidentMainViewController.h"
#include "app/traffic/accident/AccidentThreeView.h"
#include "app/traffic/tests/traffic_fixture.h"
#include "platform/base/Digest.h"
#include "platform/base/Json.h"
#include "platform/foundation/Calendar.h"
#include "platform/foundation/FileManager.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/TimeZone.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/foundation/testing/FullDisk.h"
#include "platform/media/ImagePickerController.h"
#include "platform/render/Snapshot.h"
#include "platform/sdk/StandInLog.h"
#include "platform/sdk/location/LocationServices.h"
#include "platform/sdk/map/MapSearch.h"
#include "platform/sdk/openurl/OpenURL.h"
#include "platform/ui/drivers/AlertDriver.h"
#include "platform/ui/drivers/ScrollDriver.h"
#include "platform/ui/drivers/TextInputDriver.h"
#include "platform/ui/drivers/TouchDriver.h"
#include "platform/ui/image/Image.h"
#include "platform/ui/table/TableViewCell.h"
#include "platform/ui/textinput/Keyboard.h"
#include "platform/ui/textinput/TextField.h"
#include "platform/ui/views/Button.h"
#include "platform/ui/views/ImageView.h"
#include "platform/ui/views/Label.h"

namespace {

// The upload path is routed under the host key host.trafficUpload in the tests below, while the
// submit and history paths are routed under host.traffic. Keep a path paired with its host when
// replacing a reply.
constexpr const char* kAccidentUploadPath = "/api/usercenter/file_upload";
constexpr const char* kAccidentSubmitPath = "/api/accident/user_sub";
constexpr const char* kAccidentHistoryPath = "/api/accident/user_history";
// Tests expect this address after every accepted upload, whatever the slot. It therefore shows
// that a slot got an address, but not which photo it came from; the files and slot images tell the
// slots apart.
constexpr const char* kAccidentUploadedUrl = "http://upload.traffic.quvimarsk.test/files/images/accident-1.jpg";
// The user's id is sent as uid with uploads, submissions and history requests, and it is the inner
// input of the sign: md5 of the hex md5 of "78009" followed by the salt.
constexpr const char* kAccidentUser = "78009";
// This is the joined form of the place registered in SetUp: 海曙区 + 中山东路 + 100号, then the first
// place's name in brackets, (鼓楼). Changing one of the parts there means changing this text too.
constexpr const char* kAccidentPlaceAddress = "海曙区中山东路100号(鼓楼)";

// The step helpers build on each other: toStepFour calls toStepThree, which calls toStepTwo and
// takes the four required photos. A fatal assertion inside a helper leaves just that helper, so a
// caller that goes on to dereference a later step's view checks HasFatalFailure first.
class TrafficAccidentTest : public traffic_test::TrafficScreenTest {
protected:
    void SetUp() override {
        traffic_test::TrafficScreenTest::SetUp();
        registerTrafficScreens();
        // The expected signs in the submission and history tests are computed with this same
        // literal, so the salt here and the one appended there have to change together.
        ASSERT_TRUE(ServerSettings::setValue(ServerSettings::kAccidentSignSalt, "qvsalt"));
        // The two settings form the prefix put before the typed plates on submission: 浙 and B turn
        // the field text 12345 into 浙B12345.
        ASSERT_TRUE(ServerSettings::setValue(ServerSettings::kCityPlateCharacter, "浙"));
        ASSERT_TRUE(ServerSettings::setValue(ServerSettings::kCityPlateLetter, "B"));
        // Camera availability and the opened links are state outside the screen. Resetting them
        // here keeps one test's changes, such as a switched-off camera, from reaching the next.
        media::ImagePickerController::resetForTesting();
        sdk::OpenURL::reset();
        sdk::OpenURL::install();
        sdk::SearchTable::shared().resetForTesting();
        // The lookup answers with this place even for a position that is not its own: the
        // relocating test asks at 30.0, 121.0 and still expects this address. Tests that need to
        // know where a lookup was made read the logged coordinates instead.
        sdk::ReverseGeoCodeResult place;
        place.error = sdk::SearchErrorCode::NoError;
        place.location = {29.874556, 121.550357};
        place.addressDetail.district = "海曙区";
        place.addressDetail.streetName = "中山东路";
        place.addressDetail.streetNumber = "100号";
        sdk::PoiInfo poi;
        poi.name = "鼓楼";
        place.poiList = {poi};
        sdk::SearchTable::shared().addPlace(place);
        // With a position already stored, a screen looks up its address as it loads. Tests about a
        // missing position have to remove it again before they call open().
        storePosition();
        // Ten o'clock lies inside the hours in which step 2 opens, so a test that does not care
        // about the hours can walk through the steps without meeting the alert.
        setLocalTime(10, 0);
    }

    void resetState() override {
        traffic_test::TrafficScreenTest::resetState();
        media::ImagePickerController::resetForTesting();
        sdk::OpenURL::reset();
        sdk::SearchTable::shared().resetForTesting();
        // Two of the progress list tests move the device to New York. Putting Shanghai back
        // matters because the zone is system-wide and setLocalTime builds its instant from the
        // current calendar.
        fnd::TimeZone::setSystemTimeZone(*fnd::TimeZone::timeZoneWithName("Asia/Shanghai"));
    }

    // The coordinates are stored as text with ten decimals. The screen hands the same text back
    // from lat() and lng() and submits it unchanged, so trailing zeros count in the comparisons.
    static void storePosition() {
        fnd::UserDefaults::standardUserDefaults()->setObject(
            base::Value(base::Dictionary{{"Lat", "29.8745560000"}, {"Lng", "121.5503570000"}}),
            QvbvLocalMagnder::kStoreKey);
    }

    // The virtual clock at a wall-clock time of the device's zone.
    void setLocalTime(int hour, int minute) {
        // The date is fixed and just the time varies. The clock may also be moved backwards: the
        // hours test goes from the 10:00 of SetUp to 6:59 before it steps forward to 20:00.
        fnd::DateComponents when;
        when.year = 2026;
        when.month = 12;
        when.day = 14;
        when.hour = hour;
        when.minute = minute;
        loop.setNow(*fnd::Calendar::currentCalendar().dateFromComponents(when));
    }

    // The first settle runs the work already queued, the virtual second lets short delays and
    // animations end, and the second settle runs what those set off. A test that wants to see a
    // state in between, such as the tenth of a second after a tab tap, must not call this.
    void finish() {
        ASSERT_TRUE(loop.settle());
        loop.advance(1);
        ASSERT_TRUE(loop.settle());
    }

    std::shared_ptr<AccidentMainViewController> open(bool signedIn = true) {
        // Signing in has to come before the screen is made, because a screen that loads with
        // nobody signed in presents the sign-in screen over the page.
        if (signedIn) signIn(kAccidentUser);
        auto screen = std::dynamic_pointer_cast<AccidentMainViewController>(
            ScreenTable::makeScreen("AccidentMainViewController"));
        // A fatal assertion cannot be used in a function that returns a value, so a failed
        // creation is recorded here and the null pointer goes on to the caller.
        EXPECT_TRUE(screen);
        showInNavigation(screen);
        finish();
        return screen;
    }

    // Taps the view, first scrolling the panel that holds it into view as a
    // user would when it lies below the page's bottom.
    static void tap(const std::shared_ptr<ui::View>& view) {
        ASSERT_TRUE(view);
        // A view that can be hit is tapped where it stands, which leaves the panel's offset alone.
        // Scrolling is tried after a miss, and just when the view's direct parent is a scroll
        // view.
        if (ui::TouchDriver::tap(*view)) return;
        if (auto panel = std::dynamic_pointer_cast<ui::ScrollView>(view->superview())) {
            // The aim is to put the view 100 points below the panel's top, within the panel's
            // scroll range. With a range of 0 to 200, a view at y 250 gives 150, one at 450 is
            // held at 200 and one at 60 at 0.
            const double top = std::clamp(view->frame().origin.y - 100, panel->minimumContentOffset().y,
                                          panel->maximumContentOffset().y);
            panel->setContentOffset(ui::Point(panel->contentOffset().x, top));
        }
        ASSERT_TRUE(ui::TouchDriver::tap(*view));
    }

    // Searches depth first, the view itself before its children, and returns the first match. A
    // view with the right name but another type does not end the search; its children are still
    // visited. A null root gives null, which tap() then reports as a failure.
    template <class T = ui::View>
    static std::shared_ptr<T> named(const std::shared_ptr<ui::View>& root, const std::string& name) {
        if (!root) return nullptr;
        if (root->name() == name) {
            if (auto found = std::dynamic_pointer_cast<T>(root)) return found;
        }
        for (const auto& child : root->subviews()) {
            if (auto found = named<T>(child, name)) return found;
        }
        return nullptr;
    }

    // The page must show step 1 and the clock must be within the opening hours. The check at the
    // end proves that the step's view exists, not that it is visible, since going back keeps the
    // view with alpha 0.
    void toStepTwo(AccidentMainViewController& screen) {
        tap(named(screen.firScrollView(), "accidentContinue"));
        finish();
        ASSERT_TRUE(screen.secScrollView());
    }

    // What the screen (or its stack) presents, if anything.
    std::shared_ptr<ui::ViewController> presented(AccidentMainViewController& screen) const {
        // A presentation may be held by the screen itself or by the navigation controller around
        // it, so both are asked, the screen first.
        auto shown = screen.presentedViewController();
        return shown ? shown : navigation->presentedViewController();
    }

    // The result is null both when nothing is presented and when something other than a picker is.
    // Use presented() to show that the page is uncovered.
    std::shared_ptr<media::ImagePickerController> presentedPicker(AccidentMainViewController& screen) const {
        return std::dynamic_pointer_cast<media::ImagePickerController>(presented(screen));
    }

    void dismissPresented(AccidentMainViewController& screen) {
        if (auto shown = presented(screen)) shown->dismissViewControllerAnimated(ui::Animated::No);
        finish();
    }

    // Taps the slot and takes a photo with the camera.
    void takePhoto(AccidentMainViewController& screen, long tag, const ui::Color& colour = ui::Color::redColor()) {
        // The slot must be empty. A slot that already holds a photo opens the preview instead of
        // the camera, and the picker check below then fails with the slot's tag.
        tap(screen.slotButton(tag));
        finish();
        auto picker = presentedPicker(screen);
        ASSERT_TRUE(picker) << tag;
        // The size matters to other tests: 280 by 212 is the proportion the preview is checked
        // against, and the pixel at 140, 106 is read as the photo's middle.
        ASSERT_TRUE(media::ImagePickerDriver(picker).pickImage(ui::Image::filled(280, 212, colour)));
        finish();
    }

    void fillParties(AccidentMainViewController& screen, const std::vector<std::string>& texts) {
        const auto& fields = screen.threeScrollView()->fields();
        // The texts follow the order of the fields: first plate, first phone, second plate, second
        // phone. There must be at least as many texts as fields, because the index is not checked.
        for (std::size_t i = 0; i < fields.size(); ++i) fields[i]->setText(texts[i]);
    }

    // Steps 1 to 3 with photos 1 to 4.
    void toStepThree(AccidentMainViewController& screen) {
        toStepTwo(screen);
        // Slot tags run in elevens, and a slot's address index is its tag divided by 11, less one:
        // 11 gives 0 and 55 gives 4. These four are the required photos; 55 and 66 are optional.
        for (long tag : {11L, 22L, 33L, 44L}) takePhoto(screen, tag);
        tap(named(screen.secScrollView(), "accidentStep2Next"));
        finish();
        ASSERT_TRUE(screen.threeScrollView());
    }

    // Steps 1 to 4 with photos 1 to 4 and valid parties.
    void toStepFour(AccidentMainViewController& screen) {
        toStepThree(screen);
        // If step 3 did not open, its view is null and filling the fields would dereference it, so
        // the helper stops here.
        if (HasFatalFailure()) return;
        // Plates are entered as five characters without the city prefix. The submission test
        // expects these four values back, with the prefix added to both plates.
        fillParties(screen, {"12345", "13800000001", "A6789", "13800000002"});
        tap(screen.threeScrollView()->sureBTN());
        finish();
        ASSERT_TRUE(screen.fourScrollView());
    }

    // The reverse-geocoding searches started, in order.
    static std::vector<sdk::StandInEvent> geocodeLookups() {
        std::vector<sdk::StandInEvent> found;
        // The log holds other map events as well, so they are filtered by name. It also keeps
        // events from earlier in the test until it is cleared, which matters to tests that count a
        // second round of lookups.
        for (const auto& event : sdk::StandInLog::shared().events("map")) {
            if (event.name == "reverseGeoCode") found.push_back(event);
        }
        return found;
    }

    static std::string topAlertMessage() {
        auto top = ui::AlertDriver::top();
        // No alert and an alert without text both give an empty string. Comparing with a non-empty
        // message therefore also proves that an alert is up.
        return top ? top->message : std::string();
    }

    static bool photoFileExists(long tag) {
        // The path depends on the tag alone and not on a screen, so two screens of one test see
        // the same files. The test of a new visit relies on this.
        return fnd::FileManager::defaultManager().fileExistsAtPath(AccidentMainViewController::photoFilePath(tag));
    }

    std::vector<base::Value> bodiesFor(const std::string& path) const {
        std::vector<base::Value> bodies;
        for (const auto& request : requestsFor(path)) {
            // A body that does not parse becomes an empty value instead of being skipped, so the
            // count and the order of the bodies still match the requests.
            bodies.push_back(base::json::parse(request.body).value_or(base::Value()));
        }
        return bodies;
    }

    std::shared_ptr<QVAlertView> shownHouseAlert() const {
        // The page's own alert is a direct subview of the window and is found there. The alerts
        // read through AlertDriver are another kind, and neither lookup stands for the other.
        for (const auto& view : window->subviews()) {
            if (auto alert = std::dynamic_pointer_cast<QVAlertView>(view)) return alert;
        }
        return nullptr;
    }

    std::string rowText(AccidentMainViewController& screen, long row, const std::string& name) {
        // The cell is asked from the screen as the table's data source, so a row need not be
        // scrolled into view. A missing label gives the same empty string as a label without text.
        auto cell = screen.cellForRowAtIndexPath(*screen.myTableView(), ui::IndexPath::forRow(row, 0));
        auto label = named<ui::Label>(cell, name);
        return label ? label->text() : std::string();
    }
};

// ---- step 1 ----

TEST_F(TrafficAccidentTest, StepTwoOpensFromSevenToBeforeEightInTheEveningAndTheAlertDialsOnlyOnConfirm) {
    // The four times sit on both sides of each limit: 6:59 is closed, 7:00 open, 19:59 open and
    // 20:00 closed. The button counts just for the closed cases, one of which confirms and dials
    // while the other cancels and does not.
    struct Case {
        int hour, minute;
        bool opens;
        const char* button;
    } cases[] = {
        {6, 59, false, "确定"}, {7, 0, true, ""}, {19, 59, true, ""}, {20, 0, false, "取消"},
    };
    auto screen = open();
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.hour) + ":" + std::to_string(c.minute));
        // The record of opened links is emptied for each case; otherwise the call made at 6:59
        // would still be listed when the cancelled alert at 20:00 is checked.
        sdk::OpenURL::reset();
        sdk::OpenURL::install();
        setLocalTime(c.hour, c.minute);
        tap(named(screen->firScrollView(), "accidentContinue"));
        finish();
        // Both conditions are needed. In the first case step 2 has not been built yet, while in
        // the last it exists from the earlier cases and is merely transparent.
        const bool shown = screen->secScrollView() && screen->secScrollView()->alpha() == 1;
        EXPECT_EQ(shown, c.opens);
        if (c.opens) {
            EXPECT_FALSE(ui::AlertDriver::top());
            // All cases share one screen, so an opened step 2 is left again; the next case needs
            // step 1's button on top.
            tap(named(screen->secScrollView(), "accidentStep2Back"));
            finish();
            EXPECT_EQ(screen->secScrollView()->alpha(), 0);
            continue;
        }
        auto alert = ui::AlertDriver::top();
        ASSERT_TRUE(alert);
        EXPECT_EQ(alert->title, "提示");
        EXPECT_EQ(alert->message, "非工作时间段请拨打110报警");
        EXPECT_EQ(alert->buttons, (std::vector<std::string>{"确定", "取消"}));
        ASSERT_TRUE(ui::AlertDriver::tapButton(c.button));
        finish();
        const bool dials = std::string(c.button) == "确定";
        EXPECT_EQ(sdk::OpenURL::openedURLs(), dials ? std::vector<std::string>{"tel:110"} : std::vector<std::string>{});
    }
}

TEST_F(TrafficAccidentTest, TheSecondButtonDialsTheIncomingPoliceNumber) {
    auto screen = open();
    // The clock stands at 10:00 here, and the call goes out without an alert to confirm, unlike
    // the one offered outside the hours.
    tap(named(screen->firScrollView(), "accidentCall110"));
    finish();
    EXPECT_EQ(sdk::OpenURL::openedURLs(), std::vector<std::string>{"tel:110"});
}

// ---- the page's frame ----

TEST_F(TrafficAccidentTest, NobodySignedInGetsTheSignInScreenBackPostsTheDismissalAndHelpPushesTheMenu) {
    auto screen = open(false);
    // The sign-in screen comes wrapped in a navigation controller of its own, so the cast goes to
    // that controller first and then to its top screen.
    auto signIn = std::dynamic_pointer_cast<ui::NavigationController>(presented(*screen));
    ASSERT_TRUE(signIn);
    EXPECT_TRUE(std::dynamic_pointer_cast<NewLoginViewController>(signIn->topViewController()));
    dismissPresented(*screen);
    finish();
    // The address looked up under the sign-in is asked again and shown.
    EXPECT_EQ(screen->currentAddress(), kAccidentPlaceAddress);
    // The progress view counts as gone when it was not created, is hidden or is fully transparent;
    // the test does not depend on which of these the page uses.
    EXPECT_TRUE(!screen->publicProgress() || screen->publicProgress()->isHidden() ||
                screen->publicProgress()->alpha() == 0);

    // The count is read once at the end, after both buttons were used. A total of one shows that
    // opening the help menu does not post the dismissal and that the back button posts it a single
    // time.
    int posted = 0;
    auto observer = std::make_shared<int>();
    fnd::NotificationCenter::defaultCenter().addObserver(
        observer, [&](const fnd::Notification&) { ++posted; }, "dissmisNorvektTraffic");
    tap(screen->rightButton());
    finish();
    EXPECT_TRUE(std::dynamic_pointer_cast<AccidentHelpViewController>(navigation->topViewController()));
    navigation->popViewControllerAnimated(ui::Animated::No);
    finish();
    EXPECT_EQ(screen->titleLabel()->text(), "Norvekt交通");
    tap(screen->leftButton());
    finish();
    EXPECT_EQ(posted, 1);
}

TEST_F(TrafficAccidentTest, AMemoryWarningUnderTheHelpMenuDropsAPendingListAndTheReloadedPageBuildsItsStepsAnew) {
    auto screen = open();
    toStepFour(*screen);
    // The progress list is asked for and its answer held back until the
    // help menu covers the page and a memory warning has taken the page's
    // view.
    const auto history = backend::Reply::json(
        R"({"errorCode":0,"data":{"list":[{"accident_no":"SG20261214001","add_time":1700000000,"status":1}]}})");
    // The promise holds the server's answer back until the test releases it. The shared future can
    // be copied into the handler, and its ten-second limit keeps the server from waiting for ever
    // when an assertion ends the test early. Once released it stays ready, so the second request
    // is answered at once.
    std::promise<void> releaseFirst;
    auto released = releaseFirst.get_future().share();
    server.handle("host.traffic", "POST", kAccidentHistoryPath, [released, history](const backend::RecordedRequest&) {
        released.wait_for(std::chrono::seconds(10));
        return history;
    });
    tap(named(screen->upScrollView(), "accidentTab2"));
    // The held request is still open, so a full settle cannot be used here. The loop settles with
    // that one piece of work left over, and the same applies until the answer is released.
    ASSERT_TRUE(loop.settleLeaving(1));
    ASSERT_TRUE(screen->myTableView());
    tap(screen->rightButton());
    ASSERT_TRUE(loop.settleLeaving(1));
    // This is the sequence of finish() written out, because the push of the help menu needs its
    // second while the request stays pending.
    loop.advance(1);
    ASSERT_TRUE(loop.settleLeaving(1));
    auto help = std::dynamic_pointer_cast<AccidentHelpViewController>(navigation->topViewController());
    ASSERT_TRUE(help);
    // The warning has to come after the help menu covers the page: the page's view is then off
    // screen and can be dropped, and with it the steps and the list.
    ui::ViewController::simulateMemoryWarning();
    ASSERT_FALSE(screen->isViewLoaded());
    EXPECT_FALSE(screen->secScrollView());
    EXPECT_FALSE(screen->myTableView());
    releaseFirst.set_value();
    finish();
    EXPECT_TRUE(screen->historyArray().empty()) << "the late answer had no list to fill";

    tap(help->leftButton());
    finish();
    ASSERT_EQ(navigation->topViewController(), screen);
    ASSERT_TRUE(screen->isViewLoaded());
    EXPECT_EQ(screen->curChannelId(), AccidentMainViewController::kFirstTabTag);
    // Each step is tapped through on screen in the new view.
    toStepFour(*screen);
    // The three panels have different classes, so the list names the base view type to hold them
    // together. Checking the parent and the window shows that they were built in the new view and
    // are not left over from the dropped one.
    for (const std::shared_ptr<ui::View>& panel : std::initializer_list<std::shared_ptr<ui::View>>{
             screen->secScrollView(), screen->threeScrollView(), screen->fourScrollView()}) {
        EXPECT_EQ(panel->superview(), screen->bottomListArray().at(0));
        EXPECT_EQ(panel->window(), window);
        EXPECT_EQ(panel->alpha(), 1);
    }
    EXPECT_EQ(screen->fourScrollView()->fourLabel1()->text(), "12345");

    tap(named(screen->upScrollView(), "accidentTab2"));
    finish();
    ASSERT_TRUE(screen->myTableView());
    EXPECT_EQ(screen->myTableView()->window(), window);
    // One request comes from the list that was dropped and one from the list built after the
    // reload. The new list asks for itself and does not rely on the late answer.
    EXPECT_EQ(requestsFor(kAccidentHistoryPath).size(), 2u);
    ASSERT_EQ(screen->historyArray().size(), 1u);
    EXPECT_EQ(rowText(*screen, 0, "accidentNumber"), "SG20261214001");
}

// ---- the address ----

TEST_F(TrafficAccidentTest, TheStoredPositionIsLookedUpAndShownAsDistrictStreetNumberAndFirstPlace) {
    auto screen = open();
    // The position is compared as text, which shows that it is passed on as stored and not turned
    // into a number and formatted again.
    EXPECT_EQ(screen->lat(), "29.8745560000");
    EXPECT_EQ(screen->lng(), "121.5503570000");
    EXPECT_EQ(screen->currentAddress(), kAccidentPlaceAddress);
    toStepTwo(*screen);
    EXPECT_EQ(screen->locationLabel()->text(), std::string("当前位置：") + kAccidentPlaceAddress);
}

TEST_F(TrafficAccidentTest, LocatingAgainLooksUpThePositionStoredThenAndTellsTheScreenOnALaterTurn) {
    auto screen = open();
    toStepTwo(*screen);
    fnd::UserDefaults::standardUserDefaults()->setObject(
        base::Value(base::Dictionary{{"Lat", "30.0000000000"}, {"Lng", "121.0000000000"}}),
        QvbvLocalMagnder::kStoreKey);
    // Opening the screen already made one lookup. Clearing the log leaves just the one started by
    // locating again to be counted.
    sdk::StandInLog::shared().clear();
    const auto firstManager = screen->locak();
    ASSERT_TRUE(firstManager);
    screen->startLocationServer();
    // Each locating starts a manager of its own and keeps it.
    ASSERT_TRUE(screen->locak());
    EXPECT_NE(screen->locak(), firstManager);
    // The lookup runs on a thread of its own: the action returns before the
    // screen takes the new position.
    EXPECT_EQ(screen->lat(), "29.8745560000");
    finish();
    EXPECT_EQ(screen->lat(), "30.0000000000");
    EXPECT_EQ(screen->lng(), "121.0000000000");
    const auto lookups = geocodeLookups();
    ASSERT_EQ(lookups.size(), 1u);
    // The logged coordinate shows that the new position was used; the address cannot, since the
    // registered place is the answer for both positions.
    EXPECT_NEAR(lookups[0].details["latitude"].doubleValue(), 30.0, 1e-4);
    EXPECT_EQ(screen->currentAddress(), kAccidentPlaceAddress);
}

TEST_F(TrafficAccidentTest, WithoutAStoredPositionTheLookupWaitsForTheFixAndStep2FollowsTheAddress) {
    // SetUp stores a position, so it is removed before the screen opens. Otherwise the lookup
    // would start at load and there would be nothing to wait for.
    fnd::UserDefaults::standardUserDefaults()->removeObjectForKey(QvbvLocalMagnder::kStoreKey);
    auto screen = open();
    EXPECT_TRUE(geocodeLookups().empty());
    EXPECT_EQ(screen->currentAddress(), "");
    // The progress view covers the page while locating: the action directly.
    screen->comeToSecView();
    finish();
    ASSERT_TRUE(screen->secScrollView());
    EXPECT_EQ(screen->locationLabel()->text(), "当前位置：");

    // The position must be stored before the notification is posted. The notification carries no
    // coordinates here, so the lookup takes them from the store.
    storePosition();
    fnd::NotificationCenter::defaultCenter().postNotificationName(QvbvLocalMagnder::kNotification);
    finish();
    const auto lookups = geocodeLookups();
    ASSERT_EQ(lookups.size(), 1u);
    EXPECT_NEAR(lookups[0].details["latitude"].doubleValue(), 29.874556, 1e-4);
    EXPECT_EQ(screen->currentAddress(), kAccidentPlaceAddress);
    // Step 2 was opened with an empty address, and its label is expected to change in place when
    // the answer arrives, without leaving the step.
    EXPECT_EQ(screen->locationLabel()->text(), std::string("当前位置：") + kAccidentPlaceAddress);
}

TEST_F(TrafficAccidentTest, AFixThatNeverComesEndsInTheLocatingErrorAndStepThreeStaysClosed) {
    fnd::UserDefaults::standardUserDefaults()->removeObjectForKey(QvbvLocalMagnder::kStoreKey);
    auto screen = open();
    // The virtual clock is taken one second beyond the waiting time, so the timeout runs without
    // real waiting.
    loop.advance(AccidentMainViewController::kFixWaitSeconds + 1);
    finish();
    EXPECT_TRUE(geocodeLookups().empty());
    // The error text takes the place of the address. Step 2's check refuses to go on with it, as
    // the test of the photos and the address shows.
    EXPECT_EQ(screen->currentAddress(), AccidentMainViewController::kGeocodeErrorText);
}

TEST_F(TrafficAccidentTest, WithLocationOffOrDeniedTheScreenSaysSoAndLooksNothingUp) {
    // Each case switches off one condition and leaves the other in order, so that either one alone
    // is shown to stop the locating.
    struct Case {
        const char* name;
        bool servicesOn;
        sdk::AuthorizationStatus status;
    };
    const Case cases[] = {{"services off", false, sdk::AuthorizationStatus::AuthorizedAlways},
                          {"access denied", true, sdk::AuthorizationStatus::Denied}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        sdk::StandInLog::shared().clear();
        // The settings are made before the screen opens, because the first of the two alerts is
        // raised while it loads.
        sdk::LocationServices::shared().setServicesEnabled(c.servicesOn);
        sdk::LocationServices::shared().setAuthorizationStatus(c.status);
        auto screen = open();
        // At load, and again from step 2's location button.
        for (int attempt = 0; attempt < 2; ++attempt) {
            const auto alert = ui::AlertDriver::top();
            ASSERT_TRUE(alert);
            EXPECT_EQ(alert->title, "提示");
            EXPECT_EQ(alert->message, "您还未开启定位，请开启定位！");
            EXPECT_EQ(alert->buttons, (std::vector<std::string>{"确定"}));
            ASSERT_TRUE(ui::AlertDriver::tapButton("确定"));
            finish();
            // The first round closes the alert of the load and then taps step 2's location button,
            // which raises the alert that the second round reads. The second round just closes its
            // alert.
            if (attempt == 0) {
                toStepTwo(*screen);
                tap(named(screen->secScrollView(), "accidentLocate"));
                finish();
            }
        }
        EXPECT_TRUE(geocodeLookups().empty());
        EXPECT_EQ(screen->currentAddress(), "");
        EXPECT_FALSE(screen->locak()) << "no location manager is started";
        // The service settings go back to their defaults, so the next case starts from them and
        // changes just what it names.
        sdk::LocationServices::shared().resetForTesting();
    }
}

// ---- step 2: the photos ----

TEST_F(TrafficAccidentTest, ASlotOpensTheCameraWithItsGuideWritesItsFileUploadsAndShowsThePhoto) {
    auto screen = open();
    toStepTwo(*screen);
    tap(screen->slotButton(11));
    finish();
    auto picker = presentedPicker(*screen);
    ASSERT_TRUE(picker);
    EXPECT_EQ(picker->sourceType(), media::ImagePickerSourceType::Camera);
    EXPECT_TRUE(picker->allowsEditing());
    EXPECT_EQ(picker->videoQuality(), 5);
    // The guide is looked up in the overlay handed to the camera. For slot 11 it holds an image;
    // for slot 44, further down, the same view is there but has none.
    auto guide = named<ui::ImageView>(picker->cameraOverlayView(), "accidentCameraGuide");
    ASSERT_TRUE(guide);
    EXPECT_TRUE(guide->image());
    EXPECT_EQ(screen->cameraTag(), 11);
    const auto photoImage = ui::Image::filled(280, 212, ui::Color::redColor());
    ASSERT_TRUE(media::ImagePickerDriver(picker).pickImage(photoImage));
    finish();

    EXPECT_FALSE(presented(*screen));
    EXPECT_TRUE(photoFileExists(11));
    EXPECT_EQ(screen->imageUR(0), kAccidentUploadedUrl);
    const auto uploads = requestsFor(kAccidentUploadPath);
    ASSERT_EQ(uploads.size(), 1u);
    auto parts = uploads[0].multipartParts();
    ASSERT_TRUE(parts);
    // A file part is listed by its file name and a plain part by its value, so the image bytes
    // stay out of the comparison. The searches below accept the fields in whatever order they were
    // sent.
    std::vector<std::pair<std::string, std::string>> fields;
    for (const auto& part : *parts) fields.emplace_back(part.name, part.filename ? *part.filename : part.data);
    EXPECT_NE(std::find(fields.begin(), fields.end(), std::make_pair(std::string("category"), std::string("accident"))),
              fields.end());
    EXPECT_NE(std::find(fields.begin(), fields.end(), std::make_pair(std::string("filetype"), std::string("image"))),
              fields.end());
    EXPECT_NE(std::find(fields.begin(), fields.end(), std::make_pair(std::string("uid"), std::string(kAccidentUser))),
              fields.end());
    // An image other than the placeholder is enough here; the test does not compare the button's
    // picture with the photo pixel by pixel.
    EXPECT_NE(screen->slotButton(11)->backgroundImageForState(ui::ControlState::Normal),
              ui::Image::imageNamed("Traffic_Accident_Photo1.png"));

    // Slot 44 has no guide.
    tap(screen->slotButton(44));
    finish();
    picker = presentedPicker(*screen);
    ASSERT_TRUE(picker);
    guide = named<ui::ImageView>(picker->cameraOverlayView(), "accidentCameraGuide");
    ASSERT_TRUE(guide);
    EXPECT_FALSE(guide->image());
    ASSERT_TRUE(media::ImagePickerDriver(picker).cancel());
    finish();
}

TEST_F(TrafficAccidentTest, ASlotsPhotoIsTakenWithTheCamerasShutterUnderItsGuideAndCancelLeavesTheSlotEmpty) {
    auto screen = open();
    toStepTwo(*screen);
    tap(screen->slotButton(11));
    finish();
    auto picker = presentedPicker(*screen);
    ASSERT_TRUE(picker);
    // The search starts at the camera's own view and not at the overlay property, which proves
    // that the guide really is part of what the user sees.
    auto guide = named<ui::ImageView>(picker->view(), "accidentCameraGuide");
    ASSERT_TRUE(guide) << "the slot's guide lies over the viewfinder";
    ASSERT_TRUE(named(picker->view(), "cameraViewfinder"));
    // The photo is taken by tapping the shutter on screen, where takePhoto hands an image to the
    // picker through its driver.
    tap(named(picker->view(), "cameraShutter"));
    finish();
    EXPECT_FALSE(presented(*screen));
    EXPECT_TRUE(photoFileExists(11));
    EXPECT_EQ(screen->imageUR(0), kAccidentUploadedUrl);
    EXPECT_NE(screen->slotButton(11)->backgroundImageForState(ui::ControlState::Normal),
              ui::Image::imageNamed("Traffic_Accident_Photo1.png"));

    tap(screen->slotButton(22));
    finish();
    picker = presentedPicker(*screen);
    ASSERT_TRUE(picker);
    tap(named(picker->view(), "cameraCancel"));
    finish();
    EXPECT_FALSE(presented(*screen));
    EXPECT_FALSE(photoFileExists(22));
    // The single upload belongs to slot 11. The cancelled camera of slot 22 must add neither a
    // request nor a file.
    EXPECT_EQ(requestsFor(kAccidentUploadPath).size(), 1u);
}

TEST_F(TrafficAccidentTest, ASlotWithAPhotoOpensThePreviewWhoseRetakeOpensTheCameraForTheSameSlot) {
    auto screen = open();
    toStepTwo(*screen);
    takePhoto(*screen, 33);
    // Opening and cancelling the camera for slot 22 makes 22 the last slot used. The retake below
    // must still go to 33, so it has to follow the previewed slot and not the last camera.
    tap(screen->slotButton(22));
    finish();
    ASSERT_TRUE(presentedPicker(*screen));
    ASSERT_TRUE(media::ImagePickerDriver(presentedPicker(*screen)).cancel());
    finish();

    tap(screen->slotButton(33));
    finish();
    EXPECT_FALSE(presentedPicker(*screen));
    auto preview = screen->customerIMGView();
    ASSERT_TRUE(preview);
    ASSERT_TRUE(preview->superview());
    EXPECT_EQ(preview->alpha(), 1);
    // The photo keeps its proportions at the preview's width.
    EXPECT_EQ(preview->backIMG()->frame().size.width, preview->frame().size.width);
    // The height follows from the 280 by 212 photo: a preview 320 points wide would show it about
    // 242.3 points high. The half point allows for rounding.
    EXPECT_NEAR(preview->backIMG()->frame().size.height, 212.0 * preview->frame().size.width / 280.0, 0.5);

    tap(named(preview, "accidentRetake"));
    finish();
    EXPECT_FALSE(preview->superview());
    ASSERT_TRUE(presentedPicker(*screen));
    EXPECT_EQ(screen->cameraTag(), 33);
    // The camera comes with the same slot's framing guide.
    auto guide = named<ui::ImageView>(presentedPicker(*screen)->cameraOverlayView(), "accidentCameraGuide");
    ASSERT_TRUE(guide);
    ASSERT_TRUE(guide->image());
    EXPECT_EQ(guide->image()->name(), "Traffic_Accident_PhotoBack3.png");
    // Choosing a retake does not delete the photo. The file stays until a new one replaces it, so
    // cancelling the camera leaves the slot as it was and the next tap opens the preview again.
    EXPECT_TRUE(photoFileExists(33));
    ASSERT_TRUE(media::ImagePickerDriver(presentedPicker(*screen)).cancel());
    finish();

    // Closing the preview only closes it.
    tap(screen->slotButton(33));
    finish();
    tap(screen->customerIMGView()->DismissBTN());
    finish();
    // The preview object is kept by the screen after it closes. Whether it is showing has to be
    // read from its parent view, not from the pointer.
    EXPECT_FALSE(screen->customerIMGView()->superview());
    EXPECT_FALSE(presentedPicker(*screen));
}

TEST_F(TrafficAccidentTest, ARefusedOrUnansweredUploadRestoresThePlaceholderFileAndAddress) {
    struct Case {
        const char* what;
        backend::Reply reply;
    } cases[] = {
        {"refused", backend::Reply::json(R"({"errorCode":3,"errorMsg":"上传失败","data":{}})")},
        {"unanswered", backend::Reply{.status = 500}},
    };
    auto screen = open();
    toStepTwo(*screen);
    // Both failures use slot 55. The second photo can be taken only if the first failure emptied
    // the slot, since otherwise the tap would open the preview.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The last message is cleared for each case; without this the text of the first failure
        // would satisfy the check of the second.
        sdk::Toast::clearRecord();
        server.route("host.trafficUpload", "POST", kAccidentUploadPath, c.reply);
        takePhoto(*screen, 55);
        EXPECT_EQ(sdk::Toast::lastText(), "图片上传失败！请重新选取图片");
        EXPECT_FALSE(photoFileExists(55));
        // Tag 55 is address index 4. Its placeholder is number 6 in the image names, so the
        // picture's number cannot be worked out from the slot's place.
        EXPECT_EQ(screen->imageUR(4), "");
        EXPECT_EQ(screen->slotButton(55)->backgroundImageForState(ui::ControlState::Normal),
                  ui::Image::imageNamed("Traffic_Accident_Photo6.png"));
    }
}

TEST_F(TrafficAccidentTest, APhotoThatCannotBeSavedSaysSoKeepsTheSlotFreeAndTheFlowGoesOnOnceThereIsSpace) {
    auto screen = open();
    toStepTwo(*screen);
    const auto placeholder = ui::Image::imageNamed("Traffic_Accident_Photo1.png");
    // The picker's photo handed over while the disk is full: the screen says
    // it could not keep it.
    const auto pickOnAFullDisk = [&](const ui::Color& colour) {
        // A fatal assertion in this function object leaves just the object, which is why the test
        // asks HasFatalFailure after each use.
        ASSERT_TRUE(presentedPicker(*screen));
        {
            // The disk is full as long as this object lives. The photo is picked and the loop run
            // inside the block, so that the saving falls into that time; the alert is then handled
            // with space available again.
            fnd::testing::FullDisk full;
            ASSERT_TRUE(media::ImagePickerDriver(presentedPicker(*screen)).pickImage(ui::Image::filled(280, 212, colour)));
            finish();
        }
        EXPECT_EQ(topAlertMessage(), AccidentMainViewController::kPhotoNotSavedMessage);
        ASSERT_TRUE(ui::AlertDriver::tapButton("确定"));
    };
    tap(screen->slotButton(11));
    finish();
    pickOnAFullDisk(ui::Color::redColor());
    if (HasFatalFailure()) return;
    EXPECT_FALSE(photoFileExists(11)) << "no empty file";
    EXPECT_EQ(screen->slotButton(11)->backgroundImageForState(ui::ControlState::Normal), placeholder);
    // Nothing is uploaded for a photo that could not be saved: the failure ends the handling
    // before a request is made.
    EXPECT_TRUE(requestsFor(kAccidentUploadPath).empty());

    // A file that holds no photo does not block its slot either.
    ASSERT_TRUE(fnd::writeDataToFile(std::string_view(), AccidentMainViewController::photoFilePath(22), fnd::Atomically::Yes));
    tap(screen->slotButton(22));
    finish();
    // No preview has been opened in this test so far, so the pointer is still null. Later on it
    // would stay set even with the preview closed.
    EXPECT_FALSE(screen->customerIMGView());
    ASSERT_TRUE(presentedPicker(*screen)) << "the camera, not the preview";
    ASSERT_TRUE(media::ImagePickerDriver(presentedPicker(*screen)).cancel());
    finish();
    // The empty file is gone although the camera was cancelled, so the tap on the slot cleared it
    // and not a new photo.
    EXPECT_FALSE(photoFileExists(22));

    // With space again every slot takes its photo and the flow goes on.
    for (long tag : {11L, 22L, 33L, 44L}) takePhoto(*screen, tag);
    EXPECT_TRUE(photoFileExists(11));
    EXPECT_EQ(screen->imageUR(0), kAccidentUploadedUrl);

    // A retake that cannot be saved keeps the photo taken before.
    tap(screen->slotButton(11));
    finish();
    tap(named(screen->customerIMGView(), "accidentRetake"));
    finish();
    pickOnAFullDisk(ui::Color::blueColor());
    if (HasFatalFailure()) return;
    // The file is read back as an image, because its mere existence would not rule out a photo
    // damaged by the failed writing.
    EXPECT_TRUE(ui::Image::imageWithContentsOfFile(AccidentMainViewController::photoFilePath(11)));
    EXPECT_EQ(screen->imageUR(0), kAccidentUploadedUrl);

    tap(named(screen->secScrollView(), "accidentStep2Next"));
    finish();
    EXPECT_FALSE(ui::AlertDriver::top());
    EXPECT_TRUE(screen->threeScrollView());
}

TEST_F(TrafficAccidentTest, WithoutACameraTheSlotSaysSo) {
    // The camera is switched off before the screen opens. The reset in SetUp and resetState brings
    // it back for other tests.
    media::ImagePickerController::setSourceTypeAvailable(media::ImagePickerSourceType::Camera, false);
    auto screen = open();
    toStepTwo(*screen);
    tap(screen->slotButton(11));
    finish();
    EXPECT_FALSE(presentedPicker(*screen));
    EXPECT_EQ(topAlertMessage(), "当前设备不支持相机拍照功能。");
}

TEST_F(TrafficAccidentTest, StepThreeNeedsPhotosOneToFourBeforeALocatedAddress) {
    auto screen = open();
    toStepTwo(*screen);
    auto next = named(screen->secScrollView(), "accidentStep2Next");
    // Five photos are taken, both optional ones among them, and 44 is left out. This shows that
    // the required slots are checked by themselves and that a sufficient number of photos is not
    // enough.
    for (long tag : {11L, 22L, 33L, 55L, 66L}) takePhoto(*screen, tag);
    // A failed lookup too: the missing photo is named first.
    screen->onGetReverseGeoCodeResult(*sdk::GeoCodeSearch::create(), {}, sdk::SearchErrorCode::ResultNotFound);
    // From here both conditions fail at once, the missing photo and the address. The first alert
    // must name the photo, and the address comes up just after slot 44 is filled.
    EXPECT_EQ(screen->currentAddress(), AccidentMainViewController::kGeocodeErrorText);
    tap(next);
    finish();
    EXPECT_EQ(topAlertMessage(), "请拍全照片。");
    ASSERT_TRUE(ui::AlertDriver::tapButton("确定"));

    takePhoto(*screen, 44);
    tap(next);
    finish();
    EXPECT_EQ(topAlertMessage(), "定位失败，请重新定位");
    ASSERT_TRUE(ui::AlertDriver::tapButton("确定"));
    EXPECT_FALSE(screen->threeScrollView());

    // The stored position is still there, so locating again succeeds and replaces the error text.
    // The button found earlier can be used again because step 2 was not rebuilt.
    tap(named(screen->secScrollView(), "accidentLocate"));
    finish();
    EXPECT_EQ(screen->currentAddress(), kAccidentPlaceAddress);
    tap(next);
    finish();
    EXPECT_FALSE(ui::AlertDriver::top());
    EXPECT_TRUE(screen->threeScrollView());
}

TEST_F(TrafficAccidentTest, StepTwoAgainShowsThePhotosTakenAndANewScreenStartsWithoutThem) {
    const auto placeholder = ui::Image::imageNamed("Traffic_Accident_Photo1.png");
    auto screen = open();
    toStepTwo(*screen);
    takePhoto(*screen, 11);
    takePhoto(*screen, 55);
    tap(named(screen->secScrollView(), "accidentStep2Back"));
    finish();
    toStepTwo(*screen);
    EXPECT_EQ(screen->secScrollView()->alpha(), 1);
    EXPECT_NE(screen->slotButton(11)->backgroundImageForState(ui::ControlState::Normal), placeholder);
    EXPECT_EQ(screen->imageUR(0), kAccidentUploadedUrl);
    EXPECT_EQ(screen->imageUR(4), kAccidentUploadedUrl);

    // The next visit to the page starts without the files of the last one.
    ASSERT_TRUE(photoFileExists(11));
    ASSERT_TRUE(photoFileExists(55));
    // The first screen is still held by the test at this point. The files therefore disappear
    // because a new screen opens, not because the old one is destroyed.
    auto again = open();
    EXPECT_FALSE(photoFileExists(11));
    EXPECT_FALSE(photoFileExists(55));
    toStepTwo(*again);
    EXPECT_EQ(again->slotButton(11)->backgroundImageForState(ui::ControlState::Normal), placeholder);
    EXPECT_EQ(again->slotButton(55)->backgroundImageForState(ui::ControlState::Normal),
              ui::Image::imageNamed("Traffic_Accident_Photo6.png"));
    for (std::size_t i = 0; i < 6; ++i) EXPECT_EQ(again->imageUR(i), "") << i;
}

TEST_F(TrafficAccidentTest, StepTwoWithTwoPhotosLooksAsDrawn) {
    auto screen = open();
    toStepTwo(*screen);
    // Two different colours in slots 11 and 44 make a photo drawn into the wrong slot visible in
    // the picture.
    takePhoto(*screen, 11, ui::Color::rgb255(200, 60, 60));
    takePhoto(*screen, 44, ui::Color::rgb255(60, 140, 90));
    finish();
    // The screen is compared with a stored picture, so an intended change of the layout needs that
    // picture renewed. On a mismatch the result carries the explanation.
    auto result = render::snapshotScreen("traffic_accident_step2", goldenOptions());
    EXPECT_TRUE(result) << result.message;
}

// ---- step 3 ----

TEST_F(TrafficAccidentTest, TheFourChecksRunInOrderAndPutTheFocusIntoTheOffendingField) {
    // Each case shows which check wins. The first has all four entries wrong and stops at the
    // first plate; the third has a valid plate, a ten-digit phone and a short second plate, and
    // stops at the phone. In the last one, eleven digits that start with 2 are refused.
    struct Case {
        std::vector<std::string> texts;
        const char* message;
        int focused;
    } cases[] = {
        {{"1234", "1380000000", "A678", "123"}, "请输入正确的车牌号", 0},
        {{"123456", "13800000001", "A6789", "13800000002"}, "请输入正确的车牌号", 0},
        {{"12345", "1380000000", "A678", "123"}, "请输入正确的手机号", 1},
        {{"甲乙丙丁戊", "13800000001", "A67890", "123"}, "请输入正确的车牌号", 2},
        {{"12345", "13800000001", "A6789", "23800000002"}, "请输入正确的手机号", 3},
    };
    auto screen = open();
    toStepThree(*screen);
    if (HasFatalFailure()) return;
    auto three = screen->threeScrollView();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.texts[0] + " " + c.texts[1] + " " + c.texts[2] + " " + c.texts[3]);
        fillParties(*screen, c.texts);
        tap(three->sureBTN());
        finish();
        auto alert = ui::AlertDriver::top();
        ASSERT_TRUE(alert);
        EXPECT_EQ(alert->title, "消息");
        EXPECT_EQ(alert->message, c.message);
        EXPECT_TRUE(three->fields()[static_cast<std::size_t>(c.focused)]->isFirstResponder());
        ASSERT_TRUE(ui::AlertDriver::tapButton("确定"));
        // No case may build step 4. A null pointer proves this here, since the test has not
        // reached that step before.
        EXPECT_FALSE(screen->fourScrollView());
    }
    // Any five characters are a plate.
    fillParties(*screen, {"甲乙丙丁戊", "13800000001", "A6789", "13800000002"});
    tap(three->sureBTN());
    finish();
    ASSERT_TRUE(screen->fourScrollView());
    // The five characters take 15 bytes in UTF-8, so the plate's length has to be counted in
    // characters; a count of bytes would refuse this entry.
    EXPECT_EQ(screen->fourScrollView()->fourLabel1()->text(), "甲乙丙丁戊");
    EXPECT_EQ(screen->fourScrollView()->fourAddressLabel()->text(), kAccidentPlaceAddress);
}

TEST_F(TrafficAccidentTest, ReturnKeysWalkTheFieldsRaiseThePanelBy63And113PointsAndTheLastLowersItAgain) {
    auto screen = open();
    toStepThree(*screen);
    if (HasFatalFailure()) return;
    auto three = screen->threeScrollView();
    const auto& fields = three->fields();
    // The view's position is noted before the keyboard comes up, and the two raised positions are
    // measured from it.
    const double viewTop = screen->view()->frame().origin.y;

    ASSERT_TRUE(ui::TextInputDriver::focus(fields[0]));
    ui::TextInputDriver::pressReturn();
    finish();
    EXPECT_TRUE(fields[1]->isFirstResponder());
    ui::TextInputDriver::pressReturn();
    finish();
    EXPECT_TRUE(fields[2]->isFirstResponder());
    // The third field raises the panel by 63 points and the fourth by 113, both counted from the
    // same starting position. The second step is not added to the first, which would give 176.
    EXPECT_EQ(three->frame().origin.y, viewTop - 63);
    // The extra 150 points of content let the user scroll to the parts of the panel that the
    // raising and the keyboard hide.
    EXPECT_EQ(three->contentSize().height, three->frame().size.height + 150);
    ui::TextInputDriver::pressReturn();
    finish();
    EXPECT_TRUE(fields[3]->isFirstResponder());
    EXPECT_EQ(three->frame().origin.y, viewTop - 113);
    ui::TextInputDriver::pressReturn();
    finish();
    EXPECT_FALSE(fields[3]->isFirstResponder());
    EXPECT_EQ(screen->view()->frame().origin, ui::Point(0, 0));
    // The panel is back at the top of its page: step 3 shows from its top.
    EXPECT_EQ(three->frame().origin, ui::Point(0, 0));
}

TEST_F(TrafficAccidentTest, AKeyboardFrameChangeMovesStepThreeByWhatTheEditedFieldLacks) {
    auto screen = open();
    toStepThree(*screen);
    if (HasFatalFailure()) return;
    auto three = screen->threeScrollView();
    const auto field = three->field2();
    const double pager = screen->myScrollView()->frame().size.height;
    // This is the room between the bottom of the edited field and the bottom of the pager. A
    // keyboard of at most this height leaves the field visible; the cases are written as this
    // value plus or minus a few points.
    const double space = pager - field->frame().maxY();
    const double viewTop = screen->view()->frame().origin.y;
    // The cases subtract up to 30 points from the room and place their frames from it, so a layout
    // that leaves little room would make them meaningless.
    ASSERT_GT(space, 100);
    // Sends the notification that the system keyboard would send, with the frames before and after
    // the change. The sizes can then be chosen freely, without a real keyboard of that height.
    const auto post = [](const ui::Rect& begin, const ui::Rect& end) {
        fnd::NotificationCenter::defaultCenter().postNotificationName(
            ui::kKeyboardWillChangeFrameNotification, {},
            base::Value(base::Dictionary{
                {ui::kKeyboardFrameBeginUserInfoKey, base::Value(std::make_shared<ui::RectValue>(begin))},
                {ui::kKeyboardFrameEndUserInfoKey, base::Value(std::make_shared<ui::RectValue>(end))}}));
    };
    // The frame starts at the pager's lower edge, which marks a keyboard that is coming up from
    // off-screen. A start frame at y 100 or 80 marks one that is already showing.
    const ui::Rect below(0, pager, 320, space + 40);
    struct Case {
        const char* what;
        ui::Rect begin, end;
        double offset;
    } cases[] = {
        // From off-screen: raised by what the keyboard's height exceeds.
        {"up, too tall", below, ui::Rect(0, 100, 320, space + 40), -40},
        {"up, fits", below, ui::Rect(0, 100, 320, space - 10), 0},
        // Already up, its height changing: the old less the new height
        // unless the larger one fits.
        {"taller, too tall", ui::Rect(0, 100, 320, space - 20), ui::Rect(0, 80, 320, space + 30), -50},
        {"shorter, too tall", ui::Rect(0, 80, 320, space + 30), ui::Rect(0, 100, 320, space - 20), 50},
        {"taller, fits", ui::Rect(0, 100, 320, space - 30), ui::Rect(0, 90, 320, space - 10), 0},
        // Up and unchanged: what does not fit, less the view's own offset.
        {"unchanged, too tall", ui::Rect(0, 80, 320, space + 25), ui::Rect(0, 80, 320, space + 25), -25 - viewTop},
        {"unchanged, fits", ui::Rect(0, 100, 320, space - 5), ui::Rect(0, 100, 320, space - 5), -viewTop},
    };
    ASSERT_TRUE(ui::TextInputDriver::focus(field));
    finish();
    // The cases run one after the other on the same panel, and each offset is measured from the
    // view and not from the previous case. After -50 the next case expects 50 and not 0, so a
    // movement added to the last one would fail.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        post(c.begin, c.end);
        finish();
        EXPECT_DOUBLE_EQ(three->frame().origin.y, screen->view()->frame().origin.y + c.offset);
        EXPECT_EQ(three->contentSize().height, three->frame().size.height + 150);
    }
    // With no field being edited nothing moves.
    field->resignFirstResponder();
    finish();
    // The last position is kept for comparison. The keyboard posted next is 90 points taller than
    // the room, which would raise the panel if a field were being edited.
    const ui::Rect before = three->frame();
    post(below, ui::Rect(0, 100, 320, space + 90));
    finish();
    EXPECT_EQ(three->frame(), before);
}

TEST_F(TrafficAccidentTest, GoingBackFromStepsThreeAndFourKeepsWhatWasEntered) {
    auto screen = open();
    toStepFour(*screen);
    tap(screen->fourScrollView()->popBTN());
    finish();
    // Leaving a step makes it transparent and keeps it, and that is how the entered texts survive.
    // Its alpha, not its pointer, tells whether it is showing.
    EXPECT_EQ(screen->fourScrollView()->alpha(), 0);
    tap(screen->threeScrollView()->popBTN());
    finish();
    EXPECT_EQ(screen->threeScrollView()->alpha(), 0);
    // Back on step 2, photo 1 is retaken and photo 5 added.
    ASSERT_TRUE(screen->fourScrollView()->fourIMG5()->isHidden());
    tap(screen->slotButton(11));
    finish();
    tap(named(screen->customerIMGView(), "accidentRetake"));
    finish();
    ASSERT_TRUE(media::ImagePickerDriver(presentedPicker(*screen)).pickImage(ui::Image::filled(280, 212, ui::Color::blueColor())));
    finish();
    takePhoto(*screen, 55);
    tap(named(screen->secScrollView(), "accidentStep2Next"));
    finish();
    EXPECT_EQ(screen->threeScrollView()->alpha(), 1);
    // The fields are not filled again after the return, so the plate read here and the phone on
    // step 4 are those from the first pass.
    EXPECT_EQ(screen->threeScrollView()->field3()->text(), "A6789");
    tap(screen->threeScrollView()->sureBTN());
    finish();
    EXPECT_EQ(screen->fourScrollView()->alpha(), 1);
    EXPECT_EQ(screen->fourScrollView()->fourLabel4()->text(), "13800000002");
    // The confirmation shows the photos the case now carries.
    EXPECT_FALSE(screen->fourScrollView()->fourIMG5()->isHidden());
    const auto retaken = screen->fourScrollView()->fourIMG1()->image();
    ASSERT_TRUE(retaken);
    // The photo's middle is read at half of 280 by 212. The limits separate blue from red without
    // asking for the exact colour values.
    const ui::Rgba middle = retaken->pixelAt(140, 106);
    EXPECT_GT(middle.b, 200) << "the retaken (blue) photo, not the first (red) one";
    EXPECT_LT(middle.r, 60);
}

// ---- the submission ----

TEST_F(TrafficAccidentTest, TheCaseIsSentWithPrefixedPlatesTheGpsPositionTwiceEmptyOptionalPhotosAndTheAccidentSign) {
    auto screen = open();
    toStepFour(*screen);
    tap(screen->fourScrollView()->sureBTN());
    finish();

    const auto bodies = bodiesFor(kAccidentSubmitPath);
    ASSERT_EQ(bodies.size(), 1u);
    const base::Value& body = bodies[0];
    // The sign is nested: the id is hashed, the salt is appended to the hex text, and the result
    // is hashed again. The history request carries a sign built the same way.
    const std::string expectedSign = base::digest::md5Hex(base::digest::md5Hex(kAccidentUser) + "qvsalt");
    // The two optional photos were not taken, yet their fields are sent with empty text. The
    // stored position fills both the baidu and the gps pair, and the plates carry the city prefix.
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"uid", kAccidentUser},           {"img_fore", kAccidentUploadedUrl},  {"img_back", kAccidentUploadedUrl},
        {"img_crash", kAccidentUploadedUrl}, {"img_license", kAccidentUploadedUrl}, {"img_license2", ""},
        {"img_more", ""},         {"a_plate", "浙B12345"},     {"a_phone", "13800000001"},
        {"b_plate", "浙BA6789"},  {"b_phone", "13800000002"},  {"map_type", "1"},
        {"baidu_lat", "29.8745560000"}, {"baidu_lng", "121.5503570000"}, {"gps_lat", "29.8745560000"},
        {"gps_lng", "121.5503570000"},  {"address", kAccidentPlaceAddress},      {"sign", expectedSign},
    };
    // Values are compared by their text, so a number and a string with the same digits are equal
    // here; the JSON type is not part of the check.
    for (const auto& [key, value] : expected) EXPECT_EQ(body[key].description(), value) << key;

    // Accepted: the flow starts over without photos and the message shows.
    for (const auto& slot : AccidentMainViewController::kSlots) EXPECT_FALSE(photoFileExists(slot.tag));
    // After an accepted case the steps are removed altogether, unlike going back, which just hides
    // them. This is what makes the next pass start with empty fields.
    EXPECT_FALSE(screen->secScrollView());
    EXPECT_FALSE(screen->threeScrollView());
    EXPECT_FALSE(screen->fourScrollView());
    for (std::size_t i = 0; i < 6; ++i) EXPECT_EQ(screen->imageUR(i), "");
    auto alert = shownHouseAlert();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->titleLabel()->text(), "提示");
    EXPECT_EQ(alert->messageLabel()->text(), AccidentMainViewController::kAcceptedMessage);
    const auto& styled = alert->messageLabel()->attributedText();
    ASSERT_TRUE(styled);
    const std::size_t last = styled->length() - 1;
    // The red part runs from this index to the end of the message. Its first and last characters
    // are checked, and the one before it must not be red, which fixes where the colour begins.
    EXPECT_EQ(styled->attributesAt(AccidentMainViewController::kAcceptedRedFrom).foregroundColor, ui::Color::redColor());
    EXPECT_EQ(styled->attributesAt(last).foregroundColor, ui::Color::redColor());
    EXPECT_NE(styled->attributesAt(AccidentMainViewController::kAcceptedRedFrom - 1).foregroundColor,
              ui::Color::redColor());
    ASSERT_EQ(alert->buttons().size(), 1u);
    // The alert lies on the window above the page, so it is closed before the test goes on to tap
    // the steps.
    tap(alert->buttons()[0]);
    finish();

    // A new visit shows the placeholders and needs the photos again.
    toStepTwo(*screen);
    EXPECT_EQ(screen->slotButton(11)->backgroundImageForState(ui::ControlState::Normal),
              ui::Image::imageNamed("Traffic_Accident_Photo1.png"));
    tap(named(screen->secScrollView(), "accidentStep2Next"));
    finish();
    EXPECT_EQ(topAlertMessage(), "请拍全照片。");
}

TEST_F(TrafficAccidentTest, ARefusedCaseSaysSoAnUnansweredOneSaysNothingAndBothKeepStepFour) {
    // A refusal is an answer with an error code and is told to the user; a failed request with
    // status 500 brings no alert. The told flag separates the two, while the checks after it hold
    // for both.
    struct Case {
        const char* what;
        backend::Reply reply;
        bool told;
    } cases[] = {
        {"refused", backend::Reply::json(R"({"errorCode":"2","errorMsg":"重复提交"})"), true},
        {"unanswered", backend::Reply{.status = 500}, false},
    };
    auto screen = open();
    toStepFour(*screen);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        server.route("host.traffic", "POST", kAccidentSubmitPath, c.reply);
        tap(screen->fourScrollView()->sureBTN());
        finish();
        auto alert = ui::AlertDriver::top();
        if (c.told) {
            ASSERT_TRUE(alert);
            EXPECT_EQ(alert->title, "提示");
            EXPECT_EQ(alert->message, "提交失败，请重试");
            ASSERT_TRUE(ui::AlertDriver::tapButton("确定"));
        } else {
            EXPECT_FALSE(alert);
        }
        // The step, the upload address and the file all survive the failure, so the same button
        // can send the case again. The second case does this right after the first.
        ASSERT_TRUE(screen->fourScrollView());
        EXPECT_EQ(screen->imageUR(0), kAccidentUploadedUrl);
        EXPECT_TRUE(photoFileExists(11));
    }
}

// ---- tab 2: the progress list ----

TEST_F(TrafficAccidentTest, NobodySignedInAtTabTwoGetsTheSignInAndThePagerReturns) {
    auto screen = open(false);
    // The sign-in presented at load is dismissed first. The one found after paging is then known
    // to come from the second tab.
    dismissPresented(*screen);
    EXPECT_FALSE(presented(*screen));
    screen->myScrollView()->setContentOffset(ui::Point(AccidentMainViewController::kPageWidth, 0));
    finish();
    EXPECT_TRUE(presented(*screen));
    // The pager goes back to the first page, and neither the list nor a request is created. The
    // user check must therefore come before the tab is built.
    EXPECT_EQ(screen->myScrollView()->contentOffset().x, 0);
    EXPECT_EQ(screen->curChannelId(), AccidentMainViewController::kFirstTabTag);
    EXPECT_FALSE(screen->myTableView());
    EXPECT_TRUE(requestsFor(kAccidentHistoryPath).empty());
}

TEST_F(TrafficAccidentTest, TabsStandFiftyEightPointsApartAndPagingPastHalfOrATapMovesTheSelectionAndUnderline) {
    auto screen = open();
    const ui::Color blue = ui::Color::rgb255(87, 189, 235);
    const auto& widths = screen->pointArray();
    const auto& xs = screen->everyArray();
    ASSERT_EQ(widths.size(), 2u);
    ASSERT_EQ(xs.size(), 2u);
    EXPECT_EQ(xs[0], 0);
    // A tab is as wide as its title plus 58 points, and the next one starts where it ends. With a
    // first title of 64 points, the second tab would start at 122.
    EXPECT_EQ(xs[1], widths[0] + 58);
    EXPECT_FALSE(screen->imageBool()) << "two tabs fit the 296-point strip";
    auto first = named<ui::Button>(screen->upScrollView(), "accidentTab1");
    auto second = named<ui::Button>(screen->upScrollView(), "accidentTab2");
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->tag(), 11);
    EXPECT_EQ(second->tag(), 12);
    EXPECT_EQ(first->frame(), ui::Rect(0, 0, widths[0] + 58, 40));
    EXPECT_EQ(second->frame(), ui::Rect(xs[1], 0, widths[1] + 58, 40));
    EXPECT_EQ(screen->upScrollView()->contentSize(), ui::Size(xs[1] + widths[1] + 58, 40));
    // Two pages of 320 points give 640; the height equals the pager's own, so it does not scroll
    // vertically.
    EXPECT_EQ(screen->myScrollView()->contentSize(), ui::Size(640, screen->myScrollView()->frame().size.height));
    EXPECT_EQ(first->titleColorForState(ui::ControlState::Normal), blue);
    // The underline spans the whole button, padding included, and not just the title.
    EXPECT_EQ(screen->buttonBackground()->frame(), ui::Rect(0, 37, first->frame().size.width, 2.5));

    struct Case {
        const char* how;
        std::function<void()> act;
        long tag;
        double pagerX;
    };
    // The order of the cases matters, since each starts where the last one ended: to tab 2 by
    // paging, back by a tap, and to tab 2 again by a tap. Half a page is 160 points, so 161 is
    // just enough to switch.
    const std::vector<Case> cases = {
        // Just past half of page 2: the tab follows the page, the pager stays where the finger left it.
        {"paging past half", [&] { screen->myScrollView()->setContentOffset(ui::Point(161, 0)); }, 12, 161},
        {"a tap on tab 1", [&] { tap(first); }, 11, 0},
        {"a tap on tab 2", [&] { tap(second); }, 12, 320},
    };
    for (const Case& c : cases) {
        c.act();
        finish();
        const long index = c.tag - 11;
        auto selected = index == 0 ? first : second;
        auto other = index == 0 ? second : first;
        EXPECT_EQ(screen->curChannelId(), c.tag) << c.how;
        // These two values show the page at rest: no difference is left over from the paging, and
        // the hold that a tap puts on it has been released.
        EXPECT_EQ(screen->differIn(), 0) << c.how;
        EXPECT_TRUE(screen->boolNow()) << c.how;
        EXPECT_EQ(screen->myScrollView()->contentOffset().x, c.pagerX) << c.how;
        EXPECT_EQ(selected->titleColorForState(ui::ControlState::Normal), blue) << c.how;
        EXPECT_EQ(other->titleColorForState(ui::ControlState::Normal), ui::Color::blackColor()) << c.how;
        EXPECT_EQ(screen->buttonBackground()->frame(),
                  ui::Rect(xs[static_cast<std::size_t>(index)], 37, selected->frame().size.width, 2.5))
            << c.how;
        // The current page is the one at the same index as the tab, and it stands at 0 or 320 in
        // the pager.
        EXPECT_EQ(screen->necessarysView(), screen->bottomListArray().at(static_cast<std::size_t>(index))) << c.how;
        EXPECT_EQ(screen->necessarysView()->frame().origin.x, 320.0 * static_cast<double>(index)) << c.how;
    }
}

TEST_F(TrafficAccidentTest, ATapOnATabHoldsPagingOffTheTabsForATenthOfASecond) {
    auto screen = open();
    // The loop is deliberately not run after the tap, because finish() would move the clock by a
    // whole second and end the hold before it can be seen.
    tap(named(screen->upScrollView(), "accidentTab2"));
    // The pager's own jump does not switch back while paging is held.
    EXPECT_FALSE(screen->boolNow());
    EXPECT_EQ(screen->currentPage(), 1);
    screen->myScrollView()->setContentOffset(ui::Point(0, 0));
    // While the hold lasts, the page number follows the pager down to 0 but the selected tab
    // stays. The two values may differ during this time, so neither can replace the other.
    EXPECT_EQ(screen->curChannelId(), AccidentMainViewController::kProgressTabTag);
    EXPECT_EQ(screen->currentPage(), 0);
    // A tenth of a second ends the hold. Then the same movement back to page 0 switches the tab,
    // which shows that it was the hold that stopped it before.
    loop.advance(0.1);
    ASSERT_TRUE(loop.settle());
    EXPECT_TRUE(screen->boolNow());
    screen->myScrollView()->setContentOffset(ui::Point(320, 0));
    EXPECT_EQ(screen->curChannelId(), AccidentMainViewController::kProgressTabTag);
    EXPECT_EQ(screen->currentPage(), 1);
    screen->myScrollView()->setContentOffset(ui::Point(0, 0));
    EXPECT_EQ(screen->curChannelId(), AccidentMainViewController::kFirstTabTag);
    finish();
}

TEST_F(TrafficAccidentTest, RowsShowTheDealOrSentTimeInShanghaiAndTheStateIcons) {
    // The device is moved away from Shanghai so that times formatted in the device's zone would
    // come out wrong. With both zones equal the test could not tell them apart.
    fnd::TimeZone::setSystemTimeZone(*fnd::TimeZone::timeZoneWithName("America/New_York"));
    auto screen = open();
    tap(named(screen->upScrollView(), "accidentTab2"));
    finish();
    EXPECT_EQ(screen->curChannelId(), AccidentMainViewController::kProgressTabTag);
    EXPECT_EQ(screen->myScrollView()->contentOffset().x, AccidentMainViewController::kPageWidth);
    const auto bodies = bodiesFor(kAccidentHistoryPath);
    ASSERT_EQ(bodies.size(), 1u);
    EXPECT_EQ(bodies[0]["uid"].description(), kAccidentUser);
    EXPECT_EQ(bodies[0]["sign"].description(), base::digest::md5Hex(base::digest::md5Hex(kAccidentUser) + "qvsalt"));
    ASSERT_EQ(screen->historyArray().size(), 3u);

    struct Row {
        const char* number;
        const char* time;
        const char* icon;
    } rows[] = {
        {"SG20231114001", "2023-11-14 16:20:00", "Traffic_Accident_Status1.png"},
        {"SG20231115002", "2023-11-15 12:00:00", "Traffic_Accident_Status3.png"},
        {"SG20231116003", "2023-11-16 16:00:00", "Traffic_Accident_Status2.png"},
    };
    for (long i = 0; i < 3; ++i) {
        const Row& row = rows[i];
        // The rows are expected in the order given, and the numbers of their icons run 1, 3, 2, so
        // an icon chosen by the row's index instead of its state would be noticed.
        EXPECT_EQ(rowText(*screen, i, "accidentNumber"), row.number);
        EXPECT_EQ(rowText(*screen, i, "accidentTime"), row.time);
        auto cell = screen->cellForRowAtIndexPath(*screen->myTableView(), ui::IndexPath::forRow(i, 0));
        auto icon = named<ui::ImageView>(cell, "accidentStatus");
        ASSERT_TRUE(icon);
        EXPECT_EQ(icon->image(), ui::Image::imageNamed(row.icon)) << row.icon;
        // The pill says the state in words and ends inside the screen.
        const ui::Image& pill = *icon->image();
        // The image is examined for drawn strokes in its text area, since a plain coloured pill
        // would also be a valid image. At least six crossings are asked for.
        EXPECT_GE(kit_test::inkCrossings(pill, {0, 8, 69, 14}), 6) << row.icon << " shows no words";
        const ui::Rect onScreen = icon->convertRectToView(icon->bounds(), nullptr);
        // The distance from the pill's left edge to the screen's right edge is turned into image
        // pixels. A pill at x 260 with scale 2 has 120 columns on screen; columns beyond that must
        // be transparent, and a pill that ends earlier leaves the loop nothing to check.
        const int screenEdge = static_cast<int>((320 - onScreen.minX()) * pill.scale());
        for (int y = 0; y < pill.pixelHeight(); ++y) {
            for (int x = screenEdge; x < pill.pixelWidth(); ++x) {
                ASSERT_EQ(pill.pixelAt(x, y).a, 0) << row.icon << " is cut off at the screen's edge";
            }
        }
    }
}

TEST_F(TrafficAccidentTest, ARowWithoutNumberOrDealTimeShowsNoNumberAndItsSentTime) {
    fnd::TimeZone::setSystemTimeZone(*fnd::TimeZone::timeZoneWithName("America/New_York"));
    // The first row lacks the number and the deal time, the second has them as null and sends its
    // time as a string. Both forms must lead to the same text.
    server.route("host.traffic", "POST", kAccidentHistoryPath,
                 backend::Reply::json(R"({"errorCode":0,"data":{"list":[)"
                                      R"({"add_time":1700000000,"status":1},)"
                                      R"({"accident_no":null,"deal_time":null,"add_time":"1700000000","status":2}]}})"));
    auto screen = open();
    tap(named(screen->upScrollView(), "accidentTab2"));
    finish();
    ASSERT_EQ(screen->historyArray().size(), 2u);
    for (long i = 0; i < 2; ++i) {
        EXPECT_EQ(rowText(*screen, i, "accidentNumber"), "") << i;
        // 1700000000 is 22:13:20 on 14 November 2023 in UTC, and eight hours later in Shanghai it
        // is 06:13:20 on the 15th. In the device's New York zone it would read 17:13:20 on the
        // 14th.
        EXPECT_EQ(rowText(*screen, i, "accidentTime"), "2023-11-15 06:13:20") << i;
    }
}

TEST_F(TrafficAccidentTest, ASecondSelectionDoesNotReloadAPullDoesAndARefusalKeepsTheRows) {
    auto screen = open();
    tap(named(screen->upScrollView(), "accidentTab2"));
    finish();
    // The list, its pull-down header above it and its clear 320 x 55 footer.
    const auto list = screen->myTableView();
    const auto header = screen->refreshHeaderView();
    const auto footer = screen->footView();
    ASSERT_TRUE(list && header && footer);
    const ui::Size listSize = list->frame().size;
    // The header is as large as the list and sits directly above its content, so it is hidden
    // until the list is pulled down.
    EXPECT_EQ(header->frame(), ui::Rect(0, -listSize.height, listSize.width, listSize.height));
    EXPECT_EQ(header->superview(), list);
    EXPECT_EQ(footer->frame().size, ui::Size(320, 55));
    EXPECT_EQ(footer->backgroundColor(), ui::Color::clearColor());
    EXPECT_EQ(list->tableFooterView(), footer);
    EXPECT_FALSE(screen->reloading());
    tap(named(screen->upScrollView(), "accidentTab1"));
    finish();
    EXPECT_EQ(screen->myScrollView()->contentOffset().x, 0);
    tap(named(screen->upScrollView(), "accidentTab2"));
    finish();
    // Selecting the tab a second time makes no request and keeps the same views. Fresh rows come
    // from a pull, which the next steps check.
    EXPECT_EQ(requestsFor(kAccidentHistoryPath).size(), 1u);
    EXPECT_EQ(screen->myTableView(), list);
    EXPECT_EQ(screen->refreshHeaderView(), header);
    EXPECT_EQ(screen->footView(), footer);

    server.route("host.traffic", "POST", kAccidentHistoryPath, backend::Reply::json(R"({"errorCode":"1002","data":{}})"));
    ui::ScrollDriver::pull(screen->myTableView(), -90);
    finish();
    EXPECT_EQ(requestsFor(kAccidentHistoryPath).size(), 2u);
    // The refused answer leaves the three rows standing. An accepted answer with an empty list,
    // sent below, clears them, so the two cases must not be handled alike.
    EXPECT_EQ(screen->historyArray().size(), 3u);

    server.route("host.traffic", "POST", kAccidentHistoryPath, backend::Reply::json(R"({"errorCode":0,"data":{"list":[]}})"));
    ui::ScrollDriver::pull(screen->myTableView(), -90);
    finish();
    EXPECT_EQ(requestsFor(kAccidentHistoryPath).size(), 3u);
    EXPECT_TRUE(screen->historyArray().empty());
}

TEST_F(TrafficAccidentTest, APullWhileTheListIsStillLoadingAsksAgain) {
    auto screen = open();
    tap(named(screen->upScrollView(), "accidentTab2"));
    finish();
    // The server takes the requests but does not answer them, which keeps the list loading for as
    // long as the test needs.
    server.route("host.traffic", "POST", kAccidentHistoryPath, backend::Reply{.fault = backend::Fault::Hang});
    // The count covers all requests made so far, not just those for the history, so the waits
    // below are given relative to it.
    const std::size_t before = server.requests().size();
    ui::ScrollDriver::pull(screen->myTableView(), -90);
    // The request is awaited at the server in real time. finish() is no use here, because the loop
    // cannot settle while an answer is outstanding.
    ASSERT_TRUE(server.waitForRequests(before + 1, std::chrono::seconds(5)));
    ASSERT_TRUE(loop.settleLeaving(1));

    ui::ScrollDriver::pull(screen->myTableView(), -90);
    ASSERT_TRUE(server.waitForRequests(before + 2, std::chrono::seconds(5)));
    // One request comes from opening the tab and two from the pulls, so the second pull was not
    // swallowed by the loading still under way.
    EXPECT_EQ(requestsFor(kAccidentHistoryPath).size(), 3u);
    // The held requests end with the server; the rows stay.
    server.stop();
    ASSERT_TRUE(loop.settle());
    EXPECT_EQ(screen->historyArray().size(), 3u);
}

TEST_F(TrafficAccidentTest, TheProgressListLooksAsDrawn) {
    auto screen = open();
    tap(named(screen->upScrollView(), "accidentTab2"));
    finish();
    // The picture shows the list with the fixture's own rows. A change to that reply changes the
    // drawing just as a change to the layout does.
    auto result = render::snapshotScreen("traffic_accident_history", goldenOptions());
    EXPECT_TRUE(result) << result.message;
}

}  // namespace
