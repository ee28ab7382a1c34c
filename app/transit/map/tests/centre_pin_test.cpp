// The stops of a map with a fixed centre pin: each centre is acted on
// rounded to six decimals.

#include <gtest/gtest.h>

#include "app/transit/map/CentrePinMap.h"

namespace {

TEST(CentrePinTest, AStopIsRoundedToSixDecimals) {
    EXPECT_EQ(centre_pin::roundedToSixDecimals({29.8760004, 121.5529996}), (sdk::LocationCoordinate2D{29.876, 121.553}));
    // 121.553f reads 121.553001 at six decimals.
    EXPECT_EQ(centre_pin::roundedToSixDecimals({29.876, static_cast<float>(121.553)}),
              (sdk::LocationCoordinate2D{29.876, 121.553001}));
}

}  // namespace
