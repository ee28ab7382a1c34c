// The tip-off detail: where its texts, photos and count come from, the
// photos loading one after another, the header's layout, comments and
// replies as posted, reports, sharing, the video and the comment pages.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/disclose/comments/Disclose_CommentRowView.h"
#include "app/disclose/viewer/Disclose_DisplayImageViewController.h"
#include "detail_fixture.h"
#include "platform/foundation/Bundle.h"
#include "platform/sdk/share/ShareClient.h"
#include "platform/ui/drivers/AlertDriver.h"
#include "platform/ui/drivers/ScrollDriver.h"
#include "platform/ui/drivers/TableDriver.h"
#include "platform/ui/drivers/TouchDriver.h"
#include "platform/ui/drivers/ViewQuery.h"
#include "platform/ui/text/TextMetrics.h"
#include "platform/ui/views/ImageView.h"
#include "platform/ui/views/Label.h"

using namespace disclose_test;

namespace {

using TipOffDetailTest = DetailTest;

// The list's record of tip-off 201: its own title, text and count, and one
// photo where the detail reply has three.
constexpr const char* kListRecordOf201 =
    R"({"disclose_id":"201","uid":"601","uname":"列表市民","title":"列表标题","content":"列表内容","imgnum":"1",)"
    R"("img1":"http://api.quvimarsk.test/disclosure/photo/1.png","commentnum":"7","create_time":"12-01 08:00"})";

// Keeps arrival order and repeats, so a comparison with a full list of paths checks which photos
// were asked for, in what order and how often.
std::vector<std::string> photoAddresses(const backend::Server& server) {
    std::vector<std::string> seen;
    for (const auto& request : server.requests()) {
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test. Paths that merely contain the folder's name are left out.
        if (request.path().rfind("/disclosure/photo/", 0) == 0) seen.emplace_back(request.path());
    }
    return seen;
}

}  // namespace

// Opened with an id alone, as there is no list record here: the detail reply is the only source
// for the record, the photos and the count.
TEST_F(TipOffDetailTest, FromAnAdvertTheDetailReplyDrivesTextsPhotosAndTheCount) {
    auto screen = openDetail("204");
    ASSERT_TRUE(screen->detailCellModel());
    EXPECT_EQ(screen->titleLabel()->text(), "爆料详情");
    EXPECT_EQ(screen->titleTextLabel()->text(), "公园设施损坏");
    EXPECT_EQ(screen->contentLabel()->text(), "中心公园儿童滑梯破损，边缘锋利，容易划伤孩子。");
    EXPECT_EQ(screen->disNumLabel()->text(), "共有3条评论");
    EXPECT_EQ(screen->imageArray().size(), 2u);
    EXPECT_EQ(screen->shareLink(), "http://m.quvimarsk.test/disclose/204.html");
    // Comparing the whole vector checks the number of requests as well as their parameters: a
    // second request for the tip-off would fail here.
    EXPECT_EQ(queriesFor(kShowPath), (std::vector<base::Dictionary>{{{"id", "204"}}}));
    EXPECT_EQ(queriesFor(kCommentsPath),
              (std::vector<base::Dictionary>{{{"disclose_id", "204"}, {"page", "1"}}}));
    // Three comments, the first with two replies.
    EXPECT_EQ(screen->commentTabelView()->numberOfSections(), 3);
    EXPECT_EQ(screen->commentTabelView()->numberOfRowsInSection(0), 2);
    // The count is asked for once the screen has appeared and the sender exists.
    EXPECT_TRUE(requestsFor(kCountPath).empty());
    // Covering the detail with another screen and popping back makes it appear a second time, now
    // with its reply loaded. That second appearance is what sends the count request checked below.
    navigation->pushViewController(Disclose_DisplayImageViewController::create(), ui::Animated::No);
    navigation->popViewControllerAnimated(ui::Animated::No);
    settle();
    // An assertion rather than an expectation, because the next line indexes the first request and
    // must not run on an empty list.
    ASSERT_EQ(requestsFor(kCountPath).size(), 1u);
    EXPECT_EQ(requestsFor(kCountPath)[0].body, R"({"disclose_id":"204"})");
}

TEST_F(TipOffDetailTest, FromTheListTheTextsComeFromTheReplyAndPhotosVideoAndCountGoToTheListsRecord) {
    auto record = listRecord(kListRecordOf201);
    auto screen = openDetail("201", record);
    // The screen holds on to the list's own record rather than replacing it with the reply's.
    // Later changes to the record, such as a new comment count, therefore reach the list.
    EXPECT_EQ(screen->detailCellModel(), record);
    EXPECT_EQ(screen->titleTextLabel()->text(), "桥下积水");
    EXPECT_EQ(screen->contentLabel()->text(), "解放桥下雨后积水半米深，车辆无法通行。");
    // The reply's count; the list's record keeps its own until a post.
    EXPECT_EQ(screen->disNumLabel()->text(), "共有3条评论");
    // The reply says 3 and the list's record says 7, so this value can only have come from the
    // reply.
    EXPECT_EQ(screen->total(), "3");
    // The list's record has one photo: one photo view, its address.
    ASSERT_EQ(screen->imageArray().size(), 1u);
    // Only the record's single photo is fetched. The reply's three would show up here as further
    // addresses if the screen took its photos from the reply.
    EXPECT_EQ(photoAddresses(server), (std::vector<std::string>{"/disclosure/photo/1.png"}));
}

TEST_F(TipOffDetailTest, TheFirstCommentPageIsTheOneOfTheTipOffTheReplyDescribes) {
    // A list record that names another tip-off than the one asked for.
    auto screen = openDetail("204", listRecord(kListRecordOf201));
    // The record names 201 and the request names 204, so the comment query shows that its id does
    // not come from the record.
    EXPECT_EQ(queriesFor(kCommentsPath),
              (std::vector<base::Dictionary>{{{"disclose_id", "204"}, {"page", "1"}}}));
}

TEST_F(TipOffDetailTest, AReplyThatArrivesBeforeTheScreenIsShownKeepsItsCount) {
    auto screen = Disclose_ListDetailViewController::create();
    screen->loaddiscloseWithId(std::string("204"));
    // Settling before the screen is put in a navigation stack is what makes the reply arrive while
    // nothing is shown. The count then has to be kept in the screen and written into the label
    // later, when the views exist.
    settle();
    EXPECT_EQ(screen->total(), "3");
    showInNavigation(screen);
    settle();
    EXPECT_EQ(screen->disNumLabel()->text(), "共有3条评论");
    EXPECT_EQ(screen->commentTabelView()->numberOfSections(), 3);
}

TEST_F(TipOffDetailTest, WithoutAnIdTheScreenShowsTheParameterErrorAndRequestsNothing) {
    auto screen = openDetail("");
    auto alert = shownAlert();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->titleLabel()->text(), "提示");
    EXPECT_EQ(alert->messageLabel()->text(), "参数错误");
    ASSERT_EQ(alert->buttons().size(), 1u);
    EXPECT_EQ(alert->buttons()[0]->titleForState(ui::ControlState::Normal), "确定");
    // Checked over all paths, so the empty id stops the tip-off request and the comment request
    // alike.
    EXPECT_TRUE(server.requests().empty());
    // The comment table is not built without a tip-off, but the bottom bar is, which is why the
    // share button can still be tapped below.
    EXPECT_FALSE(screen->commentTabelView());
    EXPECT_TRUE(screen->bottomView());

    // Sharing before any tip-off still opens the sheet, under the
    // application's display name and with the application image.
    // (The fixture shows the navigation after the alert, so the alert lies
    // beneath it here and is closed by its own operation.)
    alert->hidden();
    settle();
    ASSERT_TRUE(ui::TouchDriver::tap(*screen->shareButton()));
    auto centre = QVShareCenter::getInstance();
    EXPECT_EQ(centre->shareType(), 2);
    EXPECT_EQ(centre->shareTitle(), fnd::Bundle::mainBundle()->displayName());
    // Sizes are compared, so the check does not depend on two lookups of the icon giving the same
    // image object.
    EXPECT_EQ(centre->shareImage()->size(), ui::Image::imageNamed("Icon.png")->size());
    // The tap succeeds only if the share sheet is showing, so this both proves that it opened and
    // closes it.
    EXPECT_TRUE(ui::AlertDriver::tapButton(sdk::ShareClient::kSheetCancel));
}

TEST_F(TipOffDetailTest, PhotosLoadOneAfterAnotherUntilOneFailsAndEachIsAtMost250Wide) {
    // The second photo fails, and the third is never asked for.
    server.route("host.new", "GET", "/disclosure/photo/3.png", backend::Reply::text("gone", 404));
    auto screen = openDetail("201");
    EXPECT_EQ(photoAddresses(server), (std::vector<std::string>{"/disclosure/photo/wide.png",
                                                                 "/disclosure/photo/3.png"}));
    const auto& photos = screen->imageArray();
    ASSERT_EQ(photos.size(), 3u);
    const double width = screen->view()->bounds().size.width;
    // 500 × 200 shown at 250 × 100, centred; the failed one and the one
    // never asked for keep their placeholder frames, 10 apart.
    EXPECT_EQ(photos[0]->frame(), ui::Rect((width - 250) / 2, 0, 250, 100));
    // Each placeholder starts 10 below the photo above it: the first ends at 100, so this one is
    // at 110, and the next at 110 + 100 + 10 = 220. The width leaves a margin of 10 on both sides.
    EXPECT_EQ(photos[1]->frame(), ui::Rect(10, 110, width - 20, 100));
    EXPECT_EQ(photos[2]->frame(), ui::Rect(10, 220, width - 20, 100));
    // The three photos and their gaps add up to 220 + 100 + 10 = 330. A photo that failed still
    // takes up its placeholder's height.
    EXPECT_EQ(screen->disclose_ImageView()->frame(), ui::Rect(0, 40, width, 330));
    // The text block follows the photo area with a gap of 10: 40 + 330 + 10 = 380.
    EXPECT_EQ(screen->disclose_contView()->frame().origin.y, 380);
    // The same sum as the text block's lower edge: with a text block 90 high, 380 + 90 = 470 and
    // 330 + 40 + 90 + 10 = 470. The header therefore ends exactly where the text does.
    EXPECT_EQ(screen->headerView()->frame().size.height,
              330 + 40 + screen->disclose_contView()->frame().size.height + 10);
    EXPECT_EQ(screen->commentTabelView()->tableHeaderView(), screen->headerView());
}

TEST_F(TipOffDetailTest, TheTextBlockStartsAt50WithoutPhotosOrVideoAndBelowTheVideoWithOne) {
    auto plain = openDetail("203");
    EXPECT_EQ(plain->disclose_ImageView()->frame().size.height, 0);
    // The usual sum with an empty photo area: 40 + 0 + 10 = 50. The video case below gives 40 +
    // 140 + 10 = 190.
    EXPECT_EQ(plain->disclose_contView()->frame().origin.y, 50);
    EXPECT_FALSE(plain->logoImgView());

    auto video = openDetail("202");
    ASSERT_TRUE(video->logoImgView());
    EXPECT_EQ(video->disclose_ImageView()->frame().size.height, 140);
    EXPECT_EQ(video->disclose_contView()->frame().origin.y, 190);
    // The video ends where the text block's gap ends: nothing overlaps.
    const ui::Rect frame = video->logoImgView()->frame();
    // With the text at 190, the video's lower edge has to be at 150 within the photo area, whose
    // top is at 40. That is 10 beyond the area's height of 140, so the video uses up the gap
    // without reaching the text.
    EXPECT_EQ(40 + frame.origin.y + frame.size.height, video->disclose_contView()->frame().origin.y);
}

TEST_F(TipOffDetailTest, TheCommentCountShrinksToFitBesideTheReportButtonRatherThanBeingCut) {
    // One digit fits at the full size and two digits do not, so the pair covers both sides of the
    // limit with the same label width.
    const struct {
        const char* id;
        const char* text;
        bool shrinks;
    } cases[] = {{"204", "共有3条评论", false}, {"102", "共有12条评论", true}};
    for (const auto& c : cases) {
        auto screen = openDetail(c.id);
        const auto& label = *screen->disNumLabel();
        EXPECT_EQ(label.text(), c.text);
        // 90 wide at (40, C + 10): it ends where the report button begins.
        EXPECT_EQ(label.frame().size.width, 90) << c.id;
        EXPECT_LE(label.frame().origin.x + label.frame().size.width, screen->jubaoButton()->frame().origin.x);
        const ui::Font shown = label.effectiveFont();
        // 15 is the size the label uses when nothing has to shrink. The effective font is read
        // because it is the one the text is really drawn with after fitting.
        EXPECT_EQ(shown.pointSize() < 15, c.shrinks) << c.id;
        // Measured again with the font shown, so a label that shrank too little fails as well as
        // one that did not shrink.
        EXPECT_LE(ui::TextMetrics::sizeWithFont(label.text(), shown).width, 90) << c.id;
    }
}

TEST_F(TipOffDetailTest, TheVideoPlaysInTheFullScreenPlayerOpenedByName) {
    auto screen = openDetail("202");
    ASSERT_TRUE(ui::TouchDriver::tap(*screen->playBtn()));
    settleTransitions();
    // The player is created from its class name, so the test reads the name and the properties
    // handed over from the placeholder that stands in for it.
    auto player = presentedPlaceholder(*navigation);
    ASSERT_TRUE(player);
    EXPECT_EQ(player->screenClassName(), "MPMoviePlayerNewViewController");
    EXPECT_EQ(player->properties().get("contentURL").description(), "http://api.quvimarsk.test/disclosure/video/1.mp4");
    // Properties are compared through their text form, so a number and a string with the same
    // digits both match.
    EXPECT_EQ(player->properties().get("controlStyle").description(), "2");
}

TEST_F(TipOffDetailTest, ACommentOnTheTipOffAndRepliesSendTheirBodiesAsRecorded) {
    signIn("801");
    auto screen = openDetail("204");
    // After the first post, page 1 brings a reply whose "topid" is 12.
    server.route("host.new", "GET", "/disclosure/main/getcomment?disclose_id=204&page=1",
                 listReply("1", R"([{"cid":"40","uid":"720","uname":"周先生","message":"楼上说得对","topid":"12"}])"));
    screen->commentButtonPressed();
    typeAndSend(*screen, "说得对");
    // The reply below is addressed to section 0 of the reloaded page, so the reload must have
    // brought a comment before the button is pressed.
    ASSERT_TRUE(screen->commentTable().comment(0));
    // Only the button's tag matters, as it tells the screen which section is answered. A new
    // button's tag is 0, the first section.
    screen->replaceButtonPressed(*ui::Button::create());
    typeAndSend(*screen, "回复一");

    const auto bodies = sentComments();
    ASSERT_EQ(bodies.size(), 2u);
    // On the tip-off: the poster is the addressee, no thread; the empty
    // nickname is left out.
    EXPECT_EQ(keys(bodies[0]), (std::vector<std::string>{"uid", "message", "touid", "touname", "tomessage", "sign",
                                                          "disclose_id"}));
    EXPECT_EQ(bodies[0].get("tomessage").description(), "公园设施损坏");
    EXPECT_EQ(bodies[0].get("touid").description(), "604");
    EXPECT_EQ(bodies[0].get("disclose_id").description(), "204");
    // The reply (to section 0 of the reloaded page: "topid" 12).
    EXPECT_EQ(keys(bodies[1]), (std::vector<std::string>{"uid", "message", "topid", "fid", "fuid", "touid", "touname",
                                                          "tomessage", "sign", "disclose_id"}));
    EXPECT_EQ(bodies[1].get("topid").description(), "12");
    EXPECT_EQ(bodies[1].get("fid").description(), "40");
    EXPECT_EQ(bodies[1].get("tomessage").description(), "楼上说得对");
}

TEST_F(TipOffDetailTest, ReplyingToATopLevelCommentSendsItsOwnIdAsTheThread) {
    signIn("801");
    auto screen = openDetail("204");
    auto reply = ui::Button::create();
    reply->setTag(0);
    screen->replaceButtonPressed(*reply);
    EXPECT_EQ(screen->currentMark(), DiscloseCommentingScreen::CommentMark::Reply);
    typeAndSend(*screen, "同意");
    const auto bodies = sentComments();
    ASSERT_EQ(bodies.size(), 1u);
    // For a top-level comment the thread and the comment answered are the same, so both ids are
    // 31. In the test above, an answer within a thread sent 12 as the thread and 40 as the
    // comment.
    EXPECT_EQ(bodies[0].get("topid").description(), "31");
    EXPECT_EQ(bodies[0].get("fid").description(), "31");
    EXPECT_EQ(bodies[0].get("fuid").description(), "701");
    EXPECT_EQ(bodies[0].get("touname").description(), "张先生");
}

TEST_F(TipOffDetailTest, APostedCommentShowsTheNewCountHereAndInTheListsCellAndReloadsPageOne) {
    signIn("801");
    auto record = listRecord(kListRecordOf201);
    auto screen = openDetail("201", record);
    // Page 2 loaded first; page 1 then brings the new comment.
    ui::ScrollDriver::drag(screen->commentTabelView(),
                           ui::Point(0, screen->commentTabelView()->contentSize().height -
                                            screen->commentTabelView()->bounds().size.height + 10));
    settle();
    ASSERT_EQ(screen->commentTable().comments().size(), 3u);
    // Set only once page 2 is in, so the three comments counted above come from the usual pages
    // and the single one below can come only from the reload.
    server.route("host.new", "GET", "/disclosure/main/getcomment?disclose_id=201&page=1",
                 listReply("0", R"([{"cid":"15","uid":"801","uname":"我","message":"新评论","topid":"0"}])"));
    screen->commentButtonPressed();
    typeAndSend(*screen, "新评论");

    EXPECT_EQ(sdk::Toast::shownTexts(), (std::vector<std::string>{"评论成功。"}));
    // The new count is the reply's 3 plus one, not the list record's 7 plus one. The record is
    // then overwritten with it, going from 7 to 4.
    EXPECT_EQ(screen->total(), "4");
    EXPECT_EQ(record->commentnum(), "4");
    EXPECT_EQ(screen->disNumLabel()->text(), "回复(4)");
    // One comment, not four: the reload empties the list before placing page 1, and the page
    // counter goes back to 1 with it.
    ASSERT_EQ(screen->commentTable().comments().size(), 1u);
    EXPECT_EQ(screen->commentTable().comments()[0].message, "新评论");
    EXPECT_EQ(screen->currentPage(), 1);
    EXPECT_FALSE(screen->publicProgress()->isShowing());
    EXPECT_EQ(screen->input_textView()->contentView()->text(), "") << "a sent comment empties the panel";
    // The table is shorter than the space: it rests at the top.
    EXPECT_EQ(screen->commentTabelView()->contentOffset().y, 0);
}

TEST_F(TipOffDetailTest, AfterAPostTheTableScrollsSoTheCommentsEndAtTheBottomOrStartAtTheTop) {
    signIn("801");
    auto screen = openDetail("201");
    const auto& table = screen->commentTabelView();
    const double header = screen->headerView()->frame().size.height;
    // The height left for the table once the bar of 44, the status area and the bottom bar of 50
    // are taken from the view.
    const double visible = screen->view()->bounds().size.height - 44 - screen->ios7Hight() - 50;
    const std::string longText(600, 'x');
    struct Case {
        const char* name;
        int comments;
    };
    for (const Case& c : {Case{"a few comments end at the bottom", 2}, Case{"many comments start at the top", 12}}) {
        std::string list = "[";
        for (int i = 0; i < c.comments; ++i) {
            list += std::string(i ? "," : "") + R"({"cid":")" + std::to_string(50 + i) +
                    R"(","uid":"1","uname":"u","message":"评论","topid":"0"})";
        }
        // The end mark is 1, so the scroll after the post cannot ask for a second page and change
        // the content height while it is being measured. The route is replaced on each pass, as
        // both cases use the same screen.
        server.route("host.new", "GET", "/disclosure/main/getcomment?disclose_id=201&page=1",
                     listReply("1", list + "]"));
        screen->commentButtonPressed();
        typeAndSend(*screen, "再来一条");
        const double content = table->contentSize().height;
        SCOPED_TRACE(c.name);
        // Shorter content would make the offset worked out below negative. The table rests at the
        // top then, which the previous test covers.
        ASSERT_GE(content, visible);
        if (content - header < visible) {
            // The sum comes down to content minus visible. With a header of 200, 500 of content
            // and 400 visible, the comments take 300 and leave 100 spare, so the offset is 200 -
            // 100 = 100 and the last comment ends at the bottom edge.
            EXPECT_EQ(table->contentOffset().y, header - (visible - (content - header)));
        } else {
            // When the comments alone fill the space, the offset is the header's height, which
            // scrolls the header just out of sight and puts the first comment at the top.
            EXPECT_EQ(table->contentOffset().y, header);
        }
    }
}

TEST_F(TipOffDetailTest, TheHudHidesWhenTheReloadAfterAPostFails) {
    signIn("801");
    auto screen = openDetail("204");
    // Only the reload fails: the first page was loaded before this route existed, and the post
    // itself goes to another path. The success toast therefore still appears, and the HUD has to
    // be closed by the failed reload.
    server.route("host.new", "GET", "/disclosure/main/getcomment?disclose_id=204&page=1",
                 backend::Reply::text("", 500));
    screen->commentButtonPressed();
    typeAndSend(*screen, "好");
    EXPECT_EQ(sdk::Toast::shownTexts(), (std::vector<std::string>{"评论成功。"}));
    EXPECT_FALSE(screen->publicProgress()->isShowing());
}

TEST_F(TipOffDetailTest, TypedTextStaysUntilTheServerTakesIt) {
    auto screen = openDetail("204");
    // Nobody signed in: the sign-in screen, nothing sent, the text kept.
    screen->commentButtonPressed();
    typeAndSend(*screen, "先别丢");
    auto login = presentedPlaceholder(*navigation);
    EXPECT_TRUE(navigation->presentedViewController());
    EXPECT_TRUE(sentComments().empty());
    EXPECT_EQ(screen->input_textView()->contentView()->text(), "先别丢");
    // The sign-in screen has to go before the panel can be used again. The panel keeps its target,
    // so the second send needs no new press on the comment button.
    dismissPresented();

    // A refused send: the failure toast, the HUD gone, the text still there.
    signIn("801");
    // The request itself succeeds and the refusal is in the envelope's error code, so the screen
    // has to read the body to notice it.
    server.route("host.new", "POST", kSendPath, backend::Reply::json(R"({"errorCode":1,"errorMsg":"失败"})"));
    typeAndSend(*screen, "先别丢");
    // One body in all: the attempt without a user never reached the server, and this is the
    // refused one.
    EXPECT_EQ(sentComments().size(), 1u);
    EXPECT_EQ(sdk::Toast::shownTexts(), (std::vector<std::string>{"评论失败！"}));
    EXPECT_FALSE(screen->publicProgress()->isShowing());
    EXPECT_EQ(screen->input_textView()->contentView()->text(), "先别丢");
}

TEST_F(TipOffDetailTest, ReportsOpenTheReportScreenWithTheirModuleAndId) {
    auto screen = openDetail("204");
    struct Case {
        const char* name;
        std::function<void()> tap;
        std::int64_t module;
        const char* id;
    };
    auto header = std::dynamic_pointer_cast<Disclose_CommentSectionView>(
        screen->commentTabelView()->headerViewForSection(0));
    // The order matters. The first three cases run with nobody signed in, which shows that
    // reporting the tip-off or a reply needs no user; the last one signs in first, because
    // reporting a comment from its header does.
    const std::vector<Case> cases = {
        {"the tip-off", [&] { ui::TouchDriver::tap(*screen->jubaoButton()); }, 3, "204"},
        {"a reply row", [&] { ui::TableDriver::tapRow(screen->commentTabelView(), ui::IndexPath::forRow(1, 0)); }, 3,
         "33"},
        // The reply's report mark is disabled: its tap reaches the row.
        {"a reply's report mark",
         [&] {
             const auto ip = ui::IndexPath::forRow(1, 0);
             // The row is brought into view first, so that it has a cell and its report mark has a
             // place on the screen to tap.
             screen->commentTabelView()->scrollToRowAtIndexPath(ip, ui::TableScrollPosition::None, ui::Animated::No);
             auto row = ui::query::find<Disclose_CommentRowView>(screen->commentTabelView()->cellForRowAtIndexPath(ip));
             ASSERT_TRUE(row);
             // The tap goes to a point rather than to the button, so the usual hit test decides
             // who gets it. That lets it pass the disabled mark and select the row beneath.
             ui::TouchDriver::tap(ui::TouchDriver::centerOf(*row->jubaoBtn()));
         },
         3, "33"},
        {"a comment's header", [&] { signIn("801"); ui::TouchDriver::tap(*header->jubaoBtn()); }, 3, "31"},
    };
    // The last case uses the header through a reference, so it is checked here, before any case
    // runs.
    ASSERT_TRUE(header);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.tap();
        settleTransitions();
        auto report = presentedPlaceholder(*navigation);
        ASSERT_TRUE(report);
        EXPECT_EQ(report->screenClassName(), "QVJubaoViewController");
        EXPECT_EQ(report->properties().get("commentModule").description(), std::to_string(c.module));
        EXPECT_EQ(report->properties().get("ID").description(), c.id);
        // Each report screen is closed before the next case, since the next tap has to land on the
        // detail beneath it.
        dismissPresented();
    }
    // Two of the cases selected a row to report it, and the selection must not stay behind once
    // the report screen is closed.
    EXPECT_FALSE(screen->commentTabelView()->indexPathForSelectedRow());
}

TEST_F(TipOffDetailTest, ReportingACommentNeedsASignedInUser) {
    auto screen = openDetail("204");
    auto header = std::dynamic_pointer_cast<Disclose_CommentSectionView>(
        screen->commentTabelView()->headerViewForSection(0));
    ASSERT_TRUE(header);
    ASSERT_TRUE(ui::TouchDriver::tap(*header->jubaoBtn()));
    settleTransitions();
    auto login = presentedPlaceholder(*navigation);
    // The placeholder may be empty, because the sign-in screen need not be one. This line rules
    // out the report screen, and the next makes sure that something was presented all the same.
    EXPECT_FALSE(login && login->screenClassName() == "QVJubaoViewController");
    EXPECT_TRUE(navigation->presentedViewController());
}

TEST_F(TipOffDetailTest, SharingSendsTypeTwoWithTheTitleTextFirstPhotoOrIconAndShareLink) {
    auto screen = openDetail("204");
    screen->input_textView()->contentView()->setText("没发出去");
    ASSERT_TRUE(ui::TouchDriver::tap(*screen->shareButton()));
    EXPECT_EQ(screen->input_textView()->contentView()->text(), "") << "sharing closes and empties the panel";
    auto centre = QVShareCenter::getInstance();
    EXPECT_EQ(centre->shareType(), 2);
    EXPECT_EQ(centre->shareTitle(), "公园设施损坏");
    EXPECT_EQ(centre->shareText(), "中心公园儿童滑梯破损，边缘锋利，容易划伤孩子。");
    // Here the image object itself is compared: the first photo's loaded image is passed on as it
    // is, without another download.
    EXPECT_EQ(centre->shareImage(), screen->imageArray()[0]->image());
    ASSERT_TRUE(centre->shareLink());
    // Searched for rather than compared whole, so the link may carry more than the tip-off's
    // address.
    EXPECT_NE(centre->shareLink()->find("http://m.quvimarsk.test/disclose/204.html"), std::string::npos);
    // The share sheet shows; closed, the next page's button can be tapped.
    ASSERT_TRUE(ui::AlertDriver::tapButton(sdk::ShareClient::kSheetCancel));

    auto plain = openDetail("203");
    ASSERT_TRUE(ui::TouchDriver::tap(*plain->shareButton()));
    // The share centre is one shared object, so these values replace those of the first share.
    // Tip-off 203 has no photo, and the icon takes its place.
    EXPECT_EQ(centre->shareImage()->size(), ui::Image::imageNamed("Icon.png")->size());
    // No share address: the centre's own link.
    ASSERT_TRUE(centre->shareLink());
    EXPECT_EQ(centre->shareLink()->find("disclose/203"), std::string::npos);
}

TEST_F(TipOffDetailTest, APhotoTapOpensTheViewerOnThatPhotoAndTheCountOpensAllComments) {
    auto screen = openDetail("201");
    // Opened without a list record, the screen has the reply's three photos. The index counts from
    // 0 and the viewer's title from 1, so index 2 shows as 3/3.
    ASSERT_TRUE(ui::TouchDriver::tap(*screen->imageArray()[2]));
    settle();
    auto viewer = std::dynamic_pointer_cast<Disclose_DisplayImageViewController>(navigation->topViewController());
    ASSERT_TRUE(viewer);
    EXPECT_EQ(viewer->titleLabel()->text(), "3/3");
    navigation->popViewControllerAnimated(ui::Animated::No);
    settle();

    ASSERT_TRUE(ui::TouchDriver::tap(*screen->disNumLabel()));
    settle();
    auto comments = std::dynamic_pointer_cast<Disclose_CommentsViewController>(navigation->topViewController());
    ASSERT_TRUE(comments);
    EXPECT_EQ(comments->detailCellModel(), screen->detailCellModel());
}

TEST_F(TipOffDetailTest, CommentPagesLoadOnceAtOrPastTheMarkAndAFailedPageIsAskedAgain) {
    // The gate holds the reply until it is opened, so page 2 is still under way during the whole
    // drag. Without that, a quick failure could allow a second request and blur the count.
    server.handle("host.new", "GET", "/disclosure/main/getcomment?disclose_id=201&page=2",
                  gate.handler(backend::Reply::text("", 500)));
    auto screen = openDetail("201");
    const auto& table = screen->commentTabelView();
    const double end = table->contentSize().height - table->bounds().size.height;
    // Counts requests of every kind so far, so that the wait below ends on the first one the drag
    // causes.
    const std::size_t seenBefore = server.requests().size();
    // Past the mark without stopping on it, then further: one request.
    auto drag = ui::ScrollDriver::beginDrag(table);
    for (double beyond : {4.0, 13.0, 30.0}) drag.moveTo(ui::Point(0, end + beyond));
    drag.release();
    ASSERT_TRUE(server.waitForRequests(seenBefore + 1, std::chrono::seconds(10)));
    gate.open();
    settle();
    // Page 1 and a single page 2: the later drag positions found a page already loading and asked
    // for nothing.
    EXPECT_EQ(queriesFor(kCommentsPath).size(), 2u);
    EXPECT_EQ(screen->commentTable().currentPage(), 1) << "the failed page is asked for again";

    // Removes the failing handler, so the next request for page 2 is answered from the reply
    // folder.
    server.clearRoutes();
    ui::ScrollDriver::drag(table, ui::Point(0, end + 12));
    settle();
    const auto asked = queriesFor(kCommentsPath);
    ASSERT_EQ(asked.size(), 3u);
    EXPECT_EQ(asked[2].get("page").description(), "2");
    EXPECT_EQ(screen->commentTable().comments().size(), 3u);
    // "isend" 1: no further pages.
    ui::ScrollDriver::drag(table, ui::Point(0, table->contentSize().height - table->bounds().size.height + 20));
    settle();
    EXPECT_EQ(queriesFor(kCommentsPath).size(), 3u);
}

// Page 2 on its way when a sent comment reloads page 1, and coming after it:
// it belongs to the list that went and is not placed (its rows would follow
// the fresh page 1, and again with the new list's own page 2), nor does it
// end the paging of the fresh list.
TEST_F(TipOffDetailTest, ACommentPageAskedBeforeASentCommentReloadedPageOneIsNotPlaced) {
    signIn("801");
    auto screen = openDetail("201");
    const auto& table = screen->commentTabelView();
    // Both requests for page 2, the old list's and the new one's, wait at this gate and then get
    // the ordinary page. Their contents are the same, so only the screen's own bookkeeping can
    // tell them apart.
    server.handle("host.new", "GET", "/disclosure/main/getcomment?disclose_id=201&page=2",
                  [opened = gate.future()](const backend::RecordedRequest&) {
                      opened.wait();
                      return backend::Reply::passToFiles();
                  });
    ui::ScrollDriver::drag(table, ui::Point(0, table->contentSize().height - table->bounds().size.height + 10));
    // The loop runs only until the request is seen. Settling would wait for every reply, including
    // the one held at the gate.
    ASSERT_TRUE(loop.runUntil([&] { return queriesFor(kCommentsPath).size() == 2; }));
    // The end mark is 0, so the fresh list still has a page to ask for. That makes a late page
    // from the old list able to do harm.
    server.route("host.new", "GET", "/disclosure/main/getcomment?disclose_id=201&page=1",
                 listReply("0", R"([{"cid":"15","uid":"801","uname":"我","message":"新评论","topid":"0"}])"));
    screen->commentButtonPressed();
    const auto& panel = screen->input_textView();
    ASSERT_TRUE(panel);
    panel->contentView()->setText("新评论");
    panel->sendBtnClicked(*panel->sendBtn());
    ASSERT_TRUE(loop.runUntil([&] {
        const auto& comments = screen->commentTable().comments();
        return !comments.empty() && comments[0].message == "新评论";
    }));

    // The post's scroll to the comments' end asks page 2 of the new list.
    ASSERT_TRUE(loop.runUntil([&] { return queriesFor(kCommentsPath).size() == 4; }));

    gate.open();
    settle();
    std::vector<std::string> cids;
    for (const auto& comment : screen->commentTable().comments()) cids.push_back(comment.cid);
    // Comment 14 comes from page 2. Had the old reply been placed too, it would be listed twice:
    // 15, 14, 14.
    EXPECT_EQ(cids, (std::vector<std::string>{"15", "14"})) << "page 2 once, from the new list's request";
    std::vector<std::string> pages;
    for (const auto& query : queriesFor(kCommentsPath)) pages.push_back(query.get("page").description());
    EXPECT_EQ(pages, (std::vector<std::string>{"1", "2", "1", "2"}));
    EXPECT_EQ(screen->currentPage(), 2);
    // The dropped reply must not leave the table waiting, or no further page could be asked for.
    EXPECT_FALSE(screen->commentTable().pageLoading());
}

TEST_F(TipOffDetailTest, ATipOffThatCannotBeLoadedSaysSoInsteadOfABlankScreen) {
    struct Case {
        const char* name;
        backend::Reply reply;
    };
    // Three different ways to fail: an error status, a connection closed with no reply, and a
    // reply that reports success but holds no record. They have to end in the same notice.
    const Case cases[] = {
        {"server error", backend::Reply::text("", 500)},
        {"no reply", backend::Reply{.fault = backend::Fault::CloseWithoutReply}},
        {"reply without a record", backend::Reply::json(R"({"errorCode":0,"data":{}})")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        server.route("host.new", "GET", std::string(kShowPath) + "?id=999", c.reply);
        auto screen = openDetail("999");
        ASSERT_TRUE(screen);
        auto notice = ui::query::find<ui::Label>(screen->view(), "loadFailedNotice");
        ASSERT_TRUE(notice);
        EXPECT_EQ(notice->text(), "网络请求失败,请重试");
        // Being in the window is not enough, as a hidden label would be too, so both are checked.
        EXPECT_TRUE(notice->window() && ui::query::isShowing(*notice)) << "it shows on the screen";
        EXPECT_FALSE(screen->commentTabelView());
        EXPECT_TRUE(requestsFor(kCommentsPath).empty());
    }
}

TEST_F(TipOffDetailTest, AViewLoadedAgainShowsTheTipOffItsPhotosAndFirstCommentPageAgain) {
    auto screen = openDetail("204");
    ASSERT_EQ(screen->imageArray().size(), 2u);
    navigation->pushViewController(Disclose_DisplayImageViewController::create(), ui::Animated::No);
    settle();
    // The detail is covered by the viewer at this point, so the warning lets it drop its view. The
    // screen object and the record it holds stay.
    ui::ViewController::simulateMemoryWarning();
    // The rest of the test means something only if the view is really gone, so it stops here
    // otherwise.
    ASSERT_FALSE(screen->isViewLoaded());
    navigation->popViewControllerAnimated(ui::Animated::No);
    settle();
    ASSERT_TRUE(screen->isViewLoaded());

    const auto& table = screen->commentTabelView();
    ASSERT_TRUE(table);
    // Guards against a table kept from the old view, which would hold the right rows but not be on
    // the screen.
    EXPECT_EQ(table->superview(), screen->view()) << "the table is in the new view";
    EXPECT_TRUE(table->window());
    EXPECT_EQ(screen->titleTextLabel()->text(), "公园设施损坏");
    EXPECT_EQ(screen->disNumLabel()->text(), "共有3条评论");
    ASSERT_EQ(screen->imageArray().size(), 2u);
    for (const auto& photo : screen->imageArray()) EXPECT_TRUE(photo->window());
    // The first page again, into an emptied list: three comments, not six.
    EXPECT_EQ(queriesFor(kCommentsPath).size(), 2u);
    EXPECT_EQ(screen->commentTable().comments().size(), 3u);
    EXPECT_EQ(table->numberOfSections(), 3);
    // The tip-off itself is not asked for again.
    EXPECT_EQ(queriesFor(kShowPath).size(), 1u);
}

TEST_F(TipOffDetailTest, AViewLoadedAgainAfterAFailedLoadSaysSoAgain) {
    server.route("host.new", "GET", std::string(kShowPath) + "?id=999", backend::Reply::text("", 500));
    auto screen = openDetail("999");
    // As above, the screen has to be covered before the memory warning can take its view. What
    // must last this time is the fact that the load failed.
    navigation->pushViewController(Disclose_DisplayImageViewController::create(), ui::Animated::No);
    settle();
    ui::ViewController::simulateMemoryWarning();
    ASSERT_FALSE(screen->isViewLoaded());
    navigation->popViewControllerAnimated(ui::Animated::No);
    settle();
    auto notice = ui::query::find<ui::Label>(screen->view(), "loadFailedNotice");
    ASSERT_TRUE(notice);
    EXPECT_TRUE(notice->window());
    EXPECT_FALSE(screen->commentTabelView());
}

TEST_F(TipOffDetailTest, AScreenThatGoesAwayDropsItsLateReplies) {
    // Holds the tip-off's reply back until the screen is gone, which makes the order of events
    // certain.
    server.handle("host.new", "GET", kShowPath, gate.handler(backend::Reply::text("", 500)));
    std::weak_ptr<Disclose_ListDetailViewController> gone;
    {
        auto screen = Disclose_ListDetailViewController::create();
        screen->loaddiscloseWithId(std::string("204"));
        gone = screen;
    }
    // The test's own reference ended with the block, so this shows that the request under way does
    // not keep the screen alive.
    EXPECT_TRUE(gone.expired());
    gate.open();
    // Lets the held reply arrive and runs the main loop until it is drained, so a late callback
    // has had its chance before the check.
    settle();
    EXPECT_TRUE(requestsFor(kCommentsPath).empty());
}

TEST_F(TipOffDetailTest, TheDetailLooksAsDrawn) {
    auto screen = openDetail("204");
    EXPECT_TRUE(render::snapshotScreen("disclose_detail", goldenOptions()));
    // Its comments: the first with two replies, then two without.
    screen->commentTabelView()->setContentOffset(ui::Point(0, screen->headerView()->frame().size.height - 60));
    settle();
    EXPECT_TRUE(render::snapshotScreen("disclose_detail_comments", goldenOptions()));
}
