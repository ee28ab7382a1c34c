// The private notices: the list with its counts, unread dots and deletes,
// and a notice's thread: the notice and comment layouts, the answers and
// the refusal of an empty one.

#include <gtest/gtest.h>

#include <functional>

#include "app/news/rows/PrivateRecords.h"
#include "app/settings/notices/PrivateViews.h"
#include "app/settings/notices/PrivatesInfoDetailViewController.h"
#include "app/settings/notices/PrivatesInfoSettingViewController.h"
#include "platform/net/HostMap.h"
#include "platform/render/Snapshot.h"
#include "platform/ui/drivers/TableDriver.h"
#include "platform/ui/drivers/TextInputDriver.h"
#include "platform/ui/drivers/TouchDriver.h"
#include "platform/ui/scroll/ScrollView.h"
#include "platform/ui/table/TableViewCell.h"
#include "platform/ui/textinput/TextView.h"
#include "platform/ui/views/Button.h"
#include "platform/ui/views/Label.h"
#include "settings_fixture.h"

using namespace settings_test;

namespace {

// Runs the notice list and the thread it opens as real screens against a local backend whose
// replies the tests script by method name. A typical test opens the list at the root of the shared
// navigation stack, acts on it through the touch, table and text drivers, then checks the views
// and the form fields the backend received. Replies are handled while the loop settles, so checks
// made before settle see the state with a request still pending. The thread helper reads what that
// same stack presents, so it needs a list already shown there.
class NoticesTest : public SettingsTest {
protected:
    // The base fixture is set up first, and the sign-in comes before any screen is made, so the
    // requests checked below carry kUser as their userId.
    void SetUp() override {
        SettingsTest::SetUp();
        signIn(kUser);
    }

    // The list as its name opens it, the root of a stack.
    std::shared_ptr<PrivatesInfoSettingViewController> openList() {
        auto list = std::dynamic_pointer_cast<PrivatesInfoSettingViewController>(
            ScreenTable::makeScreen("PrivatesInfoSettingViewController"));
        // EXPECT rather than ASSERT, because a fatal assertion can't be used in a function that
        // returns a value. A failure returns null, and the callers stop on their own ASSERT_TRUE.
        EXPECT_TRUE(list);
        if (!list) return nullptr;
        showInNavigation(list);
        // Waits for the first page to load, so a caller finds the rows and counts already filled
        // in.
        EXPECT_TRUE(loop.settle());
        return list;
    }

    // The PrivateView sits in the cell's content view under tag 1. The result is null when the
    // table has no cell for the row or the tagged view is of another type.
    std::shared_ptr<PrivateView> rowView(const std::shared_ptr<PrivatesInfoSettingViewController>& list, long row) {
        auto cell = list->privateInfoTable()->cellForRowAtIndexPath(ui::IndexPath{0, row});
        if (!cell) return nullptr;
        return std::dynamic_pointer_cast<PrivateView>(cell->contentView()->viewWithTag(1));
    }

    // Reads the records the screen holds, in list order, not the cells the table has drawn.
    std::vector<std::string> listedIds(const PrivatesInfoSettingViewController& list) {
        std::vector<std::string> ids;
        for (const auto& record : list.privateInfoList()) ids.push_back(record->noticeId);
        return ids;
    }

    // The detail of a notice, presented from the list.
    std::shared_ptr<PrivatesInfoDetailViewController> openThread(
        const std::shared_ptr<PrivatesInfoSettingViewController>& list, long row) {
        // The presented controller can be read only after the transition ends, and the thread's
        // own request is answered only in the settle after that. If the tap opens something else,
        // the cast gives null and the caller's ASSERT_TRUE ends the test.
        EXPECT_TRUE(ui::TableDriver::tapRow(list->privateInfoTable(), ui::IndexPath{0, row}));
        finishTransitions();
        auto detail = std::dynamic_pointer_cast<PrivatesInfoDetailViewController>(navigation->presentedViewController());
        EXPECT_TRUE(detail);
        EXPECT_TRUE(loop.settle());
        return detail;
    }

    // Searches by NewsPreview, so one helper serves the notice layout and the comment layout
    // alike. The expected lists also check the order in which the entries are found.
    static std::vector<std::string> headings(const std::shared_ptr<ui::View>& root) {
        std::vector<std::string> texts;
        for (const auto& entry : ui::query::findAll<NewsPreview>(root)) texts.push_back(entry->titleLbl()->text());
        return texts;
    }

    // Typing goes to whatever has the focus, so the answer field is focused first. A failed focus
    // leaves only this helper, and the calling test goes on.
    void typeAnswer(const std::shared_ptr<PrivatesInfoDetailViewController>& detail, const std::string& text) {
        ASSERT_TRUE(ui::TextInputDriver::focus(detail->commetText()));
        ui::TextInputDriver::type(text);
    }
};

}  // namespace

TEST_F(NoticesTest, TheListShowsTheCountsAndMarksUnreadNotices) {
    auto list = openList();
    ASSERT_TRUE(list);
    // The label shows the counts the server sent, not a count of the rows: it says 12 in all while
    // four notices are listed.
    EXPECT_EQ(list->textLab()->text(), "3封未读/共12封");
    EXPECT_EQ(listedIds(*list), (std::vector<std::string>{"501", "502", "503", "504"}));
    const auto calls = callsOf("GetMyNotice");
    ASSERT_EQ(calls.size(), 1u);
    // The whole form is compared, so an extra or missing field fails as well as a wrong value.
    // Field names must match letter for letter.
    EXPECT_EQ(calls[0], (backend::FormPairs{{"method", "GetMyNotice"},
                                            {"userId", kUser},
                                            {"isRetrunTotalCount", "1"},
                                            {"requiredPage", "1"},
                                            {"numPerPage", "20"},
                                            {"appVersion", "2.1"}}));

    auto unread = rowView(list, 0);
    auto read = rowView(list, 3);
    ASSERT_TRUE(unread && read);
    // Frames are read below, so both rows are laid out first.
    unread->layoutIfNeeded();
    read->layoutIfNeeded();
    EXPECT_FALSE(unread->imgView()->isHidden());
    EXPECT_TRUE(read->imgView()->isHidden());
    // The unread dot moves the title 21 points to the right, from 10 to 31.
    EXPECT_EQ(unread->titleLbl()->frame().origin.x, 31);
    EXPECT_EQ(read->titleLbl()->frame().origin.x, 10);
    // Of the 50 points of extra width, 21 come from the left edge. The title of a read notice
    // therefore also ends 29 points further right: 10 + w + 50 against 31 + w.
    EXPECT_EQ(read->titleLbl()->frame().size.width - unread->titleLbl()->frame().size.width, 50);
}

TEST_F(NoticesTest, ALongNoticeTitleTakesTwoLinesCutAtTheTail) {
    // The row is built alone at its list size, so this test needs no list and no reply.
    auto row = PrivateView::create(ui::Rect(0, 0, 320, PrivateView::kHeight));
    auto notice = std::make_shared<PrivateInfo>();
    notice->status = "1";
    notice->title = "关于本市部分路段夜间施工期间公交线路临时调整及站点迁移的详细通知，请市民留意出行安排并提前规划";
    row->setPrivateInfo(notice);
    row->layoutIfNeeded();
    const auto& title = *row->titleLbl();
    // Measures one line at the width the layout gave the title, so the two-line check below
    // follows the font and holds no fixed height.
    const double line = NewsPreview::singleLineHeightWithlable(title, title.frame().size.width);
    // With a line height of zero, a title of no height would pass the two-line check.
    ASSERT_GT(line, 0);
    EXPECT_EQ(title.lineBreakMode(), ui::LineBreakMode::TruncateTail);
    EXPECT_NEAR(title.frame().size.height, 2 * line, 1);
    // The second line must still end inside the row, or it would run into the next one.
    EXPECT_LE(title.frame().maxY(), PrivateView::kHeight);
}

TEST_F(NoticesTest, AnEmptyListEmptiesTheTableAndShowsTheServersCounts) {
    auto list = openList();
    ASSERT_TRUE(list);
    // Replaces the reply only after the first load, so the list has four rows to lose when it
    // reloads.
    answer("GetMyNotice", R"({"errorCode":0,"list":[],"list2":{"noreadCount":0,"totalCount":0}})");
    // Coming on screen is what makes the list ask for its first page again.
    list->viewWillAppear(false);
    ASSERT_TRUE(loop.settle());
    EXPECT_TRUE(list->privateInfoList().empty());
    EXPECT_EQ(list->textLab()->text(), "0封未读/共0封");
}

TEST_F(NoticesTest, AListThatCannotReachTheServerOrIsRefusedSaysSoAndKeepsItsRows) {
    auto list = openList();
    ASSERT_TRUE(list);
    ASSERT_EQ(list->privateInfoList().size(), 4u);
    struct Case {
        const char* name;
        // Run inside the loop just before the reload, so each case changes the backend only for
        // its own turn.
        std::function<void()> arrange;
        const char* message;
    };
    const Case cases[] = {
        // Nothing listens on port 1: the connection is refused (-1004).
        {"no connection", [] { net::HostMap::map("old.quvimarsk.test", std::nullopt, "127.0.0.1", 1); },
         "网络连接失败，请检查网络状态！"},
        {"refused", [this] { answer("GetMyNotice", R"({"errorCode":1,"errorMessage":"服务繁忙"})"); }, "服务繁忙"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.arrange();
        list->viewWillAppear(false);
        ASSERT_TRUE(loop.settle());
        auto alert = ui::AlertDriver::top();
        ASSERT_TRUE(alert);
        EXPECT_EQ(alert->title, "");
        EXPECT_EQ(alert->message, c.message);
        EXPECT_EQ(alert->buttons, (std::vector<std::string>{"确定"}));
        // Closes the alert so that the next case can't find this one on top and pass by mistake.
        ui::AlertDriver::tapButton("确定");
        // A failed reload must leave the rows of the last good one, unlike an empty list that the
        // server confirms.
        EXPECT_EQ(listedIds(*list), (std::vector<std::string>{"501", "502", "503", "504"}));
        // Every host back to the local backend.
        net::HostMap::clear();
        // Without this the mapping to port 1 would outlast its case, and the second case would
        // meet a failed connection instead of the server's refusal.
        net::HostMap::mapEveryHostTo("127.0.0.1", server.port());
    }
}

TEST_F(NoticesTest, ADeletedRowStaysUntilTheServerConfirms) {
    auto list = openList();
    ASSERT_TRUE(list);
    answer("DeleteMessageById", R"({"errorCode":1,"errorMessage":"删除失败"})");
    // The swipe only uncovers the confirmation button; the request goes out once that is
    // confirmed.
    ASSERT_TRUE(ui::TableDriver::swipeToDelete(list->privateInfoTable(), ui::IndexPath{0, 1}));
    EXPECT_EQ(ui::TableDriver::deleteConfirmationTitle(*list->privateInfoTable()), "删除");
    ASSERT_TRUE(ui::TableDriver::confirmDelete(list->privateInfoTable()));
    // The row's index is kept while the request is pending, since the row to remove is looked up
    // when the answer comes.
    EXPECT_EQ(list->delIndex(), 1);
    EXPECT_EQ(list->privateInfoList().size(), 4u) << "nothing goes before the server answers";
    ASSERT_TRUE(loop.settle());
    EXPECT_EQ(list->privateInfoList().size(), 4u) << "a refused delete keeps the row";
    auto alert = ui::AlertDriver::top();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->message, "删除失败");
    ui::AlertDriver::tapButton("确定");

    answer("DeleteMessageById", R"({"errorCode":0})");
    // Commits the delete directly, without the swipe. Row 1 is still notice 502, because the
    // refused attempt left the list as it was.
    list->commitEditingStyle(*list->privateInfoTable(), ui::CellEditingStyle::Delete, ui::IndexPath{0, 1});
    ASSERT_TRUE(loop.settle());
    EXPECT_EQ(listedIds(*list), (std::vector<std::string>{"501", "503", "504"}));
    const auto deletes = callsOf("DeleteMessageById");
    // Both attempts reached the server, the refused one and the confirmed one, so index 1 below is
    // the second.
    ASSERT_EQ(deletes.size(), 2u);
    EXPECT_EQ(fieldOf(deletes[1], "noticeId"), "502");
    EXPECT_EQ(fieldOf(deletes[1], "userId"), kUser);
}

TEST_F(NoticesTest, AConfirmedDeleteRemovesTheStoredRowAndAReloadDropsAPendingDelete) {
    auto list = openList();
    ASSERT_TRUE(list);
    answer("DeleteMessageById", R"({"errorCode":0})");
    // The list comes on screen again before the server has answered the
    // delete: the reload cancels it, so every row stays.
    list->commitEditingStyle(*list->privateInfoTable(), ui::CellEditingStyle::Delete, ui::IndexPath{0, 1});
    // Runs before the loop settles, so the delete is still unanswered when the reload starts.
    list->viewWillAppear(false);
    ASSERT_TRUE(loop.settle());
    EXPECT_EQ(listedIds(*list), (std::vector<std::string>{"501", "502", "503", "504"}));

    // The last row, confirmed: the row at the stored index goes.
    list->commitEditingStyle(*list->privateInfoTable(), ui::CellEditingStyle::Delete, ui::IndexPath{0, 3});
    EXPECT_EQ(list->delIndex(), 3);
    ASSERT_TRUE(loop.settle());
    // The reload above brought back all four notices, so 504 is missing here because its row was
    // removed, not because a new list came.
    EXPECT_EQ(listedIds(*list), (std::vector<std::string>{"501", "502", "503"}));
    // The table has to agree with the records, or it would ask for a row that no longer exists.
    EXPECT_EQ(list->privateInfoTable()->numberOfRowsInSection(0), 3);
}

TEST_F(NoticesTest, TheBarsOfTheListAndTheThreadSitWhereTheyBelong) {
    auto list = openList();
    ASSERT_TRUE(list && list->headBg());
    EXPECT_EQ(list->headBg()->name(), "headBg");
    // The two bars have the same size but different origins: the list's starts 20 points above its
    // view and ends at 44, while the thread's starts at 0 and ends at 64.
    EXPECT_EQ(list->headBg()->frame(), ui::Rect(0, -20, 320, 64));
    auto detail = openThread(list, 0);
    ASSERT_TRUE(detail);
    auto barTitle = detail->titleLabel();
    ASSERT_TRUE(barTitle && detail->headBg() && detail->backBtn() && detail->bgControl());
    EXPECT_EQ(barTitle->frame(), ui::Rect(119, 31, 81, 24));
    EXPECT_EQ(barTitle->text(), PrivatesInfoDetailViewController::kTitle);
    EXPECT_EQ(detail->headBg()->frame(), ui::Rect(0, 0, 320, 64));
    // Starts below the top 20 points and ends at 20 + 44 = 64, level with the bottom of the bar.
    EXPECT_EQ(detail->backBtn()->frame(), ui::Rect(0, 20, 50, 44));
    // The control covers everything below the top 20 points, so its height is that of the view
    // less 20.
    EXPECT_EQ(detail->bgControl()->frame(), ui::Rect(0, 20, 320, detail->view()->bounds().size.height - 20));
}

// Back pops the list off the stack it was pushed on; as the root of a stack
// (as it opens by name) it dismisses that stack, as a pop would leave it.
TEST_F(NoticesTest, BackPopsAPushedListAndDismissesAListAtTheRootOfItsStack) {
    for (const bool pushed : {true, false}) {
        SCOPED_TRACE(pushed ? "pushed" : "root of a presented stack");
        // Stands for the screen the user came from; both ways of going back must end on it.
        auto host = ui::ViewController::create();
        showInNavigation(host);
        auto list = ScreenTable::makeScreen("PrivatesInfoSettingViewController");
        if (pushed) {
            navigation->pushViewController(list, ui::Animated::No);
        } else {
            auto stack = ui::NavigationController::create(list);
            stack->setNavigationBarHidden(true);
            // Here the list is the root of its own stack, so there is nothing beneath it to pop
            // to.
            host->presentViewController(stack, ui::Animated::No);
        }
        finishTransitions();
        auto back = ui::query::find<ui::Button>(list->view(), "back");
        ASSERT_TRUE(back);
        ASSERT_TRUE(ui::TouchDriver::tap(*back));
        finishTransitions();
        // This check decides the pushed case. In the presented case the host was on top of this
        // stack all along, so there the two checks below show that the list has gone.
        EXPECT_EQ(navigation->topViewController(), host);
        EXPECT_FALSE(host->presentedViewController());
        EXPECT_FALSE(navigation->presentedViewController());
    }
}

TEST_F(NoticesTest, ANoticeThreadStacksTheNoticeAndTheUsersAnswers) {
    auto list = openList();
    ASSERT_TRUE(list);
    auto detail = openThread(list, 0);
    ASSERT_TRUE(detail);
    EXPECT_EQ(detail->titleLab()->text(), "您的报料已被采用");
    const auto calls = callsOf("GetMessageById");
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(fieldOf(calls[0], "noticeId"), "501");
    EXPECT_TRUE(detail->isNotice());

    auto scroll = detail->threadScrollView();
    ASSERT_TRUE(scroll);
    // The system's notice comes first and the user's two answers follow it.
    EXPECT_EQ(headings(scroll), (std::vector<std::string>{"系统通知", "我", "我"}));
    auto head = ui::query::find<PrivateNewCommentView>(scroll);
    auto mine = ui::query::findAll<PrivateMyCommentView>(scroll);
    ASSERT_TRUE(head);
    ASSERT_EQ(mine.size(), 2u);
    // The entries are stacked without gaps: the first answer starts where the notice ends, and the
    // second where the first ends.
    EXPECT_EQ(mine[0]->frame().origin.y, head->frame().size.height);
    EXPECT_EQ(mine[1]->frame().origin.y, mine[0]->frame().maxY());
    EXPECT_EQ(mine[0]->frame().origin.x, 10);
    // The content ends exactly at the bottom of the last answer, so the whole thread can be
    // scrolled into view.
    EXPECT_EQ(scroll->contentSize(), ui::Size(320, mine[1]->frame().maxY()));

    // The ampersand and equals sign check the form encoding: unescaped, they would cut the content
    // short and add a type field of their own.
    typeAnswer(detail, "谢谢&type=9");
    ASSERT_TRUE(ui::TouchDriver::tap(*detail->sendBtn()));
    ASSERT_TRUE(loop.settle());
    const auto answers = callsOf("SaveNoticeFromUser");
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0], (backend::FormPairs{{"method", "SaveNoticeFromUser"},
                                              {"noticeId", "501"},
                                              {"baseId", "9001"},
                                              {"userId", kUser},
                                              {"content", "谢谢&type=9"},
                                              {"appVersion", "2.1"}}));
    EXPECT_EQ(sdk::Toast::lastText(), PrivatesInfoDetailViewController::kNoticeAnsweredMessage);
    finishTransitions();
    // The test never closes the thread itself; a saved answer does that.
    EXPECT_FALSE(navigation->presentedViewController());
    ASSERT_TRUE(loop.settle());
    // One request came from opening the list and one from its return to the screen.
    EXPECT_EQ(callsOf("GetMyNotice").size(), 2u) << "the list on screen again reloads its first page";
}

TEST_F(NoticesTest, ACommentThreadAnswersTheNewCommentsOrder) {
    auto list = openList();
    ASSERT_TRUE(list);
    auto detail = openThread(list, 1);
    ASSERT_TRUE(detail);
    EXPECT_FALSE(detail->isNotice());
    // The order comes from the new comment and is sent back as relatedOrder when the user answers.
    EXPECT_EQ(detail->orderId(), "3");
    EXPECT_FALSE(detail->threadScrollView()) << "a short thread fits";
    EXPECT_EQ(headings(detail->commentView()), (std::vector<std::string>{"小王", "我"}));

    // Nothing has been typed yet, so this tap must be refused on the spot, before the loop runs.
    ASSERT_TRUE(ui::TouchDriver::tap(*detail->sendBtn()));
    auto refusal = ui::AlertDriver::top();
    ASSERT_TRUE(refusal);
    EXPECT_EQ(refusal->message, PrivatesInfoDetailViewController::kEmptyAnswerMessage);
    ui::AlertDriver::tapButton("确定");
    // Gives a wrongly sent request time to arrive; without it the empty check below would prove
    // little.
    ASSERT_TRUE(loop.settle());
    EXPECT_TRUE(callsOf("SaveComent").empty());

    typeAnswer(detail, "同意");
    ASSERT_TRUE(ui::TouchDriver::tap(*detail->sendBtn()));
    ASSERT_TRUE(loop.settle());
    const auto answers = callsOf("SaveComent");
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0], (backend::FormPairs{{"method", "SaveComent"},
                                              {"relateId", "88001"},
                                              {"type", "1"},
                                              {"comment", "同意"},
                                              {"userId", kUser},
                                              {"relatedOrder", "3"},
                                              {"appVersion", "2.1"}}));
    EXPECT_EQ(sdk::Toast::lastText(), PrivatesInfoDetailViewController::kCommentAnsweredMessage);
}

TEST_F(NoticesTest, ATallCommentThreadScrolls) {
    std::string longText;
    // Each pass adds 12 characters, so each comment is 480 long. The text has no quotes or
    // backslashes and can go into the JSON as it is.
    for (int i = 0; i < 40; ++i) longText += "这是一条很长的评论内容，";
    answer("GetMessageById",
           R"({"errorCode":0,"list2":{"myComment":{"userName":"小明","comment":")" + longText +
               R"("},"newComment":{"userName":"小王","comment":")" + longText +
               R"(","orderid":"5","relateId":"1","type":"1"}}})");
    auto list = openList();
    ASSERT_TRUE(list);
    auto detail = openThread(list, 1);
    ASSERT_TRUE(detail);
    auto scroll = detail->threadScrollView();
    ASSERT_TRUE(scroll);
    // The content must be taller than the area that shows it, or there would be nothing to scroll.
    EXPECT_GT(scroll->contentSize().height, detail->commentView()->bounds().size.height);
    // The new comment stands on top although the reply names the user's own first, and the user's
    // own is headed 我, not by the userName sent with it.
    EXPECT_EQ(headings(scroll), (std::vector<std::string>{"小王", "我"}));
}

TEST_F(NoticesTest, ANoticesNumbersReadAsTheirTextAndItsNullsAsEmptyText) {
    auto list = openList();
    ASSERT_TRUE(list);
    auto reload = WSOperation::operationWithType(PrivatesInfoSettingViewController::kListType, list);
    // Hands the parsed reply straight to the list's handler. It mixes a numeric id and status, a
    // null, an unknown key and an entry that is plain text.
    list->wsopt(*reload, *base::json::parse(R"({"list":[{"noticeId":77,"status":0,"title":"通知","baseId":null,)"
                                          R"("unknown":"x"},"x"],"list2":{"noreadCount":1,"totalCount":1}})"));
    ASSERT_TRUE(loop.settle());
    // Only the object became a record; the text entry was left out.
    ASSERT_EQ(list->privateInfoList().size(), 1u);
    const PrivateInfo& notice = *list->privateInfoList()[0];
    EXPECT_EQ(notice.noticeId, "77");
    EXPECT_EQ(notice.status, "0");
    EXPECT_EQ(notice.baseId, "");
    auto row = rowView(list, 0);
    ASSERT_TRUE(row);
    row->layoutIfNeeded();
    EXPECT_FALSE(row->imgView()->isHidden()) << "status 0 sent as a number still marks the notice unread";
}

TEST_F(NoticesTest, EntriesThatAreNoObjectsAreLeftOutAndTheOthersStillShow) {
    struct Case {
        const char* reply;
        std::vector<std::string> headings;
    };
    // The first reply has the notice shape, with the notice in list and the answers in an array.
    // The other two have the comment shape, with both comments inside list2. Each holds one entry
    // that is no object.
    const Case cases[] = {
        {R"({"errorCode":0,"list":{"title":"系统通知","content":"a"},"list2":["x",{"content":"b"}]})",
         {"系统通知", "我"}},
        {R"({"errorCode":0,"list2":{"myComment":"x","newComment":{"userName":"小王","comment":"c",)"
         R"("orderid":"5","relateId":"1","type":"1"}}})",
         {"小王"}},
        // Without the new comment the user's own still shows, at the top.
        {R"({"errorCode":0,"list2":{"myComment":{"userName":"小明","comment":"d"},"newComment":7}})", {"我"}},
    };
    auto list = openList();
    ASSERT_TRUE(list);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reply);
        answer("GetMessageById", c.reply);
        // The same row is opened for every reply, so the entries shown depend on the reply and not
        // on the row.
        auto detail = openThread(list, 1);
        ASSERT_TRUE(detail);
        // The search starts at commentView because a short thread has no scroll view.
        EXPECT_EQ(headings(detail->commentView()), c.headings);
        // The list must be back in front before the next tap. Its return also starts a reload,
        // which the settle below lets finish.
        detail->dismissViewControllerAnimated(ui::Animated::No);
        finishTransitions();
        ASSERT_TRUE(loop.settle());
    }
}

TEST_F(NoticesTest, AThreadErrorIsShownAndAFailedAnswerKeepsTheText) {
    answer("GetMessageById", R"({"errorCode":1,"errorMessage":"该通知已删除"})");
    auto list = openList();
    ASSERT_TRUE(list);
    auto detail = openThread(list, 0);
    ASSERT_TRUE(detail);
    auto alert = ui::AlertDriver::top();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->message, "该通知已删除");
    // Must be closed here, since the check after the failed answer expects no alert at all.
    ui::AlertDriver::tapButton("确定");

    // The failure is set for SaveComent, the comment thread's call, though this row opens a notice
    // thread when its reply loads.
    answer("SaveComent", R"({"errorCode":1,"errorMessage":"busy"})");
    typeAnswer(detail, "还在吗");
    ASSERT_TRUE(ui::TouchDriver::tap(*detail->sendBtn()));
    ASSERT_TRUE(loop.settle());
    EXPECT_FALSE(ui::AlertDriver::top());
    // The text stays in the field and the thread stays open, so the user can send it again.
    EXPECT_EQ(detail->commetText()->text(), "还在吗");
    EXPECT_EQ(navigation->presentedViewController(), detail);
}

TEST_F(NoticesTest, GoldenList) {
    auto list = openList();
    ASSERT_TRUE(list);
    // The list has settled by now, so the picture is taken with its rows and counts in place.
    EXPECT_TRUE(render::snapshotScreen("notice_list", goldenOptions()));
}

TEST_F(NoticesTest, GoldenNoticeThread) {
    auto list = openList();
    ASSERT_TRUE(list);
    auto detail = openThread(list, 0);
    ASSERT_TRUE(detail);
    // Taken after the transition and the thread's reply, so neither a half-finished animation nor
    // an empty thread is compared.
    EXPECT_TRUE(render::snapshotScreen("notice_thread", goldenOptions()));
}
