// The stops of a map with a fixed centre pin: rounding, the same place in
// the marks' single precision, skipped repeats and late answers.

#include <gtest/gtest.h>

#include "app/transit/map/CentrePinMap.h"

namespace {

sdk::LocationCoordinate2D singlePrecision(sdk::LocationCoordinate2D point) {
    return {static_cast<double>(static_cast<float>(point.latitude)),
            static_cast<double>(static_cast<float>(point.longitude))};
}

TEST(CentrePinTest, ACentreAndTheMarkPlacedAtItInSinglePrecisionAreTheSamePlaceButNeighboursAreNot) {
    const sdk::LocationCoordinate2D centre{29.876, 121.553};
    struct Case {
        const char* what;
        sdk::LocationCoordinate2D other;
        bool same;
    };
    const Case cases[] = {
        // 121.553f reads 121.553001 at six decimals.
        {"the mark's single precision", singlePrecision(centre), true},
        {"the same six decimals", {29.8760004, 121.5529996}, true},
        {"ten millionths of a degree north", {29.87601, 121.553}, false},
        {"ten millionths of a degree east", {29.876, 121.55301}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(centre_pin::samePlace(centre, c.other), c.same);
    }
    EXPECT_EQ(centre_pin::roundedToSixDecimals({29.8760004, 121.5529996}), (sdk::LocationCoordinate2D{29.876, 121.553}));
}

TEST(CentrePinTest, SkippedRepeatsIgnoreTheNewestPlaceAndOnlyItsAnswersAreLatest) {
    centre_pin::MapCentreStops stops(centre_pin::MapCentreStops::Repeats::Skip);
    const sdk::LocationCoordinate2D first{29.876, 121.553};
    const sdk::LocationCoordinate2D second{29.9, 121.6};
    EXPECT_TRUE(stops.take(first));
    EXPECT_FALSE(stops.take(singlePrecision(first)));
    EXPECT_TRUE(stops.isLatest(singlePrecision(first)));
    EXPECT_TRUE(stops.take(second));
    EXPECT_FALSE(stops.isLatest(singlePrecision(first)));
    EXPECT_TRUE(stops.isLatest(singlePrecision(second)));
    // Back at the first place after another: acted on again.
    EXPECT_TRUE(stops.take(first));

    centre_pin::MapCentreStops every(centre_pin::MapCentreStops::Repeats::Act);
    EXPECT_TRUE(every.take(first));
    EXPECT_TRUE(every.take(first));
}

}  // namespace
