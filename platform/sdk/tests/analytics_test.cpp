#include "platform/sdk/analytics/AppAnalytics.h"
#include "platform/sdk/analytics/EventAnalytics.h"
#include "platform/sdk/analytics/VideoAnalytics.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/runloop/Dispatch.h"
#include "platform/sdk/StandInLog.h"
#include "platform/testing/MainLoop.h"

namespace {

using sdk::AppAnalytics;
using Record = sdk::AppAnalytics::Record;

class AnalyticsTest : public ::testing::Test {
protected:
    AnalyticsTest() { reset(); }
    ~AnalyticsTest() override { reset(); }
    static void reset() {
        AppAnalytics::resetForTesting();
        sdk::EventAnalytics::resetForTesting();
        sdk::VideoAnalytics::resetForTesting();
        sdk::StandInLog::shared().clear();
    }
    testkit::MainLoop loop;
};

TEST_F(AnalyticsTest, PageViewsAndEventsAreRecordedInOrderWithPageDurations) {
    // Set before the start, because the "start" log entry is expected to carry the version.
    AppAnalytics::setAppVersion("3.2.0");
    AppAnalytics::startWithAppkey("3c2249d8367f5f0f584da1ae", sdk::ReportPolicy::RealTime);
    AppAnalytics::beginLogPageView("InforViewController");
    // The outer page opens at 0 and the inner one at 12. After 3 more seconds both end at 15, so
    // the inner page lasted 3 seconds and the outer one 15: an open page keeps counting while
    // another is open on top of it.
    loop.advance(12);
    AppAnalytics::event("直播", "直播");
    AppAnalytics::beginLogPageView("NewsDetailViewController");
    AppAnalytics::event("评论", "图文详情", "评论");
    loop.advance(3);
    AppAnalytics::endLogPageView("NewsDetailViewController");
    AppAnalytics::endLogPageView("InforViewController");

    // Durations appear only on "pageEnd"; begins and events carry 0.
    EXPECT_EQ(AppAnalytics::records(),
              (std::vector<Record>{{"pageBegin", "InforViewController", "", "", 0},
                                   {"event", "直播", "直播", "", 0},
                                   {"pageBegin", "NewsDetailViewController", "", "", 0},
                                   {"event", "评论", "图文详情", "评论", 0},
                                   {"pageEnd", "NewsDetailViewController", "", "", 3},
                                   {"pageEnd", "InforViewController", "", "", 15}}));
    EXPECT_TRUE(AppAnalytics::openPages().empty());
    EXPECT_EQ(sdk::StandInLog::shared().names("analytics"),
              (std::vector<std::string>{"setAppVersion", "start", "pageBegin", "event", "pageBegin", "event", "pageEnd",
                                        "pageEnd"}));
    // Entry 0 is "setAppVersion", so the start is entry 1.
    const auto start = sdk::StandInLog::shared().events("analytics")[1].details;
    EXPECT_EQ(*start.findString("appKey"), "3c2249d8367f5f0f584da1ae");
    EXPECT_EQ(*start.findString("appVersion"), "3.2.0");
    EXPECT_EQ(start.findInt("reportPolicy"), 0);
}

TEST_F(AnalyticsTest, UnbalancedPageViewsShowAndAnEmptyKeyStartsNothing) {
    // An empty key does not start the analytics, yet the page calls below are still recorded.
    AppAnalytics::startWithAppkey("");
    EXPECT_FALSE(AppAnalytics::isStarted());
    AppAnalytics::beginLogPageView("A");
    AppAnalytics::beginLogPageView("B");
    AppAnalytics::beginLogPageView("A");
    // Closes the later of the two open "A" pages: A, B, A becomes A, B. Closing the first one
    // would have left B, A.
    AppAnalytics::endLogPageView("A");
    AppAnalytics::endLogPageView("Never");
    EXPECT_EQ(AppAnalytics::openPages(), (std::vector<std::string>{"A", "B"}));
    // The last record is the end of a page that never began; -1 marks that there is no duration.
    EXPECT_EQ(AppAnalytics::records().back().duration, -1);
    AppAnalytics::setUserID("42");
    EXPECT_EQ(AppAnalytics::userID(), "42");
}

TEST_F(AnalyticsTest, EventAnalyticsKeepsTheSessionOptionsAndEvents) {
    sdk::EventAnalytics::startSession({true, true, {}});
    // Leaving out the third argument gives the same record as passing an empty one, as the
    // expected events show.
    sdk::EventAnalytics::event("新闻资讯", "首页");
    sdk::EventAnalytics::event("路况", "更多功能", "");
    EXPECT_TRUE(sdk::EventAnalytics::isSessionStarted());
    EXPECT_TRUE(sdk::EventAnalytics::options().enableAutoViewMonitoring);
    EXPECT_TRUE(sdk::EventAnalytics::options().enableCrashReports);
    EXPECT_EQ(sdk::EventAnalytics::events(),
              (std::vector<sdk::EventAnalytics::Event>{{"新闻资讯", "首页", ""}, {"路况", "更多功能", ""}}));
    EXPECT_EQ(sdk::StandInLog::shared().names("eventAnalytics"),
              (std::vector<std::string>{"startSession", "event", "event"}));
}

class FixedLiveProvider : public sdk::LiveInfoProvider {
public:
    // A fixed answer, so the position logged at the end of the play can be compared exactly.
    base::Date position() override { return base::Date::fromTimeIntervalSince1970(1709254860.0); }
};

class FixedMeta : public sdk::VodMetaInfoProvider {
public:
    double videoDuration() override { return 95.5; }
};

TEST_F(AnalyticsTest, AVideoPlayRecordsItsReportsInOrderWithTheProvidersAnswers) {
    sdk::VideoAnalytics::setDebugMode(false);
    auto tracker = sdk::VideoAnalytics::trackerFor("GVD-200001", "GSD-200001");
    // Trackers are kept per pair of ids: the same pair returns the same object, and a different
    // second id alone makes another.
    EXPECT_EQ(sdk::VideoAnalytics::trackerFor("GVD-200001", "GSD-200001"), tracker);
    EXPECT_NE(sdk::VideoAnalytics::trackerFor("GVD-200001", "GSD-200002"), tracker);
    tracker->setUserId("7");

    sdk::VideoInfo info = tracker->newVideoInfo();
    info.videoID = "12";
    info.videoWebChannel = "直播~新闻~(null)";
    // The index becomes part of the logged name, so entry 7 is looked up as "extendProperty7"
    // below.
    info.extendProperties[7] = "广播";
    auto live = std::make_shared<FixedLiveProvider>();
    auto meta = std::make_shared<FixedMeta>();
    auto play = tracker->createLivePlay(info, live);
    play->setVideoInfo(info);
    // Loading begins on a global queue, as the screens report it.
    rt::DispatchQueue::global()->async([play] { play->beginLoading(); });
    // Waits for the block on the global queue. Without this wait "endLoading" could be reported
    // before "beginLoading", and the expected order would not be certain.
    ASSERT_TRUE(loop.settle());
    play->endLoading(true, meta);
    play->onStateChanged(sdk::kVideoStatePlaying);
    play->trackEvent("播放", "播放状态");
    play->onStateChanged(sdk::kVideoStateStopped);
    play->endPlay(true);

    // State changes are reported by number: playing is 4 and stopped is 8.
    EXPECT_EQ(play->reports(), (std::vector<std::string>{"setVideoInfo", "beginLoading", "endLoading", "state:4",
                                                         "event", "state:8", "endPlay"}));
    EXPECT_EQ(play->kind(), sdk::VideoPlay::Kind::Live);
    EXPECT_FALSE(sdk::VideoAnalytics::isDebugMode());
    const auto events = sdk::StandInLog::shared().events("videoAnalytics");
    // Finds the first log entry with the given name and gives an empty value when there is none,
    // so a missing report makes the comparison on it fail.
    auto details = [&](const std::string& name) {
        for (const auto& e : events) {
            if (e.name == name) return e.details;
        }
        return base::Value();
    };
    EXPECT_EQ(*details("createLivePlay").findDictionary("info")->findString("extendProperty7"), "广播");
    // The duration comes from the meta provider passed to endLoading, and the position below from
    // the live provider given when the play was created.
    EXPECT_EQ(details("endLoading").findDouble("duration"), 95.5);
    EXPECT_EQ(details("endPlay").asDictionary()->findDate("position"),
              base::Date::fromTimeIntervalSince1970(1709254860.0));
    EXPECT_EQ(details("setUserId"), base::Value("7"));
}

}  // namespace
