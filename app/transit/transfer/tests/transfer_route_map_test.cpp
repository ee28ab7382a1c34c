// The transfer route map: the fixed pin, the centring on the stored
// position one second after opening, the address of each stop in a pin's
// callout, every answer in the order it comes, and the one more lookup the
// mark's own centring brings.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "app/kit/nav/ScreenTable.h"
#include "app/transit/map/QVBaiduMapView.h"
#include "app/transit/transfer/TransferMapViewController.h"
#include "app/transit/transfer/tests/TransferFixture.h"
#include "platform/render/Snapshot.h"
#include "platform/sdk/analytics/AppAnalytics.h"
#include "platform/sdk/hud/ProgressHUD.h"
#include "platform/sdk/map/AnnotationView.h"
#include "platform/ui/views/Button.h"
#include "platform/ui/views/ImageView.h"

namespace {

using transfer_test::TransferTest;

sdk::ReverseGeoCodeResult address(double lat, double lng, const std::string& district, const std::string& street,
                                  const std::string& number) {
    sdk::ReverseGeoCodeResult place;
    place.error = sdk::SearchErrorCode::NoError;
    place.location = {lat, lng};
    place.addressDetail.district = district;
    place.addressDetail.streetName = street;
    place.addressDetail.streetNumber = number;
    return place;
}

class TransferRouteMapTest : public TransferTest {
protected:
    void SetUp() override {
        TransferTest::SetUp();
        sdk::AppAnalytics::resetForTesting();
        auto& table = sdk::SearchTable::shared();
        table.addPlace(address(29.876, 121.553, "海曙区", "中山东路", "188号"));
        table.addPlace(address(29.90, 121.60, "江北区", "人民路", "1号"));
    }

    std::shared_ptr<TransferMapViewController> open() {
        auto screen = TransferMapViewController::init();
        showInNavigation(screen);
        return screen;
    }

    // The second after opening, and every lookup it starts answered.
    void passTheCentringDelay() {
        loop.advance(centre_pin::kCentreDelaySeconds);
        ASSERT_TRUE(loop.settle());
    }

    static std::vector<std::string> markTitles(TransferMapViewController& screen) {
        std::vector<std::string> titles;
        for (const auto& mark : screen.mapView()->mapView()->annotations()) titles.push_back(mark->title());
        return titles;
    }

    static sdk::MapView& map(TransferMapViewController& screen) { return *screen.mapView()->mapView(); }
};

TEST_F(TransferRouteMapTest, AfterOneSecondTheMapCentresOnTheStoredPositionAndShowsItsAddressInAPinsCallout) {
    storePosition("29.8760000000", "121.5530000000");
    auto screen = open();
    EXPECT_EQ(sdk::AppAnalytics::openPages(), std::vector<std::string>{"TransferMapViewController"});
    EXPECT_TRUE(mapSearches("reverseGeoCode").empty());
    EXPECT_TRUE(markTitles(*screen).empty());

    passTheCentringDelay();
    // Centred on the stored position, then on the mark placed there.
    EXPECT_EQ(map(*screen).centerCoordinate().latitude, static_cast<double>(29.876f));
    EXPECT_EQ(map(*screen).centerCoordinate().longitude, static_cast<double>(121.553f));
    EXPECT_EQ(markTitles(*screen), std::vector<std::string>{"海曙区中山东路188号"});
    EXPECT_FALSE(screen->progressLoad()->isShowing());
    // Placing the mark centres the map on it, at the mark's single
    // precision: the map reports that as a stop, and the same place is
    // looked up once more; the second mark stands where the first did, so
    // the map stays and nothing more follows.
    EXPECT_EQ(mapSearches("reverseGeoCode").size(), 2u);
    const auto& mark = map(*screen).annotations()[0];
    EXPECT_EQ(mark->coordinate().latitude, static_cast<double>(29.876f));
    EXPECT_EQ(mark->coordinate().longitude, static_cast<double>(121.553f));

    // A red pin with a right-hand callout button; the pin picture stays over
    // the map's middle.
    auto pin = std::dynamic_pointer_cast<sdk::PinAnnotationView>(map(*screen).viewForAnnotation(mark));
    ASSERT_TRUE(pin);
    EXPECT_EQ(pin->pinColor(), sdk::PinColor::Red);
    EXPECT_TRUE(pin->canShowCallout());
    EXPECT_TRUE(pin->rightCalloutAccessoryView());
    const ui::Rect mapFrame = screen->mapView()->frame();
    EXPECT_EQ(screen->pinView()->center().x, mapFrame.origin.x + mapFrame.size.width / 2);
    EXPECT_EQ(screen->pinView()->center().y, mapFrame.origin.y + mapFrame.size.height / 2);
    EXPECT_EQ(screen->pinView()->frame().size, (ui::Size{194, 199}));

    map(*screen).selectAnnotation(mark);
    settleWithPictures();
    EXPECT_TRUE(render::snapshotScreen("transit_transfer_route_map", goldenOptions()));
}

TEST_F(TransferRouteMapTest, WithoutAStoredPositionNothingMovesNothingIsLookedUpAndRefreshDoesNothing) {
    auto screen = open();
    const sdk::LocationCoordinate2D before = map(*screen).centerCoordinate();
    passTheCentringDelay();
    screen->refreshButton()->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
    ASSERT_TRUE(loop.settle());
    EXPECT_EQ(map(*screen).centerCoordinate(), before);
    EXPECT_TRUE(mapSearches("reverseGeoCode").empty());
    EXPECT_TRUE(markTitles(*screen).empty());
}

TEST_F(TransferRouteMapTest, QuickMovesEndWithTheMarkOfTheLastAnswerToCome) {
    storePosition("29.8760000000", "121.5530000000");
    auto screen = open();
    passTheCentringDelay();

    // Three stops before any answer: each is looked up, the indicator shows
    // until the answers are in, and each answer replaces the mark as it
    // comes, at the newest stop.
    map(*screen).panBy({-40, 30});
    const sdk::LocationCoordinate2D first = map(*screen).centerCoordinate();
    map(*screen).panBy({-40, 30});
    map(*screen).panBy({-40, 30});
    EXPECT_TRUE(screen->progressLoad()->isShowing());
    const sdk::LocationCoordinate2D last = map(*screen).centerCoordinate();
    ASSERT_TRUE(loop.settle());

    // Two for the opening, one a stop, and one more when the first answer's
    // mark draws the map onto itself; the later marks stand where it did.
    EXPECT_EQ(mapSearches("reverseGeoCode").size(), 6u);
    ASSERT_EQ(markTitles(*screen), std::vector<std::string>{"海曙区中山东路188号"});
    const auto& mark = map(*screen).annotations()[0];
    EXPECT_EQ(mark->coordinate().latitude, static_cast<double>(static_cast<float>(screen->latFloat())));
    // The newest stop is the mark's own centre, so within the single
    // precision of the last pan's place.
    EXPECT_NEAR(screen->latFloat(), last.latitude, 5e-6);
    EXPECT_NEAR(screen->lngFloat(), last.longitude, 1e-5);
    EXPECT_FALSE(screen->progressLoad()->isShowing());

    // An answer for the first stop that comes last replaces the mark with
    // its own address, placed at the newest stop.
    auto late = address(static_cast<float>(first.latitude), static_cast<float>(first.longitude), "江北区", "人民路",
                        "1号");
    auto search = sdk::GeoCodeSearch::create();
    screen->onGetReverseGeoCodeResult(*search, late, sdk::SearchErrorCode::NoError);
    EXPECT_EQ(markTitles(*screen), std::vector<std::string>{"江北区人民路1号"});
    EXPECT_EQ(map(*screen).annotations()[0]->coordinate().latitude,
              static_cast<double>(static_cast<float>(screen->latFloat())));
}

TEST_F(TransferRouteMapTest, TheRefreshButtonReturnsToTheStoredPositionAndShowsItsAddressAgain) {
    storePosition("29.8760000000", "121.5530000000");
    auto screen = open();
    passTheCentringDelay();
    map(*screen).setCenterCoordinate({29.90, 121.60});
    ASSERT_TRUE(loop.settle());
    EXPECT_EQ(markTitles(*screen), std::vector<std::string>{"江北区人民路1号"});

    screen->refreshButton()->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
    ASSERT_TRUE(loop.settle());
    EXPECT_EQ(map(*screen).centerCoordinate().latitude, static_cast<double>(29.876f));
    EXPECT_EQ(markTitles(*screen), std::vector<std::string>{"海曙区中山东路188号"});
    // Each centring is looked up twice: the stop and the mark's own centre.
    EXPECT_EQ(mapSearches("reverseGeoCode").size(), 6u);
}

TEST_F(TransferRouteMapTest, AnAnswerAfterTheScreenWasPoppedIsDroppedAndThePageEnds) {
    storePosition("29.8760000000", "121.5530000000");
    auto first = open();
    navigation->pushViewController(TransferMapViewController::init(), ui::Animated::No);
    ASSERT_TRUE(loop.settle());
    auto screen = std::dynamic_pointer_cast<TransferMapViewController>(navigation->topViewController());
    ASSERT_TRUE(screen);
    map(*screen).panBy({-40, 30});
    std::weak_ptr<TransferMapViewController> gone = screen;
    screen.reset();
    navigation->popViewControllerAnimated(ui::Animated::No);
    ASSERT_TRUE(loop.settle());
    EXPECT_TRUE(gone.expired());
    EXPECT_TRUE(markTitles(*first).empty());
    EXPECT_EQ(sdk::AppAnalytics::openPages(), std::vector<std::string>{"TransferMapViewController"});
}

TEST_F(TransferRouteMapTest, ShownAgainAfterAnotherScreenCoveredItTheMapStillLooksUpEachStop) {
    storePosition("29.8760000000", "121.5530000000");
    auto screen = open();
    passTheCentringDelay();
    const std::size_t lookups = mapSearches("reverseGeoCode").size();

    // Leaving detaches the map's callbacks; showing again gives them back.
    navigation->pushViewController(ui::ViewController::create(), ui::Animated::No);
    ASSERT_TRUE(loop.settle());
    navigation->popViewControllerAnimated(ui::Animated::No);
    ASSERT_TRUE(loop.settle());

    map(*screen).setCenterCoordinate({29.90, 121.60});
    ASSERT_TRUE(loop.settle());
    EXPECT_GT(mapSearches("reverseGeoCode").size(), lookups);
    EXPECT_EQ(markTitles(*screen), std::vector<std::string>{"江北区人民路1号"});
}

TEST_F(TransferRouteMapTest, TheScreenTableMakesTheRouteMapByName) {
    EXPECT_TRUE(std::dynamic_pointer_cast<TransferMapViewController>(
        ScreenTable::makeScreen("TransferMapViewController")));
}

}  // namespace
