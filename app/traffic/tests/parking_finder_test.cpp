// The parking finder: where it searches on appearing and at each stop of
// the map, what it sends, the marks of the reply, the offline label, and
// the navigation chooser with its hand-offs.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/network/ReachabilityManager.h"
#include "app/traffic/parking/VideoMonitoringMainViewController.h"
#include "app/traffic/parking/parkLocalMagnder.h"
#include "app/traffic/tests/traffic_reports_fixture.h"
#include "app/transit/map/POI.h"
#include "app/transit/map/PublicBusSearchRecord.h"
#include "app/transit/map/QVBaiduMapView.h"
#include "platform/base/Format.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/foundation/testing/NotificationRecorder.h"
#include "platform/render/Snapshot.h"
#include "platform/sdk/location/LocationServices.h"
#include "platform/sdk/map/AnnotationView.h"
#include "platform/sdk/map/MapNavigation.h"
#include "platform/sdk/openurl/OpenURL.h"
#include "platform/ui/alerts/AlertView.h"
#include "platform/ui/alerts/ModalStack.h"
#include "platform/ui/app/DeviceProfile.h"
#include "platform/ui/views/Label.h"
#include "platform/ui/views/Layer.h"

namespace {

using Finder = VideoMonitoringMainViewController;
constexpr const char* kParkingPath = "/parking_v38/main/index";

// Here x is the latitude and y the longitude: destination(29.87, 121.555) is searched as lat
// 29.870000 and lon 121.555000. Swapping the arguments would move the place out of the tested
// area.
std::shared_ptr<POI> destination(double x, double y) {
    auto place = std::make_shared<POI>();
    place->name = "天一广场";
    place->x = x;
    place->y = y;
    return place;
}

// Runs the finder against the fixture's server, with the network up and URL opening replaced by a
// recorder that tests read back. Much of what the finder reads lives in shared objects, so
// resetState has to clear whatever a test sets there. Tests put a destination, a location or a
// stored position in place before calling openFinder, because the finder searches as it appears.
class ParkingFinderTest : public traffic_test::TrafficReportsTest {
protected:
    void SetUp() override {
        TrafficReportsTest::SetUp();
        ReachabilityManager::sharedInstance()->setStatus(true);
        sdk::OpenURL::install();
    }

    // These objects outlive a test: a destination or location left behind would be searched by the
    // next finder. The network goes to unavailable here, and SetUp turns it on after the base
    // set-up has run.
    void resetState() override {
        TrafficReportsTest::resetState();
        ReachabilityManager::sharedInstance()->setStatus(false);
        sdk::LocationServices::shared().resetForTesting();
        PublicBusSearchRecord::getInstance().resetForTesting();
        sdk::MapNavigation::resetForTesting();
        sdk::OpenURL::reset();
    }

    // A new key window on a device with the system, and the state the
    // fixture's set-up gives again.
    void useSystem(const std::string& version) {
        // The steps after this one mirror SetUp, so that each system in a loop starts online and
        // with an empty list of opened URLs.
        useDevice(ui::DeviceProfile::iPhone4Inch().withSystemVersion(version));
        registerTrafficScreens();
        ReachabilityManager::sharedInstance()->setStatus(true);
        sdk::OpenURL::install();
    }

    // The finder as the application shows it: in a navigation controller
    // presented over another screen.
    std::shared_ptr<Finder> openFinder() {
        host = ui::ViewController::create();
        showInNavigation(host);
        auto finder = std::dynamic_pointer_cast<Finder>(ScreenTable::makeScreen(Finder::kClassName));
        // EXPECT instead of ASSERT, since a fatal assertion can only stand in a function that
        // returns void.
        EXPECT_TRUE(finder);
        finderStack = ui::NavigationController::create(finder);
        finderStack->setNavigationBarHidden(true);
        // Presenting without animation and then settling means the search on appearing has been
        // answered by the time a test gets the finder.
        host->presentViewController(finderStack, ui::Animated::No);
        settleWithPictures();
        return finder;
    }

    // Both numbers are stored as text, under the key that the parking locator declares.
    static void storeParkingPosition(const std::string& lat, const std::string& lng) {
        fnd::UserDefaults::standardUserDefaults()->setObject(base::Value(base::Dictionary{{"Lat", lat}, {"Lng", lng}}),
                                                             parkLocalMagnder::kStoreKey);
    }

    // The bodies of the car-park requests, in order.
    std::vector<base::Dictionary> parkingBodies() const {
        std::vector<base::Dictionary> bodies;
        for (const auto& request : requestsFor(kParkingPath)) {
            const auto json = base::json::parse(request.body);
            // A body that is no JSON object becomes an empty dictionary instead of being left out,
            // so the size of the result still equals the number of requests.
            bodies.push_back(json && json->asDictionary() ? *json->asDictionary() : base::Dictionary());
        }
        return bodies;
    }

    // Reads the marks from the map itself and not from the finder's models, so marks left over
    // from an earlier reply would show up in the count.
    static std::vector<std::string> markTitles(Finder& finder) {
        std::vector<std::string> titles;
        for (const auto& mark : finder.mapView()->mapView()->annotations()) titles.push_back(mark->title());
        return titles;
    }

    // Taps the right-hand callout button of the mark at `index`.
    void tapMarkButton(Finder& finder, std::size_t index) {
        // The map holds the annotations in the order of the reply, so index 0 is its first car
        // park. The ASSERTs in this helper end only the helper; the calling test runs on after a
        // failure.
        const auto& map = finder.mapView()->mapView();
        auto view = std::dynamic_pointer_cast<sdk::AnnotationView>(map->viewForAnnotation(map->annotations().at(index)));
        ASSERT_TRUE(view);
        auto button = std::dynamic_pointer_cast<ui::Button>(view->rightCalloutAccessoryView());
        ASSERT_TRUE(button);
        button->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
        // The clock is moved by the whole slide, so the chooser's frame can be compared at its end
        // position.
        loop.advance(Finder::kChooserSlideSeconds);
        ASSERT_TRUE(loop.settle());
    }

    // Tags are the only handle on the chooser's buttons. The same slide time is waited for here,
    // as the chooser goes down again after a choice.
    void tapChooser(Finder& finder, long tag) {
        finder.buttonTagged(tag)->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
        loop.advance(Finder::kChooserSlideSeconds);
        ASSERT_TRUE(loop.settle());
    }

    // The presenting screen and the presented stack of the finder opened last. A test that opens
    // several finders dismisses through host before the next openFinder replaces both.
    std::shared_ptr<ui::ViewController> host;
    std::shared_ptr<ui::NavigationController> finderStack;
};

// Follows one search from the request to the marks. The free places decide subtitle and picture:
// 12 is shown as a number, an unknown count as a text of its own, and 0 takes the picture
// Parking_no.png.
TEST_F(ParkingFinderTest, ADestinationAboveOneIsSearchedWithSixDecimalsAndTheMarksShowFreePlaces) {
    PublicBusSearchRecord::getInstance().endSearchA = destination(29.87, 121.555);
    auto finder = openFinder();
    EXPECT_EQ(finder->titleLabel()->text(), "停车场查询");
    const auto bodies = parkingBodies();
    // ASSERT, as bodies[0] below needs an entry to exist.
    ASSERT_EQ(bodies.size(), 1u);
    // Longitude and latitude only: no device parameters.
    EXPECT_EQ(bodies[0], (base::Dictionary{{"lon", "121.555000"}, {"lat", "29.870000"}}));
    EXPECT_EQ(requestsFor(kParkingPath)[0].role, "host.makerApi");
    // The finder leaves the shared destination as it is.
    EXPECT_TRUE(PublicBusSearchRecord::getInstance().endSearchA);

    struct Mark {
        const char* title;
        const char* subtitle;
        const char* image;
    };
    const Mark expected[] = {
        {"天一广场停车场", "收费标准:5元/小时 空闲车位:12", "Parking_noData.png"},
        {"鼓楼停车场", "收费标准:4元/小时 无实时车位", "Parking_noData.png"},
        {"中山广场停车场", "收费标准:6元/小时 空闲车位:0", "Parking_no.png"},
    };
    const auto& models = finder->mapView()->modelArray();
    ASSERT_EQ(models.size(), std::size(expected));
    for (std::size_t i = 0; i < models.size(); ++i) {
        SCOPED_TRACE(expected[i].title);
        EXPECT_EQ(models[i]->title, expected[i].title);
        EXPECT_EQ(models[i]->subtitle, expected[i].subtitle);
        EXPECT_EQ(models[i]->imageName, expected[i].image);
        EXPECT_TRUE(models[i]->canShowRightBTN);
    }
    // The models carry single-precision values: compared with the double 29.87 this would fail,
    // since 29.87f is a slightly different number.
    EXPECT_EQ(models[0]->lag, 29.87f);
    EXPECT_EQ(models[0]->lng, 121.555f);
    EXPECT_EQ(markTitles(*finder).size(), 3u);
    EXPECT_FALSE(finder->imageLocation()->isHidden());
    EXPECT_EQ(finder->datalist().size(), 3u);

    // Over the car parks (a stop, so searched again with the same answer).
    finder->mapView()->mapView()->setCenterCoordinate({29.873, 121.552});
    ASSERT_TRUE(loop.settle());
    // The stop adds a second request, yet the map still has three marks and not six: a reply
    // replaces the marks of the one before.
    EXPECT_EQ(parkingBodies().size(), 2u);
    EXPECT_EQ(markTitles(*finder).size(), 3u);
    // Tapping the callout's button makes that car park's record the one in toMapData, which the
    // chooser's buttons work from.
    tapMarkButton(*finder, 0);
    EXPECT_EQ(*finder->toMapData().findString("ParkName"), "天一广场停车场");
    finder->mapView()->mapView()->selectAnnotation(finder->mapView()->mapView()->annotations()[1]);
    settleWithPictures();
    EXPECT_TRUE(render::snapshotScreen("traffic_parking_finder", goldenOptions()));
}

// A destination counts only when both of its coordinates are above 1. The first two cases each
// break one of them and must fall back to the stored position; the third has neither source and
// must send nothing.
TEST_F(ParkingFinderTest, WithoutAUsableDestinationTheStoredParkingPositionIsSearchedAndWithoutOneNothing) {
    struct Case {
        const char* what;
        std::shared_ptr<POI> destination;
        // Latitude first, then longitude, as text. No value means that nothing is stored, and no
        // value in body means that no request may go out.
        std::optional<std::pair<std::string, std::string>> stored;
        std::optional<base::Dictionary> body;
    };
    // The stored texts are read in single precision.
    const std::string lat = base::format("%.6f", static_cast<double>(29.873f));
    const std::string lng = base::format("%.6f", static_cast<double>(121.551f));
    const Case cases[] = {
        {"a latitude of 1", destination(1, 121.55), std::pair{"29.873000", "121.551000"},
         base::Dictionary{{"lon", lng}, {"lat", lat}}},
        {"a longitude of 1", destination(29.87, 1), std::pair{"29.873000", "121.551000"},
         base::Dictionary{{"lon", lng}, {"lat", lat}}},
        {"no destination, nothing stored: (0, 0) lies outside the area", nullptr, std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Requests of the case before would otherwise be counted in this one. The stored position
        // is removed for the same reason, as the third case relies on there being none.
        server.clearLog();
        fnd::UserDefaults::standardUserDefaults()->removeObjectForKey(parkLocalMagnder::kStoreKey);
        if (c.stored) storeParkingPosition(c.stored->first, c.stored->second);
        PublicBusSearchRecord::getInstance().endSearchA = c.destination;
        auto finder = openFinder();
        const auto bodies = parkingBodies();
        if (c.body) {
            ASSERT_EQ(bodies.size(), 1u);
            EXPECT_EQ(bodies[0], *c.body);
        } else {
            // The point stays at (0, 0) and no label appears: a point outside the area is passed
            // over silently, unlike a search without network.
            EXPECT_TRUE(bodies.empty());
            EXPECT_EQ(finder->LAT(), 0);
            EXPECT_EQ(finder->LNG(), 0);
            EXPECT_FALSE(finder->errorLabel());
        }
        // Takes the finder down before the next case opens its own, so a finder still on screen
        // cannot add requests.
        host->dismissViewControllerAnimated(ui::Animated::No);
        ASSERT_TRUE(loop.settle());
    }
}

// Compares the list of bodies as a whole, which checks number, order and content of the requests
// at once.
TEST_F(ParkingFinderTest, EachPanSendsOneRequestInOrderAndTheLastReplyLeavesOneSetOfMarks) {
    PublicBusSearchRecord::getInstance().endSearchA = destination(29.87, 121.555);
    auto finder = openFinder();
    auto& map = *finder->mapView()->mapView();
    // Nothing centres the map without an own position: it starts over the
    // destination's car parks here.
    map.setCenterCoordinate({29.87, 121.555});
    ASSERT_TRUE(loop.settle());
    std::vector<base::Dictionary> expected = parkingBodies();
    // One request came from appearing and one from the map's stop at the same place.
    ASSERT_EQ(expected.size(), 2u);
    for (int pan = 0; pan < 3; ++pan) {
        // The loop is not settled between the pans, so the next one starts without waiting for the
        // earlier replies. The expected body is taken from the centre straight after each pan,
        // before the next moves it.
        map.panBy({-30, 20});
        expected.push_back({{"lon", base::format("%.6f", map.centerCoordinate().longitude)},
                            {"lat", base::format("%.6f", map.centerCoordinate().latitude)}});
    }
    ASSERT_TRUE(loop.settle());
    EXPECT_EQ(parkingBodies(), expected);
    // Four more searches after the first would pile up to fifteen marks if replies were added
    // together; three show that only one set stays.
    EXPECT_EQ(markTitles(*finder).size(), 3u);
    // Exact comparison on purpose: LAT and LNG must be the centre's own doubles, not numbers read
    // back from the six-decimal text.
    EXPECT_EQ(finder->LAT(), map.centerCoordinate().latitude);
    EXPECT_EQ(finder->LNG(), map.centerCoordinate().longitude);

    // The centre itself is the search point: a stop a hair inside the
    // area's northern bound is searched, though its text reads as the bound.
    map.setCenterCoordinate({30.2999997, 121.555});
    ASSERT_TRUE(loop.settle());
    ASSERT_EQ(parkingBodies().size(), expected.size() + 1);
    EXPECT_EQ(parkingBodies().back(), (base::Dictionary{{"lon", "121.555000"}, {"lat", "30.300000"}}));
    // The text sent reads 30.300000, while the point kept is still 30.2999997; deciding by the
    // rounded text would put it on the bound.
    EXPECT_EQ(finder->LAT(), 30.2999997);
}

// The map shows `at` in its middle with a 0.01-degree span across its
// narrower side.
void expectCentredOn(Finder& finder, sdk::LocationCoordinate2D at) {
    const sdk::CoordinateRegion region = finder.mapView()->mapView()->region();
    EXPECT_NEAR(region.center.latitude, at.latitude, 1e-9);
    EXPECT_NEAR(region.center.longitude, at.longitude, 1e-9);
    EXPECT_NEAR(std::min(region.span.latitudeDelta, region.span.longitudeDelta), Finder::kSpanDegrees, 1e-6);
}

// The body for a point known in double precision: (29.868, 121.546) gives lat 29.868000 and lon
// 121.546000. Positions that went through a float need their expected text built separately.
base::Dictionary bodyFor(sdk::LocationCoordinate2D at) {
    return {{"lon", base::format("%.6f", at.longitude)}, {"lat", base::format("%.6f", at.latitude)}};
}

// Walks through three causes of centring in one finder: the delay after opening, the locate
// button, and the return from the address search. Each must leave the map at the right place and
// the matching body as the last request.
TEST_F(ParkingFinderTest, AKnownOwnPositionIsCentredASecondAfterOpeningAndByTheLocateButtonAndAChosenPlaceOnReturn) {
    const sdk::LocationCoordinate2D own{29.868, 121.546};
    sdk::LocationServices::shared().setCurrentLocation(sdk::Location(own));
    auto finder = openFinder();
    auto& map = *finder->mapView()->mapView();
    // The own-position mark stands on the service's fix.
    ASSERT_TRUE(map.userLocation() && map.userLocation()->location());
    EXPECT_EQ(map.userLocation()->location()->coordinate(), own);

    // Counted after opening, so the checks below measure only what the delayed centring adds.
    const std::size_t before = parkingBodies().size();
    // The test clock stops at 0.9 seconds and then goes the last 0.1, which pins the centring
    // between the two.
    loop.advance(0.9);
    ASSERT_TRUE(loop.settle());
    EXPECT_EQ(parkingBodies().size(), before) << "not centred before the second is up";
    loop.advance(0.1);
    ASSERT_TRUE(loop.settle());
    expectCentredOn(*finder, own);
    ASSERT_EQ(parkingBodies().size(), before + 1);
    EXPECT_EQ(parkingBodies().back(), bodyFor(own));

    // Moves the map off the own position first; without that, the locate button could do nothing
    // and the check would still pass.
    map.panBy({-60, 40});
    ASSERT_TRUE(loop.settle());
    ASSERT_NE(map.centerCoordinate(), own);
    finder->locateButton()->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
    ASSERT_TRUE(loop.settle());
    expectCentredOn(*finder, own);
    EXPECT_EQ(parkingBodies().back(), bodyFor(own));

    // A place chosen in the address search is centred and searched when
    // the finder shows again, now that the own position is known.
    finder->buttonTagged(Finder::kSearchTag)->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
    settleWithPictures();
    // Makes sure that the finder is really covered, so that the pop below makes it appear again.
    ASSERT_NE(finderStack->topViewController(), finder);
    const sdk::LocationCoordinate2D chosen{29.88, 121.56};
    // Stands in for a choice in the address search: the finder learns of it only through this
    // shared record, when it shows again.
    PublicBusSearchRecord::getInstance().endSearchA = destination(chosen.latitude, chosen.longitude);
    std::vector<base::Dictionary> expected = parkingBodies();
    finderStack->popViewControllerAnimated(ui::Animated::No);
    ASSERT_TRUE(loop.settle());
    expectCentredOn(*finder, chosen);
    EXPECT_EQ(finder->LAT(), chosen.latitude);
    EXPECT_EQ(finder->LNG(), chosen.longitude);
    // The point itself, then the map's stop on it.
    expected.push_back(bodyFor(chosen));
    // The same body is expected twice, since centring the map on the point makes the map report a
    // stop there as well.
    expected.push_back(bodyFor(chosen));
    EXPECT_EQ(parkingBodies(), expected);
}

TEST_F(ParkingFinderTest, OfflineTheErrorLabelShowsUntilTheNextSearchAndNothingIsSent) {
    // Has to come before openFinder, as the first search runs while the finder appears.
    ReachabilityManager::sharedInstance()->setStatus(false);
    PublicBusSearchRecord::getInstance().endSearchA = destination(29.87, 121.555);
    auto finder = openFinder();
    ASSERT_TRUE(finder->errorLabel());
    EXPECT_EQ(finder->errorLabel()->text(), "当前网络不可用,请在网络可用后再试");
    EXPECT_EQ(finder->errorLabel()->tag(), Finder::kErrorLabelTag);
    EXPECT_TRUE(parkingBodies().empty());
    EXPECT_TRUE(markTitles(*finder).empty());
    EXPECT_TRUE(render::snapshotScreen("traffic_parking_offline", goldenOptions()));

    // The network's return and the map's stop give one request together: the search that was
    // refused offline is not sent afterwards.
    ReachabilityManager::sharedInstance()->setStatus(true);
    finder->mapView()->mapView()->setCenterCoordinate({29.87, 121.555});
    ASSERT_TRUE(loop.settle());
    // The label goes with the new search, and the marks come from its reply.
    EXPECT_FALSE(finder->errorLabel());
    EXPECT_EQ(parkingBodies().size(), 1u);
    EXPECT_EQ(markTitles(*finder).size(), 3u);
}

// A car park's name, charge and free places are written as text: a null or
// missing one shows as nothing, never as "(null)" or "<null>", and numbers
// show in their decimal form.
TEST_F(ParkingFinderTest, MissingOrNullFieldsOfACarParkShowNoNullText) {
    // The route is replaced before the finder opens, so its first search already gets this reply.
    // The first car park has nulls, the second lacks the keys altogether, and the third has
    // numbers where texts are usual.
    server.route("host.makerApi", "POST", kParkingPath, backend::Reply::json(R"({"errorMsg":"","data":{"dataList":[
        {"ParkName":null,"Charge":null,"OverPlus":"3","Lat":"29.870000","Lon":"121.555000"},
        {"Lat":"29.876000","Lon":"121.548000"},
        {"ParkName":2048,"Charge":5,"OverPlus":0,"Lat":"29.873000","Lon":"121.551000"}]}})"));
    PublicBusSearchRecord::getInstance().endSearchA = destination(29.87, 121.555);
    auto finder = openFinder();
    struct Mark {
        const char* title;
        const char* subtitle;
        const char* image;
    };
    // In the third entry 2048, 5 and 0 turn into plain decimal text, and a numeric 0 picks
    // Parking_no.png. The missing count of the second is not taken for 0: it keeps
    // Parking_noData.png.
    const Mark expected[] = {
        {"", "收费标准: 空闲车位:3", "Parking_noData.png"},
        {"", "收费标准: 无实时车位", "Parking_noData.png"},
        {"2048", "收费标准:5 空闲车位:0", "Parking_no.png"},
    };
    const auto& models = finder->mapView()->modelArray();
    ASSERT_EQ(models.size(), std::size(expected));
    for (std::size_t i = 0; i < models.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(models[i]->title, expected[i].title);
        EXPECT_EQ(models[i]->subtitle, expected[i].subtitle);
        EXPECT_EQ(models[i]->imageName, expected[i].image);
    }
}

// The search itself goes out here, as the count of one shows. Only its reply brings no car parks,
// so the picture in imageLocation stays hidden and the error label is not used.
TEST_F(ParkingFinderTest, AReplyWithAnErrorMessageLeavesNoMarksAndNoMessage) {
    PublicBusSearchRecord::getInstance().endSearchA = destination(29.95, 121.55);
    auto finder = openFinder();
    ASSERT_EQ(parkingBodies().size(), 1u);
    EXPECT_TRUE(markTitles(*finder).empty());
    EXPECT_TRUE(finder->imageLocation()->isHidden());
    EXPECT_FALSE(finder->errorLabel());
}

// Runs the same steps on both sides of system 7. The chooser is 170 high and its top ends up rise
// points above the view's bottom: in a view 568 high on 7.0 that is y = 568 - 215 = 353. Both
// columns differ by 20 between the systems.
TEST_F(ParkingFinderTest, TheChooserSlidesToItsPlaceOverTheDimmingLayerOnEachSystem) {
    struct Case {
        const char* system;
        double rise;
        double dimTop;
    };
    const Case cases[] = {{"7.0", 215, -20}, {"6.1", 195, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.system);
        useSystem(c.system);
        PublicBusSearchRecord::getInstance().endSearchA = destination(29.87, 121.555);
        auto finder = openFinder();
        const double height = finder->view()->bounds().size.height;
        // Before a tap the chooser waits with its top at the view's lower edge, just out of sight.
        EXPECT_EQ(finder->changeMapView()->frame().origin.y, height);
        tapMarkButton(*finder, 2);
        EXPECT_EQ(finder->changeMapView()->frame(), (ui::Rect{0, height - c.rise, 320, 170}));
        ASSERT_TRUE(finder->middleView());
        EXPECT_EQ(finder->middleView()->frame().origin.y, c.dimTop);
        const auto& subviews = finder->view()->subviews();
        // Later subviews lie on top, so the neighbouring positions checked here mean map, dimming
        // layer and chooser, in that order and with nothing in between.
        const auto at = [&](const std::shared_ptr<ui::View>& v) { return std::find(subviews.begin(), subviews.end(), v); };
        EXPECT_EQ(at(finder->middleView()), at(finder->mapView()) + 1);
        EXPECT_EQ(at(finder->changeMapView()), at(finder->middleView()) + 1);
        // Of the three car parks in the usual reply, only the third has 0 free places, which
        // proves that the tapped one was taken.
        EXPECT_EQ(*finder->toMapData().findString("OverPlus"), "0");

        // Cancel only closes it.
        tapChooser(*finder, Finder::kCancelTag);
        // Closed, the frame lies below the view again, but at x = 5 where it opened at x = 0.
        EXPECT_EQ(finder->changeMapView()->frame(), (ui::Rect{5, height, 320, 170}));
        EXPECT_FALSE(finder->middleView());
        EXPECT_TRUE(sdk::OpenURL::openedURLs().empty());
        EXPECT_TRUE(sdk::MapNavigation::handOffsForTesting().empty());
        host->dismissViewControllerAnimated(ui::Animated::No);
        ASSERT_TRUE(loop.settle());
    }
}

// Takes the same choice twice, first with the outside application missing and then with it
// present. In both cases the dimming layer has to be gone afterwards.
TEST_F(ParkingFinderTest, TheOutsideApplicationGetsTheDestinationAndNameWithTheReturnSchemeOrAnAlertSaysItIsMissing) {
    PublicBusSearchRecord::getInstance().endSearchA = destination(29.87, 121.555);
    auto finder = openFinder();

    tapMarkButton(*finder, 0);
    tapChooser(*finder, Finder::kOutsideAppTag);
    EXPECT_TRUE(sdk::MapNavigation::handOffsForTesting().empty());
    auto alert = std::dynamic_pointer_cast<ui::AlertView>(ui::ModalStack::shared().top());
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->title(), "提示");
    EXPECT_EQ(alert->message(), "未安装百度app");
    EXPECT_FALSE(finder->middleView());
    // The alert is taken off the modal stack before the second round, which would otherwise start
    // with it still on top.
    ui::ModalStack::shared().reset();

    // From here on the application counts as installed, because the finder's choice depends on
    // whether its scheme can be opened.
    sdk::OpenURL::setCanOpenScheme("baidumap", true);
    tapMarkButton(*finder, 0);
    tapChooser(*finder, Finder::kOutsideAppTag);
    const auto handOffs = sdk::MapNavigation::handOffsForTesting();
    ASSERT_EQ(handOffs.size(), 1u);
    // Unlike the models' single-precision coordinates, the hand-off has the exact doubles 29.87
    // and 121.555.
    EXPECT_EQ(handOffs[0].endPoint.latitude, 29.87);
    EXPECT_EQ(handOffs[0].endPoint.longitude, 121.555);
    EXPECT_EQ(handOffs[0].endName, "天一广场停车场");
    EXPECT_EQ(handOffs[0].naviType, sdk::NaviType::Native);
    EXPECT_EQ(handOffs[0].appScheme, "BelvoTV://");
    EXPECT_FALSE(finder->middleView());
}

// The start is the point that was searched, not an own position: no location is set in this test.
TEST_F(ParkingFinderTest, TheSystemMapsOpenOnTheWayFromTheSearchPointToTheCarPark) {
    PublicBusSearchRecord::getInstance().endSearchA = destination(29.88, 121.56);
    auto finder = openFinder();
    tapMarkButton(*finder, 1);
    tapChooser(*finder, Finder::kSystemMapsTag);
    // The start has the six decimals of the search point, while the car park's coordinates come
    // through floats: 29.876f prints as 29.875999 and 121.548f as 121.547997. Writing the plain
    // decimals here would fail.
    EXPECT_EQ(sdk::OpenURL::openedURLs(),
              std::vector<std::string>{base::format(
                  "http://maps.quvimarsk.test/maps?saddr=29.880000,121.560000&daddr=%f,%f",
                  static_cast<double>(29.876f), static_cast<double>(121.548f))});
    EXPECT_FALSE(finder->middleView());
}

TEST_F(ParkingFinderTest, TheSearchBarPushesTheAddressSearchBehindTheRipple) {
    PublicBusSearchRecord::getInstance().endSearchA = destination(29.87, 121.555);
    auto finder = openFinder();
    finder->buttonTagged(Finder::kSearchTag)->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
    // Read straight after the tap, before the loop settles and the transition runs out. The layer
    // owns the animation, so the pointer is used only up to that point.
    const ui::LayerAnimation* ripple = finderStack->view()->layer().animationForKey("animation");
    ASSERT_TRUE(ripple);
    EXPECT_EQ(ripple->type, "rippleEffect");
    EXPECT_EQ(ripple->subtype, "fromBottom");
    EXPECT_EQ(ripple->duration, 0.7);
    settleWithPictures();
    EXPECT_EQ(finderStack->topViewController()->className(), "AddressSearchViewController");
}

// Covers two ways out of the finder: the help page, presented over it and taken away again, and
// the back button, which closes the whole stack.
TEST_F(ParkingFinderTest, BackPostsTheClosingNoticeAndDismissesAndTheLocatorsHelpPresentsTheHelpPage) {
    PublicBusSearchRecord::getInstance().endSearchA = destination(29.87, 121.555);
    auto finder = openFinder();
    // The cast gives the address of the finder's delegate part, so the comparison is between
    // pointers of the same type.
    EXPECT_EQ(finder->parkLocat()->delegatePark().get(), static_cast<ParkLocalHelpDelegate*>(finder.get()));
    finder->parkLocat()->delegatePark()->pushParkHelpController();
    settleTransitions();
    // Presented from the finder's stack, as the platform presents from a
    // screen inside a navigation controller.
    ASSERT_TRUE(finderStack->presentedViewController());
    EXPECT_EQ(finderStack->presentedViewController()->className(), "QVBVHelpViewController");
    // The help page has to go first, so that the back button is tried on an uncovered finder.
    finderStack->dismissViewControllerAnimated(ui::Animated::No);
    ASSERT_TRUE(loop.settle());

    // Created just before the tap, so it counts the notice posted by the back button and nothing
    // earlier.
    fnd::testing::NotificationRecorder closing("dissmisNorvektTraffic");
    finder->leftButton()->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
    loop.advance(1);
    ASSERT_TRUE(loop.settle());
    EXPECT_EQ(closing.count(), 1u);
    // Asked of the host, not of the stack: the navigation controller itself must be dismissed, not
    // just the finder inside it.
    EXPECT_FALSE(host->presentedViewController());
}

TEST_F(ParkingFinderTest, TheScreenTableMakesTheFinderByName) {
    // The name is written out instead of taken from kClassName, so a change to that constant
    // cannot hide a name the table no longer knows. The cast also rejects a screen of another
    // class.
    EXPECT_TRUE(std::dynamic_pointer_cast<Finder>(ScreenTable::makeScreen("VideoMonitoringMainViewController")));
}

}  // namespace
