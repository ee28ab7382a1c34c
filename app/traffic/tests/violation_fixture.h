#pragma once

// The fixture of the violation query's screen tests: the traffic screens'
// fixture with the violation screens' artwork.

#include <vector>

#include "app/traffic/tests/traffic_fixture.h"

namespace violation_test {

using kit_test::argb;

// A query reply with three violations: one handled, one with no points and
// an empty handling state, one not handled.
inline constexpr const char* kThreeViolations = R"({"result":{"hphm":"浙B12345","lists":[
    {"hphm":"浙B12345","date":"2026-11-02 08:10","area":"中山东路与解放路口","act":"闯红灯","fen":"6","money":"200",
     "handled":"1"},
    {"hphm":"浙B12345","date":"2026-10-01 17:45","area":"环城北路","act":"违停","fen":"0","money":"0","handled":""},
    {"hphm":"浙B12345","date":"2026-09-09 12:00","area":"世纪大道","act":"超速","fen":"3","money":"150",
     "handled":"0"}]}})";

class ViolationTest : public traffic_test::TrafficScreenTest {
protected:
};

}  // namespace violation_test
