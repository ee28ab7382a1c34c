// The on-demand channels and programme lists against the local backend:
// rows and sub-channels, paging, adverts and the player, radio in the strip,
// read marks and comments.

#include <gtest/gtest.h>

#include "app/kit/frame/ProgressPanel.h"
#include "app/kit/nav/NotBuiltYetViewController.h"
#include "app/kit/widgets/QVCommentView.h"
#include "app/share/QVShareCenter.h"
#include "app/storage/DataBase.h"
#include "app/storage/Resource.h"
#include "app/video/ondemand/DianBoListCellTableViewCell.h"
#include "app/video/ondemand/DianBoListViewController.h"
#include "app/video/ondemand/DianBoMainViewController.h"
#include "app/video/ondemand/SubChannelButton.h"
#include "app/video/players/MPMoviePlayerNewViewController.h"
#include "app/video/tests/video_screen_fixture.h"
#include "backend/Reply.h"
#include "backend/VideoAdverts.h"
#include "platform/render/Snapshot.h"
#include "platform/sdk/toast/Toast.h"
#include "platform/ui/drivers/AlertDriver.h"
#include "platform/ui/drivers/TableDriver.h"
#include "platform/ui/drivers/TouchDriver.h"
#include "platform/ui/drivers/ViewQuery.h"
#include "platform/ui/views/Label.h"

namespace {

// Opens the channels screen and the programme lists in a navigation stack, lets the requests
// settle, then reads the results back from cells, buttons and recorded requests. A typical test
// opens a list, taps a row through the table driver, settles again, and looks at what was
// presented or asked for. Settling between steps matters, because replies arrive through the loop
// and not at the moment of the call.
class OnDemandTest : public video_test::VideoScreenTest {
protected:
    std::shared_ptr<DianBoMainViewController> openChannels() {
        auto screen = DianBoMainViewController::create();
        showInNavigation(screen);
        settleWithPictures();
        return screen;
    }

    // The programme list of a sub-channel, as a button of the channels opens it.
    std::shared_ptr<DianBoListViewController> openList(const std::string& title, const std::string& link,
                                                       bool radio = false, const std::string& channelId = "302") {
        // Title, link, id and radio flag are set before the screen is shown, since showing it
        // starts the load, and the load already uses them: the advert query goes out with this
        // channel id.
        auto list = DianBoListViewController::create();
        list->setNavTitle(title);
        list->setLink(link);
        list->setChannelId(channelId);
        if (radio) list->setIsRedio("1");
        showInNavigation(list);
        settleWithPictures();
        return list;
    }

    // A row that has no cell at the moment yields an empty list, not a crash, so callers that
    // index into the result rely on the row being drawn.
    std::vector<std::shared_ptr<SubChannelButton>> buttonsOfRow(const DianBoMainViewController& screen, long row) {
        auto cell = screen.myTable()->cellForRowAtIndexPath(ui::IndexPath::forRow(row, 0));
        return cell ? ui::query::findAll<SubChannelButton>(cell) : std::vector<std::shared_ptr<SubChannelButton>>{};
    }

    // Null when the row has no cell or the cell is of another class. The tests dereference the
    // result at once, so they ask for rows near the top of the list.
    static std::shared_ptr<DianBoListCellTableViewCell> programmeCell(const DianBoListViewController& list, long row) {
        return std::dynamic_pointer_cast<DianBoListCellTableViewCell>(
            list.myTable()->cellForRowAtIndexPath(ui::IndexPath::forRow(row, 0)));
    }

    // Scrolls the list to `points` past its end.
    void scrollPastEnd(const DianBoListViewController& list, double points) {
        // The offset that rests the last row on the bottom edge is content height minus visible
        // height; `points` is added to that. With content of 900, a view of 400 and 5 points, the
        // offset is 505.
        const auto& table = list.myTable();
        table->setContentOffset(
            ui::Point(0, table->contentSize().height - table->bounds().size.height + points));
        settleWithPictures();
    }

};

TEST_F(OnDemandTest, the_channels_show_their_sub_channels_three_to_a_line) {
    // Built by hand instead of through openChannels, which settles before it returns: the loading
    // panel can be seen only between loading the view and running the loop.
    auto screen = DianBoMainViewController::create();
    screen->view();
    ASSERT_TRUE(screen->publicProgress());
    EXPECT_TRUE(screen->publicProgress()->isShowing()) << "the loading panel shows while the channels load";
    showInNavigation(screen);
    settleWithPictures();
    EXPECT_FALSE(screen->publicProgress()->isShowing());
    ASSERT_EQ(screen->myArray().size(), 3u);
    // The view was loaded before the screen went into the navigation stack, so a count of one also
    // shows that appearing does not ask for the channels a second time.
    ASSERT_EQ(requestsFor(DianBoMainViewController::kChannelListPath).size(), 1u);
    // Three, four and seven buttons need one, two and three lines. Each further line adds 33
    // points to the row: 109, 142, 175.
    const double heights[] = {109, 142, 175};
    const std::size_t buttons[] = {3, 4, 7};
    for (long row = 0; row < 3; ++row) {
        EXPECT_EQ(screen->myTable()->rectForRowAtIndexPath(ui::IndexPath::forRow(row, 0)).size.height, heights[row]);
        EXPECT_EQ(buttonsOfRow(*screen, row).size(), buttons[row]) << row;
    }
    const auto third = buttonsOfRow(*screen, 2);
    // The width comes to about 95.67. Button 4 is the second on the second line, so it starts at
    // 15 + 95.67 + 3, about 113.67. Button 6 opens the third line, 33 points below the second, at
    // 132.
    const double width = (320 - 33) / 3.0;
    EXPECT_NEAR(third[4]->frame().origin.x, 15 + width + 3, 1e-9);
    EXPECT_EQ(third[4]->frame().origin.y, 99);
    EXPECT_NEAR(third[4]->frame().size.width, width, 1e-9);
    EXPECT_EQ(third[6]->frame().origin.y, 132);
    // The counts sit on both sides of each step: 3 still fits one line and 4 does not, 6 fits two
    // lines and 7 does not. A channel with no sub-channels keeps the height of a single line.
    for (const std::size_t n : {0u, 3u, 4u, 6u, 7u, 9u}) {
        EXPECT_EQ(DianBoMainViewController::rowHeightFor(n), n <= 3 ? 109 : n <= 6 ? 142 : 175) << n;
    }
}

TEST_F(OnDemandTest, the_channels_look_right) {
    openChannels();
    loop.advance(1);
    // The result converts to a pass or fail and carries its own message, which is printed when the
    // picture differs from the stored one.
    auto result = render::snapshotScreen("ondemand_channels", goldenOptions());
    EXPECT_TRUE(result) << result.message;
}

// Two channels each have a sub-channel with the same title, so the title alone cannot tell which
// list to open. The address carried by the pressed button must win, and the radio flag must follow
// the channel the button belongs to.
TEST_F(OnDemandTest, same_named_sub_channels_open_their_own_lists) {
    auto screen = openChannels();
    auto radioMusic = buttonsOfRow(*screen, 0)[2];
    auto newsMusic = buttonsOfRow(*screen, 1)[3];
    ASSERT_EQ(radioMusic->titleForState(ui::ControlState::Normal), "音乐");
    ASSERT_EQ(newsMusic->titleForState(ui::ControlState::Normal), "音乐");

    screen->pushDianBoListView(*radioMusic);
    settleWithPictures();
    auto radioList = std::dynamic_pointer_cast<DianBoListViewController>(navigation->topViewController());
    ASSERT_TRUE(radioList);
    EXPECT_EQ(radioList->link(), "/app/nrzx/vod/fm/music/list.json");
    EXPECT_TRUE(radioList->isRadio()) << "a channel named with 广播 is radio";
    EXPECT_EQ(radioList->navTitle(), "音乐");
    // Back to the channels before the next push, so that the top controller examined afterwards is
    // the newly opened list and not this one.
    navigation->popViewControllerAnimated(ui::Animated::No);
    settleWithPictures();

    screen->pushDianBoListView(*newsMusic);
    settleWithPictures();
    auto newsList = std::dynamic_pointer_cast<DianBoListViewController>(navigation->topViewController());
    ASSERT_TRUE(newsList);
    EXPECT_EQ(newsList->link(), "/app/nrzx/vod/news/music/list.json");
    EXPECT_FALSE(newsList->isRadio());
    EXPECT_EQ(newsList->myArray().size(), 2u);
    EXPECT_EQ(newsList->channelId(), "407") << "the list's own node id";
    navigation->popViewControllerAnimated(ui::Animated::No);
    settleWithPictures();

    // A button that carries no address of its own opens the one kept under
    // its title (the last sub-channel of that name drawn).
    auto plain = ui::Button::create();
    plain->setTitle("音乐", ui::ControlState::Normal);
    // The tag gives the channel's row. Row 0 is the radio channel, which is why the list opened
    // below counts as radio whatever address the title leads to.
    plain->setTag(0);
    screen->pushDianBoListView(*plain);
    settleWithPictures();
    auto byTitle = std::dynamic_pointer_cast<DianBoListViewController>(navigation->topViewController());
    ASSERT_TRUE(byTitle);
    // Compared with the dictionary instead of a fixed address, because the entry depends on which
    // of the two rows was drawn last.
    EXPECT_EQ(byTitle->link(), *screen->thirdIDDic().findString("音乐"));
    EXPECT_TRUE(byTitle->isRadio()) << "the channel of the button's tag";
}

// Needs no fixture, as the address is worked out from the arguments alone. Page 1 keeps the link
// unchanged; page n puts "_n" after "list".
TEST(OnDemandPages, later_pages_replace_every_list_in_the_link) {
    const std::string host = "http://vod.test";
    EXPECT_EQ(DianBoListViewController::pageAddress(host, "/a/list.json", 1), "http://vod.test/a/list.json");
    EXPECT_EQ(DianBoListViewController::pageAddress(host, "/a/list.json", 3), "http://vod.test/a/list_3.json");
    // The replacement is not limited to the file name: a directory called "list" is renamed too,
    // so page 2 of /list/list.json is looked for under /list_2/.
    EXPECT_EQ(DianBoListViewController::pageAddress(host, "/list/list.json", 2), "http://vod.test/list_2/list_2.json");
}

// The next page is asked for once the list is pulled 5 points past its end: 4 is too little, while
// 5 and 17.5 both count. A full page has 10 rows and leaves more to come; a shorter one ends the
// paging.
TEST_F(OnDemandTest, the_list_pages_at_its_mark_one_page_at_a_time_until_a_short_page) {
    const std::string second = "/app/nrzx/vod/news/list_2.json";
    // Makes page 2 fail at first with an error code in an otherwise well-formed reply, while page
    // 1 still loads as usual.
    server.route("host.vod", "GET", second, backend::Reply::json(R"({"errorCode":1,"errorMsg":"忙"})"));
    auto list = openList("新闻联播", "/app/nrzx/vod/news/list.json");
    ASSERT_EQ(list->myArray().size(), 10u);
    EXPECT_TRUE(list->isMore());
    // The list was opened with id 302, but its reply brings an id of its own, which replaces the
    // first one once the page has loaded.
    EXPECT_EQ(list->channelId(), "402");
    EXPECT_FALSE(list->publicProgress()->isShowing());

    scrollPastEnd(*list, 4);
    EXPECT_TRUE(requestsFor(second).empty()) << "short of the mark asks nothing";
    scrollPastEnd(*list, 17.5);
    ASSERT_EQ(requestsFor(second).size(), 1u) << "well past the mark counts";
    // Without stepping back, the next pull would ask for page 3 and the rows of page 2 would be
    // skipped.
    EXPECT_EQ(list->page(), 1) << "the failed page is put back";
    EXPECT_EQ(list->myArray().size(), 10u);
    EXPECT_FALSE(list->publicProgress()->isShowing()) << "a failed page hides the panel";

    // Clearing drops the failing answer for page 2. The two backends are then installed again for
    // the rest of the test.
    server.clearRoutes();
    backend::NewsCommunity::install(server);
    backend::VideoAdverts::install(server);
    // Brings the list from 17.5 back to short of the mark, so that the move to exactly 5 below is
    // the one that starts the request.
    scrollPastEnd(*list, 4);
    const auto& table = list->myTable();
    // The offset is set directly because scrollPastEnd also settles, and by then the page would
    // have arrived and the panel would be hidden again.
    table->setContentOffset(ui::Point(0, table->contentSize().height - table->bounds().size.height + 5));
    EXPECT_TRUE(list->publicProgress()->isShowing()) << "the list's loading panel shows while the page loads";
    settleWithPictures();
    EXPECT_FALSE(list->publicProgress()->isShowing());
    ASSERT_EQ(requestsFor(second).size(), 2u) << "at the mark counts";
    EXPECT_EQ(list->page(), 2);
    // The 9 rows of page 2 are appended to the 10 already there. Nine is short of a full page, so
    // isMore turns false and the pull of 30 points below asks for nothing.
    EXPECT_EQ(list->myArray().size(), 19u);
    EXPECT_FALSE(list->isMore());
    scrollPastEnd(*list, 30);
    EXPECT_EQ(requestsFor(second).size(), 2u) << "a short page was the last";
    EXPECT_TRUE(requestsFor("/app/nrzx/vod/news/list_3.json").empty());
}

TEST_F(OnDemandTest, a_list_view_loaded_again_whose_first_page_fails_shows_no_rows_of_the_first_view) {
    auto list = openList("新闻联播", "/app/nrzx/vod/news/list.json");
    ASSERT_EQ(list->myArray().size(), 10u);
    // Another screen is pushed on top because the list's view has to be off screen before a memory
    // warning unloads it. The controller itself lives on, still holding its old rows.
    navigation->pushViewController(ui::ViewController::create(), ui::Animated::No);
    settleWithPictures();
    ui::ViewController::simulateMemoryWarning();
    ASSERT_FALSE(list->isViewLoaded());
    // Set up after the first load succeeded, so the failure hits only the load that follows the
    // view's return.
    server.route("host.vod", "GET", "/app/nrzx/vod/news/list.json",
                 backend::Reply::json(R"({"errorCode":1,"errorMsg":"忙"})"));
    navigation->popViewControllerAnimated(ui::Animated::No);
    settleWithPictures();
    ASSERT_TRUE(list->isViewLoaded());
    EXPECT_EQ(requestsFor("/app/nrzx/vod/news/list.json").size(), 2u);
    EXPECT_EQ(list->page(), 1);
    // The rows are dropped when the view loads again, not when a reply succeeds. Otherwise the
    // failed load would leave the ten old programmes on show. The table must agree with the array,
    // hence the check on its row count as well.
    EXPECT_TRUE(list->myArray().empty());
    EXPECT_EQ(list->myTable()->numberOfRowsInSection(0), 0);
}

TEST_F(OnDemandTest, a_video_opens_on_its_start_advert_with_a_tracked_play_and_is_grey_on_return) {
    auto list = openList("新闻联播", "/app/nrzx/vod/news/list.json");
    // The adverts are asked for while the list opens, before a row is tapped. The query carries
    // 302, the id the list was opened with, not the one its own reply brings.
    const auto adverts = queriesFor("/apis/Public/Video/");
    ASSERT_EQ(adverts.size(), 1u);
    EXPECT_EQ(*adverts[0].findString("nodeid"), "302") << "asked with the channel's id";
    EXPECT_EQ(adverts[0].findString("randstr")->size(), 8u);
    ASSERT_TRUE(list->currentModel()) << "the host accepted the sign";
    EXPECT_EQ(list->currentModel()->startAdUrl, backend::VideoAdverts::kStartAdvert);
    EXPECT_EQ(list->currentModel()->endAdUrl, backend::VideoAdverts::kEndAdvert);
    EXPECT_EQ(list->currentModel()->pausePicStr, backend::VideoAdverts::kPausePicture);
    EXPECT_EQ(programmeCell(*list, 0)->titleLabel()->textColor(), ui::Color::grey255(51));

    ASSERT_TRUE(ui::TableDriver::tapRow(list->myTable(), ui::IndexPath::forRow(0, 0)));
    settleWithPictures();
    auto player = std::dynamic_pointer_cast<MPMoviePlayerNewViewController>(presented(*navigation));
    ASSERT_TRUE(player);
    // The player starts on the advert's address; the programme's own address waits in the model's
    // playUrl until the advert is over.
    EXPECT_EQ(player->moviePlayer()->contentURL()->absoluteString(), backend::VideoAdverts::kStartAdvert);
    EXPECT_EQ(list->currentModel()->playUrl, "http://hls.bcs.test/vod/programme.m3u8");
    ASSERT_TRUE(list->tracking()->gsPlay()) << "the play is tracked";
    // The play's record is the tapped row's, under the list's title.
    const sdk::VideoInfo record = list->gsPlay()->videoInfo();
    EXPECT_EQ(record.videoID, "n1");
    EXPECT_EQ(record.videoName, "节目1");
    // The web channel is built from a fixed first part, the list's title and the row's title,
    // joined by "~".
    EXPECT_EQ(record.videoWebChannel, "点播~新闻联播~节目1");
    // The record takes the address the player opened on, so with a start advert it names the
    // advert and not the programme.
    EXPECT_EQ(record.videoUrl, backend::VideoAdverts::kStartAdvert);
    // The read mark is stored under the programme's content id as soon as it is opened, before the
    // player is closed.
    EXPECT_TRUE(Resource::sharedResource()->db()->isReadDianboT(std::string("n1")));

    navigation->dismissViewControllerAnimated(ui::Animated::No);
    // The player hands out a refresh callback, and the test runs it by hand after the dismissal.
    // The row's colour is checked once that has settled; row 1, never opened, must keep the unread
    // grey of 51.
    player->refershData()();
    settleWithPictures();
    EXPECT_EQ(programmeCell(*list, 0)->titleLabel()->textColor(), ui::Color::grey255(153)) << "viewed";
    EXPECT_EQ(programmeCell(*list, 1)->titleLabel()->textColor(), ui::Color::grey255(51));
}

// A video programme's address is not checked: the player opens on the start
// advert all the same, with nothing to play after it.
TEST_F(OnDemandTest, a_video_row_without_an_address_still_opens_the_player) {
    const std::string link = "/app/nrzx/vod/news/money/list.json";
    // The row has an id, a title and a date but no address field.
    server.route("host.vod", "GET", link,
                 backend::Reply::json(R"({"list_id":"405","list":[{"contentID":"m1","title":"无地址","date":"03-05"}]})"));
    auto list = openList("财经", link);
    ASSERT_EQ(list->myArray().size(), 1u);
    ASSERT_TRUE(ui::TableDriver::tapRow(list->myTable(), ui::IndexPath::forRow(0, 0)));
    settleWithPictures();
    auto player = std::dynamic_pointer_cast<MPMoviePlayerNewViewController>(presented(*navigation));
    ASSERT_TRUE(player);
    EXPECT_EQ(player->moviePlayer()->contentURL()->absoluteString(), backend::VideoAdverts::kStartAdvert);
    // The adverts were accepted, so the model exists. Its playUrl is empty, and the programme is
    // marked as read all the same.
    ASSERT_TRUE(list->currentModel());
    EXPECT_EQ(list->currentModel()->playUrl, "");
    EXPECT_TRUE(Resource::sharedResource()->db()->isReadDianboT(std::string("m1")));
}

// Unloading the view must not restart the tracking. The tracker, the play and its adaptor belong
// to the screen, so the same objects have to be there after the view has been built again.
TEST_F(OnDemandTest, a_list_view_loaded_again_keeps_its_tracked_play_and_adaptor) {
    auto list = openList("新闻联播", "/app/nrzx/vod/news/list.json");
    ASSERT_TRUE(ui::TableDriver::tapRow(list->myTable(), ui::IndexPath::forRow(0, 0)));
    settleWithPictures();
    ASSERT_TRUE(presented(*navigation));
    navigation->dismissViewControllerAnimated(ui::Animated::No);
    settleWithPictures();
    // Taken before the view goes, to be compared with what the screen holds after the reload.
    const auto tracker = list->tracker();
    const auto play = list->gsPlay();
    const auto adaptor = list->vodInfoProvider();
    ASSERT_TRUE(play);
    ASSERT_TRUE(adaptor);
    navigation->pushViewController(ui::ViewController::create(), ui::Animated::No);
    settleWithPictures();
    ui::ViewController::simulateMemoryWarning();
    ASSERT_FALSE(list->isViewLoaded());
    navigation->popViewControllerAnimated(ui::Animated::No);
    settleWithPictures();
    ASSERT_TRUE(list->isViewLoaded());
    EXPECT_EQ(list->tracker(), tracker);
    EXPECT_EQ(list->gsPlay(), play);
    EXPECT_EQ(list->vodInfoProvider(), adaptor) << "the adaptor is held until the screen goes";
}

TEST_F(OnDemandTest, a_wrong_advert_sign_is_refused_and_the_programme_opens_directly) {
    // Has to be set before the list opens, because the signed advert query is sent during that
    // load. With the sign refused there is no advert model, and a tap falls back to the row's own
    // address.
    ServerSettings::setValue(ServerSettings::kAdSignPrefix, "wrongprefix0");
    auto list = openList("新闻联播", "/app/nrzx/vod/news/list.json");
    EXPECT_FALSE(list->currentModel());
    ASSERT_TRUE(ui::TableDriver::tapRow(list->myTable(), ui::IndexPath::forRow(1, 0)));
    settleWithPictures();
    auto player = std::dynamic_pointer_cast<MPMoviePlayerNewViewController>(presented(*navigation));
    ASSERT_TRUE(player);
    EXPECT_EQ(player->moviePlayer()->contentURL()->absoluteString(), "http://hls.bcs.test/vod/programme.m3u8");
}

TEST_F(OnDemandTest, a_video_hides_and_pauses_the_radio_strip_whatever_its_state) {
    auto list = openList("新闻联播", "/app/nrzx/vod/news/list.json");
    const auto strip = list->audioPlayer();
    // Shown, yet neither live nor playing: a video still puts it away.
    strip->setHidden(false);
    strip->setLiving(false);
    // Guards the set-up: were the strip playing here, the test would no longer cover the idle
    // case.
    ASSERT_NE(strip->playStatus(), JHPlayStatus::Playing);
    ASSERT_TRUE(ui::TableDriver::tapRow(list->myTable(), ui::IndexPath::forRow(0, 0)));
    settleWithPictures();
    ASSERT_TRUE(presented(*navigation));
    EXPECT_TRUE(strip->isHidden());
    EXPECT_FALSE(strip->living());
    EXPECT_NE(strip->playStatus(), JHPlayStatus::Playing);
}

// Three taps walk through the strip's states: the first starts row 0, the second stops it although
// another row is tapped, and the third finds a row with no address.
TEST_F(OnDemandTest, a_radio_row_toggles_the_strip_and_a_row_without_address_says_so) {
    auto list = openList("早高峰", "/app/nrzx/vod/fm/list.json", true, "301");
    const auto strip = list->audioPlayer();
    EXPECT_TRUE(strip->isHidden());
    // The strip spans the screen's width and is 38 points high, its lower edge resting on the top
    // of the bottom bar.
    EXPECT_EQ(strip->frame(), ui::Rect(0, list->detailBottomView()->frame().origin.y - 38, 320, 38));

    ASSERT_TRUE(ui::TableDriver::tapRow(list->myTable(), ui::IndexPath::forRow(0, 0)));
    // Playback starts some time after the tap, so the loop runs until the state changes instead of
    // merely settling.
    ASSERT_TRUE(loop.runUntil([&] { return strip->playStatus() == JHPlayStatus::Playing; }));
    EXPECT_FALSE(strip->isHidden());
    EXPECT_TRUE(strip->living());
    EXPECT_EQ(strip->urlString(), "http://hls.bcs.test/files/voice.mp3");
    settleWithPictures();
    EXPECT_EQ(requestsFor("/app/nrzx/vod/fm/list.json").size(), 2u) << "page 1 again, for the read marks";
    EXPECT_EQ(programmeCell(*list, 0)->titleLabel()->textColor(), ui::Color::grey255(153));

    // This is row 1, not the row being played. While something plays, a tap means stop, whichever
    // row it lands on; it does not switch programmes.
    ASSERT_TRUE(ui::TableDriver::tapRow(list->myTable(), ui::IndexPath::forRow(1, 0)));
    settleWithPictures();
    EXPECT_EQ(strip->playStatus(), JHPlayStatus::Paused) << "a tap while playing stops";
    EXPECT_TRUE(strip->isHidden());
    EXPECT_FALSE(strip->living());

    // The strip is paused by now, so this tap is not taken as a stop and gets as far as the
    // missing address.
    ASSERT_TRUE(ui::TableDriver::tapRow(list->myTable(), ui::IndexPath::forRow(2, 0)));
    settleWithPictures();
    EXPECT_EQ(sdk::Toast::lastText(), DianBoListViewController::kNoProgrammeToast);
    EXPECT_TRUE(strip->isHidden());
}

TEST_F(OnDemandTest, comments_need_text_and_a_user_and_then_are_sent_and_counted) {
    auto list = openList("新闻联播", "/app/nrzx/vod/news/list.json");
    EXPECT_EQ(list->commentNumButton()->titleForState(ui::ControlState::Normal), std::optional<std::string>(""))
        << "no comments yet";

    // Called directly in place of the comment panel's send button. The empty text is turned down
    // first, with an alert, before the question of a signed-in user comes up.
    list->sure_EditorTextViewWithInfor("");
    ASSERT_TRUE(ui::AlertDriver::top());
    EXPECT_EQ(ui::AlertDriver::top()->message, DianBoListViewController::kEmptyCommentMessage);
    // The alert is closed so that it does not stand over the steps that follow.
    ui::AlertDriver::tapButton("确定");

    list->sure_EditorTextViewWithInfor("好节目");
    settleAndAnimate();
    auto login = std::dynamic_pointer_cast<NotBuiltYetViewController>(navigation->topViewController());
    ASSERT_TRUE(login) << "signed out: the sign-in screen is pushed";
    EXPECT_EQ(login->screenClassName(), "NewLoginViewController");
    EXPECT_EQ(login->properties().find("backType")->intValue(), 1) << "it pops back when done";
    // The sign-in screen is pushed on the navigation stack, not presented over the list, and the
    // text is not sent meanwhile.
    EXPECT_EQ(presented(*list), nullptr);
    EXPECT_TRUE(requestsFor("/news/main/comment").empty());
    navigation->popViewControllerAnimated(ui::Animated::No);
    settleAndAnimate();

    signIn("123");
    // The comment has to be submitted again after signing in. The single request checked below
    // shows that the earlier attempt was not kept and sent later.
    list->sure_EditorTextViewWithInfor("好节目");
    settleWithPictures();
    ASSERT_EQ(requestsFor("/news/main/comment").size(), 1u);
    EXPECT_EQ(sdk::Toast::lastText(), DianBoListViewController::kSentToast);
    EXPECT_EQ(list->commentNumButton()->titleForState(ui::ControlState::Normal), "1 评论");

    ASSERT_TRUE(ui::TouchDriver::tap(*list->commentNumButton()));
    settleAndAnimate();
    auto placeholder = std::dynamic_pointer_cast<NotBuiltYetViewController>(presented(*list));
    ASSERT_TRUE(placeholder);
    EXPECT_EQ(placeholder->screenClassName(), "InforCommentViewController");
    // The comments screen gets the list's own id, 402, and not the 302 it was opened with. The
    // numbers are passed as strings.
    EXPECT_EQ(placeholder->properties(), (base::Dictionary{{"superTypeId", "1"},
                                                           {"superType", "1"},
                                                           {"superId", "402"},
                                                           {"commentTitle", "新闻联播"}}));
}

TEST_F(OnDemandTest, the_bottom_bar_opens_the_comment_panel_and_shares_the_title) {
    auto list = openList("新闻联播", "/app/nrzx/vod/news/list.json");
    auto write = ui::query::find<ui::Button>(list->detailBottomView(), "writeComment");
    auto share = ui::query::find<ui::Button>(list->detailBottomView(), "share");
    ASSERT_TRUE(write);
    ASSERT_TRUE(share);

    ASSERT_TRUE(ui::TouchDriver::tap(*write));
    settleAndAnimate();
    ASSERT_TRUE(list->commentView());
    EXPECT_TRUE(list->commentView()->contentView()->isFirstResponder()) << "the panel takes the keyboard";

    // The panel is closed before the next tap, so that the share button is pressed with the bottom
    // bar back in normal use.
    list->commentView()->closeWithClean(true);
    settleAndAnimate();
    ASSERT_TRUE(ui::TouchDriver::tap(*share));
    // The share centre is one shared object. The test reads back the type and title the list left
    // there.
    EXPECT_EQ(QVShareCenter::getInstance()->shareType(), DianBoListViewController::kShareType);
    EXPECT_EQ(QVShareCenter::getInstance()->shareTitle(), "新闻联播");
}

// With no usable count in the reply, the number is left out but the space and the word after it
// stay. That differs from a list without comments, whose button has an empty title.
TEST_F(OnDemandTest, a_count_reply_without_a_count_shows_an_empty_count_not_null_text) {
    struct Case {
        const char* reply;
        const char* why;
    };
    const Case cases[] = {
        {R"({"errorCode":0,"errorMsg":"","data":{}})", "no \"ct\" in \"data\""},
        {R"({"errorCode":0,"errorMsg":""})", "no \"data\""},
        {R"(["7"])", "a reply that is no dictionary"},
    };
    // Each pass replaces the reply for the same address and opens a fresh list, since the count is
    // asked for while a list loads. The address uses 302, the id openList passes by default.
    for (const auto& c : cases) {
        server.route("host.new", "GET", "/news/main/commentnum?newsid=302", backend::Reply::json(c.reply));
        auto list = openList("新闻联播", "/app/nrzx/vod/news/list.json");
        const auto& button = list->commentNumButton();
        EXPECT_EQ(button->titleForState(ui::ControlState::Normal), " 评论") << c.why;
        // The button must still be laid out at its usual height although the number is missing.
        EXPECT_EQ(button->frame().size.height, 24) << c.why;
    }
}

}  // namespace
