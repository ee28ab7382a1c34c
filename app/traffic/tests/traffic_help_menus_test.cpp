// The violation menu's four form tiles, the accident help menu's rows, the
// accident confirmation page's photos, and the map screen base: fitting
// the map to its marks, the notice strips and the page events.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/kit/nav/LoadingNextViewController.h"
#include "app/kit/nav/NotBuiltYetViewController.h"
#include "app/network/ServerSettings.h"
#include "app/traffic/accident/AccidentFourView.h"
#include "app/traffic/accident/AccidentHelpViewController.h"
#include "app/traffic/map/PNTBMapViewController.h"
#include "app/traffic/tests/traffic_reports_fixture.h"
#include "app/traffic/violation/WeiZhangMainViewController.h"
#include "platform/foundation/FileManager.h"
#include "platform/foundation/SearchPaths.h"
#include "platform/render/Snapshot.h"
#include "platform/sdk/analytics/AppAnalytics.h"
#include "platform/sdk/location/Location.h"
#include "platform/sdk/map/Annotation.h"
#include "platform/ui/app/Screen.h"
#include "platform/ui/controllers/NavigationController.h"
#include "platform/ui/drivers/TableDriver.h"
#include "platform/ui/drivers/TouchDriver.h"
#include "platform/ui/drivers/ViewQuery.h"
#include "platform/ui/image/Image.h"
#include "platform/ui/nib/NibRegistry.h"
#include "platform/ui/views/Button.h"
#include "platform/ui/views/ImageView.h"
#include "platform/ui/views/Label.h"
#include "platform/web/WebView.h"

namespace {

// Puts menus and map screens on screen inside the fixture's navigation controller, taps or calls
// them, and reads back what was presented, pushed or laid out. Screens change over the main loop,
// so the tests settle it between an action and the check that depends on it. The violation menu is
// presented modally, while the accident help menu pushes onto the stack, so one is judged by the
// presented controller and the other by the stack's size. The arithmetic of fitting a region to
// marks is tested apart, without a screen.
class TrafficHelpMenusTest : public traffic_test::TrafficReportsTest {
protected:
    // The analytics record is static and outlasts a test. Without this reset, pages opened by an
    // earlier test would show up in the exact comparison of openPages().
    void resetState() override {
        TrafficReportsTest::resetState();
        sdk::AppAnalytics::resetForTesting();
    }

    // The violation menu presented over a plain root, as the system shows it.
    std::shared_ptr<WeiZhangMainViewController> presentViolationMenu() {
        // The root is a plain placeholder because the menu is presented over it. Dismissal can
        // then be read as the navigation controller having no presented controller.
        showInNavigation(NotBuiltYetViewController::create("root"));
        auto menu = std::dynamic_pointer_cast<WeiZhangMainViewController>(
            ScreenTable::makeScreen("WeiZhangMainViewController"));
        // An EXPECT with an explicit return is used because the ASSERT macros return without a
        // value, which does not compile in a function returning a pointer. Callers have to check
        // the result for null themselves.
        EXPECT_TRUE(menu);
        if (!menu) return nullptr;
        navigation->presentViewController(menu, ui::Animated::No);
        settleTransitions();
        return menu;
    }
};

// The four tiles are tapped in turn on one menu, so each round must leave the menu with nothing
// presented before the next tile is tried.
TEST_F(TrafficHelpMenusTest, EachViolationTileOpensItsFormAsAPageOfKindOneAndOtherTagsNothing) {
    auto menu = presentViolationMenu();
    ASSERT_TRUE(menu);
    // The expected address is this host directly followed by the path, so the setting has to carry
    // the scheme and must not end in a slash.
    const std::string host = ServerSettings::value(ServerSettings::kTrafficAuthorityHost);
    struct Case {
        const char* caption;
        const char* path;
        const char* title;
    };
    const Case cases[] = {
        {"机动车信息查询", "/wechatService/webForm/VehInfo.aspx", "机动车信息查询"},
        {"驾驶证信息查询", "/wechatService/webForm/DrvInfo.aspx", "驾驶证信息查询"},
        {"交通违法信息查询", "/wechatService/webForm/VioList.aspx", "交通违法信息查询"},
        {"电子监控信息查询", "/wechatService/webForm/SurList.aspx", "电子监控信息查询"},
    };
    for (const Case& c : cases) {
        auto tile = ui::query::find<ui::Button>(menu->bodyView(), c.caption);
        ASSERT_TRUE(tile) << c.caption;
        ASSERT_TRUE(ui::TouchDriver::tap(*tile)) << c.caption;
        settleTransitions();
        auto page = std::dynamic_pointer_cast<LoadingNextViewController>(menu->presentedViewController());
        ASSERT_TRUE(page) << c.caption;
        EXPECT_EQ(page->differ(), "1");
        ASSERT_TRUE(page->urlRequest());
        EXPECT_EQ(page->urlRequest()->url()->absoluteString(), host + c.path);
        // The page arrives from the backend over the main loop.
        EXPECT_TRUE(loop.runUntil([&] { return !page->webview()->pageTitle().empty(); })) << c.caption;
        EXPECT_EQ(page->webview()->pageTitle(), c.title);
        // Takes the page away again, so that the next round cannot mistake it for the page its own
        // tile opens, and the stray tags below start from a menu presenting nothing.
        page->dismissViewControllerAnimated(ui::Animated::No);
        settleTransitions();
    }
    // The handler is called directly with a button that is not in the menu, which lets the test
    // hand it tags none of the four captions stands for. An unknown tag has to be ignored rather
    // than open a default form.
    for (long tag : {0L, 13L, 31L}) {
        auto stray = ui::Button::create();
        stray->setTag(tag);
        menu->btnPress(*stray);
        settleTransitions();
        EXPECT_FALSE(menu->presentedViewController()) << tag;
    }
}

// The check asks the presenter, not the menu, since it is the navigation controller that holds the
// presented screen.
TEST_F(TrafficHelpMenusTest, TheViolationMenusBackButtonDismissesIt) {
    auto menu = presentViolationMenu();
    ASSERT_TRUE(menu);
    ASSERT_TRUE(ui::TouchDriver::tap(*menu->titleBar()->backButton()));
    settleTransitions();
    EXPECT_FALSE(navigation->presentedViewController());
}

TEST_F(TrafficHelpMenusTest, TheViolationMenuLooksAsDrawn) {
    presentViolationMenu();
    auto result = render::snapshotScreen("traffic_violation_menu", goldenOptions());
    EXPECT_TRUE(result) << result.message;
}

// The help screen creates its targets through a replaceable maker. The test swaps in one that
// notes the class name and returns a placeholder, so the real accident screens are never built
// here.
TEST_F(TrafficHelpMenusTest, HelpRowsOneAndTwoPushTheAccidentScreensAndTheSpacersNothing) {
    auto help = open<AccidentHelpViewController>("AccidentHelpViewController");
    ASSERT_TRUE(help);
    std::vector<std::string> made;
    // The lambda holds made by reference, so the vector has to be alive for as long as rows are
    // tapped.
    help->setScreenMaker([&made](const std::string& className) {
        made.push_back(className);
        return NotBuiltYetViewController::create(className);
    });
    EXPECT_EQ(help->titleLabel()->text(), "帮助");
    for (long row : {0L, 3L}) {
        ASSERT_TRUE(ui::TableDriver::tapRow(help->myTable(), ui::IndexPath::forRow(row, 0)));
        settleTransitions();
        EXPECT_EQ(navigation->viewControllers().size(), 1u) << row;
    }
    // Checked before the working rows are tapped. An unchanged stack alone would not show that a
    // spacer had created a screen and then dropped it.
    EXPECT_TRUE(made.empty());
    const std::vector<std::string> screens = {"AccidentScrollController", "AccidentInsuranceController"};
    for (long row : {1L, 2L}) {
        ASSERT_TRUE(ui::TableDriver::tapRow(help->myTable(), ui::IndexPath::forRow(row, 0)));
        settleTransitions();
        ASSERT_EQ(navigation->viewControllers().size(), 2u) << row;
        // Row 1 maps to screens[0] and row 2 to screens[1], because row 0 is a spacer and has no
        // entry.
        EXPECT_EQ(made.back(), screens[static_cast<std::size_t>(row - 1)]);
        // Brings the stack back to one controller, so that a size of 2 in the next round proves a
        // new push.
        navigation->popViewControllerAnimated(ui::Animated::No);
        settleTransitions();
    }
}

TEST_F(TrafficHelpMenusTest, EachHelpRowEndsInAScreenWideHairlineAtItsBottom) {
    auto help = open<AccidentHelpViewController>("AccidentHelpViewController");
    ASSERT_TRUE(help);
    settleTransitions();
    // A table narrower than the screen: the lines still span the screen.
    ui::Rect narrow = help->myTable()->frame();
    narrow.size.width = 200;
    help->myTable()->setFrame(narrow);
    // Rows already built were laid out at the old width. Reloading and laying out builds them
    // again at 200 points, where a line sized from the table would come out too short.
    help->myTable()->reloadData();
    help->myTable()->layoutIfNeeded();
    const double screenWidth = ui::Screen::mainScreen().bounds().size.width;
    // The lines are 0.5 high, so tops of 14.5 and 49.5 put their lower edges at 15 and 50. The
    // short rows are the spacers, 0 and 3.
    const double bottoms[] = {14.5, 49.5, 49.5, 14.5};
    for (long row = 0; row < 4; ++row) {
        auto cell = help->myTable()->cellForRowAtIndexPath(ui::IndexPath::forRow(row, 0));
        ASSERT_TRUE(cell) << row;
        auto line = ui::query::find<ui::ImageView>(cell, "hairline");
        ASSERT_TRUE(line) << row;
        EXPECT_EQ(line->frame(), ui::Rect(0, bottoms[row], screenWidth, 0.5)) << row;
    }
}

TEST_F(TrafficHelpMenusTest, TheAccidentHelpMenuLooksAsDrawn) {
    auto help = open<AccidentHelpViewController>("AccidentHelpViewController");
    settleTransitions();
    auto result = render::snapshotScreen("traffic_accident_help", goldenOptions());
    EXPECT_TRUE(result) << result.message;
}

// Four files are written but three photos are expected: a slot is shown when its file exists and
// also decodes as a picture.
TEST_F(TrafficHelpMenusTest, TheConfirmationPageShowsOnlyTheSavedPhotos) {
    // Loading the page needs its interface file in the registry, so a missing registration is
    // reported here instead of as a null page further down.
    ASSERT_TRUE(ui::NibRegistry::contains(AccidentFourView::kInterfaceFileName));
    const std::string documents = fnd::documentsDirectory();
    const auto photo = ui::Image::filled(40, 30, ui::Color::rgb255(200, 120, 60));
    for (const char* name : {"11", "33", "66"}) {
        ASSERT_TRUE(fnd::writeDataToFile(*photo->jpegRepresentation(0.8), documents + "/" + name, fnd::Atomically::Yes));
    }
    ASSERT_TRUE(fnd::writeDataToFile(std::string_view("not a picture"), documents + "/44", fnd::Atomically::Yes));
    auto page = AccidentFourView::loadFromInterfaceFile();
    ASSERT_TRUE(page);
    page->showSavedPhotos();
    // Slots 0, 2 and 5 belong to files 11, 33 and 66. Slot 3 stays hidden although file 44 exists,
    // because its bytes are no image; slots 1 and 4 have no file.
    const std::vector<bool> shown = {true, false, true, false, false, true};
    for (std::size_t i = 0; i < AccidentFourView::kPhotoCount; ++i) {
        EXPECT_EQ(!page->fourIMG(i)->isHidden(), shown[i]) << AccidentFourView::photoFileName(i);
        // The image is checked along with the hidden flag, so neither a visible empty slot nor a
        // hidden one still holding a picture passes.
        EXPECT_EQ(page->fourIMG(i)->image() != nullptr, shown[i]) << AccidentFourView::photoFileName(i);
    }
    for (const auto& part : {page->fourLabel1(), page->fourLabel2(), page->fourLabel3(), page->fourLabel4(),
                             page->fourAddressLabel()}) {
        EXPECT_TRUE(part);
    }
    EXPECT_TRUE(page->sureBTN());
    EXPECT_TRUE(page->popBTN());
}

// The region's centre is the midpoint between the extreme marks and its span is their distance,
// raised to at least 0.02 on each axis. No marks give 0, 0 with the minimum span.
TEST(PNTBMapRegionTest, TheRegionCoversEveryMarkWithAMinimumSpanAndRoomForWideOnes) {
    struct Case {
        const char* what;
        std::vector<sdk::LocationCoordinate2D> marks;
        sdk::LocationCoordinate2D center;
        double latitudeSpan;
        double longitudeSpan;
    };
    // Latitudes 29.8 and 29.9 give centre 29.85 and span 0.1. A range of exactly 2 degrees stays
    // 2, but with a latitude range of 3 both axes gain 2 degrees: 3 by 1 becomes 5 by 3.
    const Case cases[] = {
        {"no marks", {}, {0, 0}, 0.02, 0.02},
        {"one mark", {{29.87, 121.55}}, {29.87, 121.55}, 0.02, 0.02},
        {"0.01 apart", {{29.87, 121.55}, {29.88, 121.56}}, {29.875, 121.555}, 0.02, 0.02},
        {"wider than the minimum", {{29.8, 121.5}, {29.9, 121.8}}, {29.85, 121.65}, 0.1, 0.3},
        {"two degrees is not widened", {{28, 121}, {30, 121.5}}, {29, 121.25}, 2, 0.5},
        {"3 by 1 degrees", {{28, 120}, {31, 121}}, {29.5, 120.5}, 5, 3},
    };
    for (const Case& c : cases) {
        const auto region = PNTBMapViewController::regionFitting(c.marks);
        // Sums and halves of decimal degrees are not exact in binary, so the results are compared
        // within a tolerance.
        EXPECT_NEAR(region.center.latitude, c.center.latitude, 1e-9) << c.what;
        EXPECT_NEAR(region.center.longitude, c.center.longitude, 1e-9) << c.what;
        EXPECT_NEAR(region.span.latitudeDelta, c.latitudeSpan, 1e-9) << c.what;
        EXPECT_NEAR(region.span.longitudeDelta, c.longitudeSpan, 1e-9) << c.what;
    }
}

TEST_F(TrafficHelpMenusTest, TheMapBaseFitsItsMarksAndTheOwnPosition) {
    auto screen = PNTBMapViewController::create();
    showInNavigation(screen);
    auto map = screen->mMapView();
    ASSERT_TRUE(map);
    EXPECT_TRUE(map->showsUserLocation());
    EXPECT_EQ(map->frame(), screen->view()->bounds());
    // One mark and one user position are given. The expected centre is halfway, (29.87 + 29.89) /
    // 2 = 29.88 and (121.55 + 121.57) / 2 = 121.56, which fails if the user's own position is left
    // out of the fit.
    map->addAnnotation(std::make_shared<sdk::PointAnnotation>(sdk::LocationCoordinate2D{29.87, 121.55}));
    map->updateLocationData(std::make_shared<sdk::UserLocation>(
        std::make_shared<sdk::Location>(sdk::LocationCoordinate2D{29.89, 121.57}), std::nullopt, true));
    screen->recenterMap();
    settleWithPictures();
    EXPECT_NEAR(map->centerCoordinate().latitude, 29.88, 1e-6);
    EXPECT_NEAR(map->centerCoordinate().longitude, 121.56, 1e-6);
}

TEST_F(TrafficHelpMenusTest, OnlyScreenKindOneShowsTheNoticeStripsWithThePlaceName) {
    for (int kind : {0, 2}) {
        auto plain = PNTBMapViewController::create();
        // Kind and place name are set before the screen is shown, so they are in place when its
        // view is built.
        plain->setDiffStr(kind);
        plain->setDisLable("江北区");
        showInNavigation(plain);
        EXPECT_FALSE(plain->placeStrip()) << kind;
        // The view tree is searched as well, since a null accessor would not reveal a strip that
        // was added without being kept.
        EXPECT_FALSE(ui::query::findByText(plain->view(), PNTBMapViewController::kRefreshNotice)) << kind;
    }
    auto screen = PNTBMapViewController::create();
    screen->setDiffStr(1);
    screen->setDisLable("江北区");
    showInNavigation(screen);
    ASSERT_TRUE(screen->placeStrip());
    ASSERT_TRUE(screen->refreshStrip());
    EXPECT_EQ(screen->placeStrip()->text(), "江北区 所在位置");
    const double height = screen->view()->bounds().size.height;
    // A top of height - 70 with a strip 30 high leaves 40 points free below it.
    EXPECT_EQ(screen->placeStrip()->frame(), ui::Rect(0, height - 70, 320, 30));
    EXPECT_EQ(screen->refreshStrip()->text(), "地图将在30秒后自动刷新一次");
    EXPECT_EQ(screen->refreshStrip()->frame(), ui::Rect(0, 0, 320, 30));
}

TEST_F(TrafficHelpMenusTest, TheMapBaseReportsItsPageViewAndTurnsOnlyToPortrait) {
    auto screen = PNTBMapViewController::create();
    showInNavigation(screen);
    // The list is compared whole, so a page reported twice or under a second name fails too.
    EXPECT_EQ(sdk::AppAnalytics::openPages(), (std::vector<std::string>{"PNTBMapViewController"}));
    // Covering the screen has to close its page view, which leaves no page open: the placeholder
    // pushed here reports none of its own.
    navigation->pushViewController(NotBuiltYetViewController::create("next"), ui::Animated::No);
    settleWithPictures();
    EXPECT_TRUE(sdk::AppAnalytics::openPages().empty());
    EXPECT_TRUE(screen->shouldAutorotateToInterfaceOrientation(ui::InterfaceOrientation::Portrait));
    EXPECT_FALSE(screen->shouldAutorotateToInterfaceOrientation(ui::InterfaceOrientation::LandscapeLeft));
    EXPECT_EQ(screen->supportedInterfaceOrientations(), ui::kOrientationMaskPortrait);
}

}  // namespace
