/*
 * Checks that the log keeps events in the order they were recorded, narrows them by facility,
 * counts across facilities and is empty after clear().
 */
#include "platform/sdk/StandInLog.h"

#include <gtest/gtest.h>

namespace {

TEST(StandInLog, KeepsEventsInOrderAndFiltersByFacility) {
    sdk::StandInLog log;
    log.record("analytics", "pageBegin", base::Value("Home"));
    log.record("share", "configure");
    log.record("analytics", "pageEnd", base::Value("Home"));

    EXPECT_EQ(log.count(), 3u);
    EXPECT_EQ(log.names("analytics"), (std::vector<std::string>{"pageBegin", "pageEnd"}));
    EXPECT_EQ(log.events("share").size(), 1u);
    log.clear();
    EXPECT_EQ(log.count(), 0u);
}

}  // namespace
