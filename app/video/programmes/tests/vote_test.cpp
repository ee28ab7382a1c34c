// The live vote: choosing and sending, the result with its chart, the
// cast votes kept per user.

#include <gtest/gtest.h>

#include "app/account/signin/NewLoginViewController.h"
#include "app/util/Util.h"
#include "app/video/programmes/CLMView.h"
#include "app/video/programmes/QVLiveModelVote.h"
#include "app/video/programmes/QVLiveVoteDetailViewController.h"
#include "app/video/programmes/tests/programmes_fixture.h"
#include "platform/base/Json.h"
#include "platform/foundation/PropertyList.h"
#include "platform/render/Snapshot.h"
#include "platform/sdk/hud/ProgressHUD.h"
#include "platform/ui/controllers/NavigationController.h"
#include "platform/ui/drivers/TouchDriver.h"
#include "platform/ui/drivers/ViewQuery.h"
#include "platform/ui/views/Button.h"
#include "platform/ui/views/Label.h"

namespace {

// Builds an in-memory vote with one answer per counter. The id is fixed at "901", so two votes
// made by separate calls count as the same vote when a cast one is looked up in the file.
std::shared_ptr<QVLiveModelVote> voteOf(const std::vector<double>& counters, bool closed = false) {
    auto vote = std::make_shared<QVLiveModelVote>();
    vote->voteID = "901";
    vote->title = "您最喜欢哪个环节？";
    vote->desc = "请选出您最喜欢的节目环节，每人限投一次。";
    vote->isEnd = closed;
    const char* const texts[] = {"街头采访", "专家点评", "观众热线", "现场连线", "天气预报", "城市地图",
                                 "美食推荐", "交通提示", "文化活动", "体育快讯", "健康讲座", "读书时间"};
    for (std::size_t i = 0; i < counters.size(); ++i) {
        // Answer ids start at "9011" for index 0, so choosing index 1 must send and store "9012".
        // The texts wrap after twelve.
        vote->options.push_back({"90" + std::to_string(11 + i), counters[i], texts[i % 12]});
    }
    // The total is taken from the answers, so it has to come after the loop. Counters {3, 1} give
    // 4.
    vote->totalCount = vote->countedTotal();
    return vote;
}

class LiveVoteTest : public programmes_test::ProgrammesTest {
protected:
    // Each call makes a fresh controller and replaces the one held in `screen`. The vote and the
    // result flag are set before the controller is shown.
    void open(std::shared_ptr<QVLiveModelVote> vote, bool showResult = false) {
        screen = QVLiveVoteDetailViewController::create();
        screen->setVote(std::move(vote));
        screen->setShowResult(showResult);
        showInNavigation(screen);
    }

    // Rows that are not result rows are skipped, so a screen still offering the choice gives an
    // empty list and the comparison with the expected shares fails.
    std::vector<std::string> percents() const {
        std::vector<std::string> shown;
        for (const auto& row : screen->optionViews()) {
            if (auto result = std::dynamic_pointer_cast<QVLiveVoteOptionResultView>(row)) {
                shown.push_back(result->percentLabel()->text());
            }
        }
        return shown;
    }

    // Takes a zero-based index and works only while the choice is shown, since result rows do not
    // cast to the item type. The action goes straight to the row's button without hit testing, so
    // a view lying on top does not stop it.
    void choose(long index) {
        auto row = std::dynamic_pointer_cast<QVLiveVoteOptionItemView>(screen->optionViews().at(std::size_t(index)));
        row->btn()->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
    }

    // Presses the button and runs the loop until the reply has been dealt with. A failed assertion
    // here leaves only this helper; the calling test carries on.
    void send() {
        screen->voteBtn()->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
        ASSERT_TRUE(loop.settle());
    }

    std::shared_ptr<QVLiveVoteDetailViewController> screen;
};

}  // namespace

TEST_F(LiveVoteTest, AnOpenVoteOffersItsAnswersWithLetters) {
    signIn("u7");
    open(voteOf({1, 1, 1, 1, 1, 1}));
    EXPECT_EQ(screen->titleBarView()->titleLabel()->text(), "投票");
    EXPECT_FALSE(screen->optionItemView()->isHidden());
    EXPECT_TRUE(screen->optionResultView()->isHidden());
    std::vector<std::string> letters;
    for (const auto& row : screen->optionViews()) {
        letters.push_back(std::dynamic_pointer_cast<QVLiveVoteOptionItemView>(row)->optionLabel()->text());
    }
    // Only the first four answers have a letter of their own; the fifth and sixth both fall back
    // to "X".
    EXPECT_EQ(letters, (std::vector<std::string>{"A", "B", "C", "D", "X", "X"}));

    choose(1);
    EXPECT_EQ(screen->selectedOptionIndex(), 1);
    auto second = std::dynamic_pointer_cast<QVLiveVoteOptionItemView>(screen->optionViews()[1]);
    EXPECT_TRUE(second->selected());
    EXPECT_FALSE(second->btn()->isEnabled()) << "a chosen row cannot be chosen again";
    choose(3);
    EXPECT_FALSE(second->selected()) << "the check mark moves";
    EXPECT_EQ(screen->selectedOptionIndex(), 3);
}

TEST_F(LiveVoteTest, ADescriptionOrAnswerOfAnotherKindShowsAsNothingWhileItsIdIsKept) {
    // Each kind is raw JSON text, spliced in unquoted below, so the parser sees a number, an
    // array, an object and a null where a string belongs.
    for (const std::string kind : {"12", "[1]", R"({"v":1})", "null"}) {
        SCOPED_TRACE(kind);
        const auto reply = base::json::parse(R"({"voteId":901,"title":"投票","description":)" + kind +
                                             R"(,"options":[{"voteOptionId":9011,"counter":1,"content":)" + kind + "}]}");
        ASSERT_TRUE(reply);
        auto vote = QVLiveModelVote::initWithDic(*reply->asDictionary());
        // An answer with unusable text must stay in the list, and its numeric id becomes the
        // string "9011", because the id is what a vote sends.
        ASSERT_EQ(vote->options.size(), 1u);
        EXPECT_EQ(vote->options[0].ID, "9011");
        open(vote);
        auto description = std::dynamic_pointer_cast<ui::Label>(ui::query::find<ui::Label>(window, "vote.description"));
        ASSERT_TRUE(description);
        EXPECT_EQ(description->text(), "");
        auto row = std::dynamic_pointer_cast<QVLiveVoteOptionItemView>(screen->optionViews().at(0));
        ASSERT_TRUE(row);
        EXPECT_EQ(row->titleLabel()->text(), "");
    }
}

TEST_F(LiveVoteTest, TheSendButtonSitsSixtyBelowTheLastAnswerOrAtSeventyTwoWithoutAnswers) {
    signIn("u7");
    struct Case {
        std::vector<double> counters;
        double buttonTop;
        double panelHeight;
    };
    // In both cases the panel ends 50 below the top of the button: 152 and 202 with three answers,
    // 72 and 122 with none.
    for (const Case& c : {Case{{1, 1, 1}, 92 + 60, 92 + 110}, Case{{}, 72, 122}}) {
        open(voteOf(c.counters));
        EXPECT_DOUBLE_EQ(screen->voteBtn()->frame().origin.y, c.buttonTop) << c.counters.size() << " answers";
        EXPECT_DOUBLE_EQ(screen->optionItemView()->frame().size.height, c.panelHeight) << c.counters.size();
    }
}

// The vote is open and nobody has cast it, so the flag passed to `open` alone brings up the
// result. Counters 3 and 1 out of 4 give 75% and 25%.
TEST_F(LiveVoteTest, TheResultShowsEachAnswersShareAndTheChart) {
    open(voteOf({3, 1}), true);
    EXPECT_EQ(screen->titleBarView()->titleLabel()->text(), "投票结果");
    EXPECT_EQ(percents(), (std::vector<std::string>{"75.00%", "25.00%"}));
    const auto wedges = screen->piChartView()->wedgeAngles();
    ASSERT_EQ(wedges.size(), 2u);
    EXPECT_DOUBLE_EQ(wedges[0].second, 0.75 * 2 * CLMView::kPi) << "the first wedge spans three quarters";
    loop.advance(1);
    auto result = render::snapshotScreen("live_vote_result", goldenOptions());
    EXPECT_TRUE(result) << result.message;
}

// Twelve answers are the fewest that show the wrap: index 11 takes the colour of index 0 again.
// Index 5 is checked by value, so a change in the palette's order is noticed too.
TEST_F(LiveVoteTest, AnswerColoursRepeatAfterTheEleventh) {
    open(voteOf(std::vector<double>(12, 1)), true);
    const auto& colours = screen->piChartView()->colorArr();
    ASSERT_EQ(colours.size(), 12u);
    EXPECT_EQ(colours[0], QVLiveVoteDetailViewController::colorArray()[0]);
    EXPECT_EQ(colours[5], ui::Color(0.8, 0.42, 0.667));
    EXPECT_EQ(colours[11], colours[0]);
}

// With a total of zero a share would be 0 divided by 0, so the screen has to show 0.00% without
// dividing, and the chart gets no wedges.
TEST_F(LiveVoteTest, AVoteWithoutVotesShowsNoShareAndAnEmptyDisc) {
    open(voteOf({0, 0}), true);
    EXPECT_EQ(percents(), (std::vector<std::string>{"0.00%", "0.00%"}));
    EXPECT_TRUE(screen->piChartView()->wedgeAngles().empty());
}

TEST_F(LiveVoteTest, SendingAVoteShowsTheResultAndRemembersItForThatUser) {
    signIn("u7");
    auto vote = voteOf({3, 1});
    open(vote);
    choose(1);
    send();
    const auto sent = methodRequests("SaveVote");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(*pairsOf(sent[0]).findString("voteOptionId"), "9012");
    EXPECT_EQ(*pairsOf(sent[0]).findString("voteId"), "901");
    // The cast vote turns {3, 1} into {3, 2}: 3 of 5 is 60% and 2 of 5 is 40%.
    EXPECT_EQ(percents(), (std::vector<std::string>{"60.00%", "40.00%"}));
    EXPECT_EQ(vote->totalCount, 5);
    EXPECT_EQ(screen->titleBarView()->titleLabel()->text(), "投票") << "the title stays";

    const auto stored = fnd::dictionaryWithContentsOfFile(*Util::documentFilePath("voteFile.plist"));
    ASSERT_TRUE(stored);
    // The file maps user id to vote id to the chosen answer's id. Comparing the whole dictionary
    // also shows that nothing else was written.
    EXPECT_EQ(base::Value(*stored), base::Value(base::Dictionary{{"u7", base::Dictionary{{"901", "9012"}}}}));
    EXPECT_TRUE(QVLiveVoteDetailViewController::haveVotedWithVoteID("901"));

    // This is a new object, neither closed nor opened with the result flag, so only the stored
    // record can lead to the result title.
    open(voteOf({3, 2}));
    EXPECT_EQ(screen->titleBarView()->titleLabel()->text(), "投票结果") << "a cast vote opens as its result";
    signIn("u8");
    open(voteOf({3, 2}));
    EXPECT_EQ(screen->titleBarView()->titleLabel()->text(), "投票") << "another user may still vote";
}

TEST_F(LiveVoteTest, AnotherRowChosenWhileAVoteIsOnItsWayLeavesTheSentAnswerCountedAndRecorded) {
    signIn("u7");
    auto vote = voteOf({3, 1});
    open(vote);
    choose(1);
    // Pressed directly instead of through `send`, which would settle the loop and let the reply
    // arrive before the second choice.
    screen->voteBtn()->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
    choose(0);  // before the reply comes
    ASSERT_TRUE(loop.settle());
    // Had the reply been applied to the row selected by then, the counters would be {4, 1}, shown
    // as 80% and 20%, and "9011" would be stored.
    EXPECT_EQ(percents(), (std::vector<std::string>{"60.00%", "40.00%"}));
    const auto stored = fnd::dictionaryWithContentsOfFile(*Util::documentFilePath("voteFile.plist"));
    ASSERT_TRUE(stored);
    EXPECT_EQ(base::Value(*stored), base::Value(base::Dictionary{{"u7", base::Dictionary{{"901", "9012"}}}}));
}

TEST_F(LiveVoteTest, AVoteTheServerTookAfterThePageHasGoneIsStillCountedAndKept) {
    signIn("u7");
    auto vote = voteOf({3, 1});
    // A root controller lies underneath so that the page can be popped off the stack.
    auto root = ui::ViewController::create();
    showInNavigation(root);
    std::weak_ptr<QVLiveVoteDetailViewController> gone;
    {
        // The page is held in a local, not in `screen`, because the fixture's pointer would keep
        // it alive past the pop.
        auto page = QVLiveVoteDetailViewController::create();
        page->setVote(vote);
        navigation->pushViewController(page, ui::Animated::No);
        std::dynamic_pointer_cast<QVLiveVoteOptionItemView>(page->optionViews().at(1))
            ->btn()
            ->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
        page->voteBtn()->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
        navigation->popViewControllerAnimated(ui::Animated::No);
        gone = page;
    }
    // Checked before the loop settles: the request still under way must not own the page, yet its
    // reply has to be handled without it.
    EXPECT_TRUE(gone.expired()) << "the page went before the reply came";
    ASSERT_TRUE(loop.settle());
    EXPECT_EQ(methodRequests("SaveVote").size(), 1u);
    EXPECT_EQ(vote->options[1].counter, 2) << "the opener's record counts the vote";
    EXPECT_EQ(vote->totalCount, 5);
    EXPECT_TRUE(QVLiveVoteDetailViewController::haveVotedWithVoteID("901"))
        << "the cast vote is kept, so the vote opens on its result next time";
}

TEST_F(LiveVoteTest, WhileAVoteIsOnItsWayTheHudTakesThePagesTapsAndAFailedOneMayBeSentAgain) {
    signIn("u7");
    auto vote = voteOf({3, 1});
    open(vote);
    choose(0);
    server.route("host.new", "POST", "/Json", backend::Reply::json(R"({"errorCode":1,"errorMsg":"busy"})", 500));
    // A real tap is used here because hit testing is the point; sending the action to the button
    // would bypass the HUD.
    ASSERT_TRUE(ui::TouchDriver::tap(*screen->voteBtn()));
    EXPECT_TRUE(std::dynamic_pointer_cast<sdk::ProgressHUD>(
        ui::TouchDriver::hitTest(ui::TouchDriver::centerOf(*screen->voteBtn()))))
        << "the HUD covers the send button";
    EXPECT_FALSE(ui::TouchDriver::tap(*screen->voteBtn())) << "a second tap reaches the HUD, not the button";
    ASSERT_TRUE(loop.settle());
    EXPECT_EQ(methodRequests("SaveVote").size(), 1u);
    EXPECT_FALSE(screen->optionItemView()->isHidden()) << "a failed send stays on the choice";
    // The total is still 3 + 1, so a vote is counted only once the server has accepted it.
    EXPECT_EQ(vote->totalCount, 4);
    EXPECT_FALSE(QVLiveVoteDetailViewController::haveVotedWithVoteID("901"));

    server.clearRoutes();
    // No row is chosen again: the selection survives the failure, and the retry counts for index
    // 0, giving {4, 1} and 80% to 20%.
    ASSERT_TRUE(ui::TouchDriver::tap(*screen->voteBtn())) << "the HUD has gone with the failure";
    ASSERT_TRUE(loop.settle());
    EXPECT_EQ(methodRequests("SaveVote").size(), 2u);
    EXPECT_EQ(percents(), (std::vector<std::string>{"80.00%", "20.00%"}));
    EXPECT_TRUE(QVLiveVoteDetailViewController::haveVotedWithVoteID("901"));
}

TEST_F(LiveVoteTest, ARefusedVoteChangesNothing) {
    signIn("u7");
    // The refusal is carried by the error code in the body, with no failing status passed as in
    // the test before.
    server.route("host.new", "POST", "/Json", backend::Reply::json(R"({"errorCode":3,"errorMsg":"投票已结束"})"));
    open(voteOf({3, 1}));
    choose(0);
    send();
    EXPECT_FALSE(screen->optionItemView()->isHidden());
    EXPECT_FALSE(QVLiveVoteDetailViewController::haveVotedWithVoteID("901"));
}

TEST_F(LiveVoteTest, SendingNeedsAUserAndAChoice) {
    // Nobody signed in: no personal record, then a record with an empty id
    // (under which a cast vote in the file counts for nobody).
    for (const bool emptyId : {false, true}) {
        SCOPED_TRACE(emptyId ? "empty user id" : "no record");
        if (emptyId) {
            signIn("");
            ASSERT_TRUE(fnd::writePropertyListToFile(
                base::Value(base::Dictionary{{"", base::Dictionary{{"901", "9011"}}}}),
                *Util::documentFilePath("voteFile.plist"), fnd::Atomically::Yes));
            EXPECT_FALSE(QVLiveVoteDetailViewController::haveVotedWithVoteID("901"));
        }
        open(voteOf({3, 1}));
        EXPECT_EQ(screen->titleBarView()->titleLabel()->text(), "投票");
        // An answer is chosen first, so the missing user is the only thing that can hold the vote
        // back.
        choose(0);
        send();
        auto signInStack = std::dynamic_pointer_cast<ui::NavigationController>(navigation->presentedViewController());
        ASSERT_TRUE(signInStack);
        EXPECT_TRUE(std::dynamic_pointer_cast<NewLoginViewController>(signInStack->topViewController()));
        // The sign-in screen is dismissed and the loop settled so that the next pass starts with
        // nothing presented.
        navigation->dismissViewControllerAnimated(ui::Animated::No);
        ASSERT_TRUE(loop.settle());
    }

    signIn("u7");
    open(voteOf({3, 1}));
    send();
    EXPECT_EQ(alertMessage(), "请选择一个投票项目！");
    // This covers the whole test: neither signed-out pass nor the send without a choice made a
    // request.
    EXPECT_TRUE(methodRequests("SaveVote").empty());
}

TEST_F(LiveVoteTest, AClosedVoteOpensOnItsResultForEverybody) {
    signIn("u7");
    // The user has cast no vote and the result flag is left off, so the closed state alone
    // decides.
    open(voteOf({3, 1}, true));
    EXPECT_EQ(screen->titleBarView()->titleLabel()->text(), "投票结果");
    EXPECT_TRUE(screen->optionItemView()->isHidden());
}
