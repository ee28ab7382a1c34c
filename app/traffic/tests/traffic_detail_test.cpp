// The road-report detail: its header (bubble, level, time, pictures one
// after another), its comment pages, playing the report and its comments,
// the abuse reports, commenting, sharing and leaving.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/account/signin/NewLoginViewController.h"
#include "app/kit/gallery/DisplayFilmImageController.h"
#include "app/network/ServerSettings.h"
#include "app/share/QVShareCenter.h"
#include "app/traffic/reports/TrafficDetailHeaderView.h"
#include "app/traffic/reports/TrafficListDetailViewController.h"
#include "app/traffic/send/Traffic_Replay_ViewController.h"
#include "app/traffic/tests/traffic_reports_fixture.h"
#include "platform/base/Json.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/TimeZone.h"
#include "platform/render/Renderer.h"
#include "platform/render/Snapshot.h"
#include "platform/ui/drivers/ScrollDriver.h"
#include "platform/ui/drivers/TouchDriver.h"
#include "platform/ui/views/Button.h"
#include "platform/ui/views/ImageView.h"
#include "platform/ui/views/Label.h"
#include "backend/testing/ReplyGate.h"

namespace {

using Detail = TrafficListDetailViewController;
using Header = TrafficDetailHeaderView;
using Player = TrafficPublicVoicePlayer;

constexpr const char* kDetailPath = "/api/traffic/get_traffic_info";
constexpr const char* kUpload = "http://upload.traffic.quvimarsk.test/files";

// Level and length are what the header cases vary; the rest is fixed so that expected texts can be
// written out. The picture fields keep their defaults, and a case that wants pictures sets them
// itself.
TrafficReport reportWith(std::string level, std::string seconds) {
    TrafficReport report;
    report.id = "1";
    report.userName = "市民王五";
    report.userLevel = std::move(level);
    report.audioSecond = std::move(seconds);
    report.addTime = "1700000000";
    report.cate = "2";
    // The flag is set by hand because this report does not come from fromDictionary. It is what
    // tells an empty topic, which still names a mark, from a missing one, which names none.
    report.cateGiven = true;
    report.content = "路口拥堵";
    return report;
}

// A detail reply: the report's fields, its comments and "total".
std::string detailReply(const std::string& report, const std::vector<std::string>& comments, int total) {
    // The report comes in as bare JSON members, without braces or a trailing comma, since it is
    // spliced in just after the opening brace of "data".
    std::string list;
    // A comma goes before a comment once the list has something in it, so one comment gets no
    // comma and an empty vector gives "[]".
    for (const auto& comment : comments) list += (list.empty() ? "" : ",") + comment;
    // The total is given apart from the comments because the screen weighs one against the other:
    // ten comments with a total of 10 mean there is no further page. It is sent as text, not as a
    // number.
    return R"({"errorCode":"0","data":{)" + report + R"(,"total":")" + std::to_string(total) + R"(","comment_list":[)" +
           list + "]}}";
}

// The texts are spliced in without escaping, so content and seconds must hold no quotes or
// backslashes. With the default of "0" seconds the comment has no voice. The time is fixed 3600
// seconds, one hour, after that of the reports here.
std::string comment(int id, const std::string& content, const std::string& seconds = "0") {
    return R"({"id":")" + std::to_string(id) + R"(","send_uid_name":"市民)" + std::to_string(id) +
           R"(","add_time":"1700003600","audio_source":"","audio_second":")" + seconds + R"(","content":")" + content +
           R"(","img1_thumb":"","img1_source":""})";
}

// Ids run from `from` to from + count - 1: comments(1, 10) makes ids 1 to 10, and the text of id 3
// is "第3条". A count of 0 gives an empty page.
std::vector<std::string> comments(int from, int count) {
    std::vector<std::string> made;
    for (int i = from; i < from + count; ++i) made.push_back(comment(i, "第" + std::to_string(i) + "条"));
    return made;
}

// A report with neither recording nor pictures, as bare members for detailReply. The second piece
// needs its own raw-string delimiter because the text "(null)" followed by a quote holds the very
// two characters that would end a plain raw string.
constexpr const char* kPlainReport =
    R"("id":"3002","user_name":"市民赵六","user_level":"1","user_level_name":"热心市民","add_time":"1700000000",)"
    R"json("cate":"1","audio":"","audio_second":"0","content":"东风路畅通","img1":"(null)","img2":"","img3":"")json";

// Fixture for the cases that run the whole detail screen against the test server. Its helpers open
// the screen, script the replies by page, scroll the comment table and read back which pages were
// asked for.
class TrafficDetailTest : public traffic_test::TrafficReportsTest {
protected:
    // Callers look at the report as soon as this returns, so they rely on open() having let the
    // reply to page 1 in.
    std::shared_ptr<Detail> openDetail(const std::string& id, const std::string& popId = {}) {
        base::Dictionary properties{{"trafficID", id}};
        // Without a PopId the property is left out altogether rather than passed as empty text.
        if (!popId.empty()) properties.set("PopId", popId);
        return open<Detail>("TrafficListDetailViewController", properties);
    }

    // Answers the detail of `id` with the handler's replies by page.
    void answerPages(std::vector<std::string> pages) {
        // The replies are captured by value because the handler goes on answering after this
        // function has returned.
        server.handle("host.traffic", "POST", kDetailPath, [pages](const backend::RecordedRequest& request) {
            const auto body = base::json::parse(request.body).value_or(base::Value());
            const auto page = static_cast<std::size_t>(body.get("page").integerValue());
            // Pages count from 1, so page 2 takes pages[1]. Page 0 and pages past the end get the
            // last reply, and a negative number turns into a huge one in the cast and ends there
            // too. The vector must therefore not be empty.
            return backend::Reply::json(page >= 1 && page <= pages.size() ? pages[page - 1] : pages.back());
        });
    }

    // Puts the table the given number of points beyond its furthest resting offset. With 1000
    // points of content in a table 500 high and points = 5, the offset is 1000 - 500 + 5 = 505.
    void scrollPastEnd(const Detail& screen, double points) {
        const auto& table = screen.commentTable();
        table->setContentOffset(ui::Point(0, table->contentSize().height - table->bounds().size.height + points));
    }

    // Gives the page numbers in the order the requests were made, with repeats kept, so {"1", "2",
    // "2"} shows that page 2 was asked for twice. They are compared as text.
    std::vector<std::string> pagesAskedFor() const {
        std::vector<std::string> pages;
        for (const auto& body : bodiesFor(kDetailPath)) pages.push_back(body.get("page").description());
        return pages;
    }

    // Scrolls the first comments into view under the report.
    static void showComments(const Detail& screen) {
        // The jump is not animated and the layout is forced at once, so that the rows exist when
        // commentCell looks for them on the next line of a test.
        screen.commentTable()->scrollToRowAtIndexPath(ui::IndexPath::forRow(0, 0), ui::TableScrollPosition::Top,
                                                      ui::Animated::No);
        screen.commentTable()->layoutIfNeeded();
    }

    // The comment's row while it is in view.
    std::shared_ptr<Traffic_Replay_Cell> commentCell(const Detail& screen, long row) {
        // The result is null when the row is out of view or is another kind of cell, so callers
        // check it before touching its buttons.
        return std::dynamic_pointer_cast<Traffic_Replay_Cell>(
            screen.commentTable()->cellForRowAtIndexPath(ui::IndexPath::forRow(row, 0)));
    }
};

// The header's cases build views alone, but in the module's fixture: views
// made outside it would fill the shared picture cache from no bundle and
// leave later screens without their pictures.
class TrafficDetailHeader : public traffic_test::TrafficReportsTest {};

// The expected widths fit 50 points plus 2 for each second, held between 70 and 170. Zero seconds
// would give 50 and is raised to 70, 30 gives 50 + 60 = 110, and 61 would give 172 and is cut to
// 170.
TEST_F(TrafficDetailHeader, TheBubbleGrowsTwoPointsASecondAndShowsNoLengthAtZero) {
    struct Case {
        const char* seconds;
        double middle;
        const char* text;
    };
    // 61 lies just over the upper limit and 600 far beyond it: the width stops growing while the
    // text still tells the true length.
    for (const Case& c :
         {Case{"0", 70, ""}, Case{"30", 110, "30''"}, Case{"61", 170, "61''"}, Case{"600", 170, "600''"}}) {
        SCOPED_TRACE(c.seconds);
        auto header = Header::create(reportWith("1", c.seconds), 320);
        EXPECT_EQ(header->voiceMiddle()->frame().size.width, c.middle);
        EXPECT_EQ(header->secondsLabel()->text(), c.text);
        // The button covers the stretching middle and 27 points more, so it has to grow along with
        // it: a middle of 110 gives a button of 137.
        EXPECT_EQ(header->voiceButton()->frame().size.width, c.middle + 27);
    }
}

TEST_F(TrafficDetailHeader, OnlyAddressesOfNineCharactersOrMoreArePictures) {
    struct Case {
        const char* img1;
        const char* img2;
        const char* img3;
        int count;
    };
    // The cases keep bare pointers into this string, so it has to be a named variable that
    // outlives them.
    const std::string address = std::string(kUpload) + "/images/report-small.png";
    // The last case shows that the count is the place of the last usable address, not the number
    // of them: with only the third one given it is 3, and the two empty places before it still
    // take room.
    const Case cases[] = {
        {"", "", "", 0},
        {"(null)", "(null)", "(null)", 0},
        {address.c_str(), "(null)", "", 1},
        {address.c_str(), "http://a", "", 1},
        {address.c_str(), address.c_str(), "", 2},
        {"", "", address.c_str(), 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.img1) + "|" + c.img2 + "|" + c.img3);
        TrafficReport report = reportWith("1", "3");
        report.img1 = c.img1;
        report.img2 = c.img2;
        report.img3 = c.img3;
        EXPECT_EQ(Header::pictureCount(report), c.count);
        auto header = Header::create(report, 320);
        EXPECT_EQ(header->pictures().size(), static_cast<std::size_t>(c.count));
        // Placeholders take 110 points each until a picture arrives.
        EXPECT_EQ(header->pictureArea()->frame().size.height, 110.0 * c.count);
    }
}

TEST_F(TrafficDetailHeader, TheAuthorShowsByLevelAndTheTimeInTheServiceCity) {
    // The system zone is shared by the whole process, so the old one is kept and put back at the
    // end.
    const auto saved = fnd::TimeZone::systemTimeZone();
    // The system zone is set far from the service city on purpose. The same moment is 11-14 17:13
    // in New York, so a label that followed the device's zone would differ in both day and hour.
    fnd::TimeZone::setSystemTimeZone(*fnd::TimeZone::timeZoneWithName("America/New_York"));
    struct Case {
        const char* level;
        ui::Color name;
        bool badge;
        ui::Point abuse;
    };
    // Levels 2 and 3 look alike, with the orange name and the badge, and there the abuse button
    // sits 10 points lower, at 48 instead of 38. Level 4 shows a black name and no badge.
    const Case cases[] = {
        {"1", ui::Color::rgb255(87, 189, 235), false, {270, 38}},
        {"2", ui::Color::rgb255(255, 159, 35), true, {270, 48}},
        {"3", ui::Color::rgb255(255, 159, 35), true, {270, 48}},
        {"4", ui::Color::blackColor(), false, {270, 38}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level);
        auto header = Header::create(reportWith(c.level, "3"), 320);
        EXPECT_EQ(header->nameLabel()->textColor(), c.name);
        EXPECT_EQ(!header->badge()->isHidden(), c.badge);
        EXPECT_EQ(header->jubaoButton()->frame().origin, c.abuse);
        // 2023-11-14 22:13:20 UTC is the 15th, 06:13 in Shanghai.
        EXPECT_EQ(header->timeLabel()->text(), "11-15 06:13");
    }
    // The checks in the loop are EXPECTs, which do not leave the test when they fail, so the zone
    // is restored after a failed case too.
    fnd::TimeZone::setSystemTimeZone(saved);
}

// The topic mark is "Traffic_ListMark_Image%@.png" of "cate": a missing or
// null topic names no picture (not the plain mark of an empty one).
TEST_F(TrafficDetailHeader, TheTopicMarkIsNamedByCateAndAbsentWithoutOne) {
    // A null image pointer stands for the expectation that no mark is shown.
    struct Case {
        const char* what;
        base::Dictionary record;
        const char* image;
    };
    const Case cases[] = {
        {"a text", {{"cate", "2"}}, "Traffic_ListMark_Image2.png"},
        {"a number", {{"cate", 3}}, "Traffic_ListMark_Image3.png"},
        {"empty", {{"cate", ""}}, "Traffic_ListMark_Image.png"},
        {"null", {{"cate", base::Value()}}, nullptr},
        {"missing", {}, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The record goes through fromDictionary, so a case covers both the reading of "cate", as
        // text or as a number, and the name built from it.
        auto header = Header::create(TrafficReport::fromDictionary(c.record), 320);
        const auto shown = header->topicMark()->image();
        if (c.image) {
            ASSERT_TRUE(shown);
            EXPECT_EQ(shown, ui::Image::imageNamed(c.image));
        } else {
            EXPECT_FALSE(shown);
        }
    }
}

TEST_F(TrafficDetailHeader, CommentRowsAreAsHighAsTheHeightTableSays) {
    const double h = 30;  // one line of text is under the least height
    struct Case {
        const char* seconds;
        const char* content;
        const char* thumbnail;
        double height;
    };
    // The parts do not simply add up. Beside a text, a picture adds 85 points when there is a
    // voice (121 to 206) but 45 when there is none (107 to 152). Without a text the one-line
    // height drops out and the rows are 96 or 196 high. A comment with nothing in it gets height
    // 0.
    const Case cases[] = {
        {"3", "好", "", h + 121}, {"3", "好", "http://t/1.png", h + 206},
        {"0", "好", "", h + 107}, {"0", "好", "http://t/1.png", h + 152},
        {"3", "", "", 96},        {"3", "", "http://t/1.png", 196},
        {"0", "", "", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.seconds) + "/" + c.content + "/" + c.thumbnail);
        EXPECT_EQ(Detail::commentRowHeight(base::Dictionary{
                      {"audio_second", c.seconds}, {"content", c.content}, {"img1_thumb", c.thumbnail}}),
                  c.height);
    }
}

TEST_F(TrafficDetailTest, PicturesLoadOneAfterAnotherUntilOneFailsAndResizeTheHeader) {
    auto screen = openDetail("3001");
    ASSERT_TRUE(screen->report());
    EXPECT_EQ(screen->titleLabel()->text(), "热心市民");
    auto header = screen->headerView();
    ASSERT_EQ(header->pictures().size(), 3u);
    EXPECT_EQ(screen->commentTable()->tableHeaderView(), header);

    // In order, and the failed second ends the chain: the third is never
    // asked for.
    std::vector<std::string> asked;
    // Picture requests are picked out by the start of their path: rfind with position 0 can match
    // only at the very beginning.
    for (const auto& request : server.requests()) {
        if (request.path().rfind("/files/images/", 0) == 0) asked.emplace_back(request.path());
    }
    EXPECT_EQ(asked, (std::vector<std::string>{"/files/images/report-wide.png", "/files/images/broken.png"}));
    // 300 x 150 is shown 240 wide; the failed one and the one after it keep
    // their placeholders.
    EXPECT_EQ(header->pictures()[0]->frame(), ui::Rect(0, 0, 240, 120));
    // The frames stack with gaps of 10 points: the first picture ends at 120, so the second starts
    // at 130, and that one ends at 230, so the third starts at 240.
    EXPECT_EQ(header->pictures()[1]->frame(), ui::Rect(0, 130, 174, 100));
    EXPECT_EQ(header->pictures()[2]->frame(), ui::Rect(0, 240, 174, 100));
    // The third placeholder ends at 340, and a gap of 10 follows it as well. Three placeholders
    // alone would take 3 x 110 = 330; the loaded picture is 120 high instead of 100, which makes
    // the area 20 points higher.
    EXPECT_EQ(header->pictureArea()->frame().size.height, 350);
    EXPECT_EQ(header->frame().size.height, header->pictureArea()->frame().maxY() + 20);
    // The first row has to move down with the header. If the table still used the height from
    // before the picture arrived, the row would start too high and lie under the report.
    EXPECT_EQ(screen->commentTable()->rectForRowAtIndexPath(ui::IndexPath::forRow(0, 0)).origin.y,
              header->frame().size.height + 1);
}

TEST_F(TrafficDetailTest, CommentsPageAtTheMarkOneAtATimeAndAFailedPageIsAskedAgain) {
    // Page 2 alone is refused here, so page 1 still gets the fixture's own reply and the screen
    // opens with its ten comments.
    server.route("host.traffic", "POST", std::string(kDetailPath) + "?page=2",
                 backend::Reply::json(R"({"errorCode":"1","data":{}})"));
    auto screen = openDetail("3001");
    ASSERT_EQ(screen->comments().size(), 10u);
    EXPECT_TRUE(screen->isMore());

    // Four points past the end are just short of the mark; the same move with five points does ask
    // for a page further down.
    scrollPastEnd(*screen, 4);
    settleWithPictures();
    EXPECT_EQ(pagesAskedFor(), (std::vector<std::string>{"1"}));
    // Twice past the mark before the reply: one request.
    scrollPastEnd(*screen, 5);
    scrollPastEnd(*screen, 9);
    settleWithPictures();
    EXPECT_EQ(pagesAskedFor(), (std::vector<std::string>{"1", "2"}));
    EXPECT_EQ(sdk::Toast::lastText(), Detail::kRequestFailedToast);
    // The page number moves on only with a page that has arrived. Had the failed request already
    // raised it to 2, the next pull would ask for page 3 and the comments of page 2 would be lost.
    EXPECT_EQ(screen->page(), 1);
    EXPECT_EQ(screen->comments().size(), 10u);

    // With the refusal removed, page 2 is answered by the fixture's own reply again.
    server.clearRoutes();
    scrollPastEnd(*screen, 6);
    settleWithPictures();
    EXPECT_EQ(pagesAskedFor(), (std::vector<std::string>{"1", "2", "2"}));
    // The five comments of page 2 are added after the ten already held. That makes the list
    // complete, so the next scroll past the mark sends nothing.
    EXPECT_EQ(screen->comments().size(), 15u);
    EXPECT_FALSE(screen->isMore());
    scrollPastEnd(*screen, 5);
    settleWithPictures();
    EXPECT_EQ(pagesAskedFor().size(), 3u);

    // A pull brings page 1 back in place of the comments, not the report.
    auto header = screen->headerView();
    ui::ScrollDriver::pull(screen->commentTable(), -70);
    settleWithPictures();
    EXPECT_EQ(pagesAskedFor().back(), "1");
    EXPECT_EQ(screen->comments().size(), 10u);
    // It is the same header object, so the report does not have to be built again for a refresh of
    // its comments.
    EXPECT_EQ(screen->headerView(), header);
    EXPECT_EQ(screen->commentTable()->tableHeaderView(), header);
}

TEST_F(TrafficDetailTest, TenCommentsOfTenAskForNothingMore) {
    // A full page is not by itself a sign of more to come: ten comments with a total of 10 are the
    // whole list.
    answerPages({detailReply(kPlainReport, comments(1, 10), 10)});
    auto screen = openDetail("3002");
    ASSERT_EQ(screen->comments().size(), 10u);
    EXPECT_FALSE(screen->isMore());
    EXPECT_TRUE(screen->headerView()->pictures().empty()) << "\"(null)\" is no picture";
    // Without a recording the report is spoken from its text.
    screen->headerView()->voiceButton()->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
    EXPECT_EQ(spoken(), (std::vector<std::string>{"东风路畅通"}));
    for (double past : {5.0, 50.0}) {
        scrollPastEnd(*screen, past);
        settleWithPictures();
    }
    EXPECT_EQ(pagesAskedFor(), (std::vector<std::string>{"1"}));
}

TEST_F(TrafficDetailTest, ARefusalOrNoReplyLeavesTheScreenAsItIs) {
    // The reply is a well-formed refusal, which is told to the user with a toast. The status 500
    // below carries no such answer and stays silent.
    server.route("host.traffic", "POST", kDetailPath, backend::Reply::json(R"({"errorCode":2})"));
    auto screen = openDetail("3001");
    EXPECT_FALSE(screen->report());
    EXPECT_FALSE(screen->headerView());
    EXPECT_EQ(sdk::Toast::lastText(), Detail::kRequestFailedToast);

    server.route("host.traffic", "POST", kDetailPath, backend::Reply{.status = 500});
    // The toast of the refusal is still on record and would make the check for an empty list fail.
    sdk::Toast::clearRecord();
    ui::ScrollDriver::pull(screen->commentTable(), -70);
    settleWithPictures();
    EXPECT_TRUE(sdk::Toast::shownTexts().empty());
    EXPECT_FALSE(screen->report());
}

// A success whose "data" is no object carries no report: nothing is built
// from it, and the first later page that carries one builds the report.
TEST_F(TrafficDetailTest, APageWithoutAReportObjectBuildsNothingUntilOneArrives) {
    // Both values come with an "errorCode" of success, so what is tested is the missing object and
    // not a refusal.
    for (const char* data : {"null", R"("无")"}) {
        server.route("host.traffic", "POST", kDetailPath,
                     backend::Reply::json(std::string(R"({"errorCode":"0","data":)") + data + "}"));
        auto screen = openDetail("3002");
        EXPECT_FALSE(screen->report()) << data;
        EXPECT_FALSE(screen->headerView()) << data;
        EXPECT_FALSE(screen->bottomView()) << data;

        // This takes the place of the reply set above for the same path, and the next pass of the
        // loop replaces it in turn, so the test counts on the latest registration being the one
        // that answers.
        answerPages({detailReply(kPlainReport, comments(1, 2), 2)});
        ui::ScrollDriver::pull(screen->commentTable(), -70);
        settleWithPictures();
        ASSERT_TRUE(screen->report()) << data;
        EXPECT_EQ(screen->report()->content, "东风路畅通") << data;
        EXPECT_TRUE(screen->headerView()) << data;
        // The comment bar is built along with the report, so its absence before and presence now
        // show that the late report sets up the whole screen.
        EXPECT_TRUE(screen->bottomView()) << data;
        EXPECT_EQ(screen->comments().size(), 2u) << data;
    }
}

TEST_F(TrafficDetailTest, TheReportsVoicePlaysAndACommentsVoiceResetsIt) {
    auto screen = openDetail("3001");
    showComments(*screen);
    auto player = Player::getInstance();
    auto button = screen->headerView()->voiceButton();
    // The action is sent to the button directly because showComments has scrolled the header up,
    // where a touch might not reach it.
    button->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
    EXPECT_TRUE(button->isSelected());
    EXPECT_EQ(player->getOldPlayClass(), Player::Caller::Detail);
    EXPECT_EQ(player->playContentU(), std::string(kUpload) + "/audio/report-3s.mp3");
    // The button is selected at once, but the mark starts to move only when the sound does, so the
    // loop has to run until then.
    ASSERT_TRUE(loop.runUntil([&] { return screen->headerView()->voiceMark()->isAnimating(); }));

    // The third comment has a voice and no text.
    auto third = commentCell(*screen, 2);
    ASSERT_TRUE(third && third->voiceButton());
    third->voiceButton()->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
    ASSERT_TRUE(loop.runUntil([&] { return third->vMarkImage()->isAnimating(); }));
    // The player is shared, and the caller it remembers is how the report's voice is told from a
    // comment's on the same screen.
    EXPECT_EQ(player->getOldPlayClass(), Player::Caller::DetailComment);
    EXPECT_FALSE(button->isSelected());
    EXPECT_FALSE(screen->headerView()->voiceMark()->isAnimating());

    // A pull stops the voice and resets its row at once.
    ui::ScrollDriver::pull(screen->commentTable(), -70);
    // Nothing is allowed to settle between the pull and these checks; the reset must not wait for
    // the reply to page 1.
    EXPECT_NE(player->currentStatus(), Player::Status::Playing);
    // The row is still held here, so its state can be read even if the table has let go of it.
    EXPECT_FALSE(third->voiceButton()->isSelected());
    EXPECT_FALSE(third->vMarkImage()->isAnimating());
}

TEST_F(TrafficDetailTest, ASecondCommentStopsTheFirstAndOnlyAnotherPlayerCancelsARow) {
    auto screen = openDetail("3001");
    showComments(*screen);
    auto first = commentCell(*screen, 0);
    auto second = commentCell(*screen, 2);
    ASSERT_TRUE(first && second && first->voiceButton() && second->voiceButton());
    first->voiceButton()->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
    ASSERT_TRUE(loop.runUntil([&] { return first->vMarkImage()->isAnimating(); }));

    second->voiceButton()->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
    // This is checked before the loop runs again: the first row must stop with the tap itself, not
    // when the second voice begins to sound.
    EXPECT_FALSE(first->vMarkImage()->isAnimating());
    EXPECT_FALSE(first->voiceButton()->isSelected());
    ASSERT_TRUE(loop.runUntil([&] { return second->vMarkImage()->isAnimating(); }));
    EXPECT_EQ(screen->playingCell(), second);
    EXPECT_TRUE(first->isReaderImage()->isHidden());
    EXPECT_TRUE(second->isReaderImage()->isHidden());
    // The ids of rows 0 and 2 are kept in the order they were started. This list, not the cells,
    // is what remembers a comment as heard.
    EXPECT_EQ(screen->readArray(), (std::vector<std::string>{"500", "502"}));
    EXPECT_TRUE(second->voiceButton()->isSelected()) << "a comment of this screen took over: no cancel";

    // The report's voice takes the player: the playing comment is cancelled.
    screen->headerView()->voiceButton()->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
    settleWithPictures();
    EXPECT_FALSE(second->voiceButton()->isSelected());
    EXPECT_FALSE(second->vMarkImage()->isAnimating());

    // Read marks stay hidden when the rows are made again.
    screen->commentTable()->reloadData();
    screen->commentTable()->layoutIfNeeded();
    EXPECT_TRUE(commentCell(*screen, 0)->isReaderImage()->isHidden());
}

TEST_F(TrafficDetailTest, ACommentsPictureOpensTheFilmViewerAtItsIndex) {
    auto screen = openDetail("3001");
    showComments(*screen);
    auto first = commentCell(*screen, 0);
    ASSERT_TRUE(first);
    ASSERT_EQ(first->thumbnails().size(), 2u);
    // The second thumbnail is tapped because index 0 could also be a default value, while 1 shows
    // that the index was passed on.
    ASSERT_TRUE(ui::TouchDriver::tap(*first->thumbnails()[1]));
    settleTransitions();
    auto viewer = std::dynamic_pointer_cast<DisplayFilmImageController>(navigation->topViewController());
    ASSERT_TRUE(viewer);
    EXPECT_EQ(viewer->currentIndex(), 1);
    // The screen itself supplies the viewer with its pictures, so it must still know which comment
    // the viewer was opened for: two pictures, the second being the wide one.
    EXPECT_EQ(screen->numberOfPhotosForPhotoGallery(*viewer), 2);
    EXPECT_EQ(screen->photoGallerySourceTypeForPhotoAtIndex(*viewer, 0), 0);
    EXPECT_EQ(screen->photoGalleryUrlForPhotoSizeAtIndex(*viewer, VekTaGalleryPhoto::Size::Thumbnail, 1),
              std::string(kUpload) + "/images/report-wide.png");
}

TEST_F(TrafficDetailTest, TheReportAndACommentAreReportedAsTrafficReports) {
    auto screen = openDetail("3001");
    struct Case {
        const char* name;
        std::function<void()> tap;
        const char* id;
    };
    // The taps are kept as functions because the comment's row must be scrolled into view only
    // when its turn comes. The report goes first, while its button is still on screen to be
    // touched.
    const Case cases[] = {
        {"the report", [&] { ui::TouchDriver::tap(*screen->headerView()->jubaoButton()); }, "3001"},
        {"a comment",
         [&] {
             showComments(*screen);
             commentCell(*screen, 1)->jubaoBtn()->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside); },
         "501"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.tap();
        settleTransitions();
        auto report = presentedPlaceholder();
        ASSERT_TRUE(report);
        EXPECT_EQ(report->screenClassName(), "QVJubaoViewController");
        EXPECT_EQ(report->properties().get("ID").description(), c.id);
        EXPECT_EQ(report->properties().get("commentSource").description(), "0");
        EXPECT_EQ(report->properties().get("commentModule").description(), "0");
        // The abuse screen has to be gone before the next case, which expects to find its own
        // screen presented.
        navigation->dismissViewControllerAnimated(ui::Animated::No);
        settleTransitions();
    }
}

TEST_F(TrafficDetailTest, CommentingAsksForTheUserFirstThenOpensTheReplyOverAPictureOfTheScreen) {
    auto screen = openDetail("3001");
    ASSERT_TRUE(ui::TouchDriver::tap(*screen->commentButton()));
    settleTransitions();
    // Signing in is presented inside a navigation stack of its own, so the login screen is the top
    // of that stack and not the presented screen itself.
    auto stack = std::dynamic_pointer_cast<ui::NavigationController>(navigation->presentedViewController());
    ASSERT_TRUE(stack);
    auto login = std::dynamic_pointer_cast<NewLoginViewController>(stack->topViewController());
    ASSERT_TRUE(login);
    EXPECT_EQ(login->backType(), NewLoginViewController::kBackDismiss);
    EXPECT_TRUE(login->isComeFromTraffic());
    navigation->dismissViewControllerAnimated(ui::Animated::No);
    settleTransitions();

    // The same button now leads straight to the reply screen; being signed in is the one thing
    // that has changed.
    signIn("9001");
    ASSERT_TRUE(ui::TouchDriver::tap(*screen->commentButton()));
    settleTransitions();
    auto reply = std::dynamic_pointer_cast<Traffic_Replay_ViewController>(navigation->presentedViewController());
    ASSERT_TRUE(reply);
    ASSERT_TRUE(reply->backImage());
    // The picture covers the full 320 x 568 screen, as it stands in for the detail behind the
    // reply.
    EXPECT_EQ(reply->backImage()->size(), ui::Size(320, 568));
    EXPECT_EQ(reply->currentTrafficId(), "3001");
    navigation->dismissViewControllerAnimated(ui::Animated::No);
    settleTransitions();

    // Only a sent comment reloads page 1, and the report stays.
    auto header = screen->headerView();
    auto& centre = fnd::NotificationCenter::defaultCenter();
    // The outcome travels as text under "key": "失败" is a failure and "成功" a success.
    centre.postNotification({"Traffic_Replay_Comment", {}, base::Dictionary{{"key", "失败"}}});
    settleWithPictures();
    // The one request is the one made on opening, so the failed comment has asked for nothing.
    EXPECT_EQ(pagesAskedFor().size(), 1u);
    centre.postNotification({"Traffic_Replay_Comment", {}, base::Dictionary{{"key", "成功"}}});
    settleWithPictures();
    EXPECT_EQ(pagesAskedFor(), (std::vector<std::string>{"1", "1"}));
    EXPECT_EQ(screen->headerView(), header);
}

// Under a pushed screen the detail's view goes at a memory warning; the view
// loaded again shows the kept report with its header and comment bar, has
// no started voices, and asks for page 1 once per sent comment.
TEST_F(TrafficDetailTest, AViewLoadedAgainShowsTheReportAgainAndHearsASentCommentOnce) {
    auto screen = openDetail("3001");
    showComments(*screen);
    auto first = commentCell(*screen, 0);
    ASSERT_TRUE(first && first->voiceButton());
    first->voiceButton()->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
    ASSERT_EQ(screen->readArray().size(), 1u);
    // The voice is stopped before the view goes, and the id stays in the list, so the empty list
    // checked later comes from loading the view again.
    Player::getInstance()->stopPlayVoice();
    // Title and number of comments are noted before the view is dropped, to compare with what the
    // new view shows.
    const std::string title = screen->titleLabel()->text();
    const std::size_t shown = screen->comments().size();

    // A view on show is not dropped at a memory warning, so another screen has to cover the detail
    // first.
    navigation->pushViewController(ui::ViewController::create(), ui::Animated::No);
    settleTransitions();
    ui::ViewController::simulateMemoryWarning();
    ASSERT_FALSE(screen->isViewLoaded());
    navigation->popViewControllerAnimated(ui::Animated::No);
    settleTransitions();
    ASSERT_TRUE(screen->isViewLoaded());

    ASSERT_TRUE(screen->headerView());
    EXPECT_EQ(screen->commentTable()->tableHeaderView(), screen->headerView());
    ASSERT_TRUE(screen->commentButton());
    // The button must hang in the new view. One left over from the dropped view would still exist
    // but could not be seen or touched.
    EXPECT_TRUE(screen->commentButton()->isDescendantOfView(screen->view().get()));
    EXPECT_EQ(screen->titleLabel()->text(), title);
    EXPECT_FALSE(screen->rightButton()->isHidden());
    EXPECT_TRUE(screen->readArray().empty());
    EXPECT_EQ(screen->comments().size(), shown);

    // The count is taken after the view has come back, so a request made by loading it again would
    // not be mistaken for one caused by the comment.
    const std::size_t asked = pagesAskedFor().size();
    fnd::NotificationCenter::defaultCenter().postNotification(
        {"Traffic_Replay_Comment", {}, base::Dictionary{{"key", "成功"}}});
    settleWithPictures();
    // Loading a view twice could register for the notification twice, and one sent comment would
    // then ask for page 1 two times.
    EXPECT_EQ(pagesAskedFor().size(), asked + 1);
}

TEST_F(TrafficDetailTest, SharingSendsTheTextsAndTheReportsLink) {
    auto screen = openDetail("3001");
    ASSERT_FALSE(screen->rightButton()->isHidden());
    ASSERT_TRUE(ui::TouchDriver::tap(*screen->rightButton()));
    auto centre = QVShareCenter::getInstance();
    EXPECT_EQ(centre->shareType(), 0);
    EXPECT_EQ(centre->shareTitle(), "Tarvikor");
    EXPECT_EQ(centre->shareText(), "来听听我分享的语音路况");
    EXPECT_EQ(centre->shareImage()->size(), ui::Image::imageNamed("icon.png")->size());
    ASSERT_TRUE(centre->shareLink());
    // Only the beginning of the link is checked: rfind gives 0 when the link starts with the host
    // and the report's path, whatever follows the id.
    EXPECT_EQ(centre->shareLink()->rfind(ServerSettings::value(ServerSettings::kTrafficHost) + "/m/traffic/detail/3001", 0),
              0u);
}

TEST_F(TrafficDetailTest, BackDropsLatePicturesStopsTheVoiceAndLeavesAsItCame) {
    // The picture is held back until the screen has been left.
    backend::testing::ReplyGate gate;
    // The handler is in place before the screen is made, because the first picture is asked for as
    // soon as the report has been shown.
    server.handle("upload.traffic.quvimarsk.test", "GET", "/files/images/report-wide.png",
                  gate.handler(backend::Reply{.status = 200, .body = "late"}));
    // The detail is pushed over a plain screen, so that going back has somewhere to return to.
    auto root = BaseOfBelvoViewController::create();
    showInNavigation(root);
    auto screen = std::dynamic_pointer_cast<Detail>(
        ScreenTable::makeScreen("TrafficListDetailViewController", base::Dictionary{{"trafficID", "3001"}}));
    navigation->pushViewController(screen, ui::Animated::No);
    // The waiting is for named conditions instead of for everything to settle, since the picture's
    // request is held open by the gate.
    ASSERT_TRUE(loop.runUntil([&] { return screen->report().has_value(); }));
    screen->headerView()->voiceButton()->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
    ASSERT_TRUE(loop.runUntil([] { return Player::getInstance()->currentStatus() == Player::Status::Playing; }));
    ASSERT_TRUE(loop.runUntil([&] { return screen->headerView()->voiceMark()->isAnimating(); }));
    ASSERT_TRUE(loop.runUntil([&] {
        const auto asked = server.requests();
        return std::any_of(asked.begin(), asked.end(), [](const auto& request) {
            return request.path() == "/files/images/report-wide.png";
        });
    })) << "the picture is on its way when the screen is left";

    screen->leftButtonPressed(*screen->leftButton());
    // The gate opens only after the back button, so the reply reaches a screen that has already
    // been left.
    gate.open();
    settleTransitions();
    EXPECT_NE(Player::getInstance()->currentStatus(), Player::Status::Playing);
    EXPECT_FALSE(screen->headerView()->voiceMark()->isAnimating());
    EXPECT_EQ(navigation->topViewController(), root);
    // broken.png is the second picture of this report, so a request for it would mean that the
    // chain had gone on after leaving.
    for (const auto& request : server.requests()) {
        EXPECT_NE(request.path(), "/files/images/broken.png") << "no picture is asked for after leaving";
    }

    // Presented with "PopId" "1", back dismisses.
    auto presented = std::dynamic_pointer_cast<Detail>(ScreenTable::makeScreen(
        "TrafficListDetailViewController", base::Dictionary{{"trafficID", "3002"}, {"PopId", "1"}}));
    ASSERT_TRUE(presented);
    EXPECT_EQ(presented->PopId(), "1");
    navigation->presentViewController(presented, ui::Animated::No);
    settleTransitions();
    ASSERT_EQ(navigation->presentedViewController(), presented);
    // The same back button takes another way here: with the PopId the screen is dismissed instead
    // of popped, and the root below stays on top of the stack.
    presented->leftButtonPressed(*presented->leftButton());
    settleTransitions();
    EXPECT_FALSE(navigation->presentedViewController());
    EXPECT_EQ(navigation->topViewController(), root);
}

TEST_F(TrafficDetailTest, TheDetailWithTwoPicturesAndThreeCommentsLooksAsDrawn) {
    // The members are again without braces, for detailReply. The 30 seconds give a bubble of
    // middling width, and the two pictures differ in size.
    const std::string report =
        R"("id":"3003","user_name":"市民王五","user_level":"1","user_level_name":"热心市民","add_time":"1700000000",)"
        R"("cate":"2","audio":"","audio_second":"30","content":"解放路与中山路口两车刮擦，请绕行",)"
        R"("img1":")" +
        std::string(kUpload) + R"(/images/report-small.png","img2":")" + std::string(kUpload) +
        R"(/images/report-wide.png","img3":"")";
    // The total matches the three comments, so no further page is asked for while the pictures are
    // compared.
    answerPages(
        {detailReply(report, {comment(1, "已经清理了"), comment(2, "谢谢提醒", "5"), comment(3, "还是有点堵")}, 3)});
    auto screen = openDetail("3003");
    ASSERT_EQ(screen->comments().size(), 3u);
    // The pictures must have come in and resized the header before the screen is drawn, or the
    // result would show placeholders.
    settleTransitions();
    auto result = render::snapshotScreen("traffic_report_detail", goldenOptions());
    EXPECT_TRUE(result) << result.message;

    // The whole table, the report over its three comments.
    const auto& table = screen->commentTable();
    // A table makes only the rows within its bounds. Stretched to the height of its content, it
    // has all three in view and can be drawn in one piece.
    table->setFrame(ui::Rect(0, 0, 320, table->contentSize().height));
    table->layoutIfNeeded();
    settleTransitions();
    // Drawn at a scale of 2, the 320 points of width become 640 pixels.
    auto picture = render::renderView(*table, 2.0);
    ASSERT_TRUE(picture);
    EXPECT_TRUE(render::matchGolden(*picture, "traffic_report_detail_comments", goldenOptions()));
}

}  // namespace
