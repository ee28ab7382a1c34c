// The programme detail: loading by schedule or column, playing, following,
// sharing, commenting and the ways into the vote and the comment list.

#include <gtest/gtest.h>

#include <filesystem>

#include "app/account/signin/NewLoginViewController.h"
#include "app/kit/nav/ModalNavigation.h"
#include "app/kit/nav/NotBuiltYetViewController.h"
#include "app/kit/nav/QVWebLoadingViewController.h"
#include "app/kit/widgets/QVCommentView.h"
#include "app/storage/GlobalStatus.h"
#include "app/util/Util.h"
#include "app/video/players/MPMoviePlayerNewViewController.h"
#include "app/video/programmes/QVLiveDetailViewController.h"
#include "app/video/programmes/QVLiveModelVote.h"
#include "app/video/programmes/QVLiveVoteDetailViewController.h"
#include "app/video/programmes/tests/programmes_fixture.h"
#include "platform/media/MoviePlayerController.h"
#include "platform/render/Snapshot.h"
#include "platform/ui/controllers/NavigationController.h"
#include "platform/ui/drivers/AlertDriver.h"
#include "platform/ui/image/Image.h"
#include "platform/ui/scroll/ScrollView.h"
#include "platform/ui/textinput/TextField.h"
#include "platform/ui/textinput/TextView.h"
#include "platform/ui/views/Button.h"
#include "platform/ui/views/ImageView.h"
#include "platform/ui/views/Label.h"

namespace {

// Opens the detail screen in a navigation stack and works it through its own buttons. The helpers
// run the loop until it settles, so a test can check requests, labels and files straight after a
// call.
class ProgrammeDetailTest : public programmes_test::ProgrammesTest {
protected:
    // The detail as the schedule opens it: pushed with the tapped programme.
    void openScheduled(const std::string& scheduleId) {
        auto program = std::make_shared<QVLiveModelProgram>();
        program->programId = "302";
        // The caller varies just this id, and it decides what the test server answers: 502 is a
        // programme with a vote, 512 a radio programme and 599 one that is gone.
        program->programScheduleId = scheduleId;
        program->channelName = "综合频道";
        program->title = "城市观察";
        program->startDate = "2024-03-01";
        program->startTime = "09:00:00";
        program->endDate = "2024-03-01";
        program->endTime = "10:30:00";
        open(program, QVLiveDetailViewController::kFromSchedule);
    }

    void open(std::shared_ptr<QVLiveModelProgram> program, std::int64_t type) {
        screen = QVLiveDetailViewController::create();
        // The programme and the type must be set before the screen is shown, because loading the
        // view sends the request that depends on them. A second call replaces screen, which lets
        // one test visit the detail repeatedly.
        screen->setProgram(std::move(program));
        screen->setDetailType(type);
        showInNavigation(screen);
        settleWithPictures();
    }

    void press(const std::shared_ptr<ui::Button>& button) {
        button->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
        // A failed ASSERT in a helper returns from the helper alone, so the calling test carries
        // on after it.
        ASSERT_TRUE(loop.settle());
    }

    void sendComment(const std::string& text) {
        // The text goes straight into the input panel, so a test can send a comment without first
        // opening the panel.
        screen->inputView()->contentView()->setText(text);
        press(screen->inputView()->sendBtn());
    }

    std::shared_ptr<QVLiveDetailViewController> screen;
};

}  // namespace

// Follows one scheduled programme from its request to the finished layout. The vote in the reply
// decides which of the two lower panels is visible.
TEST_F(ProgrammeDetailTest, AScheduledProgrammeShowsItsReplyWithTheVotePanel) {
    openScheduled("502");
    const auto asked = methodRequests("GetProgramScheduleById");
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(*pairsOf(asked[0]).findString("programScheduleId"), "502");
    EXPECT_EQ(screen->titleBarView()->titleLabel()->text(), "综合频道");
    EXPECT_EQ(screen->programTitleLabel()->text(), "城市观察");
    // The times arrive with seconds, "09:00:00" and "10:30:00", and the label drops them.
    EXPECT_EQ(screen->timeLabel()->text(), "09:00-10:30");
    EXPECT_EQ(screen->currentID(), "302");
    // The programme passed in carries no column id, so 71 can have come only from the reply.
    EXPECT_EQ(screen->columnID(), "71");
    EXPECT_FALSE(screen->playBtn()->isHidden());
    // Differing from the placeholder shows that the programme's own picture was loaded and set.
    EXPECT_NE(screen->logoImgView()->image(), ui::Image::imageNamed(QVLiveDetailViewController::kPlaceholderImage));

    // The escaped summary arrives as markup.
    const std::string html =
        screen->summaryView()->stringByEvaluatingJavaScriptFromString("document.getElementsByTagName('html')[0].innerHTML");
    EXPECT_NE(html.find("<b>城市观察</b>"), std::string::npos) << html;
    EXPECT_EQ(html.find("&lt;"), std::string::npos);
    EXPECT_NE(html.find("background:#F0F0F0"), std::string::npos);

    EXPECT_TRUE(screen->commentView()->isHidden()) << "a vote takes the comment panel's place";
    EXPECT_FALSE(screen->voteView()->isHidden());
    EXPECT_EQ(screen->voteTitleLabel()->text(), "您最喜欢哪个环节？");
    EXPECT_EQ(screen->voteNumLabel()->text(), "4");
    EXPECT_EQ(screen->vote()->totalCount, 4);
    EXPECT_EQ(screen->voteEnterBtn()->backgroundImageForState(ui::ControlState::Normal),
              ui::Image::imageNamed("pro_vote.png"));
    // The vote panel is placed from the summary's bottom edge, so it moves with the summary's
    // height. The scrollable area in turn ends 48 below the panel.
    EXPECT_EQ(screen->voteView()->frame().origin.y, screen->summaryView()->frame().maxY() + 10);
    EXPECT_EQ(screen->scrollView()->contentSize().height, screen->voteView()->frame().maxY() + 48);

    loop.advance(1);
    auto result = render::snapshotScreen("programme_detail", goldenOptions());
    EXPECT_TRUE(result) << result.message;
}

// For a followed column, programId holds the column's id, and the type makes the screen ask by
// column instead of by schedule.
TEST_F(ProgrammeDetailTest, AFollowedColumnAsksByColumnAndFillsTheProgrammeFromTheReply) {
    auto program = std::make_shared<QVLiveModelProgram>();
    program->programId = "71";
    open(program, QVLiveDetailViewController::kFromFollowed);
    const auto asked = methodRequests("GetProgramScheduleByColumnId");
    ASSERT_EQ(asked.size(), 1u);
    const auto fields = pairsOf(asked[0]);
    EXPECT_EQ(*fields.findString("columnId"), "71");
    // The programme has no dates or times yet. The four fields are still sent, as empty strings.
    for (const char* empty : {"starttime", "endtime", "startDate", "endDate"}) EXPECT_EQ(*fields.findString(empty), "");
    // Just an id was passed in, so the values checked here were written into the programme from
    // the reply.
    EXPECT_EQ(screen->program()->startDate, "2024-03-01");
    EXPECT_EQ(screen->program()->endTime, "10:30:00");
    EXPECT_EQ(screen->program()->imgSrc, "http://hls.bcs.test/pictures/channel.png");
    EXPECT_EQ(screen->timeLabel()->text(), "09:00-10:30");

    // This reply leads to the comment panel being shown, the opposite of the scheduled programme
    // with a vote.
    EXPECT_FALSE(screen->commentView()->isHidden());
    EXPECT_EQ(screen->newestCommentLabel()->text(), "支持！");
    EXPECT_EQ(screen->commentUserNameLabel()->text(), "10.0.*.*");
    EXPECT_EQ(screen->commentTimeLabel()->text(), "1小时前");
}

// Covers both ways of finding a programme gone: by schedule id, where confirming the alert must
// also leave the screen, and by column id, where the alert alone is checked.
TEST_F(ProgrammeDetailTest, AProgrammeThatIsGoneSaysSoAndLeaves) {
    {
        const std::string scheduleId = "599";
        // A plain screen lies underneath, so that leaving the detail can be seen as a return to
        // it.
        auto root = ui::ViewController::create();
        showInNavigation(root);
        auto program = std::make_shared<QVLiveModelProgram>();
        program->programScheduleId = scheduleId;
        screen = QVLiveDetailViewController::create();
        screen->setProgram(program);
        navigation->pushViewController(screen, ui::Animated::No);
        ASSERT_TRUE(loop.settle());
        EXPECT_EQ(alertMessage(), "该节目已取消");
        auto alert = ui::query::find<QVAlertView>(window);
        ASSERT_TRUE(alert);
        auto confirm = std::dynamic_pointer_cast<ui::Button>(ui::query::findByText(alert, "确定"));
        ASSERT_TRUE(confirm);
        press(confirm);
        EXPECT_EQ(navigation->topViewController(), root) << "the screen left";
    }
    // A column whose schedule has nothing to show is gone too.
    auto program = std::make_shared<QVLiveModelProgram>();
    program->programId = "79";
    open(program, QVLiveDetailViewController::kFromColumn);
    EXPECT_EQ(alertMessage(), "该节目已取消");
}

TEST_F(ProgrammeDetailTest, AListWithoutAScheduleClearsTheTimesAndSaysTheProgrammeIsGone) {
    // This replaces the answer to GET requests with a list that has a comment but no schedule, so
    // the list is present and not empty.
    server.route("host.new", "GET", "/Json",
                 backend::Reply::json(R"({"errorCode":0,"errorMsg":"","list":{"comment":{"comment":"好"}}})"));
    openScheduled("502");
    EXPECT_EQ(alertMessage(), "该节目已取消");
    // The empty schedule's times are written into the programme, and the
    // time label is set again from them.
    EXPECT_EQ(screen->timeLabel()->text(), "-");
    EXPECT_FALSE(screen->toolbarFavBtn()->isSelected());
}

TEST_F(ProgrammeDetailTest, TimesAndAColumnNameOfAnotherKindShowAsNothingWhileTheProgrammeKeepsANumbersDigits) {
    // The three kinds are a number, an array and an object, put unquoted into the JSON where the
    // column name and both times would be strings.
    for (const std::string kind : {"90000", "[9]", R"({"v":9})"}) {
        SCOPED_TRACE(kind);
        server.route("host.new", "GET", "/Json",
                     backend::Reply::json(R"({"errorCode":0,"errorMsg":"","list":{"schedule":{"programId":"302",)"
                                          R"("columnId":"71","title":"城市观察","columnName":)" + kind +
                                          R"(,"startDate":"2024-03-01","startTime":)" + kind +
                                          R"(,"endDate":"2024-03-01","endTime":)" + kind + "}}}"));
        openScheduled("502");
        // The reply still has a usable title, so the programme does not count as gone.
        EXPECT_TRUE(alertMessage().empty());
        EXPECT_EQ(screen->timeLabel()->text(), "-");
        // For a number, the label and the model differ: the label shows nothing, while the
        // programme keeps the digits as text. The array and the object are not checked in the
        // model.
        if (kind == "90000") {
            // The digits stay for the next request by column.
            EXPECT_EQ(screen->program()->startTime, "90000");
            EXPECT_EQ(screen->program()->endTime, "90000");
        }
        press(std::dynamic_pointer_cast<ui::Button>(ui::query::find<ui::Button>(window, "detail.column")));
        auto page = std::dynamic_pointer_cast<QVWebLoadingViewController>(navigation->topViewController());
        ASSERT_TRUE(page);
        // The column page takes its title from the column name, which was not a string here.
        EXPECT_EQ(page->title(), "");
    }
}

// Follows a column whose details carry a title that is not a string. The follow must still be
// stored, with its picture but without a name.
TEST_F(ProgrammeDetailTest, AFollowedColumnsTitleOfAnotherKindIsKeptAsNoName) {
    for (const std::string title : {"12", "[12]", R"({"a":1})", "null"}) {
        SCOPED_TRACE(title);
        // Each round needs an unfollowed column. With the entry of the round before still in the
        // file, the press would unfollow instead.
        ProgramFavoriteFile::write({});
        // The column's details come from the service's posted method.
        server.route("host.new", "POST", "/Json",
                     backend::Reply::json(R"({"errorCode":0,"errorMsg":"","list":{"title":)" + title +
                                          R"(,"image":{"src":"http://img.test/c.png"}}})"));
        openScheduled("502");
        press(screen->toolbarFavBtn());
        ASSERT_EQ(methodRequests("GetColumnInfoById").size(), 1u);
        auto stored = ProgramFavoriteFile::read();
        ASSERT_EQ(stored.size(), 1u);
        // No value at all is expected here, which differs from an empty name.
        EXPECT_FALSE(stored[0]->programName);
        EXPECT_EQ(stored[0]->imageURL, "http://img.test/c.png");
        // The log is emptied so that the next round again counts exactly one request.
        server.clearLog();
    }
}

TEST_F(ProgrammeDetailTest, ARadioProgrammePlaysAndStopsThroughTheRadioPlayer) {
    openScheduled("512");
    // The player is a shared instance, so the test looks at the same one the screen drives.
    auto radio = PublicPlayRadioClass::getInstance();
    ASSERT_FALSE(screen->playBtn()->isHidden());
    press(screen->playBtn());
    EXPECT_TRUE(screen->playBtn()->isSelected());
    // The stream is checked on the shared player, since a radio programme opens no player screen
    // that could be inspected.
    EXPECT_EQ(radio->VideoController()->moviePlayer()->contentURL()->absoluteString(),
              "http://hls.bcs.test/fm00001/live.m3u8");
    EXPECT_FALSE(screen->presentedViewController()) << "radio plays without a screen";
    press(screen->playBtn());
    EXPECT_FALSE(screen->playBtn()->isSelected());
    EXPECT_EQ(radio->currentStatus(), PublicPlayRadioClass::kStopped);
}

// The button's selected state has to follow the player. If it stayed selected after a stop, the
// first tap would be spent on stopping again.
TEST_F(ProgrammeDetailTest, TheRadioButtonOffersPlayAgainOnceTheRadioHasStopped) {
    openScheduled("512");
    auto radio = PublicPlayRadioClass::getInstance();
    // Coming back to the screen stops the radio.
    press(screen->playBtn());
    // Without this check the unselected state expected later could also mean that the radio never
    // started.
    ASSERT_TRUE(screen->playBtn()->isSelected());
    navigation->pushViewController(ui::ViewController::create(), ui::Animated::No);
    ASSERT_TRUE(loop.settle());
    navigation->popViewControllerAnimated(ui::Animated::No);
    ASSERT_TRUE(loop.settle());
    EXPECT_EQ(radio->currentStatus(), PublicPlayRadioClass::kStopped);
    EXPECT_FALSE(screen->playBtn()->isSelected());
    press(screen->playBtn());
    EXPECT_TRUE(screen->playBtn()->isSelected()) << "the first tap plays again";

    // The stream ending by itself does the same.
    screen->Radio_PlayComplete();
    // Called directly to stand for the end of the stream. The press above left the button
    // selected, so the change can be seen.
    EXPECT_FALSE(screen->playBtn()->isSelected());
}

// The live flag depends on the clock and includes both ends of the programme: at 10:30:00 it is
// still live, and one second later it is not.
TEST_F(ProgrammeDetailTest, AVideoPlaysFullScreenLiveOnlyWhileTheProgrammeRuns) {
    struct Case {
        std::string now;
        bool live;
    };
    for (const auto& c : std::vector<Case>{{"2024-03-01 09:00:00", true},
                                           {"2024-03-01 10:30:00", true},
                                           {"2024-03-01 10:30:01", false}}) {
        // The clock is set before the screen opens, because the play button is hidden while the
        // programme has not started.
        setNow(c.now);
        openScheduled("502");
        press(screen->playBtn());
        auto presented = std::dynamic_pointer_cast<ui::NavigationController>(navigation->presentedViewController());
        ASSERT_TRUE(presented) << c.now;
        auto player = std::dynamic_pointer_cast<MPMoviePlayerNewViewController>(presented->topViewController());
        ASSERT_TRUE(player) << c.now;
        EXPECT_EQ(player->liveBool(), c.live) << c.now;
        // The address is the same in the three cases. Just the live flag changes with the time.
        EXPECT_EQ(player->moviePlayer()->contentURL()->absoluteString(), "http://hls.bcs.test/tv00001/live.m3u8");
        navigation->dismissViewControllerAnimated(ui::Animated::No);
        ASSERT_TRUE(loop.settle());
    }
}

// Checks the two reasons for hiding the button apart from each other: first the time is too early
// with a good address, then the time is right without an address that can be played.
TEST_F(ProgrammeDetailTest, ThePlayButtonIsHiddenBeforeTheStartAndWithoutAnAddress) {
    setNow("2024-03-01 08:00:00");
    openScheduled("502");
    EXPECT_TRUE(screen->playBtn()->isHidden()) << "the programme starts in one hour";

    // 09:30 lies inside the programme, so the time can no longer be what hides the button.
    setNow("2024-03-01 09:30:00");
    server.route("host.new", "GET", "/Json",
                 backend::Reply::json(R"({"errorCode":0,"errorMsg":"","list":{"schedule":{"programId":"302",
                     "title":"城市观察","startDate":"2024-03-01","startTime":"09:00:00","endDate":"2024-03-01",
                     "endTime":"10:30:00","videoIphone64URL":"rtsp://elsewhere"}}})"));
    openScheduled("502");
    EXPECT_TRUE(alertMessage().empty()) << "a title is enough to show the programme";
    EXPECT_TRUE(screen->playBtn()->isHidden()) << "nothing to play";
    // The event is sent to the button itself, hidden or not, so this also checks that its handler
    // opens nothing without an address.
    press(screen->playBtn());
    EXPECT_FALSE(navigation->presentedViewController());
}

// Walks through a follow and an unfollow over two visits, reading the file after each so that the
// stored state is checked as well as the button.
TEST_F(ProgrammeDetailTest, FollowingAndUnfollowingAreKeptInTheFollowedColumnFile) {
    openScheduled("502");
    EXPECT_EQ(screen->filePath(), ProgramFavoriteFile::path()) << "the file the follows are kept in";
    EXPECT_FALSE(screen->toolbarFavBtn()->isSelected());
    press(screen->toolbarFavBtn());
    EXPECT_TRUE(screen->toolbarFavBtn()->isSelected());
    EXPECT_EQ(sdk::Toast::lastText(), "栏目关注成功");
    const auto asked = methodRequests("GetColumnInfoById");
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(*pairsOf(asked[0]).findString("columnId"), "71");
    auto stored = ProgramFavoriteFile::read();
    ASSERT_EQ(stored.size(), 1u);
    // Following asks for the column's details first, so the stored entry joins the column's data
    // with the times and date of the programme on screen.
    EXPECT_EQ(stored[0]->programName, "城市观察");
    EXPECT_EQ(stored[0]->channelName, "综合频道");
    EXPECT_EQ(stored[0]->imageURL, "http://hls.bcs.test/pictures/channel.png");
    EXPECT_EQ(stored[0]->time, "09:00-10:30");
    // Despite its name, the stored scheduleID holds the column's id 71 and not the schedule id 502
    // the screen was opened with.
    EXPECT_EQ(stored[0]->scheduleID, "71");
    EXPECT_EQ(stored[0]->startDate, "2024-03-01");

    // A second visit finds the column followed; pressing unfollows it.
    openScheduled("502");
    // This is a new screen, so the selected button can only come from the stored follow.
    EXPECT_TRUE(screen->toolbarFavBtn()->isSelected());
    press(screen->toolbarFavBtn());
    EXPECT_FALSE(screen->toolbarFavBtn()->isSelected());
    EXPECT_EQ(sdk::Toast::lastText(), "栏目关注已经取消");
    EXPECT_TRUE(ProgramFavoriteFile::read().empty());
}

TEST_F(ProgrammeDetailTest, AFollowThatCannotBeStoredAddsNoNodeAndNoToast) {
    // A folder in the file's place makes every write fail.
    std::filesystem::create_directories(ProgramFavoriteFile::path() + "/blocked");
    openScheduled("502");
    // Pressing twice shows that the failure leaves nothing behind: a leftover entry would make the
    // second press an unfollow and send no second request.
    for (int press_ = 0; press_ < 2; ++press_) {
        press(screen->toolbarFavBtn());
        EXPECT_FALSE(screen->toolbarFavBtn()->isSelected());
        EXPECT_TRUE(screen->favoriteList().empty()) << "the node went again, so the next press adds no duplicate";
    }
    // The success message must wait for the write. Shown earlier, it would announce a follow that
    // was not kept.
    EXPECT_TRUE(sdk::Toast::shownTexts().empty());
    EXPECT_EQ(methodRequests("GetColumnInfoById").size(), 2u);
}

TEST_F(ProgrammeDetailTest, ASecondFollowPressAnsweredAfterTheFirstKeepsOneNode) {
    openScheduled("502");
    // The events are sent without settling in between, unlike press(), so the second press happens
    // before the first reply has come back.
    screen->toolbarFavBtn()->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
    screen->toolbarFavBtn()->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
    ASSERT_TRUE(loop.settle());
    // Both presses send a request, so duplicates have to be prevented when the replies are
    // handled.
    EXPECT_EQ(methodRequests("GetColumnInfoById").size(), 2u);
    EXPECT_TRUE(screen->toolbarFavBtn()->isSelected());
    EXPECT_EQ(ProgramFavoriteFile::read().size(), 1u);
    EXPECT_EQ(screen->favoriteList().size(), 1u);
    // With two entries for the column, one unfollow could leave the other in the file.
    press(screen->toolbarFavBtn());
    EXPECT_TRUE(ProgramFavoriteFile::read().empty()) << "one unfollow takes the column out";
}

TEST_F(ProgrammeDetailTest, AShareWhileThePlaceholderShowsSendsNoImage) {
    // The reply has no picture, so the logo keeps the placeholder it started with.
    server.route("host.new", "GET", "/Json",
                 backend::Reply::json(R"({"errorCode":0,"errorMsg":"","list":{"schedule":{"programId":"302",
                     "title":"城市观察","startDate":"2024-03-01","startTime":"09:00:00","endDate":"2024-03-01",
                     "endTime":"10:30:00"}}})"));
    openScheduled("502");
    ASSERT_TRUE(alertMessage().empty());
    press(screen->shareBtn());
    auto centre = QVShareCenter::getInstance();
    // This reply names no channel, so the channel in the text comes from the programme the screen
    // was opened with.
    EXPECT_EQ(centre->shareText(), "Marsk广播电视总台综合频道的【城市观察】节目");
    // No picture of the programme: the share centre takes its own default.
    EXPECT_EQ(centre->shareImage(), ui::Image::imageNamed(QVShareCenter::kDefaultImageName));
    EXPECT_NE(centre->shareImage(), ui::Image::imageNamed(QVLiveDetailViewController::kPlaceholderImage));
}

TEST_F(ProgrammeDetailTest, SharingSendsTheProgrammeText) {
    openScheduled("502");
    press(screen->shareBtn());
    auto centre = QVShareCenter::getInstance();
    EXPECT_EQ(centre->shareType(), 5);
    EXPECT_EQ(centre->shareText(), "Marsk广播电视总台综合频道的【城市观察】节目");
    EXPECT_EQ(centre->shareImage(), screen->logoImgView()->image()) << "the programme's picture";
}

// Takes a comment through its whole course: opening the panel, cancelling, an empty text, sending,
// and the clean-up afterwards.
TEST_F(ProgrammeDetailTest, ASignedInUserCommentsThroughSaveComentAndTheProgrammeReloads) {
    signIn("u7");
    openScheduled("502");
    auto field = ui::TextField::create(ui::Rect(10, 7, 200, 30));
    // A field is handed to the screen so the test can later see that sending empties it along with
    // the panel.
    screen->setCommentField(field);
    press(std::dynamic_pointer_cast<ui::Button>(ui::query::find<ui::Button>(window, "detail.writeComment")));
    EXPECT_EQ(screen->inputView()->frame().size, ui::Size(320, 140));
    auto overlay = ui::query::find<RaskTouchView>(window, "detail.overlay");
    ASSERT_TRUE(overlay) << "a tap outside closes the panel";
    // A tap outside closes the panel and empties it.
    screen->inputView()->contentView()->setText("写了一半");
    screen->touchedInView(*overlay);
    ASSERT_TRUE(loop.settle());
    // The unfinished text must be gone, or it would appear again the next time the panel opens.
    EXPECT_EQ(screen->inputView()->contentView()->text(), "");
    EXPECT_FALSE(ui::query::find<RaskTouchView>(window, "detail.overlay"));

    sendComment("");
    ASSERT_TRUE(ui::AlertDriver::top());
    EXPECT_EQ(ui::AlertDriver::top()->message, "请输入评论内容");
    ASSERT_TRUE(ui::AlertDriver::tapButton("确定"));
    // The empty text is stopped on the device, before a request is made.
    EXPECT_TRUE(methodRequests("SaveComent").empty());

    field->setText("好节目");
    sendComment("好节目");
    const auto sent = methodRequests("SaveComent");
    ASSERT_EQ(sent.size(), 1u);
    const auto fields = pairsOf(sent[0]);
    EXPECT_EQ(sent[0].method, "POST");
    EXPECT_EQ(*fields.findString("userId"), "u7");
    EXPECT_EQ(*fields.findString("username"), "") << "a user without nickname sends an empty name";
    // The comment is tied to the programme's id 302, not to the schedule id 502.
    EXPECT_EQ(*fields.findString("relateId"), "302");
    EXPECT_EQ(*fields.findString("comment"), "好节目");
    EXPECT_EQ(sdk::Toast::lastText(), "发送成功!");
    // One request came from opening the screen and the second from reloading after the comment was
    // sent.
    EXPECT_EQ(methodRequests("GetProgramScheduleById").size(), 2u) << "the programme loads again";
    EXPECT_FALSE(ui::query::find<RaskTouchView>(window, "detail.overlay"));
    EXPECT_EQ(field->text(), "") << "the sent comment is gone from the field";
    EXPECT_EQ(screen->inputView()->contentView()->text(), "");
}

TEST_F(ProgrammeDetailTest, ARefusedCommentShowsTheServersMessage) {
    signIn("u7");
    // Just POST is replaced, so the programme itself still loads through GET and the refusal
    // affects the comment alone.
    server.route("host.new", "POST", "/Json",
                 backend::Reply::json(R"({"errorCode":12,"errorMsg":"评论内容不合规"})"));
    openScheduled("502");
    sendComment("好节目");
    EXPECT_EQ(alertMessage(), "评论内容不合规");
    // A toast would tell the user that the comment had been sent.
    EXPECT_TRUE(sdk::Toast::shownTexts().empty());
}

// No user is signed in here. Writing and voting must lead to the sign-in screen, while looking at
// the vote's result must not.
TEST_F(ProgrammeDetailTest, WritingOrVotingSignedOutAsksForTheUser) {
    openScheduled("502");
    press(std::dynamic_pointer_cast<ui::Button>(ui::query::find<ui::Button>(window, "detail.writeComment")));
    auto signInStack = std::dynamic_pointer_cast<ui::NavigationController>(navigation->presentedViewController());
    ASSERT_TRUE(signInStack);
    EXPECT_TRUE(std::dynamic_pointer_cast<NewLoginViewController>(signInStack->topViewController()));
    // The sign-in screen has to go before the next press, or the following check would find this
    // one and pass without reason.
    navigation->dismissViewControllerAnimated(ui::Animated::No);
    ASSERT_TRUE(loop.settle());

    press(screen->voteEnterBtn());
    EXPECT_TRUE(navigation->presentedViewController()) << "the vote asks for the user too";
    navigation->dismissViewControllerAnimated(ui::Animated::No);
    ASSERT_TRUE(loop.settle());

    // The result can be seen signed out.
    press(std::dynamic_pointer_cast<ui::Button>(ui::query::find<ui::Button>(window, "detail.voteResult")));
    auto vote = std::dynamic_pointer_cast<QVLiveVoteDetailViewController>(navigation->topViewController());
    ASSERT_TRUE(vote);
    EXPECT_TRUE(vote->showResult());
    // The same vote object is passed on, so the result screen shows the data the detail already
    // loaded.
    EXPECT_EQ(vote->vote(), screen->vote());
}

// Checks what the detail hands over to the two screens it opens, the list of comments and the web
// page of the column.
TEST_F(ProgrammeDetailTest, TheCommentListAndTheColumnPageOpenFromThePanels) {
    signIn("u7");
    openScheduled("502");
    press(std::dynamic_pointer_cast<ui::Button>(ui::query::find<ui::Button>(window, "detail.allComments")));
    auto list = std::dynamic_pointer_cast<NotBuiltYetViewController>(navigation->presentedViewController());
    ASSERT_TRUE(list);
    EXPECT_EQ(list->screenClassName(), "InforCommentViewController");
    // The comment list is given the programme's id as superId, the same id that comments are sent
    // with, and the programme's title as its heading.
    EXPECT_EQ(base::Value(list->properties()),
              base::Value(base::Dictionary{{"superType", "2"}, {"superId", "302"}, {"superTypeId", "2"},
                                           {"commentTitle", "城市观察"}}));
    navigation->dismissViewControllerAnimated(ui::Animated::No);
    ASSERT_TRUE(loop.settle());

    press(std::dynamic_pointer_cast<ui::Button>(ui::query::find<ui::Button>(window, "detail.column")));
    auto page = std::dynamic_pointer_cast<QVWebLoadingViewController>(navigation->topViewController());
    ASSERT_TRUE(page);
    // The 71 in the address is the column id taken from the reply. The host and the version are
    // read from the app, so the test does not depend on their values.
    EXPECT_EQ(page->loadingURL(), "http://" + GlobalStatus::currentWSHost() + "/column/detail/71.html?appVersion=" +
                                      Util::appVersion());
    EXPECT_EQ(page->title(), "城市观察");
}

// The address is built by a static function, so no screen or server is needed.
TEST(ProgrammeColumnPageTest, TheColumnIdIsOnePathSegment) {
    const std::string address = QVLiveDetailViewController::columnPageAddress("7/../x?y=1#z");
    // The slash, question mark, equals sign and hash must be escaped. Left as they are, they would
    // split the path or start a query or a fragment, and a different page would be asked for.
    EXPECT_NE(address.find("/column/detail/7%2F..%2Fx%3Fy%3D1%23z.html?appVersion="), std::string::npos) << address;
}

TEST_F(ProgrammeDetailTest, AnAdvertsDetailLeavesWithItsWholeNavigation) {
    auto root = ui::ViewController::create();
    window->setRootViewController(root);
    // The screen is built from its class name and a dictionary, and the nested "program"
    // dictionary has to become a programme object.
    auto opened = ScreenTable::makeScreen(
        "QVLiveDetailViewController",
        base::Dictionary{{"program", base::Dictionary{{"programId", "302"}, {"programScheduleId", "502"}}},
                         {"detailType", std::int64_t{3}}});
    screen = std::dynamic_pointer_cast<QVLiveDetailViewController>(opened);
    ASSERT_TRUE(screen);
    kit::presentInNavigation(screen, root, kit::HiddenBar::ByBarView);
    loop.advance(1);
    ASSERT_TRUE(loop.settle());
    EXPECT_EQ(screen->program()->programScheduleId, "502");
    EXPECT_EQ(screen->programTitleLabel()->text(), "城市观察");
    // The detail is the first screen of its own navigation, so there is nothing to go back to
    // inside it. Leaving has to dismiss the whole navigation from root.
    screen->backBtnClicked(*screen->titleBarView()->backButton());
    loop.advance(1);
    ASSERT_TRUE(loop.settle());
    EXPECT_FALSE(root->presentedViewController());
}

// The screen is popped while its request is still open. Schedule 599 is used because its reply
// would otherwise raise the alert for a programme that is gone.
TEST_F(ProgrammeDetailTest, AReplyAfterTheScreenHasGoneIsDropped) {
    auto root = ui::ViewController::create();
    showInNavigation(root);
    {
        // The inner block ends the test's own hold on the screen, so after the pop nothing here
        // keeps it alive when the reply arrives.
        auto program = std::make_shared<QVLiveModelProgram>();
        program->programScheduleId = "599";
        auto gone = QVLiveDetailViewController::create();
        gone->setProgram(program);
        navigation->pushViewController(gone, ui::Animated::No);
        ASSERT_TRUE(gone->isViewLoaded()) << "the request is on its way";
        navigation->popViewControllerAnimated(ui::Animated::No);
    }
    ASSERT_TRUE(loop.settle());
    // The request must really have been sent, or the missing alert below would prove nothing.
    EXPECT_EQ(methodRequests("GetProgramScheduleById").size(), 1u);
    EXPECT_TRUE(alertMessage().empty()) << "the gone screen's reply shows nothing";
}

TEST_F(ProgrammeDetailTest, AScheduleTitleOfAnotherKindShowsEmpty) {
    // The last entry is a proper string and serves as the control, showing that the same reply
    // does display a title of the right kind.
    for (const std::string title : {"12", "[12]", R"({"a":1})", "null", R"("城市观察")"}) {
        SCOPED_TRACE(title);
        server.route("host.new", "GET", "/Json",
                     backend::Reply::json(R"({"errorCode":0,"errorMsg":"","list":{"schedule":{"programId":"302","title":)" + title +
                                          R"(,"startDate":"2024-03-01","startTime":"09:00:00","endDate":"2024-03-01","endTime":"10:30:00",)"
                                          R"("programImage":{"src":"http://img.test/p.png"}}}})"));
        openScheduled("502");
        // The screen was opened with a title already set, so an empty label shows that the reply's
        // unusable title replaced it.
        EXPECT_EQ(screen->programTitleLabel()->text(), title == R"("城市观察")" ? "城市观察" : "");
    }
}
