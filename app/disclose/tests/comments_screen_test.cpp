// The comments screen of a tip-off: its pages, the empty picture, a send
// that reloads page 1 alone, failures, and the text kept until sent.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "detail_fixture.h"
#include "platform/ui/drivers/ScrollDriver.h"
#include "platform/ui/drivers/TableDriver.h"
#include "platform/ui/drivers/TouchDriver.h"
#include "platform/ui/views/ImageView.h"

using namespace disclose_test;

namespace {

// Adds what the paging tests need to the detail's fixture: the pages asked for, read from the
// server's log, and a drag that makes the list ask for its next page.
class CommentsScreenTest : public DetailTest {
protected:
    // The page numbers asked for, in order.
    std::vector<std::string> pagesAsked() const {
        std::vector<std::string> pages;
        // The log keeps growing through a test, so the result covers every screen opened and every
        // reload since it was last cleared.
        for (const auto& query : queriesFor(kCommentsPath)) pages.push_back(query.get("page").description());
        return pages;
    }

    // Drags the table `beyond` points past the end of its content and waits until the replies and
    // the spring back are done. With 300 points of content in a 500-point table the end is 0, not
    // −200, so the drag still goes past the edge.
    void scrollPastEnd(const DiscloseCommentingScreen& screen, double beyond) {
        const auto& table = screen.commentTableView();
        // The end of a list shorter than the table is its top.
        const double end = std::max(0.0, table->contentSize().height - table->bounds().size.height);
        ui::ScrollDriver::drag(table, ui::Point(0, end + beyond));
        // The list springs back to its end.
        settleTransitions();
    }
};

}  // namespace

TEST_F(CommentsScreenTest, PagesAppendUntilTheLastAndTheFirstRequestIsPageThenId) {
    auto screen = openComments("201", "桥下积水");
    EXPECT_EQ(screen->titleLabel()->text(), "评论");
    const auto first = requestsFor(kCommentsPath);
    ASSERT_EQ(first.size(), 1u);
    EXPECT_EQ(first[0].method, "GET");
    // The target is compared as a whole, so the order of the parameters and the "&" right after
    // "?" count. The routes in these tests name the parameters in the other order and still match.
    EXPECT_EQ(first[0].target, "/disclosure/main/getcomment?&page=1&disclose_id=201");
    EXPECT_EQ(screen->commentTable().comments().size(), 2u);
    EXPECT_FALSE(screen->reportImageV());
    EXPECT_FALSE(screen->publicProgress()->isShowing());

    scrollPastEnd(*screen, 10);
    EXPECT_EQ(pagesAsked(), (std::vector<std::string>{"1", "2"}));
    // Tip-off 201 has two comments on page 1 and one on page 2, so three means that page 2 was
    // added to the list and did not replace it.
    EXPECT_EQ(screen->commentTable().comments().size(), 3u);
    // "isend" 1: scrolling asks for nothing more.
    scrollPastEnd(*screen, 25);
    EXPECT_EQ(pagesAsked(), (std::vector<std::string>{"1", "2"}));
}

TEST_F(CommentsScreenTest, AnEmptyFirstPageShowsThePictureInTheMiddle) {
    auto screen = openComments("203", "噪音扰民");
    ASSERT_TRUE(screen->reportImageV());
    const ui::Size size = screen->view()->bounds().size;
    // In a view of 320 by 480 points, for example, the picture would lie at (0, 180).
    EXPECT_EQ(screen->reportImageV()->frame(), ui::Rect((size.width - 320) / 2, (size.height - 120) / 2, 320, 120));
    // The picture belongs to the screen's view and not to the table, so it does not scroll with
    // the list.
    EXPECT_EQ(screen->reportImageV()->superview(), screen->view());
}

// Page 1 failing, as the first load or as the reload after a sent comment:
// the next scroll asks for page 1 again (not page 2, which would stand as the
// whole list), also when the list it left had reached its last page.
TEST_F(CommentsScreenTest, AFailedPageOneIsAskedAgainByTheNextScroll) {
    const std::string pageOne = "/disclosure/main/getcomment?disclose_id=201&page=1";
    // `pages` is the full sequence of page requests in the case and `shown` the number of comments
    // after the retry succeeds.
    struct Case {
        const char* what;
        bool sendFirst;
        std::vector<std::string> pages;
        std::size_t shown;
    };
    // In the second case the requests are the first load, page 2 by scrolling, the failed reload
    // after the send, and the retry. One comment is left because the routed page 1 holds only the
    // new one.
    const Case cases[] = {
        {"the first load", false, {"1", "1"}, 2},
        {"the reload after a sent comment", true, {"1", "2", "1", "1"}, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases share one server, so the requests and routes of the case before must go, or
        // they would be counted and answered here.
        server.clearLog();
        server.clearRoutes();
        signIn("801");
        // Opening the screen loads page 1 at once, so its failure must be routed before that. In
        // the other case the route has to wait until both pages have loaded.
        if (!c.sendFirst) server.route("host.new", "GET", pageOne, backend::Reply::text("", 500));
        auto screen = openComments("201", "桥下积水");
        if (c.sendFirst) {
            scrollPastEnd(*screen, 10);
            // The list must have reached its end here; otherwise the scroll below would not show
            // that the send resets the end mark.
            ASSERT_EQ(screen->isEnd(), 1);
            server.route("host.new", "GET", pageOne, backend::Reply::text("", 500));
            screen->commentButtonPressed();
            typeAndSend(*screen, "最新");
            ASSERT_EQ(sentComments().size(), 1u);
        }
        ASSERT_FALSE(sdk::Toast::shownTexts().empty());
        // Only the last toast is compared, because the successful send shows one of its own before
        // the reload fails.
        EXPECT_EQ(sdk::Toast::shownTexts().back(), "网络请求失败失败！");
        EXPECT_FALSE(screen->publicProgress()->isShowing());
        const std::size_t before = screen->listArray().size();

        // Without the failing route the fixture's own page 1 answers again, with two comments.
        // After a send a route supplies the list with the new comment instead.
        server.clearRoutes();
        if (c.sendFirst) {
            server.route("host.new", "GET", pageOne,
                         listReply("0", R"([{"cid":"15","uid":"801","uname":"我","message":"最新","topid":"0"}])"));
        }
        scrollPastEnd(*screen, 10);
        EXPECT_EQ(pagesAsked(), c.pages);
        // The retry counts as page 1; a value of 2 would mean that the failed request had moved
        // the counter on.
        EXPECT_EQ(screen->currentPage(), 1);
        ASSERT_EQ(screen->listArray().size(), c.shown) << "was " << before;
        EXPECT_EQ(screen->diffInt(), 0);
    }
}

TEST_F(CommentsScreenTest, AFailedPageShowsTheToastAndIsAskedAgain) {
    // Only page 2 fails, so the screen opens normally and has two comments to keep.
    server.route("host.new", "GET", "/disclosure/main/getcomment?disclose_id=201&page=2",
                 backend::Reply::text("", 500));
    auto screen = openComments("201", "桥下积水");
    scrollPastEnd(*screen, 10);
    EXPECT_EQ(sdk::Toast::shownTexts(), (std::vector<std::string>{"网络请求失败失败！"}));
    EXPECT_EQ(screen->commentTable().comments().size(), 2u);
    EXPECT_FALSE(screen->publicProgress()->isShowing());
    server.clearRoutes();
    scrollPastEnd(*screen, 10);
    // The failed page is asked for again under the same number. Moving on to page 3 would leave a
    // gap in the list.
    EXPECT_EQ(pagesAsked(), (std::vector<std::string>{"1", "2", "2"}));
    EXPECT_EQ(screen->commentTable().comments().size(), 3u);
}

TEST_F(CommentsScreenTest, ASentCommentReloadsPageOneAlone) {
    // Sending needs a user: without one the send button brings up the sign-in screen and nothing
    // is posted.
    signIn("801");
    auto screen = openComments("201", "桥下积水");
    scrollPastEnd(*screen, 10);
    ASSERT_EQ(screen->commentTable().comments().size(), 3u);
    // Routed only after both pages have loaded, so the new list can come from nothing but the
    // reload.
    server.route("host.new", "GET", "/disclosure/main/getcomment?disclose_id=201&page=1",
                 listReply("0", R"([{"cid":"15","uid":"801","uname":"我","message":"最新","topid":"0"}])"));
    ASSERT_TRUE(ui::TouchDriver::tap(*screen->commentBarButton()));
    EXPECT_EQ(screen->currentMark(), DiscloseCommentingScreen::CommentMark::TipOff);
    typeAndSend(*screen, "最新");

    const auto bodies = sentComments();
    ASSERT_EQ(bodies.size(), 1u);
    // A comment on the tip-off itself quotes the tip-off's title as "tomessage" and names no
    // thread.
    EXPECT_EQ(bodies[0].get("tomessage").description(), "桥下积水");
    EXPECT_FALSE(bodies[0].find("topid"));
    EXPECT_EQ(sdk::Toast::shownTexts(), (std::vector<std::string>{"评论成功。"}));
    EXPECT_EQ(pagesAsked(), (std::vector<std::string>{"1", "2", "1"}));
    // The three comments loaded before are replaced by the reloaded page, not joined to it.
    ASSERT_EQ(screen->commentTable().comments().size(), 1u);
    EXPECT_EQ(screen->commentTable().comments()[0].message, "最新");
    // The mark goes back to Reply once the comment is sent, so TipOff holds only for the send it
    // was set for.
    EXPECT_EQ(screen->currentMark(), DiscloseCommentingScreen::CommentMark::Reply);
    EXPECT_FALSE(screen->publicProgress()->isShowing());
}

// A next page asked for while a comment is being sent: the queue answers it
// after the send, once the list has started over, and before the reloaded
// page 1. It is not placed: taken as the reload it would leave page 2 with
// page 1 after it.
TEST_F(CommentsScreenTest, APageAskedWhileACommentIsSentIsNotPlacedOverTheReloadedPageOne) {
    signIn("801");
    auto screen = openComments("201", "桥下积水");
    ASSERT_EQ(screen->commentTable().comments().size(), 2u);
    // The handler keeps the send unanswered until the gate opens, then lets the fixture's usual
    // reply through. That leaves time to ask for page 2 in between.
    server.handle("host.new", "POST", kSendPath, [opened = gate.future()](const backend::RecordedRequest&) {
        opened.wait();
        return backend::Reply::passToFiles();
    });
    server.route("host.new", "GET", "/disclosure/main/getcomment?disclose_id=201&page=1",
                 listReply("0", R"([{"cid":"15","uid":"801","uname":"我","message":"最新","topid":"0"}])"));
    ASSERT_TRUE(ui::TouchDriver::tap(*screen->commentBarButton()));
    const auto& panel = screen->input_textView();
    ASSERT_TRUE(panel);
    // The text is typed and sent by hand because typeAndSend settles the loop afterwards, and the
    // send cannot finish while the gate is closed.
    panel->contentView()->setText("最新");
    panel->sendBtnClicked(*panel->sendBtn());
    // The send must have reached the server before the drag, so that page 2 is queued behind it.
    ASSERT_TRUE(loop.runUntil([&] { return requestsFor(kSendPath).size() == 1; }));
    const auto& table = screen->commentTableView();
    // The same drag as in scrollPastEnd, without its settling, which would wait on the closed
    // gate.
    ui::ScrollDriver::drag(table, ui::Point(0, std::max(0.0, table->contentSize().height - table->bounds().size.height) + 10));
    // Makes sure that page 2 is really under way when the send is answered; without it the test
    // would prove nothing.
    ASSERT_TRUE(screen->commentTable().pageLoading());

    gate.open();
    settleTransitions();
    EXPECT_EQ(sdk::Toast::shownTexts(), (std::vector<std::string>{"评论成功。"}));
    // Page 2 was asked for and answered, yet the list below holds only the comment of the reloaded
    // page 1.
    EXPECT_EQ(pagesAsked(), (std::vector<std::string>{"1", "2", "1"}));
    ASSERT_EQ(screen->commentTable().comments().size(), 1u);
    EXPECT_EQ(screen->commentTable().comments()[0].message, "最新");
    EXPECT_EQ(screen->currentPage(), 1);
    EXPECT_FALSE(screen->publicProgress()->isShowing());
}

TEST_F(CommentsScreenTest, AReplyToATopLevelCommentSendsItsIdAsThreadAndKeepsTheTag) {
    signIn("801");
    auto screen = openComments("201", "桥下积水");
    auto header = std::dynamic_pointer_cast<Disclose_CommentSectionView>(
        screen->myTableView()->headerViewForSection(1));
    ASSERT_TRUE(header);
    ASSERT_TRUE(ui::TouchDriver::tap(*header->commentButton()));
    EXPECT_EQ(screen->currentMark(), DiscloseCommentingScreen::CommentMark::Reply);
    // The tag is the section of the header that was tapped.
    EXPECT_EQ(screen->currentTag(), 1);
    typeAndSend(*screen, "同意");

    const auto bodies = sentComments();
    ASSERT_EQ(bodies.size(), 1u);
    // Comment 13 has "topid" "0": it is its own thread.
    EXPECT_EQ(keys(bodies[0]), (std::vector<std::string>{"uid", "message", "topid", "fid", "fuid", "touid", "touname",
                                                          "tomessage", "sign", "disclose_id"}));
    // For a reply to a top-level comment the thread and the comment answered are the same, so
    // topid and fid are both 13. Likewise fuid and touid both name its writer, 713.
    EXPECT_EQ(bodies[0].get("topid").description(), "13");
    EXPECT_EQ(bodies[0].get("fid").description(), "13");
    EXPECT_EQ(bodies[0].get("fuid").description(), "713");
    EXPECT_EQ(bodies[0].get("touid").description(), "713");
    EXPECT_EQ(bodies[0].get("touname").description(), "市民丙");
    // A reply quotes the text of the comment it answers, where a comment on the tip-off quotes the
    // title.
    EXPECT_EQ(bodies[0].get("tomessage").description(), "排水口堵了。");
    EXPECT_EQ(screen->currentTag(), 1);
    EXPECT_EQ(screen->diffInt(), 0);
}

TEST_F(CommentsScreenTest, AViewLoadedAgainStartsOverAtPageOne) {
    auto screen = openComments("201", "桥下积水");
    scrollPastEnd(*screen, 10);
    ASSERT_EQ(screen->listArray().size(), 3u);
    ASSERT_EQ(screen->isEnd(), 1);
    // The screen has to be covered first: the memory warning then drops its view, and popping the
    // cover loads a new one.
    navigation->pushViewController(ui::ViewController::create(), ui::Animated::No);
    settleTransitions();
    ui::ViewController::simulateMemoryWarning();
    ASSERT_FALSE(screen->isViewLoaded());
    navigation->popViewControllerAnimated(ui::Animated::No);
    settle();
    ASSERT_TRUE(screen->isViewLoaded());
    // Page 1 alone, and the end mark of the old page 2 is forgotten.
    EXPECT_EQ(screen->listArray().size(), 2u);
    // If the mark stayed at 1, the next scroll would ask for nothing and page 2 would never come
    // back.
    EXPECT_EQ(screen->isEnd(), 0);
    scrollPastEnd(*screen, 10);
    EXPECT_EQ(pagesAsked(), (std::vector<std::string>{"1", "2", "1", "2"}));
    EXPECT_EQ(screen->listArray().size(), 3u);

    // An empty tip-off shows its picture again on the new view.
    auto empty = openComments("203", "噪音扰民");
    ASSERT_TRUE(empty->reportImageV());
    navigation->pushViewController(ui::ViewController::create(), ui::Animated::No);
    settleTransitions();
    ui::ViewController::simulateMemoryWarning();
    navigation->popViewControllerAnimated(ui::Animated::No);
    settle();
    ASSERT_TRUE(empty->reportImageV());
    // Comparing with the view as it is now shows that the picture was placed on the new view and
    // not left on the dropped one.
    EXPECT_EQ(empty->reportImageV()->superview(), empty->view());
}

TEST_F(CommentsScreenTest, TheTextIsKeptWithoutAUserOrAfterAFailedSendAndAnEmptyTextIsRefused) {
    auto screen = openComments("201", "桥下积水");
    // Opens the panel once; it stays in use for all three attempts below, as typeAndSend needs an
    // existing panel.
    screen->commentButtonPressed();
    typeAndSend(*screen, "留着");
    EXPECT_TRUE(navigation->presentedViewController()) << "the sign-in screen";
    EXPECT_EQ(screen->input_textView()->contentView()->text(), "留着");
    dismissPresented();

    signIn("801");
    typeAndSend(*screen, "");
    auto alert = shownAlert();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->messageLabel()->text(), "请输入评论内容");
    alert->buttonClicked(*alert->buttons()[0]);
    // Covers both attempts so far: neither the send without a user nor the empty text reached the
    // server.
    EXPECT_TRUE(sentComments().empty());

    server.route("host.new", "POST", kSendPath, backend::Reply::text("", 500));
    typeAndSend(*screen, "留着");
    EXPECT_EQ(sentComments().size(), 1u);
    // The list is compared whole, so the refused attempts before must not have shown a toast
    // either.
    EXPECT_EQ(sdk::Toast::shownTexts(), (std::vector<std::string>{"评论失败！"}));
    EXPECT_EQ(screen->input_textView()->contentView()->text(), "留着");
    EXPECT_FALSE(screen->publicProgress()->isShowing());
}

TEST_F(CommentsScreenTest, ACommentsHeaderReportsTheCommentAndARowTheReplyWithoutASignIn) {
    auto screen = openComments("201", "桥下积水");
    auto header = std::dynamic_pointer_cast<Disclose_CommentSectionView>(
        screen->commentTableView()->headerViewForSection(0));
    ASSERT_TRUE(header);
    ASSERT_TRUE(ui::TouchDriver::tap(*header->jubaoBtn()));
    settleTransitions();
    auto report = presentedPlaceholder(*navigation);
    ASSERT_TRUE(report);
    EXPECT_EQ(report->screenClassName(), "QVJubaoViewController");
    EXPECT_EQ(report->properties().get("commentModule").description(), "4");
    // ID is the cid of the reported record: 11 for the comment in section 0 and 12 for its first
    // reply below. The module number differs too, 4 for a comment and 3 for a reply.
    EXPECT_EQ(report->properties().get("ID").description(), "11");
    // The first report must be gone before the row is tapped, or the lookup below could find it
    // again.
    dismissPresented();

    ASSERT_TRUE(ui::TableDriver::tapRow(screen->commentTableView(), ui::IndexPath::forRow(0, 0)));
    settleTransitions();
    report = presentedPlaceholder(*navigation);
    ASSERT_TRUE(report);
    EXPECT_EQ(report->properties().get("commentModule").description(), "3");
    EXPECT_EQ(report->properties().get("ID").description(), "12");
}

TEST_F(CommentsScreenTest, LeavingTheScreenEmptiesThePanel) {
    // A second comments screen serves as the root, so that the one being tested can be popped.
    auto root = Disclose_CommentsViewController::create();
    showInNavigation(root);
    auto screen = Disclose_CommentsViewController::create();
    screen->setDetailCellModel(listRecord(R"({"disclose_id":"201","title":"桥下积水"})"));
    navigation->pushViewController(screen, ui::Animated::No);
    settleTransitions();
    screen->commentButtonPressed();
    screen->input_textView()->contentView()->setText("不要了");
    navigation->popViewControllerAnimated(ui::Animated::No);
    settleTransitions();
    // Only leaving drops the text; a failed send or a missing user keeps it in the panel.
    EXPECT_EQ(screen->input_textView()->contentView()->text(), "");
}

TEST_F(CommentsScreenTest, TheCommentsScreenLooksAsDrawn) {
    openComments("204", "公园设施损坏");
    EXPECT_TRUE(render::snapshotScreen("disclose_comments", goldenOptions()));
}
