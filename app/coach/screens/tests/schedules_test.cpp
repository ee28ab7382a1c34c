/*
 * Drives the coach schedule screen inside the opened module: loading a day's coaches, stepping
 * between days, choosing a coach, the route title and the advert. The route and the day live in
 * the shared bus_tickets_CoreMgr, and the screen takes them from there, so tests write them, and
 * any replaced server replies, before the screen is made. Results are read from the table's cells,
 * the requests the server recorded, the screens made by name and the addresses handed to the
 * system. A chosen coach travels back through the same manager to the order form.
 */
#include <gtest/gtest.h>

#include "app/coach/screens/CoachTravelDay.h"
#include "app/coach/screens/bus_tickets_BusNumbers_ViewController.h"
#include "app/coach/screens/bus_tickets_SubmitOrder_ViewController.h"
#include "backend/Reply.h"
#include "platform/base/Json.h"
#include "coach_screens_fixture.h"
#include "platform/render/Snapshot.h"
#include "platform/sdk/imagecache/WebImageViews.h"
#include "platform/ui/nib/NibRegistry.h"
#include "platform/ui/drivers/TableDriver.h"
#include "platform/ui/drivers/TouchDriver.h"
#include "platform/ui/views/Button.h"
#include "platform/ui/views/ImageView.h"
#include "platform/ui/views/Label.h"

using namespace coach_screens_test;

namespace {

// Starts each test with a full route, 宁波北站 (DL01) to 杭州 (DD01), and today as the day; a test
// overwrites only what it needs to differ.
class SchedulesTest : public CoachScreenTest {
protected:
    void SetUp() override {
        // The base set-up goes first, so the route written below stands over whatever it leaves in
        // the shared manager.
        CoachScreenTest::SetUp();
        auto manager = bus_tickets_CoreMgr::instance();
        manager->setSelectedFromAreaCode("DL01");
        manager->setSelectedFromSiteName("宁波北站");
        manager->setSelectedDstCode("DD01");
        manager->setSelectedDstName("杭州");
        manager->setSelectedBusDate(coach::today());
    }

    // The schedules pushed over the dashboard in the module, as a search
    // does, `ahead` days after today, with the list loaded.
    std::shared_ptr<bus_tickets_BusNumbers_ViewController> shownSchedules(int ahead = 0) {
        openModule();
        // Set after the module opens and before the screen is made, so the screen's first query
        // already carries the wanted day.
        bus_tickets_CoreMgr::instance()->setSelectedBusDate(coach::addDays(coach::today(), ahead));
        auto schedules = bus_tickets_BusNumbers_ViewController::create();
        stack()->pushViewController(schedules, ui::Animated::No);
        finish();
        return schedules;
    }

    // The advert service answers with this entry from now on.
    void advertise(const std::string& type, const std::string& url) {
        // Both values are pasted into the JSON as they are, so they must not hold quotes or
        // backslashes.
        advertiseEntry(R"({"Image":"http://api.quvimarsk.test/coach/web/banner.png","Type":")" + type +
                       R"(","Url":")" + url + R"("})");
    }
    // The advert's "list" given as JSON.
    void advertiseEntry(const std::string& list) {
        // The list is captured by copy because the handler runs long after this call has returned.
        // It ignores the request, so whatever is posted to /api/default gets this advert.
        server.handle("host.new", "POST", "/api/default", [list](const backend::RecordedRequest&) {
            // The advert's reply names its text errorMessage, while the coach replies in these
            // tests use errorMsg.
            return backend::Reply::json(R"({"errorCode":0,"errorMessage":"","list":)" + list + "}");
        });
    }

    // Gives null when the table has no such cell or the cell is of another class, so callers
    // assert the result before using it.
    std::shared_ptr<bus_tickets_BusNumbers_TableViewCell> row(
        const std::shared_ptr<bus_tickets_BusNumbers_ViewController>& schedules, long index) {
        return std::dynamic_pointer_cast<bus_tickets_BusNumbers_TableViewCell>(
            schedules->busNumbersTblView()->cellForRowAtIndexPath(ui::IndexPath::forRow(index, 0)));
    }

    // Recognises the operator's query by its name in the body, not by its path, and counts over
    // all requests the server has recorded so far.
    std::size_t operatorQueries() const {
        std::size_t count = 0;
        for (const auto& request : server.requests()) {
            if (request.body.find("queryBusData") != std::string::npos) ++count;
        }
        return count;
    }
};

}  // namespace

TEST_F(SchedulesTest, TheDaysCoachesAreAskedForWithBothCodesAndShownWithSeatsAndClass) {
    auto schedules = shownSchedules();
    const auto asked = queriesFor("/serviceapi/coach/residueQuery");
    // One load must send one query; a screen that loaded twice on opening would fail here.
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0]["departdate"].stringValue(), "2024-03-01");
    EXPECT_EQ(asked[0]["reachstation"].stringValue(), "DD01");
    EXPECT_EQ(asked[0]["startstncode"].stringValue(), "DL01");
    EXPECT_EQ(operatorQueries(), 1u) << "the operator's schedule query goes too";

    ASSERT_EQ(schedules->busNumbersTblView()->numberOfRowsInSection(0), 3);
    struct Expected {
        const char* seats;
        bool badge;
        const char* level;
    };
    // The rows lie on both sides of the badge's limit: 10 seats show no badge, while 9 and 0 do.
    // The class texts are already four characters long, so no cutting shows here.
    const Expected expected[] = {{"10", false, "大型高级"}, {"9", true, "中型中级"}, {"0", true, "大型高级"}};
    for (long i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        auto cell = row(schedules, i);
        ASSERT_TRUE(cell);
        const auto& e = expected[i];
        EXPECT_EQ(cell->lblRemainingTicketCount()->text(), e.seats);
        EXPECT_EQ(cell->imgBadge()->isHidden(), !e.badge);
        EXPECT_EQ(cell->lblBusType()->text(), e.level);
        EXPECT_EQ(cell->lblStart()->text(), "宁波北站");
        const ui::Rect start = cell->lblStart()->frame();
        // The arrow's left edge less the label's right edge. A label at x 20 with width 60 ends at
        // 80, so an arrow at 85 gives 5. The checks accept 5 up to but not including 6, which
        // leaves room for a fraction of a point.
        const double gap = cell->imgDirection()->frame().origin.x - (start.origin.x + start.size.width);
        EXPECT_GE(gap, 5) << "the departure ends 5 points before the arrow";
        EXPECT_LT(gap, 6);
        // Both names take their measured size: one line of text high, not
        // the 22 points the row lays them out with.
        EXPECT_EQ(start.size.height, cell->lblStart()->font().lineHeight());
        EXPECT_EQ(cell->lblStop()->frame().size.height, cell->lblStop()->font().lineHeight());
    }
    // The rows come from their interface file, registered on first use.
    EXPECT_TRUE(ui::NibRegistry::contains(bus_tickets_BusNumbers_TableViewCell::kInterfaceFileName));
    // Asking the table for a cell by identifier goes through its own registration, so a cell of
    // the right class shows that the interface file is tied to that identifier.
    EXPECT_TRUE(std::dynamic_pointer_cast<bus_tickets_BusNumbers_TableViewCell>(
        schedules->busNumbersTblView()->dequeueReusableCellWithIdentifier(
            bus_tickets_BusNumbers_TableViewCell::kIdentifier)))
        << "the table makes the rows from the registered file";
    EXPECT_EQ(schedules->lblDate()->text(), "2024-03-01");
    EXPECT_TRUE(schedules->imgNoBusNumberFound()->isHidden());
    // The manager holds the same three coaches as the table.
    EXPECT_EQ(bus_tickets_CoreMgr::instance()->currentBusNumbers().size(), 3u);
    EXPECT_TRUE(render::snapshotScreen("coach_schedules", goldenOptions()));
}

// One coach for each wrong kind, with that kind in all five text fields at once. The day, the
// codes and the seat count stay valid, so an empty label can only come from its own field, and the
// row itself must survive.
TEST_F(SchedulesTest, ScheduleTextsOfAnotherKindShowEmpty) {
    const struct {
        const char* kind;
        const char* value;
    } kinds[] = {{"number", "12"}, {"list", "[12]"}, {"object", R"({"a":1})"}, {"null", "null"}};
    std::string list;
    for (const auto& k : kinds) {
        // The value goes into the JSON without quotes, so 12 arrives as a number and not as the
        // text "12".
        const std::string v = k.value;
        list += std::string(list.empty() ? "" : ",") + R"({"beginstation":)" + v + R"(,"endstation":)" + v +
                R"(,"departdate":"2024-03-01","departtime":)" + v + R"(,"remainseats":12,"vehiclelvl":)" + v +
                R"(,"fullprice":)" + v + R"(,"schedulecode":"K1","reachstationcode":"DD01"})";
    }
    server.route("host.new", "GET", "/serviceapi/coach/residueQuery",
                 backend::Reply::json(R"({"errorCode":0,"errorMsg":"获取成功","data":[)" + list + "]}"));
    auto schedules = shownSchedules();
    ASSERT_EQ(schedules->busNumbersTblView()->numberOfRowsInSection(0), 4);
    for (long i = 0; i < 4; ++i) {
        SCOPED_TRACE(kinds[i].kind);
        auto cell = row(schedules, i);
        ASSERT_TRUE(cell);
        EXPECT_EQ(cell->lblStart()->text(), "");
        EXPECT_EQ(cell->lblStop()->text(), "");
        EXPECT_EQ(cell->lblBusTime()->text(), "");
        EXPECT_EQ(cell->lblBusType()->text(), "");
        EXPECT_EQ(cell->lblPrice()->text(), "");
        EXPECT_EQ(cell->lblRemainingTicketCount()->text(), "12") << "the seats are written as a count";
    }
}

// Traced through the cases: "大型高级车" has five units and loses its last, "中型" has two and stays
// whole, and in "🚌大型高级" the emoji uses two of the four, leaving room for "大型" only.
TEST_F(SchedulesTest, TheClassIsCutToItsFirstFourCharactersCountedAsTheTextFieldCounts) {
    // Characters are UTF-16 units: an emoji outside the basic plane takes two.
    const struct {
        const char* level;
        const char* shown;
    } levels[] = {{"大型高级车", "大型高级"}, {"中型", "中型"}, {"🚌大型高级", "🚌大型"}};
    std::string list;
    for (const auto& l : levels) {
        list += std::string(list.empty() ? "" : ",") +
                R"({"beginstation":"宁波北站","endstation":"奉化","departdate":"2024-03-01","departtime":"08:30",)"
                R"("remainseats":12,"vehiclelvl":")" + l.level +
                R"(","fullprice":"45.5","schedulecode":"K1","reachstationcode":"DD01"})";
    }
    // Replaces the usual coaches for this test and must come before the screen is shown, since the
    // list loads at once.
    server.route("host.new", "GET", "/serviceapi/coach/residueQuery",
                 backend::Reply::json(R"({"errorCode":0,"errorMsg":"获取成功","data":[)" + list + "]}"));
    auto schedules = shownSchedules();
    ASSERT_EQ(schedules->busNumbersTblView()->numberOfRowsInSection(0), 3);
    for (long i = 0; i < 3; ++i) {
        SCOPED_TRACE(levels[i].level);
        auto cell = row(schedules, i);
        ASSERT_TRUE(cell);
        EXPECT_EQ(cell->lblBusType()->text(), levels[i].shown);
    }
}

// Today is 2024-03-01, so the last day offered, 29 days on, is 2024-03-30. At each end the button
// leading further is switched off.
TEST_F(SchedulesTest, TheDayStepsStayBetweenTodayAndTheTwentyNinthDay) {
    auto schedules = shownSchedules();
    EXPECT_FALSE(schedules->btnPrevious()->isEnabled());
    EXPECT_TRUE(schedules->btnNext()->isEnabled());
    // The button is off, so its handler is called directly; this shows that the handler refuses a
    // past day by itself and does not rely on the button's state.
    schedules->onBtnchangeDateClicked(*schedules->btnPrevious());
    finish();
    EXPECT_TRUE(alertShows("不能选择过去的日期"));
    EXPECT_EQ(bus_tickets_CoreMgr::instance()->selectedBusDate(), coach::today());
    // The alert is closed before going on, so it does not lie over the buttons tapped next.
    ASSERT_TRUE(ui::TouchDriver::tap(*ui::query::findByText(window, "确定")));

    // Jumps to one day before the limit instead of tapping through 28 days. Writing the manager's
    // day does not by itself redraw the screen, so setupDateSection is called to bring the label
    // and buttons in line.
    bus_tickets_CoreMgr::instance()->setSelectedBusDate(coach::addDays(coach::today(), 28));
    schedules->setupDateSection();
    ASSERT_TRUE(ui::TouchDriver::tap(*schedules->btnNext()));
    finish();
    EXPECT_EQ(schedules->lblDate()->text(), "2024-03-30");
    EXPECT_FALSE(schedules->btnNext()->isEnabled());
    EXPECT_TRUE(schedules->btnPrevious()->isEnabled());
    // The tap's own result is not asserted, because the button is off. What counts is that the day
    // stays at 29 and the last query still asks for 2024-03-30.
    ui::TouchDriver::tap(*schedules->btnNext());
    finish();
    EXPECT_EQ(bus_tickets_CoreMgr::instance()->selectedBusDate(), coach::addDays(coach::today(), 29));
    EXPECT_EQ(queriesFor("/serviceapi/coach/residueQuery").back()["departdate"].stringValue(), "2024-03-30");

    ASSERT_TRUE(ui::TouchDriver::tap(*schedules->btnPrevious()));
    finish();
    EXPECT_EQ(schedules->lblDate()->text(), "2024-03-29");

    // A held day already past (the screen left open over midnight) still
    // offers the step back, which refuses to go further into the past.
    bus_tickets_CoreMgr::instance()->setSelectedBusDate(coach::addDays(coach::today(), -1));
    schedules->setupDateSection();
    // The button is off when the held day equals today, yet on when it is already earlier, so the
    // two cases must not be merged into one "not after today" test.
    EXPECT_TRUE(schedules->btnPrevious()->isEnabled());
    ASSERT_TRUE(ui::TouchDriver::tap(*schedules->btnPrevious()));
    finish();
    EXPECT_TRUE(alertShows("不能选择过去的日期"));
    // The refused step leaves yesterday in place; it neither moves further back nor jumps to
    // today.
    EXPECT_EQ(bus_tickets_CoreMgr::instance()->selectedBusDate(), coach::addDays(coach::today(), -1));
}

// Fourteen days after 2024-03-01 is 2024-03-15, a day for which the fixture's server has no
// coaches. The picture and the table swap places: one is shown and the other hidden, the reverse
// of a day with coaches.
TEST_F(SchedulesTest, ADayWithoutCoachesShowsThePicture) {
    auto schedules = shownSchedules(14);
    EXPECT_EQ(schedules->lblDate()->text(), "2024-03-15");
    EXPECT_FALSE(schedules->imgNoBusNumberFound()->isHidden());
    EXPECT_TRUE(schedules->busNumbersTblView()->isHidden());
}

TEST_F(SchedulesTest, ACoachGoesToTheOrderFormOrFirstToTheSignInAndNothingWhileLoading) {
    auto schedules = shownSchedules();
    // Nobody is signed in yet, so tapping a coach brings up the sign-in and not the order form.
    ASSERT_TRUE(ui::TableDriver::tapRow(schedules->busNumbersTblView(), ui::IndexPath::forRow(1, 0)));
    finish();
    auto signInScreens = madeNamed("NewLoginViewController");
    ASSERT_EQ(signInScreens.size(), 1u);
    EXPECT_TRUE(signInScreens[0]->properties["isComeFromTraffic"].boolValue());
    EXPECT_EQ(signInScreens[0]->properties["backType"].intValue(), 0);
    auto presented = std::dynamic_pointer_cast<ui::NavigationController>(topPresented());
    ASSERT_TRUE(presented);
    // The sign-in is the first screen of a navigation controller of its own, whose bar is hidden.
    EXPECT_EQ(presented->viewControllers().front(), signInScreens[0]);
    EXPECT_TRUE(presented->isNavigationBarHidden());
    // The sign-in closed, the day is asked for again.
    const std::size_t beforeSignIn = requestsFor("/serviceapi/coach/residueQuery").size();
    // Closed without signing in; the schedules come back into view and load again, which the
    // request count shows.
    presented->dismissViewControllerAnimated(ui::Animated::No);
    finish();
    EXPECT_EQ(requestsFor("/serviceapi/coach/residueQuery").size(), beforeSignIn + 1);

    signIn("8801");
    // Set by hand to stand for a running load, since a real one would have ended before the row
    // could be chosen.
    schedules->setAnimating(true);
    // Called directly, so the check inside the method is what is tested, whatever the table does
    // with touches.
    schedules->didSelectRowAtIndexPath(*schedules->busNumbersTblView(), ui::IndexPath::forRow(1, 0));
    EXPECT_EQ(top(), schedules) << "not while loading";
    schedules->setAnimating(false);

    // The same row as before now leads to the form, the only changes being the sign-in and the
    // ended load.
    ASSERT_TRUE(ui::TableDriver::tapRow(schedules->busNumbersTblView(), ui::IndexPath::forRow(1, 0)));
    finish();
    EXPECT_TRUE(std::dynamic_pointer_cast<bus_tickets_SubmitOrder_ViewController>(top()));
    EXPECT_TRUE(top()->hidesBottomBarWhenPushed());
    const auto& chosen = bus_tickets_CoreMgr::instance()->currentBusNumber();
    ASSERT_TRUE(chosen);
    // The order form is given nothing by the test; the chosen coach is found in the manager, where
    // row 1 has left K1036.
    EXPECT_EQ(chosen->busNumber, "K1036");

    // Back from the form, the same day is asked for again.
    const std::size_t asked = requestsFor("/serviceapi/coach/residueQuery").size();
    stack()->popViewControllerAnimated(ui::Animated::No);
    finish();
    EXPECT_EQ(requestsFor("/serviceapi/coach/residueQuery").size(), asked + 1);
}

TEST_F(SchedulesTest, ALongRouteTitleIsCutTo250Points) {
    auto manager = bus_tickets_CoreMgr::instance();
    // These replace the names from SetUp. They have to be in place before the screen is shown,
    // because the title is built from them.
    manager->setSelectedFromSiteName("宁波北站长途汽车客运总站");
    manager->setSelectedDstName("杭州市振兴区长途汽车站");
    auto schedules = shownSchedules();
    auto title = std::dynamic_pointer_cast<ui::Label>(schedules->navigationItem()->titleView());
    ASSERT_TRUE(title);
    EXPECT_EQ(title->text(), "宁波北站长途汽车客运总站-杭州市振兴区长途汽车站");
    EXPECT_EQ(title->frame().size.width, 250);
    EXPECT_EQ(title->lineBreakMode(), ui::LineBreakMode::TruncateTail);

    manager->setSelectedFromSiteName("宁波北站");
    manager->setSelectedDstName("杭州");
    // Covering the screen with a plain one and uncovering it makes it appear again, and that is
    // when the title is built from the new names.
    stack()->pushViewController(ui::ViewController::create(), ui::Animated::No);
    stack()->popViewControllerAnimated(ui::Animated::No);
    finish();
    // The title view is fetched anew, since the one read earlier may have been replaced.
    auto shortTitle = std::dynamic_pointer_cast<ui::Label>(schedules->navigationItem()->titleView());
    ASSERT_TRUE(shortTitle);
    // Well under the limit, which shows that 250 is a maximum and the width otherwise follows the
    // text.
    EXPECT_LT(shortTitle->frame().size.width, 220);
}

// Type "1" opens a page inside the app and type "2" hands the address to the system, each only for
// a web address: the file: and tel: cases lead nowhere. Type "3" does nothing even with a good
// address.
TEST_F(SchedulesTest, TheAdvertOpensOnlyWebAddressesInTheAppOrHandedOff) {
    struct Case {
        const char* type;
        const char* url;
        bool page;
        bool handedOff;
    };
    const Case cases[] = {
        {"1", "http://api.quvimarsk.test/coach/web/advert.html", true, false},
        {"1", "file:///etc/passwd", false, false},
        {"2", "https://www.quvimarsk.test/coach", false, true},
        {"2", "tel:10086", false, false},
        {"3", "http://api.quvimarsk.test/coach/web/advert.html", false, false},
    };
    sdk::OpenURL::install();
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.type) + " " + c.url);
        // Reset and installed again for each case, so an address opened by an earlier case is not
        // counted in this one.
        sdk::OpenURL::reset();
        sdk::OpenURL::install();
        // Emptied for the same reason: madeNamed then finds only the screens this case has made.
        made.clear();
        // The advert is set before the screen is shown, because the screen asks for it while
        // loading.
        advertise(c.type, c.url);
        auto schedules = shownSchedules();
        ASSERT_TRUE(schedules->adButton()->isEnabled());
        ASSERT_TRUE(ui::TouchDriver::tap(*schedules->adButton()));
        finish();
        auto pages = madeNamed("QVNewWebViewController");
        EXPECT_EQ(pages.size(), c.page ? 1u : 0u);
        if (c.page) {
            EXPECT_EQ(pages[0]->properties["requestUrl"].stringValue(), c.url);
            EXPECT_EQ(topPresented(), pages[0]);
            // The flag is set once the advert's page has opened; the next test shows it staying
            // false when no page opens.
            EXPECT_TRUE(schedules->shareBool());
        }
        EXPECT_EQ(sdk::OpenURL::openedURLs(), c.handedOff ? std::vector<std::string>{c.url} : std::vector<std::string>{});
        // The page lies over the module, so it is closed first and the module after it, leaving
        // the bare root for the next case.
        if (auto page = topPresented()) {
            page->dismissViewControllerAnimated(ui::Animated::No);
            finish();
        }
        root->dismissViewControllerAnimated(ui::Animated::No);
        finish();
    }
    // Takes the hook away again so that it does not reach into later tests.
    sdk::OpenURL::reset();
}

// Twenty runs: five kinds, each tried in four places. The kinds 1 and 2 are the telling ones,
// because as numbers they must not pass for the types "1" and "2".
TEST_F(SchedulesTest, AnAdvertTypeAddressOrPictureOfAnotherKindReadsAsMissing) {
    const std::string page = R"("http://api.quvimarsk.test/coach/web/advert.html")";
    const std::string picture = R"("http://api.quvimarsk.test/coach/web/banner.png")";
    sdk::OpenURL::install();
    for (const char* kind : {"1", "2", "[1]", R"({"v":1})", "null"}) {
        // The kind as the type, as the address (of type "1" and "2") and as
        // the picture.
        const std::string entries[] = {
            R"({"Image":)" + picture + R"(,"Type":)" + kind + R"(,"Url":)" + page + "}",
            R"({"Image":)" + picture + R"(,"Type":"1","Url":)" + kind + "}",
            R"({"Image":)" + picture + R"(,"Type":"2","Url":)" + kind + "}",
            R"({"Image":)" + std::string(kind) + R"(,"Type":"3","Url":)" + page + "}",
        };
        for (const auto& entry : entries) {
            SCOPED_TRACE(entry);
            sdk::OpenURL::reset();
            sdk::OpenURL::install();
            made.clear();
            advertiseEntry(entry);
            auto schedules = shownSchedules();
            // The reply as a whole is accepted, so the button is on; it is the tap that must lead
            // nowhere.
            ASSERT_TRUE(schedules->adButton()->isEnabled());
            // True only for the fourth entry. In the other three "Image": is followed by a quote,
            // which none of the kinds starts with.
            const bool pictureOfKind = entry.find(R"("Image":)" + std::string(kind)) != std::string::npos;
            EXPECT_EQ(sdk::imageURLOf(*schedules->imgAD()), pictureOfKind ? "" : "http://api.quvimarsk.test/coach/web/banner.png");
            ASSERT_TRUE(ui::TouchDriver::tap(*schedules->adButton()));
            finish();
            // The fourth entry has type "3", which opens nothing in any case, so there the picture
            // check above is the one that matters.
            EXPECT_TRUE(madeNamed("QVNewWebViewController").empty());
            EXPECT_TRUE(sdk::OpenURL::openedURLs().empty());
            EXPECT_FALSE(schedules->shareBool());
            root->dismissViewControllerAnimated(ui::Animated::No);
            finish();
        }
    }
    sdk::OpenURL::reset();
}

// A refused reply leaves no advert data behind, but the advert's area stays on screen until its
// close button is tapped.
TEST_F(SchedulesTest, AFailedAdvertLeavesTheButtonOffAndClosingTheAdvertMovesTheListUp) {
    server.handle("host.new", "POST", "/api/default", [](const backend::RecordedRequest&) {
        return backend::Reply::json(R"({"errorCode":1,"errorMessage":"无广告"})");
    });
    auto schedules = shownSchedules();
    EXPECT_FALSE(schedules->adButton()->isEnabled());
    EXPECT_FALSE(schedules->adDic());
    // Both frames are read before the tap, since closing takes the advert's view out and changes
    // the list's frame.
    const ui::Rect advert = schedules->adContainerView()->frame();
    const ui::Rect list = schedules->busNumbersTblView()->frame();
    ASSERT_TRUE(ui::TouchDriver::tap(*schedules->adCloseButton()));
    finish();
    EXPECT_FALSE(schedules->adContainerView()->superview());
    // The list takes over the advert's top and adds its height, so its bottom edge stays put. With
    // the advert at y 100 and 60 high, and the list at 160 and 400 high, the list ends up at 100
    // and 460 high; both end at 560.
    EXPECT_EQ(schedules->busNumbersTblView()->frame(),
              ui::Rect(list.origin.x, advert.origin.y, list.size.width, list.size.height + advert.size.height));
}

// The code may be the number 0 or the text "0", but the message must be there and be empty text: a
// missing or null one is refused just like a real message. Each reply carries the fields of both
// services, so one text serves both methods.
TEST_F(SchedulesTest, AdvertAndServerTimeRepliesCountOnlyWithCodeZeroAndAnEmptyMessage) {
    struct Case {
        const char* what;
        const char* reply;
        bool accepted;
    };
    const Case cases[] = {
        {"code 0, empty message", R"({"errorCode":0,"errorMessage":"","errorMsg":"","list":{},"data":{"time":1700000000}})", true},
        {"code as text", R"({"errorCode":"0","errorMessage":"","errorMsg":"","list":{},"data":{"time":1700000000}})", true},
        {"no message", R"({"errorCode":0,"list":{},"data":{"time":1700000000}})", false},
        {"null message", R"({"errorCode":0,"errorMessage":null,"errorMsg":null,"list":{},"data":{"time":1700000000}})", false},
        {"a message", R"({"errorCode":0,"errorMessage":"x","errorMsg":"x","list":{},"data":{"time":1700000000}})", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto schedules = bus_tickets_BusNumbers_ViewController::create();
        // Asking for the view loads it, which must happen before the button is looked at. The
        // screen is not put on any navigation here.
        schedules->view();
        // Remembered so that a refused reply can be shown to leave the time as it was after
        // loading.
        const std::int32_t loadedAt = schedules->currentTime();
        const auto reply = base::json::parse(c.reply);
        // The parsed reply is handed straight to the methods that finish each request, so the
        // cases do not depend on the server. An empty list object still counts as an advert.
        schedules->finishReloadCurrentADData(reply);
        EXPECT_EQ(schedules->adButton()->isEnabled(), c.accepted);
        EXPECT_EQ(schedules->adDic().has_value(), c.accepted);
        schedules->finishRequestServerTimeData(reply);
        EXPECT_EQ(schedules->currentTime(), c.accepted ? 1700000000 : loadedAt);
    }
}
