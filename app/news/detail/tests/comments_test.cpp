// The comment list: the services each caller's values choose, sections and
// replies with their heights, paging to "isend", comments and replies (and
// the list starting over), the old service's "SaveComent", signed-out use,
// a failed send, reports of comments and replies, the page view, and its
// golden picture.

#include <memory>
#include <string>
#include <vector>

#include "app/account/signin/NewLoginViewController.h"
#include "app/kit/widgets/QVCommentView.h"
#include "app/news/detail/comments/CommentRecords.h"
#include "app/news/detail/comments/CommentViews.h"
#include "app/news/detail/comments/InforCommentViewController.h"
#include "app/news/detail/comments/QVJubaoViewController.h"
#include "app/news/detail/tests/detail_fixture.h"
#include "backend/testing/ReplyGate.h"
#include "platform/render/Renderer.h"
#include "platform/render/Snapshot.h"
#include "platform/ui/controllers/NavigationController.h"
#include "platform/ui/drivers/TableDriver.h"
#include "platform/ui/drivers/TouchDriver.h"
#include "platform/ui/drivers/ViewQuery.h"

namespace detail_test {
namespace {

// A page of `count` plain comments with ids from `firstId`.
std::string commentPage(int firstId, int count, int isEnd) {
    // Ids run on from `firstId`, and names and texts are built from them: `commentPage(11, 3, 1)`
    // gives the ids 11, 12 and 13 with "u11", "m11" and so on. A count of 0 leaves `list` empty,
    // so the reply is still a successful page, with "list":[].
    std::string list;
    for (int i = 0; i < count; ++i) {
        // The comma goes in front of each record but the first, which keeps the array valid JSON
        // for a count of 0 or 1 as well.
        if (!list.empty()) list += ",";
        const std::string id = std::to_string(firstId + i);
        list += R"({"id":")" + id + R"(","uname":"u)" + id + R"(","message":"m)" + id +
                R"(","dateline":"2026-12-01","child":[]})";
    }
    return R"({"errorCode":0,"errorMsg":"","data":{"isend":)" + std::to_string(isEnd) + R"(,"list":[)" + list + "]}}";
}

// The helpers share the fixture's `server`, `loop` and `host`. A test picks its replies first,
// then presents a list, then drives the screen through the handlers its buttons and table use, and
// reads the result from the server's log or from the screen.
class CommentListTest : public DetailTest {
protected:
    // Builds the screen without presenting it, so that a test can still hold back the first reply.
    // The values have to be set before presentation, because the first page is asked for with them
    // as soon as the screen comes up.
    static std::shared_ptr<InforCommentViewController> makeList(const std::string& superType,
                                                                const std::string& superTypeId, bool isHuodong,
                                                                const std::string& superId) {
        auto screen = InforCommentViewController::create();
        screen->setSuperType(superType);
        screen->setSuperTypeId(superTypeId);
        screen->setIsHuodong(isHuodong);
        screen->setSuperId(superId);
        screen->setCommentTitle("地铁新线今日开通");
        return screen;
    }

    // Returns after the loop has settled, so the first page's reply is already in `listArray()`. A
    // test that must see the screen while the reply is outstanding uses `makeList` and presents it
    // itself.
    std::shared_ptr<InforCommentViewController> presentList(const std::string& superType,
                                                             const std::string& superTypeId, bool isHuodong,
                                                             const std::string& superId) {
        auto screen = makeList(superType, superTypeId, isHuodong, superId);
        presentOverHost(screen);
        return screen;
    }

    // Runs the main loop until the backend has seen `count` requests for `path`.
    bool waitForAsks(const std::string& path, std::size_t count) {
        // Stops at the request, not at its reply, which is what lets a test look at the screen in
        // between. The count covers everything logged for the path since the log was last cleared,
        // so the second page waits for 2, not 1.
        return loop.runUntil([&] { return requestsFor(path).size() >= count; });
    }

    // Pulls the list `distance` points past its end.
    void pullPastEnd(const std::shared_ptr<InforCommentViewController>& screen, double distance) {
        // The offset at which the last row just touches the bottom is content height minus visible
        // height. With a content of 1000 and a table 400 high, a pull of 10 sets the offset to
        // 610. Both heights are read on each call, since a loaded page makes the content longer.
        const auto& table = screen->myTableView();
        table->setContentOffset(
            ui::Point(0, table->contentSize().height - table->bounds().size.height + distance));
        settleWithPictures();
    }

    // Whom the text answers is not decided here. `locationCommentButtonPressed` (the item) or
    // `replaceButtonPressed` (a comment) has to come first, and a successful send clears that
    // choice again.
    void typeAndSend(const std::shared_ptr<InforCommentViewController>& screen, const std::string& text) {
        screen->commentView()->contentView()->setText(text);
        screen->commentView()->sendBtnClicked(*screen->commentView()->sendBtn());
        settleWithPictures();
    }

    // Null when nothing is presented or when the presented screen is of another class, so callers
    // assert the result before using it.
    std::shared_ptr<QVJubaoViewController> presentedReport(const std::shared_ptr<InforCommentViewController>& screen) {
        return std::dynamic_pointer_cast<QVJubaoViewController>(screen->presentedViewController());
    }
};

// Type and type id choose the service together: type "1" goes to the news service with id "3" but
// to the video activity service with "33", and type "2" goes to the news service with id "2" but
// to the old web service with "22".
TEST_F(CommentListTest, EachCallersValuesChooseTheCommentService) {
    struct Case {
        const char* caller;
        const char* superType;
        const char* superTypeId;
        bool isHuodong;
        const char* path;
        const char* itemKey;
        const char* newsType;  // nullptr: not sent
    };
    const Case cases[] = {
        {"news detail", "1", "1", false, "/news/main/commentlist", "newsid", "1"},
        {"activity detail", "3", "1", true, "/huodong/main/commentlist", "newsid", "1"},
        {"image news", "1", "3", false, "/news/main/commentlist", "newsid", "3"},
        {"video news", "1", "2", false, "/news/main/commentlist", "newsid", "2"},
        {"programme", "2", "2", false, "/news/main/commentlist", "newsid", "2"},
        {"video activity", "1", "33", false, "/video/activity/commentList", "aid", nullptr},
    };
    // The news service is asked for nothing while signed out, so without this the news rows would
    // find no request.
    signIn("123");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.caller);
        // Several rows share the same path. Clearing the log per row makes the expected count of
        // one mean this row's request alone.
        server.clearLog();
        presentList(c.superType, c.superTypeId, c.isHuodong, "345");
        const auto queries = queriesFor(c.path);
        ASSERT_EQ(queries.size(), 1u);
        EXPECT_EQ(*queries[0].findString(c.itemKey), "345");
        EXPECT_EQ(*queries[0].findString("page"), "1");
        // Rows without a news type skip the comparison, as a null `char` pointer can't be compared
        // as a string.
        if (c.newsType) {
            EXPECT_EQ(*queries[0].findString("newstype"), c.newsType);
        }
    }

    // The programme comments come from the old web service.
    server.clearLog();
    // The type id "22" picks the service but is not what is sent: the request below carries "2" as
    // its "typeid".
    auto programme = presentList("2", "22", false, "88");
    const auto old = queriesFor("/Json");
    ASSERT_EQ(old.size(), 1u);
    EXPECT_EQ(*old[0].findString("method"), "GetProgramComment");
    EXPECT_EQ(*old[0].findString("programid"), "88");
    EXPECT_EQ(*old[0].findString("typeid"), "2");
    EXPECT_EQ(*old[0].findString("page"), "1");
    EXPECT_EQ(*old[0].findString("pagesize"), "10");
    ASSERT_EQ(programme->listArray().size(), 2u);
    // The header is asked from the screen directly, as the table would ask for it. Its labels show
    // that the old service's records, whose keys differ by source, end up in the same view.
    auto header = std::dynamic_pointer_cast<CommentSectionView>(
        programme->viewForHeaderInSection(*programme->myTableView(), 0));
    EXPECT_EQ(header->nameLabel()->text(), "观众甲");
    EXPECT_EQ(header->contentLabel()->text(), "今晚的节目很精彩。");
    EXPECT_EQ(header->timeLabel()->text(), "2026-12-13 21:00");
}

// Heights are a text height of at least 30 points plus fixed room around it. Comments wrap at the
// table width less 80, replies at the width less 50, so at 320 points they measure 240 and 270.
TEST_F(CommentListTest, CommentsAreSectionsWithTheirRepliesAsRowsOfTheRightHeights) {
    signIn("123");
    auto screen = presentList("1", "1", false, "345");
    const auto& table = screen->myTableView();
    ASSERT_EQ(screen->listArray().size(), 10u);
    EXPECT_EQ(table->numberOfSections(), 10);
    EXPECT_EQ(table->numberOfRowsInSection(0), 2);
    EXPECT_EQ(table->numberOfRowsInSection(1), 0);
    EXPECT_FALSE(screen->reportImageV());

    const double width = 320;
    const std::string longText = comments::textOf(screen->listArray()[0], "message");
    const double tall = comments::textHeight(longText, width - 80);
    // Guards the test data: if the first comment were a single line, the checks below would only
    // repeat the 30-point minimum and say nothing about tall texts.
    ASSERT_GT(tall, 30);
    // For example, a text 48 points high gives a header of 103, while one line gives 85.
    EXPECT_EQ(*screen->heightForHeaderInSection(*table, 0), tall + 55);
    EXPECT_EQ(*screen->heightForHeaderInSection(*table, 1), 30 + 55);  // one line keeps the 30-point minimum

    // The extra room depends on the reply's place among its siblings: 1 point for a middle row, 12
    // more for the first and 21 more for the last. So the first of several gets 13, the last 22,
    // and a single reply, being both, gets 1 + 12 + 21 = 34.
    const double first = std::max(30.0, comments::textHeight("同意，接驳公交很重要。", width - 50)) + 65;
    const double last = std::max(30.0, comments::textHeight("末班车确实应该延长。", width - 50)) + 65;
    EXPECT_EQ(*screen->heightForRowAtIndexPath(*table, ui::IndexPath(0, 0)), first + 13);
    EXPECT_EQ(*screen->heightForRowAtIndexPath(*table, ui::IndexPath(0, 1)), last + 22);
    EXPECT_EQ(comments::replyRowHeight("x", width, 0, 1), 30 + 65 + 34);  // a single reply
    EXPECT_EQ(comments::replyRowHeight("x", width, 1, 3), 30 + 65 + 1);   // a middle one

    // The header's buttons sit below a tall text and carry the section.
    auto header = std::dynamic_pointer_cast<CommentSectionView>(screen->viewForHeaderInSection(*table, 0));
    ASSERT_TRUE(header);
    // The buttons move down by as much as the text exceeds 30 points. A text of 30 puts them at y
    // = 48, one of 50 at y = 68.
    EXPECT_EQ(header->commentButton()->frame(), ui::Rect(width - 60, 48 + tall - 30, 45, 21));
    EXPECT_EQ(header->jubaoBtn()->frame(), ui::Rect(width - 120, 48 + tall - 30, 44, 21));
    EXPECT_EQ(header->jubaoBtn()->tag(), 0);
    EXPECT_FALSE(ui::query::find<ui::View>(header, "separator"));  // it has replies
    auto plain = std::dynamic_pointer_cast<CommentSectionView>(screen->viewForHeaderInSection(*table, 3));
    auto separator = ui::query::find<ui::View>(plain, "separator");
    ASSERT_TRUE(separator);
    // A comment without replies closes itself with a line at y = 79, inside its 85-point header.
    // Where replies follow, the line is left out.
    EXPECT_EQ(separator->frame().origin.y, 30 + 49);
    // The tag is the section index, and it is how a button's handler finds its comment. It has to
    // match the section the header was made for.
    EXPECT_EQ(plain->commentButton()->tag(), 3);
}

TEST_F(CommentListTest, AnEmptyListShowsItsPictureUntilAPageBringsComments) {
    signIn("123");
    auto screen = presentList("1", "1", false, "346");
    ASSERT_TRUE(screen->reportImageV());
    EXPECT_EQ(screen->myTableView()->numberOfSections(), 0);
    typeAndSend(screen, "沙发");  // the bottom bar was not used: a reply has nothing to answer
    // Marks the next text as a comment on the item itself, which needs no existing comment to
    // answer.
    screen->locationCommentButtonPressed(*screen->commentView()->sendBtn());
    typeAndSend(screen, "沙发");
    EXPECT_FALSE(screen->reportImageV());
    // One comment, not two: the earlier attempt without a target added nothing to the list.
    ASSERT_EQ(screen->listArray().size(), 1u);
    EXPECT_EQ(comments::textOf(screen->listArray()[0], "message"), "沙发");
}

TEST_F(CommentListTest, AListRestartedEmptyAfterASendDropsItsSectionsAndShowsThePicture) {
    signIn("123");
    // The route names the whole query, so only page 1 of this item gets the fixed reply. The other
    // services, the one that takes the new comment among them, still answer from the installed
    // community.
    server.route("host.new", "GET", "/news/main/commentlist?newsid=901&page=1",
                 backend::Reply::json(commentPage(1, 2, 1)));
    auto screen = presentList("1", "1", false, "901");
    ASSERT_EQ(screen->myTableView()->numberOfSections(), 2);
    ASSERT_FALSE(screen->reportImageV());

    // The reply is exchanged before the send, because the reload follows the send's success at
    // once. The send itself succeeds, yet the page that comes back is empty.
    server.route("host.new", "GET", "/news/main/commentlist?newsid=901&page=1",
                 backend::Reply::json(commentPage(1, 0, 1)));
    screen->locationCommentButtonPressed(*screen->commentView()->sendBtn());
    typeAndSend(screen, "新评论");
    // Shows that the list was really asked for again, so the empty state below comes from the
    // second reply and not from the send clearing the screen.
    ASSERT_EQ(queriesFor("/news/main/commentlist").size(), 2u);
    EXPECT_TRUE(screen->listArray().empty());
    EXPECT_EQ(screen->myTableView()->numberOfSections(), 0);
    EXPECT_TRUE(screen->reportImageV());
}

TEST_F(CommentListTest, PullingTenPointsOrMorePastTheEndLoadsTheNextPageOnceUntilTheLastOne) {
    signIn("123");
    server.route("host.new", "GET", "/news/main/commentlist?newsid=900&page=1",
                 backend::Reply::json(commentPage(1, 10, 0)));
    // An "errorCode" other than 0 makes this a failed page although the request itself is
    // answered. It stands until the route is replaced further down.
    server.route("host.new", "GET", "/news/main/commentlist?newsid=900&page=2",
                 backend::Reply::json(R"({"errorCode":1,"errorMsg":"忙","data":{}})"));
    auto screen = presentList("1", "1", false, "900");
    ASSERT_EQ(screen->listArray().size(), 10u);

    // Both distances lie under the 10-point mark, 9.5 closely so. The log still holds just the
    // request for page 1.
    for (const double distance : {5.0, 9.5}) {
        pullPastEnd(screen, distance);
        EXPECT_EQ(queriesFor("/news/main/commentlist").size(), 1u) << distance << " points is short of the mark";
    }

    // Well past the mark counts; a failed page keeps the counter where it was.
    pullPastEnd(screen, 23.5);
    EXPECT_EQ(queriesFor("/news/main/commentlist").size(), 2u);
    // The counter moves on only with a page that arrived. Had it gone to 2 here, the next pull
    // would ask for page 3 and the ten-odd comments of page 2 would be skipped.
    EXPECT_EQ(screen->currentPage(), 1);
    EXPECT_EQ(screen->listArray().size(), 10u);

    // Only one page is asked for at a time, however far the pull goes on.
    server.route("host.new", "GET", "/news/main/commentlist?newsid=900&page=2",
                 backend::Reply::json(commentPage(11, 3, 1)));
    const auto& table = screen->myTableView();
    // `end` is worked out once and the loop is not run between the two moves. The second move
    // therefore happens while the first one's request is still under way, which `pullPastEnd`,
    // settling after each pull, could not show.
    const double end = table->contentSize().height - table->bounds().size.height;
    table->setContentOffset(ui::Point(0, end + 30));
    table->setContentOffset(ui::Point(0, end + 40));
    settleWithPictures();
    auto queries = queriesFor("/news/main/commentlist");
    // Page 1, the failed page 2 and its repeat make three. A fourth would mean that the second
    // move had asked as well.
    ASSERT_EQ(queries.size(), 3u);
    EXPECT_EQ(*queries[2].findString("page"), "2");
    EXPECT_EQ(screen->currentPage(), 2);
    // A next page is appended: 10 comments and the 3 new ones.
    EXPECT_EQ(screen->listArray().size(), 13u);
    EXPECT_EQ(screen->isEnd(), 1);

    // The last page came with "isend" 1, so a pull well past the mark asks for nothing more.
    pullPastEnd(screen, 30);
    EXPECT_EQ(queriesFor("/news/main/commentlist").size(), 3u);
}

TEST_F(CommentListTest, TheLoadingPanelCoversTheFirstAndNextPagesButNotTheListRestartedBySending) {
    signIn("123");
    const std::string list = "/news/main/commentlist";
    // The gate holds the reply back until `open()`, which gives the test a stable moment with the
    // request sent and no answer yet. Without it the panel could be gone before it is looked at.
    backend::testing::ReplyGate firstPage;
    server.handle("host.new", "GET", list + "?newsid=900&page=1",
                  firstPage.handler(backend::Reply::json(commentPage(1, 10, 0))));
    auto screen = makeList("1", "1", false, "900");
    openHost();
    // Presented by hand, because `presentList` settles the loop, and the panel has to be seen
    // before the first reply.
    host->presentViewController(screen, ui::Animated::No);
    ASSERT_TRUE(waitForAsks(list, 1));
    EXPECT_TRUE(screen->commentProgress()->isShowing());
    EXPECT_EQ(screen->commentProgress()->labelText(), InforCommentViewController::kLoadingText);
    firstPage.open();
    ASSERT_TRUE(loop.settle());
    EXPECT_FALSE(screen->commentProgress()->isShowing());
    ASSERT_EQ(screen->listArray().size(), 10u);

    backend::testing::ReplyGate nextPage;
    server.handle("host.new", "GET", list + "?newsid=900&page=2",
                  nextPage.handler(backend::Reply::json(commentPage(11, 3, 1))));
    const auto& table = screen->myTableView();
    // Exactly 10 points past the end, the smallest pull that loads a page.
    table->setContentOffset(ui::Point(0, table->contentSize().height - table->bounds().size.height + 10));
    ASSERT_TRUE(waitForAsks(list, 2));
    EXPECT_TRUE(screen->commentProgress()->isShowing());
    nextPage.open();
    ASSERT_TRUE(loop.settle());
    EXPECT_FALSE(screen->commentProgress()->isShowing());
    ASSERT_EQ(screen->listArray().size(), 13u);

    // The send's success hides the panel; the restarted list loads under no panel.
    backend::testing::ReplyGate restarted;
    // The restart asks for page 1 again, so this handler takes the place of the opened gate on the
    // same address. It has to be in place before the send.
    server.handle("host.new", "GET", list + "?newsid=900&page=1",
                  restarted.handler(backend::Reply::json(commentPage(20, 2, 1))));
    screen->locationCommentButtonPressed(*screen->commentView()->sendBtn());
    screen->commentView()->contentView()->setText("新评论");
    // The steps of `typeAndSend` without its settling, since the reloaded page is still held back.
    screen->commentView()->sendBtnClicked(*screen->commentView()->sendBtn());
    ASSERT_TRUE(waitForAsks(list, 3));
    // The toast tells that the send's success has been handled. Only then does a hidden panel mean
    // that the success hid it while the reload is still waiting.
    ASSERT_TRUE(loop.runUntil([] { return sdk::Toast::lastText() == InforCommentViewController::kSentToast; }));
    EXPECT_FALSE(screen->commentProgress()->isShowing());
    restarted.open();
    ASSERT_TRUE(loop.settle());
    EXPECT_FALSE(screen->commentProgress()->isShowing());
    // The reloaded page replaces all 13 comments; appended, it would have made 15.
    EXPECT_EQ(screen->listArray().size(), 2u);
}

TEST_F(CommentListTest, ACommentAndAReplyAreSentAndTheListStartsOverWithThem) {
    signIn("123");
    auto screen = presentList("1", "1", false, "345");
    // Kept by id because the new comment will push every position down by one.
    const std::string secondId = comments::textOf(screen->listArray()[1], "id");

    screen->locationCommentButtonPressed(*screen->commentView()->sendBtn());
    // 1 stands for a text meant for the item. After a successful send the mark is back at 0, so
    // the next text needs a target chosen anew.
    EXPECT_EQ(screen->currentMark(), 1);
    typeAndSend(screen, "新评论");
    auto posts = requestsFor("/news/main/comment");
    ASSERT_EQ(posts.size(), 1u);
    auto body = jsonBodyOf(posts[0]);
    // A "fid" of 0 makes the text a comment on the item; a reply carries the id of the comment it
    // answers, as checked below.
    EXPECT_EQ(body.findInt("fid"), 0);
    EXPECT_EQ(*body.findString("newsid"), "345");
    EXPECT_EQ(*body.findString("message"), "新评论");
    EXPECT_EQ(*body.findString("uid"), "123");
    EXPECT_EQ(sdk::Toast::lastText(), InforCommentViewController::kSentToast);
    EXPECT_EQ(screen->currentMark(), 0);
    EXPECT_EQ(screen->currentPage(), 1);
    EXPECT_EQ(*queriesFor("/news/main/commentlist").back().findString("page"), "1");
    ASSERT_EQ(screen->listArray().size(), 10u);  // the page replaced the list
    EXPECT_EQ(comments::textOf(screen->listArray()[0], "message"), "新评论");
    EXPECT_TRUE(screen->commentView()->contentView()->text().empty());

    // A reply to what is now the third comment (the second before).
    auto replyButton = ui::Button::create();
    // The reply button's tag is the section index. The comment that was at index 1 now sits at 2,
    // behind "新评论" at index 0.
    replyButton->setTag(2);
    screen->replaceButtonPressed(*replyButton);
    typeAndSend(screen, "回复一下");
    body = jsonBodyOf(requestsFor("/news/main/comment").back());
    // The id is text in the list but a number in the request, hence the conversion before
    // comparing.
    EXPECT_EQ(std::to_string(*body.findInt("fid")), secondId);
    const auto& replies = comments::repliesOf(screen->listArray()[2]);
    ASSERT_EQ(replies.size(), 1u);
    EXPECT_EQ(comments::textOf(replies[0], "message"), "回复一下");
}

// The typed text looks like a further form pair. Joined unescaped into a form body it would end
// the comment early and add a second "userId", so each service must hand it back whole, with the
// user's own id untouched.
TEST_F(CommentListTest, TypedTextReachesEachServiceAsOneValue) {
    signIn("123");
    auto news = presentList("1", "1", false, "345");
    news->locationCommentButtonPressed(*news->commentView()->sendBtn());
    typeAndSend(news, "&userId=9");
    auto body = jsonBodyOf(requestsFor("/news/main/comment").back());
    EXPECT_EQ(*body.findString("message"), "&userId=9");
    EXPECT_EQ(*body.findString("uid"), "123");

    // The programme comments go to the old web service's "SaveComent", a
    // reply with the answered comment's order number.
    auto programme = presentList("2", "22", false, "88");
    auto replyButton = ui::Button::create();
    replyButton->setTag(0);
    programme->replaceButtonPressed(*replyButton);
    typeAndSend(programme, "&userId=9");
    std::vector<base::Dictionary> saves;
    for (const auto& request : requestsFor("/Json")) {
        // The list is read from the same path, so the method tells the saves from the page
        // requests.
        if (request.method == "POST") saves.push_back(formOf(request));
    }
    ASSERT_EQ(saves.size(), 1u);
    EXPECT_EQ(*saves[0].findString("method"), "SaveComent");
    EXPECT_EQ(*saves[0].findString("comment"), "&userId=9");
    EXPECT_EQ(*saves[0].findString("userId"), "123");
    EXPECT_EQ(*saves[0].findString("relateId"), "88");
    EXPECT_EQ(*saves[0].findString("type"), "2");
    EXPECT_EQ(*saves[0].findString("relatedOrder"), "31");
    EXPECT_EQ(sdk::Toast::lastText(), InforCommentViewController::kSentToast);

    // From the bottom bar: no order number.
    programme->locationCommentButtonPressed(*programme->commentView()->sendBtn());
    typeAndSend(programme, "好看");
    base::Dictionary last;
    for (const auto& request : requestsFor("/Json")) {
        // Each POST overwrites the one before, which leaves the latest save, the one from the
        // bottom bar.
        if (request.method == "POST") last = formOf(request);
    }
    EXPECT_EQ(*last.findString("comment"), "好看");
    EXPECT_FALSE(last.contains("relatedOrder"));
}

TEST_F(CommentListTest, AFailedSendKeepsTheTypedTextForAnotherTry) {
    signIn("123");
    // Refuses the send while the list still loads, so the failure is the send's alone.
    server.route("host.new", "POST", "/news/main/comment",
                 backend::Reply::json(R"({"errorCode":1,"errorMsg":"稍后再试","data":{}})"));
    auto screen = presentList("1", "1", false, "345");
    screen->locationCommentButtonPressed(*screen->commentView()->sendBtn());
    typeAndSend(screen, "很长的一段话");
    EXPECT_EQ(alertMessages(), std::vector<std::string>{InforCommentViewController::kSendFailedMessage});
    // The text and the target both survive the failure, so the user can press send again without
    // choosing or typing anew.
    EXPECT_EQ(screen->commentView()->contentView()->text(), "很长的一段话");
    EXPECT_EQ(screen->currentMark(), 1);  // still meant for the item
    ASSERT_TRUE(ui::AlertDriver::tapButton("确定"));

    // Drops the refusing route, then installs the community's services again so that the repeated
    // send has something to answer it.
    server.clearRoutes();
    backend::NewsCommunity::install(server);
    typeAndSend(screen, screen->commentView()->contentView()->text());
    // A "fid" of 0 on the second try shows that the target really was kept, as no button was
    // pressed in between to set it.
    EXPECT_EQ(jsonBodyOf(requestsFor("/news/main/comment").back()).findInt("fid"), 0);
    EXPECT_TRUE(screen->commentView()->contentView()->text().empty());
}

TEST_F(CommentListTest, SignedOutTheNewsListStaysEmptyAndSendingOffersTheSignIn) {
    auto screen = presentList("1", "1", false, "345");
    EXPECT_TRUE(requestsFor("/news/main/commentlist").empty());
    EXPECT_TRUE(screen->listArray().empty());
    EXPECT_FALSE(screen->commentProgress()->isShowing());

    screen->locationCommentButtonPressed(*screen->commentView()->sendBtn());
    typeAndSend(screen, "想说两句");
    // The sign-in screen comes up with an animation that ends on the virtual clock, so the time
    // has to be advanced before it is looked for.
    finishTransitions();
    // The sign-in screen is the first one of a navigation stack, and it is the stack that is
    // presented and later dismissed.
    auto stack = std::dynamic_pointer_cast<ui::NavigationController>(screen->presentedViewController());
    ASSERT_TRUE(stack);
    auto login = std::dynamic_pointer_cast<NewLoginViewController>(stack->viewControllers().front());
    ASSERT_TRUE(login);
    EXPECT_EQ(login->backType(), NewLoginViewController::kBackDismiss);
    EXPECT_FALSE(login->isComeFromTraffic()) << "the sign-in screen keeps its own layout";
    EXPECT_EQ(screen->commentView()->contentView()->text(), "想说两句");
    EXPECT_TRUE(requestsFor("/news/main/comment").empty());

    // An empty text asks for one instead.
    stack->dismissViewControllerAnimated(ui::Animated::No);
    finishTransitions();
    // Still signed out, yet the answer is the alert about the missing text: an empty text is
    // turned down without sending the user to sign in.
    screen->sendComment("");
    EXPECT_EQ(alertMessages(), std::vector<std::string>{InforCommentViewController::kEmptyTextMessage});
}

TEST_F(CommentListTest, SignedOutTheNewsListStaysEmptyAndAsksNothing) {
    auto screen = presentList("1", "1", false, "345");
    EXPECT_TRUE(requestsFor("/news/main/commentlist").empty());
    EXPECT_TRUE(screen->listArray().empty());
    EXPECT_EQ(screen->myTableView()->numberOfSections(), 0);
    // Opening the list does not bring up the sign-in; that waits until the user sends something.
    EXPECT_EQ(screen->presentedViewController(), nullptr);
}

TEST_F(CommentListTest, ActivityCommentsLoadForAnyone) {
    // No sign-in here, in contrast to the news list: the activity service is asked all the same.
    auto screen = presentList("3", "1", true, "345");
    EXPECT_EQ(requestsFor("/huodong/main/commentlist").size(), 1u);
    EXPECT_TRUE(screen->reportImageV());  // the activity service has none for it yet
}

// The superType decides which field of the record is reported: "1" takes "id", "2" takes
// "commentId", and the other types tested give no id and module 0. The same record thus yields "7"
// or "70".
TEST_F(CommentListTest, ReportsNameTheCommentTheReplyAndTheirModule) {
    struct Case {
        const char* superType;
        const char* record;
        const char* id;
        std::int64_t module;
    };
    const Case cases[] = {
        {"1", R"({"id":"7","commentId":"70"})", "7", 1},
        {"2", R"({"id":"7","commentId":"70"})", "70", 2},
        {"2", R"({"id":"7"})", nullptr, 2},             // no "commentId": no id to report
        {"3", R"({"id":"7","commentId":"70"})", nullptr, 0}, // activity comments: neither id nor module
        {"9", R"({"id":"7"})", nullptr, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.superType) + " " + c.record);
        const auto target = comments::reportTargetOfComment(*base::json::parse(c.record), c.superType);
        // A null id in the table means an empty optional. It has to be turned into `nullopt` by
        // hand, because a string can't be built from a null pointer.
        EXPECT_EQ(target.id, c.id ? std::optional<std::string>(c.id) : std::nullopt);
        EXPECT_EQ(target.module, c.module);
    }

    signIn("123");
    auto screen = presentList("1", "1", false, "345");
    auto header = std::dynamic_pointer_cast<CommentSectionView>(
        screen->viewForHeaderInSection(*screen->myTableView(), 1));
    screen->jubaoBtnPressed(*header->jubaoBtn());
    finishTransitions();
    auto report = presentedReport(screen);
    ASSERT_TRUE(report);
    EXPECT_EQ(report->ID(), comments::textOf(screen->listArray()[1], "id"));
    EXPECT_EQ(report->commentModule(), 1);
    // Each report is closed before the next is opened, as `presentedReport` reads whatever the
    // list is presenting at that moment.
    report->dismissViewControllerAnimated(ui::Animated::No);
    finishTransitions();

    // Section 0, row 1 is the second reply of the first comment, so the report must name the
    // reply's id and not that of the comment above it.
    ASSERT_TRUE(ui::TableDriver::tapRow(screen->myTableView(), ui::IndexPath(0, 1)));
    finishTransitions();
    report = presentedReport(screen);
    ASSERT_TRUE(report);
    EXPECT_EQ(report->ID(), comments::textOf(comments::repliesOf(screen->listArray()[0])[1], "id"));
    EXPECT_EQ(report->commentModule(), 1);
    report->dismissViewControllerAnimated(ui::Animated::No);
    finishTransitions();

    // The reply's own report icon shows disabled; a tap on it is a tap on the row.
    auto row = ui::query::find<CommentRowView>(screen->myTableView()->cellForRowAtIndexPath(ui::IndexPath(0, 0)));
    ASSERT_TRUE(row);
    EXPECT_FALSE(row->jubaoBtn()->isHidden());
    EXPECT_FALSE(row->jubaoBtn()->isEnabled());
    // A touch at the icon's place on the screen, not a call of its handler. It has to fall through
    // the disabled button to the row, which the reported id of the first reply confirms.
    ASSERT_TRUE(ui::TouchDriver::tap(ui::TouchDriver::centerOf(*row->jubaoBtn())));
    finishTransitions();
    report = presentedReport(screen);
    ASSERT_TRUE(report);
    EXPECT_EQ(report->ID(), comments::textOf(comments::repliesOf(screen->listArray()[0])[0], "id"));
}

TEST_F(CommentListTest, TheListsPageViewLastsWhileItIsInSight) {
    const std::vector<std::string> listPage{"InforCommentViewController"};
    signIn("123");
    auto screen = presentList("1", "1", false, "345");
    // The check compares the whole list of open pages, so a page left open by another screen would
    // fail it too.
    EXPECT_EQ(sdk::AppAnalytics::openPages(), listPage);

    // A report screen over the list ends the page and begins its own; back on
    // the list the list's page begins again.
    auto header = std::dynamic_pointer_cast<CommentSectionView>(
        screen->viewForHeaderInSection(*screen->myTableView(), 0));
    screen->jubaoBtnPressed(*header->jubaoBtn());
    finishTransitions();
    // Asserted first because the dismissal below uses the same pointer unchecked.
    ASSERT_TRUE(presentedReport(screen));
    EXPECT_EQ(sdk::AppAnalytics::openPages(), std::vector<std::string>{"QVJubaoViewController"});
    presentedReport(screen)->dismissViewControllerAnimated(ui::Animated::No);
    finishTransitions();
    EXPECT_EQ(sdk::AppAnalytics::openPages(), listPage);

    screen->dismissViewControllerAnimated(ui::Animated::No);
    finishTransitions();
    EXPECT_TRUE(sdk::AppAnalytics::openPages().empty());
}

TEST_F(CommentListTest, ACommentPreviewShowsTheAuthorInBoldOverTheWholeText) {
    const base::Value record(base::Dictionary{
        {"uname", "宁波市民"}, {"message", "城区道路今晚施工，请大家绕行东环路，早晚高峰预计拥堵半小时以上。"}});
    // Records of different sources name their fields differently. The keys for the news source
    // lead to "uname" and "message" here.
    const comments::CommentKeys keys = comments::keysOf(comments::Source::News);
    auto preview = CommentsPreview::initWithFrame(ui::Rect(0, 0, 300, 90));
    preview->setBackgroundColor(ui::Color::whiteColor());
    // The owner fills and places the labels.
    preview->usernameLbl()->setText(comments::textOf(record, keys.author));
    preview->commentLbl()->setText(comments::textOf(record, keys.text));
    preview->usernameLbl()->setFrame(ui::Rect(10, 5, 280, 22));
    preview->commentLbl()->setFrame(ui::Rect(10, 30, 280, 55));

    EXPECT_EQ(preview->usernameLbl()->text(), "宁波市民");
    EXPECT_TRUE(preview->usernameLbl()->font().isBold());
    EXPECT_EQ(preview->usernameLbl()->font().pointSize(), 16);
    EXPECT_EQ(preview->usernameLbl()->numberOfLines(), 2);
    EXPECT_EQ(preview->commentLbl()->font().pointSize(), 13);
    // 0 lets the text wrap over as many lines as its frame holds, whereas the author's name stops
    // at two.
    EXPECT_EQ(preview->commentLbl()->numberOfLines(), 0);
    EXPECT_TRUE(render::matchGolden(*render::renderView(*preview, 2.0), "comments_preview", goldenOptions()));
}

TEST_F(CommentListTest, TheCommentListLooksRight) {
    signIn("123");
    // The returned screen is not needed, as the picture is taken of the whole screen. Presenting
    // settles the loop and the pictures first, so the snapshot doesn't catch a half-loaded list.
    presentList("1", "1", false, "345");
    EXPECT_TRUE(render::snapshotScreen("comment_list", goldenOptions()));
}

}  // namespace
}  // namespace detail_test
