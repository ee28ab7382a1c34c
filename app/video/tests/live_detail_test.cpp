// The live channel detail against the local backend: stream addresses by
// token, the seven-day guide, playing live, time-shifted and radio streams,
// and comments.

#include <gtest/gtest.h>

#include <algorithm>

#include "app/account/signin/NewLoginViewController.h"
#include "app/kit/frame/FrameMetrics.h"
#include "app/kit/banners/QVInfoViewContainer.h"
#include "app/video/live/LiveStreamAddress.h"
#include "app/video/live/PZLiveDetailViewController.h"
#include "app/video/players/MPMoviePlayerNewViewController.h"
#include "app/video/tests/video_screen_fixture.h"
#include "backend/ProgrammeGuide.h"
#include "backend/TimeShift.h"
#include "platform/foundation/DateFormatter.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/media/MoviePlayerController.h"
#include "platform/render/Snapshot.h"
#include "platform/sdk/toast/Toast.h"
#include "platform/ui/drivers/AlertDriver.h"
#include "platform/ui/drivers/TableDriver.h"
#include "platform/ui/drivers/TouchDriver.h"
#include "platform/ui/drivers/TouchDriver.h"
#include "platform/ui/drivers/ViewQuery.h"
#include "platform/ui/views/Button.h"
#include "platform/ui/views/Label.h"

namespace {

constexpr const char* kTelevision = "http://hls.bcs.test/tv00001/live.m3u8";
constexpr const char* kRadio = "http://hls.bcs.test/fm00001/live.m3u8";

// Seconds since 1970 for a guide text such as "2026-03-05 10:30:00", read by the parser the cells
// themselves use. The result is dereferenced unchecked, so the text must be one that parses.
double guideTime(const std::string& text) {
    return *LiveDetailCustomCell::parseGuideTime(text);
}

// Opens the detail screen on a fixed clock and gives the tests short ways to today's guide, its
// rows and the full-screen player. The clock decides which rows are past, on air or upcoming, so a
// test that needs another time sets it before open().
class LiveDetailTest : public video_test::VideoScreenTest {
protected:
    void SetUp() override {
        // The base set-up runs first, and the clock is set after it, so each test starts from
        // 10:30 whatever the base did.
        VideoScreenTest::SetUp();
        // 10:30 on the day the guide host has a guide for.
        loop.setNow(base::Date::fromTimeIntervalSince1970(guideTime("2026-03-05 10:30:00")));
    }

    // Shows the screen for one channel and returns once its requests and pictures have settled, so
    // callers can check addresses and guide rows straight away. Routes a test replaces must be in
    // place before this call, because the screen asks for its token, address and guides during it.
    std::shared_ptr<PZLiveDetailViewController> open(const std::string& liveUrl, bool radio,
                                                     const std::string& liveId) {
        auto model = PZLiveChannelModel::initWithDic(base::Dictionary{
            {"liveid", liveId}, {"title", radio ? "新闻广播" : "综合频道"}, {"live_url", liveUrl},
            {"photo", "http://hls.bcs.test/pictures/channel.png"}});
        // The dictionary carries no type, so a radio channel is marked on the model, and before
        // the screen receives it.
        if (radio) model->type = PZLiveChannelModel::kRadio;
        auto screen = PZLiveDetailViewController::create();
        screen->setChannelModel(model);
        showInNavigation(screen);
        settleWithPictures();
        return screen;
    }

    // The guides run from the oldest day to the newest, so today's is the last. Tests ask for it
    // again after a view reload, because the reloaded view has new guides.
    static const std::shared_ptr<LMLiveDetailTableView>& today(const PZLiveDetailViewController& screen) {
        return screen.guides().back();
    }

    // Calls the guide's selection method directly, with no touch and no scrolling, so the row need
    // not be visible. Tests that depend on the table's own handling of a tap use
    // TableDriver::tapRow instead.
    void tapGuideRow(const PZLiveDetailViewController& screen, long row) {
        const auto& guide = today(screen);
        guide->didSelectRowAtIndexPath(*guide->tableView(), ui::IndexPath::forRow(row, 0));
        settleAndAnimate();
    }

    // Null both when nothing is presented and when what is presented is another kind of screen, so
    // callers assert on it before reading the player.
    std::shared_ptr<MPMoviePlayerNewViewController> fullScreenPlayer(const ui::ViewController& over) const {
        return std::dynamic_pointer_cast<MPMoviePlayerNewViewController>(presented(over));
    }
};

TEST(LiveStreamAddress, cuts_the_channel_id_and_splices_the_time_shift_only_where_it_can) {
    EXPECT_EQ(live_address::channelIdOf(kTelevision), "tv00001");
    // This address has 20 characters, fewer than the 27 needed to reach the end of a channel id,
    // so the answer is no id rather than a shorter cut.
    EXPECT_EQ(live_address::channelIdOf("http://a.test/b.m3u8"), std::nullopt) << "shorter than 27";
    // The times go in as whole seconds and come out as milliseconds: 1772676000 becomes
    // 1772676000000. The two are 3600 seconds apart, a one-hour programme.
    EXPECT_EQ(live_address::timeShiftName(1772676000, 1772679600), "1772676000000,1772679600000.m3u8");
    const std::string name = "100000,200000.m3u8";
    // With no tss value the name simply takes the place of the last path part, and the channel's
    // directory stays.
    EXPECT_EQ(live_address::addressFor(kTelevision, name, ""), "http://hls.bcs.test/tv00001/100000,200000.m3u8");
    // With a tss value the channel's directory is replaced too: "tv00001/live.m3u8" gives way to
    // "shift/tv00001/" and the name.
    EXPECT_EQ(live_address::addressFor(kTelevision, name, "shift/tv00001"),
              "http://hls.bcs.test/shift/tv00001/100000,200000.m3u8");
    // The live list's own name is not spliced: the address comes back as it was although a tss
    // value is given.
    EXPECT_EQ(live_address::addressFor(kTelevision, "live.m3u8", "shift/tv00001"), kTelevision);
    // At 23 characters this address has no channel position to splice at, so the tss value is
    // dropped and the last path part alone is replaced.
    EXPECT_EQ(live_address::addressFor("http://a.test/live.m3u8", name, "tss"), "http://a.test/100000,200000.m3u8")
        << "no splice without the positions";

    // Positions count characters, not bytes: a host of three Chinese
    // characters (nine bytes) stands where "hls" does.
    const std::string chinese = "http://直播台.bcs.test/tv00001/live.m3u8";
    // Counted in bytes the host would be six longer, and the seven bytes from offset 20 would read
    // ".test/t" instead of the id.
    EXPECT_EQ(live_address::channelIdOf(chinese), "tv00001");
    EXPECT_EQ(live_address::addressFor(chinese, name, "shift/tv00001"),
              "http://直播台.bcs.test/shift/tv00001/100000,200000.m3u8");
}

TEST(LiveDetailDays, the_week_ends_with_yesterday_and_today) {
    // 5 March 2026 is a Thursday, so the seven days run from Friday 27 February. The last two
    // carry the words for yesterday and today in place of Wednesday and Thursday.
    const auto tabs = PZLiveDetailViewController::dayTabs(guideTime("2026-03-05 10:30:00"));
    std::vector<std::string> titles;
    for (const auto& tab : tabs) titles.push_back(tab.title);
    EXPECT_EQ(titles, (std::vector<std::string>{"周五", "周六", "周日", "周一", "周二", "昨天", "今天"}));
    // A tab's channelId holds its day as seconds written in text, hence the stod. The day text has
    // no leading zero on the month but keeps two digits for the day, and the guide requests carry
    // it in this same form.
    EXPECT_EQ(PZLiveDetailViewController::guideDay(std::stod(tabs.front().channelId)), "2026-2-27");
    EXPECT_EQ(PZLiveDetailViewController::guideDay(std::stod(tabs.back().channelId)), "2026-3-05");
}

TEST_F(LiveDetailTest, guide_rows_show_on_air_past_and_upcoming_and_read_black_once_ended) {
    const ui::Color blue = ui::Color::rgb255(92, 190, 233);
    const ui::Color grey = ui::Color::rgb255(128, 128, 128);
    // One guide entry with the look expected at 10:30: whether the play button shows, and the
    // colour of the title.
    struct Case {
        const char* start;
        const char* end;
        bool buttonShown;
        ui::Color labels;
    };
    // Now is 10:30:00; an entry ending exactly now is upcoming.
    const Case cases[] = {{"2026-03-05 10:00:00", "2026-03-05 11:00:00", true, blue},
                          {"2026-03-05 09:00:00", "2026-03-05 10:00:00", true, ui::Color::blackColor()},
                          {"2026-03-05 10:00:00", "2026-03-05 10:30:00", false, grey},
                          {"2026-03-05 11:00:00", "2026-03-05 12:00:00", false, grey}};
    for (const auto& c : cases) {
        // A new cell for each case, so no colour or button state carries over from the case
        // before.
        auto cell = LiveDetailCustomCell::create();
        cell->bulidCellContentWsModel(base::Dictionary{{"start_time", c.start}, {"end_time", c.end}, {"name", "新闻"}},
                                      0);
        // The date takes 10 characters and the space one more, so five characters from position 11
        // are the hours and minutes: "10:00" from "2026-03-05 10:00:00".
        EXPECT_EQ(cell->timeLabel()->text(), std::string(c.start).substr(11, 5));
        EXPECT_EQ(!cell->playButton()->isHidden(), c.buttonShown) << c.start << " to " << c.end;
        EXPECT_EQ(cell->titleLabel()->textColor(), c.labels) << c.start << " to " << c.end;
    }

    // The time is cut in characters: a year written in Chinese numerals
    // (three bytes each) still shows "10:00".
    auto numerals = LiveDetailCustomCell::create();
    // Four numerals, "-03-05" and a space make 11 characters but 19 bytes, so a cut at byte 11
    // would start inside the fourth numeral. The entry has no end time either, and the start is
    // still shown.
    numerals->bulidCellContentWsModel(base::Dictionary{{"start_time", "二〇二六-03-05 10:00:00"}}, 0);
    EXPECT_EQ(numerals->timeLabel()->text(), "10:00");

    // A past row's button is the small picture, with no background.
    auto past = LiveDetailCustomCell::create();
    past->bulidCellContentWsModel(
        base::Dictionary{{"start_time", "2026-03-05 09:00:00"}, {"end_time", "2026-03-05 10:00:00"}}, 0);
    // The small picture is 24 points square and ends 16 points from the right edge, where the
    // on-air button checked below is 90 by 30 and ends 10 points from it.
    EXPECT_EQ(past->playButton()->frame(), ui::Rect(kit::screenWidth() - 40, 12, 24, 24));
    EXPECT_EQ(past->playButton()->backgroundColor(), ui::Color::clearColor());
    EXPECT_EQ(past->playButton()->imageForState(ui::ControlState::Normal),
              ui::Image::imageNamed("Live_VideoMark_Image_2"));
    EXPECT_EQ(past->playButton()->imageForState(ui::ControlState::Selected),
              ui::Image::imageNamed("Live_AudioStop_Image"));
    EXPECT_EQ(past->titleLabel()->frame().size.width, kit::screenWidth() - 120);

    // A new cell's button starts with the on-air look.
    const auto fresh = LiveDetailCustomCell::create()->playButton();
    EXPECT_EQ(fresh->frame(), ui::Rect(kit::screenWidth() - 100, 9, 90, 30));
    EXPECT_EQ(fresh->backgroundColor(), blue);
    EXPECT_EQ(fresh->titleForState(ui::ControlState::Normal), "直播中");
    EXPECT_EQ(fresh->titleForState(ui::ControlState::Selected), "暂停播放");

    // A row built on air and unselected after its end reads as past.
    auto cell = LiveDetailCustomCell::create();
    cell->bulidCellContentWsModel(
        base::Dictionary{{"start_time", "2026-03-05 10:00:00"}, {"end_time", "2026-03-05 11:00:00"}}, 0);
    // Selecting the button also turns the labels blue. The clock is still at 10:30, inside the
    // programme, so the changes that follow start from a row on air.
    cell->changePlayButtonSelect(true);
    EXPECT_EQ(cell->timeLabel()->textColor(), blue);
    // The radio's end notice shows the row stopped: grey while on air.
    fnd::NotificationCenter::defaultCenter().postNotificationName(LiveDetailCustomCell::kRadioCompleteNotification);
    EXPECT_FALSE(cell->playButton()->isSelected());
    EXPECT_EQ(cell->titleLabel()->textColor(), grey);
    // Selected again so that the row is playing while the clock passes its end. The colour for a
    // stopped row is worked out at the moment it is unselected, not when the cell was built.
    cell->changePlayButtonSelect(true);
    // One second past the end, because a row ending exactly now still has the upcoming look, as
    // the cases above show.
    loop.setNow(base::Date::fromTimeIntervalSince1970(guideTime("2026-03-05 11:00:01")));
    cell->changePlayButtonSelect(false);
    EXPECT_EQ(cell->timeLabel()->textColor(), ui::Color::blackColor());
    EXPECT_EQ(cell->titleLabel()->textColor(), ui::Color::blackColor());
}

TEST_F(LiveDetailTest, television_resolves_its_address_opens_on_today_and_plays_live_and_time_shifted) {
    auto screen = open(kTelevision, false, "tv00001");
    // Opening takes two steps: a token request for the channel id, then an address request that
    // carries the token. The second reply supplies both the playable address and the tss value
    // used for past programmes.
    const auto tokens = queriesFor("/api/token.php");
    ASSERT_EQ(tokens.size(), 1u);
    EXPECT_EQ(*tokens[0].findString("channelid"), "tv00001");
    EXPECT_EQ(*tokens[0].findString("appid"), "app");
    ASSERT_EQ(queriesFor("/api/m3u8.php").size(), 1u);
    EXPECT_EQ(*queriesFor("/api/m3u8.php")[0].findString("token"), "tk-tv");
    // The resolved address is written back into the model, so later plays read it from there
    // instead of resolving it again.
    EXPECT_EQ(screen->channelModel()->liveUrl, "http://hls.bcs.test/tv00001/live.m3u8?token=tk-tv");
    EXPECT_EQ(screen->tssStr(), "shift/tv00001");

    // Pages count from zero, so page 6 is the seventh tab, today.
    EXPECT_EQ(screen->pager()->currentPage(), 6);
    std::vector<std::string> days;
    // Opening on today loads two of the seven days. The remaining guides ask for theirs when their
    // page is shown, as the test of every day tab relies on.
    for (const auto& query : queriesFor(LMLiveDetailTableView::kGuidePath)) {
        EXPECT_EQ(*query.findString("channelid"), "tv00001");
        days.push_back(*query.findString("time"));
    }
    // The order in which the two guides ask is not part of the check, so the days are sorted
    // before they are compared.
    std::sort(days.begin(), days.end());
    EXPECT_EQ(days, (std::vector<std::string>{"2026-2-27", "2026-3-05"})) << "the first tab and today";
    ASSERT_EQ(today(*screen)->detailListArray().size(), 12u);
    // The guide picks out the programme on air by itself when its list arrives; no row has been
    // tapped yet.
    ASSERT_TRUE(today(*screen)->currentCell());
    EXPECT_EQ(today(*screen)->currentCell()->titleLabel()->text(), "都市报道");

    tapGuideRow(*screen, 3);  // upcoming
    EXPECT_FALSE(presented(*navigation));

    tapGuideRow(*screen, 2);  // on air
    auto live = fullScreenPlayer(*navigation);
    ASSERT_TRUE(live);
    EXPECT_EQ(live->moviePlayer()->contentURL()->absoluteString(), "http://hls.bcs.test/tv00001/live.m3u8?token=tk-tv");
    ASSERT_TRUE(screen->tracking()->gsPlay()) << "a tracked play";
    // The player is dismissed before the next tap; otherwise the next lookup could find this one
    // still presented and check the wrong address.
    navigation->dismissViewControllerAnimated(ui::Animated::No);
    settleAndAnimate();
    ASSERT_FALSE(presented(*navigation));

    tapGuideRow(*screen, 0);  // past: the time-shift address
    auto shifted = fullScreenPlayer(*navigation);
    ASSERT_TRUE(shifted);
    const auto name = live_address::timeShiftName(static_cast<std::int64_t>(guideTime("2026-03-05 08:00:00")),
                                                  static_cast<std::int64_t>(guideTime("2026-03-05 09:00:00")));
    // The recording's address is built from the resolved live address, but its last part is
    // replaced whole, so "?token=tk-tv" does not follow it.
    EXPECT_EQ(shifted->moviePlayer()->contentURL()->absoluteString(), "http://hls.bcs.test/shift/tv00001/" + name);
    EXPECT_FALSE(screen->currentCell()->playButton()->isSelected()) << "television rows never show playing";
    navigation->dismissViewControllerAnimated(ui::Animated::No);
    settleAndAnimate();

    // At the very second the programme on air ends, its row plays the recording.
    const base::Value& onAir = today(*screen)->detailListArray()[2];
    const double start = guideTime(*onAir.findString("start_time"));
    const double end = guideTime(*onAir.findString("end_time"));
    // The clock stands exactly on the end. A cell built now would look upcoming, yet the tap
    // compares the times afresh and takes the programme as finished, so looks and playing differ
    // at this one second.
    loop.setNow(base::Date::fromTimeIntervalSince1970(end));
    tapGuideRow(*screen, 2);
    auto ended = fullScreenPlayer(*navigation);
    ASSERT_TRUE(ended);
    EXPECT_EQ(ended->moviePlayer()->contentURL()->absoluteString(),
              "http://hls.bcs.test/shift/tv00001/" +
                  live_address::timeShiftName(static_cast<std::int64_t>(start), static_cast<std::int64_t>(end)));
}

TEST_F(LiveDetailTest, a_view_loaded_again_under_the_player_keeps_the_tracked_play_and_its_adaptors) {
    auto screen = open(kTelevision, false, "tv00001");
    tapGuideRow(*screen, 2);
    ASSERT_TRUE(fullScreenPlayer(*navigation));
    // These are held from before the unload so that the checks below compare identity: an equal
    // but newly made tracker, play or adaptor would fail them.
    const auto tracker = screen->tracker();
    const auto play = screen->gsPlay();
    const auto adaptor = screen->liveInfoProvider();
    ASSERT_TRUE(play);
    ASSERT_TRUE(adaptor);
    // The warning unloads the view of a screen that is covered, while the controller and what it
    // holds live on. The assertion after it makes sure the view is really gone, since without that
    // the reload would not be tested.
    ui::ViewController::simulateMemoryWarning();
    ASSERT_FALSE(screen->isViewLoaded());
    // Uncovering the screen loads its view a second time. Set-up done on load must therefore keep
    // what exists, or the play being tracked would be lost halfway.
    navigation->dismissViewControllerAnimated(ui::Animated::No);
    settleAndAnimate();
    ASSERT_TRUE(screen->isViewLoaded());
    EXPECT_EQ(screen->tracker(), tracker);
    EXPECT_EQ(screen->gsPlay(), play);
    EXPECT_EQ(screen->liveInfoProvider(), adaptor) << "the adaptor is held until the screen goes";
}

TEST_F(LiveDetailTest, a_view_loaded_again_holds_only_the_seven_guides_it_shows) {
    auto screen = open(kTelevision, false, "tv00001");
    // A plain screen pushed on top takes the detail off display, so that the memory warning can
    // drop its view.
    navigation->pushViewController(ui::ViewController::create(), ui::Animated::No);
    settleAndAnimate();
    ui::ViewController::simulateMemoryWarning();
    ASSERT_FALSE(screen->isViewLoaded());
    navigation->popToViewController(screen, ui::Animated::No);
    settleWithPictures();
    ASSERT_TRUE(screen->isViewLoaded());
    // Adding the new guides to the old ones would make fourteen, and positions in the list would
    // no longer match the day tabs.
    ASSERT_EQ(screen->guides().size(), 7u);
    // The pager placed the first day's guide and today's, the new ones.
    EXPECT_TRUE(screen->guides().front()->isDescendantOfView(screen->pager().get()));
    EXPECT_TRUE(today(*screen)->isDescendantOfView(screen->pager().get()));
    EXPECT_FALSE(today(*screen)->detailListArray().empty()) << "today's guide asked for its day";
}

// A day whose reply is no list shows no rows; a row that is no entry, or
// whose times do not read, shows as upcoming with empty texts and plays
// nothing when tapped.
TEST_F(LiveDetailTest, guide_replies_and_rows_of_another_kind_show_nothing_and_play_nothing) {
    // An object where a list is expected. It must be routed before the screen opens, because
    // today's guide is asked for while it opens.
    server.route("host.guide", "GET", std::string(LMLiveDetailTableView::kGuidePath) + "?time=2026-3-05",
                 backend::Reply::json(R"({"errorCode":0,"list":[]})"));
    // The first tab's day is used because the pager loads it along with today, so its rows can be
    // checked without turning a page.
    server.route("host.guide", "GET", std::string(LMLiveDetailTableView::kGuidePath) + "?time=2026-2-27",
                 backend::Reply::json(R"(["stray", {"name":"无时间"}])"));
    auto screen = open(kTelevision, false, "tv00001");
    EXPECT_TRUE(today(*screen)->detailListArray().empty());
    EXPECT_EQ(today(*screen)->numberOfRowsInSection(*today(*screen)->tableView(), 0), 0);

    const auto& first = screen->guides().front();
    // The stray text keeps its place in the list rather than being filtered out, so row numbers
    // and list positions still agree.
    ASSERT_EQ(first->detailListArray().size(), 2u);
    for (long row : {0L, 1L}) {
        SCOPED_TRACE(row);
        const auto ip = ui::IndexPath::forRow(row, 0);
        auto cell = std::dynamic_pointer_cast<LiveDetailCustomCell>(first->cellForRowAtIndexPath(*first->tableView(), ip));
        ASSERT_TRUE(cell);
        EXPECT_EQ(cell->timeLabel()->text(), "");
        EXPECT_EQ(cell->titleLabel()->text(), row == 0 ? "" : "无时间");
        EXPECT_TRUE(cell->playButton()->isHidden());
        first->didSelectRowAtIndexPath(*first->tableView(), ip);
        settleAndAnimate();
        EXPECT_FALSE(presented(*navigation));
        // A tap that plays nothing must not mark its row as current either. Today's list is empty
        // here, so no on-air row has set a current cell.
        EXPECT_FALSE(screen->currentCell());
    }
}

TEST_F(LiveDetailTest, television_on_today_looks_right) {
    // The returned pointer can be dropped because the navigation keeps the screen while it is
    // shown.
    open(kTelevision, false, "tv00001");
    loop.advance(1);
    auto result = render::snapshotScreen("live_detail_television", goldenOptions());
    EXPECT_TRUE(result) << result.message;
}

TEST_F(LiveDetailTest, radio_plays_in_the_strip_and_a_second_tap_pauses_the_same_play) {
    // Installed before the screen opens, so the recording's address already answers when a past
    // row is tapped.
    backend::TimeShift::install(server);  // past programmes have their recordings
    auto screen = open(kRadio, true, "fm00001");
    EXPECT_EQ(screen->channelModel()->liveUrl, "http://hls.bcs.test/fm00001/live.m3u8?token=tk-fm");
    EXPECT_EQ(screen->tssStr(), "") << "this address reply has no tss";
    // Radio plays in this strip inside the app instead of in a presented player, so the checks
    // below read the strip and not fullScreenPlayer.
    const auto strip = screen->audioPlayer();
    EXPECT_EQ(screen->playBtn()->imageForState(ui::ControlState::Normal),
              ui::Image::imageNamed("Live_VideoMark_Image_2.png"))
        << "the header opens on its stopped look";

    tapGuideRow(*screen, 2);
    // Playing begins only after the stream's list has been fetched, so the loop runs until the
    // status changes instead of expecting it right after the tap.
    ASSERT_TRUE(loop.runUntil([&] { return strip->playStatus() == JHPlayStatus::Playing; }));
    EXPECT_FALSE(strip->isHidden());
    EXPECT_EQ(strip->urlString(), "http://hls.bcs.test/fm00001/live.m3u8?token=tk-fm");
    EXPECT_FALSE(strip->toolView()->progressView()->isUserInteractionEnabled()) << "the live stream does not seek";
    const auto play = screen->tracking()->gsPlay();
    ASSERT_TRUE(play);
    const std::string channel = screen->channelModel()->title.value_or("");
    const std::string onAir = screen->currentCell()->titleLabel()->text();
    // The record's name joins three parts with "~": the word for radio, the channel's title and
    // the programme's title, as in "广播~新闻广播~" followed by the row's title.
    EXPECT_EQ(play->videoInfo().videoWebChannel, "广播~" + channel + "~" + onAir);

    // The reports are read anew on each call, because they grow as the play goes on and a saved
    // copy would miss the later ones.
    auto reported = [&] { return play->reports(); };
    const auto seen = reported();
    EXPECT_NE(std::find(seen.begin(), seen.end(), "endLoading"), seen.end());
    EXPECT_EQ(seen.back(), "state:4") << "the strip's playing status, reported";

    // Tapping the row that is already playing pauses it. A third tap resumes, and the same play
    // object spans all three, so a pause does not count as a new play.
    tapGuideRow(*screen, 2);
    EXPECT_EQ(strip->playStatus(), JHPlayStatus::Paused);
    EXPECT_FALSE(strip->living());
    EXPECT_EQ(screen->tracking()->gsPlay(), play) << "one play across pause and resume";
    // The strip is paused at once, but the report reaches the play later through the loop, so this
    // waits for it.
    ASSERT_TRUE(loop.runUntil([&] { return reported().back() == "state:3"; })) << "the pause, reported";
    tapGuideRow(*screen, 2);
    ASSERT_TRUE(loop.runUntil([&] { return strip->playStatus() == JHPlayStatus::Playing; }));
    EXPECT_EQ(screen->tracking()->gsPlay(), play);

    // A past programme without a tss value: the list address with its name.
    tapGuideRow(*screen, 1);
    EXPECT_NE(screen->tracking()->gsPlay(), play) << "another programme, another play";
    // With the tss value empty, the name takes the place of "live.m3u8?token=tk-fm" and the
    // fm00001 directory stays.
    EXPECT_EQ(strip->urlString(), "http://hls.bcs.test/fm00001/" +
                                      live_address::timeShiftName(
                                          static_cast<std::int64_t>(guideTime("2026-03-05 09:00:00")),
                                          static_cast<std::int64_t>(guideTime("2026-03-05 10:00:00"))));
    EXPECT_TRUE(screen->currentCell()->playButton()->isSelected());
    // The record names the programme being played, not the one on air.
    const std::string past = screen->currentCell()->titleLabel()->text();
    ASSERT_NE(past, onAir);
    EXPECT_EQ(screen->tracking()->gsPlay()->videoInfo().videoWebChannel, "广播~" + channel + "~" + past);

    // Leaving ends the play as it stands: no stopped state before its end.
    const auto last = screen->tracking()->gsPlay();
    // Reports still on their way are let in first; otherwise one could arrive after the count and
    // look as if leaving had caused it.
    ASSERT_TRUE(loop.settle());
    const std::size_t before = last->reports().size();
    screen->backBtnClicked(*ui::Button::create());
    const auto after = last->reports();
    // Compares just the reports added since the count. With six before and seven after, for
    // example, the list holds the seventh alone.
    EXPECT_EQ(std::vector<std::string>(after.begin() + static_cast<std::ptrdiff_t>(before), after.end()),
              std::vector<std::string>{"endPlay"});
}

// Guide rows are never handed to another row: the row being played keeps
// its own cell however far the guide is scrolled, so no other row shows it
// playing, and a tap on another row plays that row.
TEST_F(LiveDetailTest, a_played_rows_cell_never_turns_up_as_another_row) {
    backend::TimeShift::install(server);
    // Set before opening so that the rows are built as past ones; an upcoming row would ignore the
    // later tap.
    loop.setNow(base::Date::fromTimeIntervalSince1970(guideTime("2026-03-05 21:00:00")));  // every row past
    auto screen = open(kRadio, true, "fm00001");
    const auto& table = today(*screen)->tableView();
    // The tap goes through the table, so the cell it selects is one the table made and could hand
    // to another row while scrolling.
    ASSERT_TRUE(ui::TableDriver::tapRow(table, ui::IndexPath::forRow(0, 0)));
    settleAndAnimate();
    const auto playing = screen->currentCell();
    ASSERT_TRUE(playing);
    ASSERT_TRUE(playing->playButton()->isSelected());

    const long last = static_cast<long>(today(*screen)->detailListArray().size()) - 1;
    table->scrollToRowAtIndexPath(ui::IndexPath::forRow(last, 0), ui::TableScrollPosition::Bottom, ui::Animated::No);
    settleAndAnimate();
    const auto rows = table->indexPathsForVisibleRows();
    ASSERT_FALSE(rows.empty());
    // The check means something only if the played row is out of sight, since that is when a table
    // would be free to reuse its cell.
    ASSERT_GT(rows.front().row, 0) << "the first row has scrolled away";
    for (const auto& ip : rows) {
        const auto cell = std::dynamic_pointer_cast<LiveDetailCustomCell>(table->cellForRowAtIndexPath(ip));
        ASSERT_TRUE(cell);
        // Compares pointers: the question is whether the very same cell object appears again, not
        // whether two cells look alike.
        EXPECT_TRUE(cell != playing) << "row " << ip.row;
        EXPECT_FALSE(cell->playButton()->isSelected()) << "row " << ip.row;
    }
    EXPECT_EQ(*playing->dicT().findString("name"), "早间新闻") << "the played cell still shows its programme";

    // A row clear of the strip that now lies over the guide's foot.
    const ui::IndexPath other = rows[rows.size() / 2];
    const base::Value& entry = today(*screen)->detailListArray()[static_cast<std::size_t>(other.row)];
    ASSERT_TRUE(ui::TableDriver::tapRow(table, other));
    settleAndAnimate();
    EXPECT_EQ(screen->audioPlayer()->urlString(),
              "http://hls.bcs.test/fm00001/" +
                  live_address::timeShiftName(static_cast<std::int64_t>(guideTime(*entry.findString("start_time"))),
                                              static_cast<std::int64_t>(guideTime(*entry.findString("end_time")))));
    // If the tap were taken for a second tap on the playing row, the strip would pause instead of
    // moving to the new programme.
    EXPECT_NE(screen->audioPlayer()->playStatus(), JHPlayStatus::Paused);
}

TEST_F(LiveDetailTest, a_paused_radio_reads_its_live_list_no_more_until_it_plays_again) {
    auto screen = open(kRadio, true, "fm00001");
    const auto strip = screen->audioPlayer();
    // Counts the reads of the live list so far, so the test compares counts taken before and after
    // a stretch of time.
    const auto listReads = [&] { return requestsFor("/fm00001/live.m3u8").size(); };
    // A failed assertion inside this lambda leaves the lambda but not the test, so the checks on
    // the strip's status after each call are what stop a run gone wrong.
    const auto tapOnAir = [&] {
        ASSERT_TRUE(ui::TableDriver::tapRow(today(*screen)->tableView(), ui::IndexPath::forRow(2, 0)));
        settleAndAnimate();
    };

    tapOnAir();
    ASSERT_TRUE(loop.runUntil([&] { return strip->playStatus() == JHPlayStatus::Playing; }));
    const auto playing = listReads();
    loop.advance(4);
    ASSERT_TRUE(loop.settle());
    EXPECT_GT(listReads(), playing) << "a playing live list is read again";

    tapOnAir();
    ASSERT_EQ(strip->playStatus(), JHPlayStatus::Paused);
    // A read already under way when the pause came is allowed to finish, so that it belongs to the
    // starting count and not to the ten seconds after it.
    ASSERT_TRUE(loop.settle());
    const auto paused = listReads();
    // Ten seconds is well over the four in which a playing stream was seen to read its list again,
    // so an unstopped reload would show.
    loop.advance(10);
    ASSERT_TRUE(loop.settle());
    EXPECT_EQ(listReads(), paused) << "nothing read while paused";

    tapOnAir();
    ASSERT_TRUE(loop.runUntil([&] { return strip->playStatus() == JHPlayStatus::Playing; }));
    loop.advance(4);
    ASSERT_TRUE(loop.settle());
    EXPECT_GT(listReads(), paused) << "read again once it plays";
}

TEST_F(LiveDetailTest, a_past_radio_programme_plays_its_recording_with_its_time_and_length_shown) {
    backend::TimeShift::install(server);
    auto screen = open(kRadio, true, "fm00001");
    const auto strip = screen->audioPlayer();
    ASSERT_TRUE(ui::TableDriver::tapRow(today(*screen)->tableView(), ui::IndexPath::forRow(1, 0)));
    settleAndAnimate();
    const auto name = live_address::timeShiftName(static_cast<std::int64_t>(guideTime("2026-03-05 09:00:00")),
                                                  static_cast<std::int64_t>(guideTime("2026-03-05 10:00:00")));
    EXPECT_EQ(strip->urlString(), "http://hls.bcs.test/fm00001/" + name);
    // Six loaded seconds cover the two played below, so the clock check is not upset by the player
    // waiting for data.
    ASSERT_TRUE(loop.runUntil([&] {
        return strip->playStatus() == JHPlayStatus::Playing && strip->playerItem()->loadedSeconds() >= 6;
    }));
    EXPECT_TRUE(ui::AlertDriver::visible().empty());
    EXPECT_EQ(strip->toolView()->totalTimeLabel()->text(), "01:00:00") << "the programme's hour";
    // Position and shown text are both taken before the clock moves; one proves that the player
    // advances, the other that the label follows it.
    const double started = strip->playerItem()->currentTime().seconds;
    const std::string shown = strip->toolView()->playTimeLabel()->text();
    loop.advance(2);
    EXPECT_NEAR(strip->playerItem()->currentTime().seconds, started + 2, 0.1);
    EXPECT_NE(strip->toolView()->playTimeLabel()->text(), shown) << "the time moves while it plays";
    EXPECT_NE(strip->toolView()->playTimeLabel()->text(), "00:00");
    EXPECT_GT(strip->toolView()->progressView()->value(), 0);
    EXPECT_TRUE(screen->currentCell()->playButton()->isSelected());

    // The slider let go three quarters along: forty-five minutes in, and on
    // from there within a second. The bar hands the slider's value on as a
    // float, so the point is one a float holds exactly.
    const auto& slider = strip->toolView()->progressView();
    ASSERT_TRUE(slider->isUserInteractionEnabled()) << "a past programme's slider takes touches";
    // The slider covers the programme's 3600 seconds, so three quarters of its range is 2700
    // seconds, shown as 45:00.
    const float threeQuarters =
        static_cast<float>(slider->minimumValue() + (slider->maximumValue() - slider->minimumValue()) * 3 / 4);
    // The three calls stand for a finger down, moving and up, in that order. The time label
    // follows during the drag, before the seek made on release is checked.
    strip->beginPlayProgressChanging(threeQuarters);
    strip->playProgressChanged(threeQuarters);
    EXPECT_EQ(strip->toolView()->playTimeLabel()->text(), "45:00");
    strip->endPlayProgressChanging(threeQuarters);
    EXPECT_NEAR(strip->playerItem()->currentTime().seconds, 2700, 0.01);
    // The player reads on from the segment that holds the forty-fifth minute.
    ASSERT_TRUE(loop.runUntil([&] { return strip->playerItem()->loadedSeconds() >= 2701.5; }));
    loop.advance(1);
    EXPECT_GT(strip->playerItem()->currentTime().seconds, 2700.5);
    // The prefix accepts 45:00 to 45:09, because the exact second shown depends on how soon
    // playing resumed.
    EXPECT_TRUE(strip->toolView()->playTimeLabel()->text().starts_with("45:0"))
        << strip->toolView()->playTimeLabel()->text();
}

// An hour of the television recording (55 MB) plays through the read-ahead
// window, and a seek to its fiftieth minute reads on from there.
TEST_F(LiveDetailTest, a_past_television_programme_plays_its_hour_and_the_slider_seeks_into_it) {
    backend::TimeShift::install(server);
    auto screen = open(kTelevision, false, "tv00001");
    ASSERT_TRUE(ui::TableDriver::tapRow(today(*screen)->tableView(), ui::IndexPath::forRow(0, 0)));
    settleAndAnimate();
    auto player = fullScreenPlayer(*navigation);
    ASSERT_TRUE(player);
    auto& movie = *player->moviePlayer();
    // Both conditions are needed: prepared alone does not mean started. If the wait fails, the
    // text of the top alert is printed, which usually names the cause.
    ASSERT_TRUE(loop.runUntil([&] {
        return movie.isPreparedToPlay() && movie.playbackState() == media::MoviePlaybackState::Playing;
    })) << (ui::AlertDriver::visible().empty() ? std::string() : ui::AlertDriver::top()->message);
    EXPECT_TRUE(ui::AlertDriver::visible().empty());
    EXPECT_EQ(movie.duration(), 3600) << "the programme's hour";
    const double started = movie.currentPlaybackTime();
    loop.advance(2);
    EXPECT_NEAR(movie.currentPlaybackTime(), started + 2, 0.1);

    // The thumb let go five sixths along the slider: fifty minutes in.
    ASSERT_TRUE(ui::TouchDriver::tap(*player->view()));  // the bars
    loop.advance(0.4);
    const auto slider = player->slider();
    auto touch = ui::TouchDriver::down(ui::TouchDriver::centerOf(*slider->thumb()));
    ASSERT_TRUE(touch);
    // Five sixths of 3600 seconds is 3000, fifty minutes. The point is converted out of the
    // slider's own coordinates because the touch moves in the window's.
    ui::TouchDriver::move(touch, slider->convertPointToView(
                                     ui::Point(slider->bounds().size.width * 5 / 6, slider->bounds().size.height / 2),
                                     nullptr));
    ui::TouchDriver::up(touch);
    // The finger's place is not exactly the thumb's value, so 30 seconds of leeway is given, less
    // than a hundredth of the slider's length.
    EXPECT_NEAR(movie.currentPlaybackTime(), 3000, 30);
    // Later checks start from where the seek really landed, which need not be 3000 exactly.
    const double landed = movie.currentPlaybackTime();
    ASSERT_TRUE(loop.runUntil([&] { return movie.playableDuration() >= landed + 2; }));
    loop.advance(1);
    EXPECT_GT(movie.currentPlaybackTime(), landed + 0.5) << "it plays on from there within a second";
    EXPECT_TRUE(ui::AlertDriver::visible().empty());
}

TEST_F(LiveDetailTest, a_television_channel_pauses_and_hides_a_radio_left_playing_on_an_earlier_screen) {
    auto radio = open(kRadio, true, "fm00001");
    const auto strip = radio->audioPlayer();
    tapGuideRow(*radio, 2);
    ASSERT_TRUE(loop.runUntil([&] { return strip->playStatus() == JHPlayStatus::Playing; }));
    // Lets go of the test's own pointer, so the strip being checked is not kept playing by a
    // screen held here.
    radio.reset();

    auto television = open(kTelevision, false, "tv00001");
    EXPECT_EQ(television->audioPlayer(), strip) << "the one shared strip";
    // Opening a television channel is enough to silence the radio; no row has been tapped and no
    // player presented.
    EXPECT_TRUE(strip->isHidden());
    EXPECT_EQ(strip->playStatus(), JHPlayStatus::Paused);
    EXPECT_FALSE(strip->living());
}

TEST_F(LiveDetailTest, a_past_radio_programme_that_cannot_play_puts_its_row_back_to_play) {
    backend::TimeShift::install(server);
    const auto name = live_address::timeShiftName(static_cast<std::int64_t>(guideTime("2026-03-05 09:00:00")),
                                                  static_cast<std::int64_t>(guideTime("2026-03-05 10:00:00")));
    // Routed after the recordings are installed, so that this one programme answers 404 while the
    // rest keep their recordings.
    server.route("host.stream", "GET", "/fm00001/" + name, backend::Reply::text("not recorded", 404));
    auto screen = open(kRadio, true, "fm00001");
    const auto strip = screen->audioPlayer();
    const auto row = [&] { return today(*screen)->tableView(); };

    ASSERT_TRUE(ui::TableDriver::tapRow(row(), ui::IndexPath::forRow(1, 0)));
    ASSERT_TRUE(loop.runUntil([&] { return !ui::AlertDriver::visible().empty(); }));
    settleAndAnimate();
    const auto tapped = screen->currentCell();
    ASSERT_TRUE(tapped);
    // The tap selected the row before the stream was known to fail, so the failure has to undo
    // that selection.
    EXPECT_FALSE(tapped->playButton()->isSelected()) << "the row shows play again";
    EXPECT_FALSE(strip->living());
    EXPECT_EQ(screen->playBtn()->imageForState(ui::ControlState::Normal),
              ui::Image::imageNamed("Live_VideoMark_Image_2.png"));
    // The alert must be closed here, because the second wait below ends as soon as any alert is
    // visible and would otherwise be met by this one.
    ASSERT_TRUE(ui::AlertDriver::tapButton("OK"));
    settleAndAnimate();

    // The next tap tries again rather than pausing what never played.
    ASSERT_TRUE(ui::TableDriver::tapRow(row(), ui::IndexPath::forRow(1, 0)));
    ASSERT_TRUE(loop.runUntil([&] { return !ui::AlertDriver::visible().empty(); }));
    // One request for each tap: the failed first try is neither repeated by itself nor remembered
    // in place of a second try.
    EXPECT_EQ(requestsFor("/fm00001/" + name).size(), 2u);
    EXPECT_NE(strip->playStatus(), JHPlayStatus::Paused);
    ASSERT_TRUE(ui::AlertDriver::tapButton("OK"));
}

TEST_F(LiveDetailTest, an_address_too_short_for_a_channel_id_skips_the_token_and_plays_unchanged) {
    // The address is 26 characters, one short of the 27 that hold a channel id. The liveid is well
    // formed, so the test also shows that the token request depends on the address and not on that
    // id.
    auto screen = open("http://hls.bcs.test/x.m3u8", false, "tv00009");
    EXPECT_TRUE(requestsFor("/api/token.php").empty());
    screen->playBtnClicked(*screen->playBtn());
    settleAndAnimate();
    auto player = fullScreenPlayer(*navigation);
    ASSERT_TRUE(player);
    EXPECT_EQ(player->moviePlayer()->contentURL()->absoluteString(), "http://hls.bcs.test/x.m3u8");
}

TEST_F(LiveDetailTest, a_comment_needs_a_signed_in_user_then_is_sent_and_counted) {
    auto screen = open(kTelevision, false, "tv00001");
    screen->uploadcommentsNumberData("好看");
    settleAndAnimate();
    // The sign-in screen arrives wrapped in a navigation controller of its own, so its first
    // screen is what has to be checked.
    auto signIn = std::dynamic_pointer_cast<ui::NavigationController>(presented(*screen));
    ASSERT_TRUE(signIn) << "signed out: the sign-in screen";
    EXPECT_TRUE(std::dynamic_pointer_cast<NewLoginViewController>(signIn->viewControllers().front()));
    // The comment tried while signed out is not sent, and the same text has to be submitted again
    // once the user is signed in.
    EXPECT_TRUE(requestsFor("/news/main/comment").empty());
    screen->dismissViewControllerAnimated(ui::Animated::No);
    settleAndAnimate();

    // No comments yet: the empty-comment picture, with no text.
    const auto& count = screen->commentNumButton();
    const double width = kit::screenWidth();
    EXPECT_EQ(count->titleForState(ui::ControlState::Normal).value_or(""), "");
    EXPECT_EQ(count->backgroundImageForState(ui::ControlState::Normal),
              ui::Image::imageNamed("Live_commentNull_Image.png"));
    EXPECT_EQ(count->frame(), ui::Rect(width - 50, screen->ios7Hight(), 50, 44));

    // The class name is needed because the local variable signIn above hides the fixture's method
    // of the same name.
    VideoScreenTest::signIn("123");
    screen->uploadcommentsNumberData("好看");
    settleWithPictures();
    const auto sent = requestsFor("/news/main/comment");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sdk::Toast::lastText(), PZLiveDetailViewController::kSentToast);
    EXPECT_EQ(count->titleForState(ui::ControlState::Normal), "1 评论");
    EXPECT_EQ(count->backgroundImageForState(ui::ControlState::Normal),
              ui::Image::imageNamed("Live_Comment_BackImage.png"));
    // With a count the button sits 10 points lower and ends 5 points short of the right edge;
    // empty, it reached the edge, at width - 50 + 50.
    EXPECT_EQ(count->frame().origin.y, screen->ios7Hight() + 10);
    EXPECT_EQ(count->frame().maxX(), width - 5);

    screen->shareButtonPressed(*screen->playBtn());
    EXPECT_EQ(QVShareCenter::getInstance()->shareType(), PZLiveDetailViewController::kShareType);
}

TEST_F(LiveDetailTest, a_count_reply_without_a_count_shows_an_empty_count) {
    // Two ways to lack a count: an object whose data has none, and a list where an object is
    // expected.
    const char* const replies[] = {R"({"errorCode":0,"errorMsg":"","data":{}})", R"(["7"])"};
    for (const char* reply : replies) {
        SCOPED_TRACE(reply);
        server.route("host.new", "GET", "/news/main/commentnum?newsid=tv00001", backend::Reply::json(reply));
        auto screen = open(kTelevision, false, "tv00001");
        const auto& count = screen->commentNumButton();
        // The empty count still gets the suffix, hence the leading space, and the picture of a
        // button with comments. That differs from a channel known to have none, whose button has
        // no text.
        EXPECT_EQ(count->titleForState(ui::ControlState::Normal), " 评论");
        EXPECT_EQ(count->backgroundImageForState(ui::ControlState::Normal),
                  ui::Image::imageNamed("Live_Comment_BackImage.png"));
        // The screen is popped before the next reply is routed, so each pass opens its own screen
        // and asks for the count again.
        navigation->popToRootViewControllerAnimated(ui::Animated::No);
        settleAndAnimate();
    }
}

}  // namespace

// Against the backend's programme guide, as `make run` starts it: every day
// the screen offers lists the channel's programmes of that day.
TEST_F(LiveDetailTest, every_day_tab_lists_the_channels_programmes_of_its_day) {
    // Replaces the fixed guide replies used by the tests above, which cover single days, with a
    // guide that can answer for each of the seven tabs.
    backend::ProgrammeGuide::install(server);
    // Overrides the time the fixture set, and has to come before the screens open, because their
    // tabs are worked out from the current day.
    loop.setNow(base::Date::fromTimeIntervalSince1970(guideTime("2026-12-15 10:30:00")));
    for (const char* channel : {"tv00002", "fm00002"}) {
        SCOPED_TRACE(channel);
        // A channel id starting with "f" is opened as radio. The stream address stays that of
        // channel 00001 in both cases; the liveid and the type are what change.
        auto screen = open(channel[0] == 'f' ? kRadio : kTelevision, channel[0] == 'f', channel);
        const auto tabs = PZLiveDetailViewController::dayTabs(guideTime("2026-12-15 10:30:00"));
        ASSERT_EQ(screen->guides().size(), tabs.size());
        for (std::size_t day = 0; day < tabs.size(); ++day) {
            // Turning to a page makes its guide load its day, so the rows are read only after this
            // and the settling that follows.
            screen->pager()->setCurrentPage(static_cast<long>(day));
            settleWithPictures();
            const auto& rows = screen->guides()[day]->detailListArray();
            ASSERT_FALSE(rows.empty()) << "the tab " << tabs[day].title << " is empty";
            const std::string asked = PZLiveDetailViewController::guideDay(std::stod(tabs[day].channelId));
            const std::string start = *rows.front().findString("start_time");
            // The first programme must start at six in the morning: its start less midnight of the
            // same date, taken from the first 10 characters, is 21600 seconds.
            EXPECT_EQ(guideTime(start) - guideTime(start.substr(0, 10) + " 00:00:00"), 6 * 3600.0);
            // Both sides go through guideDay, so the row's date and the tab's day are compared in
            // the same form.
            EXPECT_EQ(PZLiveDetailViewController::guideDay(guideTime(start)), asked) << "a programme of another day";
        }
        navigation->popToRootViewControllerAnimated(ui::Animated::No);
        settleWithPictures();
    }
}

// The header's play mark (正在直播) answers a finger; the channel's picture
// beside it only shows the channel.
TEST_F(LiveDetailTest, a_finger_on_the_headers_play_mark_plays_the_channel_live) {
    auto screen = open(kTelevision, false, "tv00001");
    // Found by its identifier in the view tree rather than through playBtn(), so the test reaches
    // the button that is really on the screen.
    auto play = ui::query::find<ui::Button>(screen->view(), "headerPlay");
    ASSERT_TRUE(play);
    // A real touch can miss where a direct call to playBtnClicked cannot, for instance when
    // another view lies over the button or it does not accept touches.
    ASSERT_TRUE(ui::TouchDriver::tap(*play)) << "the play mark takes no finger";
    settleAndAnimate();
    auto live = fullScreenPlayer(*navigation);
    ASSERT_TRUE(live) << "the play mark opened no player";
    EXPECT_EQ(live->moviePlayer()->contentURL()->absoluteString(), "http://hls.bcs.test/tv00001/live.m3u8?token=tk-tv");
    navigation->dismissViewControllerAnimated(ui::Animated::No);
}
