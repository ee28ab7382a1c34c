// The poll panel: the options of an open poll, a vote sent and answered, the
// result rows growing over eleven ticks, and the cache written only for a
// counted vote.

#include <gtest/gtest.h>

#include "app/kit/widgets/ShowProgressView.h"
#include "app/network/ServerSettings.h"
#include "app/share/votes/PollRecord.h"
#include "app/share/votes/VoteidShowResultView.h"
#include "app/storage/stores/VoteImageStores.h"
#include "app/storage/tests/StorageFixture.h"
#include "backend/Server.h"
#include "platform/base/Json.h"
#include "platform/net/HostMap.h"
#include "platform/runloop/RunLoop.h"
#include "platform/runloop/Timer.h"
#include "platform/ui/drivers/ViewQuery.h"
#include "platform/ui/views/Button.h"
#include "platform/ui/views/Label.h"

namespace {

// Keeps the text handed over when the panel closes. The tests read it as the vote's outcome:
// "success" after a counted vote, an empty string when no vote went through.
class ClosedRecorder : public VoteidShowResultViewDelegate {
public:
    void dismissView(const std::string& state) override { states.push_back(state); }
    std::vector<std::string> states;
};

// Builds poll 101 in state 1, which is open. The items text is spliced in between the brackets as
// it stands, so it must be comma-separated JSON objects; the parse result is dereferenced at once.
base::Value openPollFixture(const std::string& items) {
    return *base::json::parse(R"({"voteidlist":["101"],"question":"您最喜爱的公园？","date":"2014-04-02","state":1,)"
                              R"("voteitem":[)" + items + "]}");
}

// Runs the panel against a local server. The server has to start before the host map scope is
// made, because the scope takes its port. The member order matters too: members are destroyed in
// reverse, so the panel goes first and the host map goes before the server it points to.
class PollPanelTest : public StorageFixture {
protected:
    PollPanelTest() {
        EXPECT_TRUE(server.start());
        hosts = std::make_unique<net::HostMap::Scope>(server.port());
        panel = VoteidShowResultView::initWithFrame({0, 0, 320, 416});
        panel->setVoteidShowResultDelegate(recorder);
    }
    ~PollPanelTest() override { ServerSettings::resetToDefaults(); }

    void answerVotesWith(backend::Reply reply) {
        server.route("host.old", "POST", "/news/main/vote/mobileVote", std::move(reply));
    }
    // Looks the button up by its position in the poll, not by the option's id. An index past the
    // last option gives null, which the title loop below uses as its end.
    std::shared_ptr<ui::Button> optionButton(std::size_t index) const {
        return ui::query::find<ui::Button>(panel->postView(), "pollOption:" + std::to_string(index));
    }
    // Returns once the request has reached the server and the loop has settled. The request count
    // is taken before the tap, so requests from earlier rounds don't end the wait. Callers still
    // wait for the visible result themselves.
    void voteFor(std::size_t index) {
        ASSERT_NE(optionButton(index), nullptr);
        const std::size_t before = server.requests().size();
        optionButton(index)->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
        ASSERT_TRUE(loop.runUntil([&] { return server.requests().size() > before; }));
        loop.settle();
    }
    // Eleven ticks of 0.07 s: 0.77 s of the virtual clock.
    void runElevenTicks() {
        for (int tick = 0; tick < 11; ++tick) loop.advance(VoteidShowResultView::kTickInterval);
    }
    // Reads rows until the first missing label, so a panel without result rows gives an empty
    // list.
    std::vector<std::string> percentages() const {
        std::vector<std::string> texts;
        for (std::size_t row = 0; panel->tongtaiasLable(row); ++row) texts.push_back(panel->tongtaiasLable(row)->text());
        return texts;
    }

    backend::Server server;
    std::unique_ptr<net::HostMap::Scope> hosts;
    std::shared_ptr<ClosedRecorder> recorder = std::make_shared<ClosedRecorder>();
    std::shared_ptr<VoteidShowResultView> panel;
};

}  // namespace

TEST_F(PollPanelTest, AnOpenPollShowsItsOptionsAndTheirTotal) {
    struct Case {
        std::string items;
        std::vector<std::string> titles;
        std::string total;
    };
    const std::vector<Case> cases = {
        {R"({"id":"1","name":"劳动公园","num":"3"},{"id":"2","name":"星海公园","num":"1"})",
         {"劳动公园", "星海公园"},
         "已有投票：4"},
        {R"({"id":"1","name":"a","num":"1"},{"id":"2","name":"b","num":"2"},{"id":"3","name":"c","num":"4"})",
         {"a", "b", "c"},
         "已有投票：7"},
    };
    // The same panel takes both polls, so the second round also shows that new options replace the
    // old ones: three titles, not five.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.items);
        panel->setVoteidDic(openPollFixture(c.items), 0);
        ASSERT_NE(panel->postView(), nullptr);
        std::vector<std::string> titles;
        for (std::size_t i = 0; optionButton(i); ++i) titles.push_back(optionButton(i)->currentTitle().value_or(""));
        EXPECT_EQ(titles, c.titles);
        EXPECT_EQ(panel->numLable()->text(), c.total);
        EXPECT_EQ(panel->sateLable()->text(), "投票进行中,欢迎您投票");
        EXPECT_EQ(panel->showView(), nullptr);
    }
}

TEST_F(PollPanelTest, ACountedVoteShowsPlusOneAndTheResultsGrowOverElevenTicks) {
    answerVotesWith(backend::Reply::html(R"({"result":"success"})"));
    // Counts of 3 and 1 with a vote for the second option become 3 and 2. That gives the total of
    // 5 below, and 3 of 5 and 2 of 5 give 60% and 40%.
    panel->setVoteidDic(openPollFixture(R"({"id":"1","name":"a","num":"3"},{"id":"2","name":"b","num":"1"})"), 0);
    voteFor(1);
    ASSERT_TRUE(loop.runUntil([&] { return panel->showView() != nullptr; }));
    EXPECT_FALSE(ui::query::find<ui::View>(panel, "optionPanel")) << "the options go as the results come";
    // The 26 characters compared end just inside the name of the third field. They fix the poll
    // id, the option id and their order, and leave the rest of the body open.
    EXPECT_EQ(server.requests().back().body.substr(0, 26), "voteid=101&voteitemid=2&de");
    EXPECT_EQ(panel->timeLabel()->text(), "+1");
    EXPECT_EQ(panel->state001(), "success");
    EXPECT_EQ(panel->numLable()->text(), "已有投票：5");

    runElevenTicks();
    EXPECT_EQ(percentages(), (std::vector<std::string>{"60%", "40%"}));
    // The bar's own progress ends at full even for a 60% row. The share shows in the label's place
    // instead: two points per percent plus 25, so x is 145 for 60%.
    EXPECT_FLOAT_EQ(panel->progressView(0)->progress(), 1.0f);
    EXPECT_NEAR(panel->tongtaiasLable(0)->frame().origin.x, 2 * 60 + 25, 0.01);
    EXPECT_DOUBLE_EQ(panel->tongtaiasLable(1)->frame().origin.y, 70);
    loop.advance(0.7);  // the timers have stopped: nothing moves on
    EXPECT_EQ(percentages(), (std::vector<std::string>{"60%", "40%"}));

    // A new cache object reads the entry back by poll id. The counts are asked for without a voted
    // id, so 3 and 2 are the stored numbers with the vote already in them.
    const auto cached = VotidCache().queryVotidDatas("101");
    ASSERT_TRUE(cached);
    EXPECT_EQ(pollStateOf(*cached), PollState::Voted);
    EXPECT_EQ(pollCountsWithVote(pollOptionsOf(*cached), {}), (std::vector<int>{3, 2}));

    panel->btnClicked();
    EXPECT_EQ(recorder->states, (std::vector<std::string>{"success"}));
}

TEST_F(PollPanelTest, ResultsOfAVotedOrEndedPollEndOnTheirPercentages) {
    struct Case {
        std::string items;
        std::vector<std::string> shown;
    };
    // The last row takes what is left of 100 only when it has votes: 33, 33 and 34 for equal
    // counts, but 66, 33 and 0 when the last has none. A poll without votes stays at zero, and a
    // single option gets no rows. The counts are JSON numbers here, while the open polls above
    // give them as text.
    const std::vector<Case> cases = {
        {R"({"id":"1","name":"a","num":1},{"id":"2","name":"b","num":1},{"id":"3","name":"c","num":1})",
         {"33%", "33%", "34%"}},
        {R"({"id":"1","name":"a","num":2},{"id":"2","name":"b","num":1},{"id":"3","name":"c","num":0})",
         {"66%", "33%", "0%"}},
        {R"({"id":"1","name":"a","num":0},{"id":"2","name":"b","num":0})", {"0%", "0%"}},
        {R"({"id":"1","name":"a","num":4},{"id":"2","name":"b","num":0})", {"100%", "0%"}},
        {R"({"id":"1","name":"a","num":4})", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.items);
        auto record = openPollFixture(c.items);
        record.asDictionary()->set("state", base::Value(3));
        panel->setVoteidDic(record, 0);
        EXPECT_EQ(panel->postView(), nullptr);
        runElevenTicks();
        EXPECT_EQ(percentages(), c.shown);
    }
}

TEST_F(PollPanelTest, ThePanelGoingAwayStopsItsRunningRows) {
    auto record = openPollFixture(R"({"id":"1","name":"a","num":2},{"id":"2","name":"b","num":1})");
    record.asDictionary()->set("state", base::Value(2));
    panel->setVoteidDic(record, 0);
    loop.advance(VoteidShowResultView::kTickInterval);
    // A weak pointer keeps the test from holding the timer alive itself. After the panel is gone
    // the check accepts a destroyed timer or an invalidated one, and the run loop must have no
    // timer left in its default mode, which covers the second row too.
    const std::weak_ptr<rt::Timer> firstRow = panel->timer01();
    ASSERT_TRUE(firstRow.lock() && firstRow.lock()->isValid());
    panel.reset();
    EXPECT_FALSE(firstRow.lock() && firstRow.lock()->isValid());
    EXPECT_EQ(rt::RunLoop::main().nextTimerDate(rt::kDefaultMode), std::nullopt);
}

TEST_F(PollPanelTest, ARefusedOrUnansweredVoteKeepsTheOptionsAndCachesNothing) {
    // Three ways for a vote not to count: an explicit refusal, a reply with no result in it, and a
    // server error with an empty body. Each must leave the options up for another try.
    const std::vector<backend::Reply> answers = {backend::Reply::html(R"({"result":"fail"})"),
                                                 backend::Reply::html("{}"), backend::Reply::html("", 500)};
    for (const auto& answer : answers) {
        answerVotesWith(answer);
        panel->setVoteidDic(openPollFixture(R"({"id":"x1","name":"a","num":"3"},{"id":"2","name":"b","num":"1"})"), 0);
        voteFor(0);
        ASSERT_TRUE(loop.runUntil([&] { return !panel->timeLabel()->isHidden(); }));
        EXPECT_EQ(panel->timeLabel()->text(), VoteidShowResultView::kVoteFailedMessage);
        // The option's own id went out, not a number made of it.
        EXPECT_NE(server.requests().back().body.find("voteitemid=x1&"), std::string::npos);
        EXPECT_NE(panel->postView(), nullptr);
        EXPECT_EQ(panel->showView(), nullptr);
        EXPECT_EQ(VotidCache().queryVotidDatas("101"), std::nullopt);
        // The failure message takes itself down within a second of the virtual clock.
        loop.advance(1.0);
        EXPECT_TRUE(panel->timeLabel()->isHidden());
    }
    panel->btnClicked();
    EXPECT_EQ(recorder->states, (std::vector<std::string>{""}));
}
