// The comment row under a road report and the upload thumbnail: the voice
// bubble's length, where the text box starts, the thumbnails and the
// single-picture box, what a picture tap sends, a reused row, and the
// picture of each kind of comment.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/traffic/comment/TrafficUploadImage.h"
#include "app/traffic/comment/Traffic_Replay_Cell.h"
#include "app/traffic/reports/TrafficListDetailViewController.h"
#include "app/traffic/tests/traffic_fixture.h"
#include "platform/render/Renderer.h"
#include "platform/render/Snapshot.h"
#include "platform/ui/app/Screen.h"
#include "platform/ui/drivers/TouchDriver.h"
#include "platform/ui/image/Image.h"
#include "platform/ui/views/Button.h"
#include "platform/ui/views/ImageView.h"
#include "platform/ui/views/Label.h"

namespace {

constexpr const char* kCommentPicture = "http://hls.bcs.test/pictures/channel.png";
// Used for the second thumbnail only, so that neighbouring thumbnails in a row show different
// pictures.
constexpr const char* kOtherPicture = "http://hls.bcs.test/pictures/pause.png";

// Builds a comment record with `thumbnails` pictures, from 0 to 3. Length and text are strings, as
// the row reads them, and "0" or an empty text selects the layouts without voice or without text.
base::Dictionary comment(std::string seconds, std::string content, int thumbnails) {
    base::Dictionary record{{"id", "88"},
                            {"send_uid_name", "市民周八"},
                            {"send_uid_avatar", ""},
                            {"add_time", "1700000300"},
                            {"audio_second", std::move(seconds)},
                            {"content", std::move(content)}};
    // All six picture keys are always set, and those past the count are empty. With 2 thumbnails,
    // img1 and img2 have addresses and img3 has "". Thumbnail and source addresses differ, so a
    // test can tell which of them a tap sent.
    for (int i = 1; i <= 3; ++i) {
        const bool shown = i <= thumbnails;
        record.set("img" + std::to_string(i) + "_thumb", shown ? (i == 2 ? kOtherPicture : kCommentPicture) : "");
        record.set("img" + std::to_string(i) + "_source",
                   shown ? "http://hls.bcs.test/pictures/full" + std::to_string(i) + ".png" : "");
    }
    return record;
}

// Stands in for the screen behind both delegates and records what it is told. Start, stop and
// report share one list, so their order can be checked too.
class CommentListener : public Traffic_Replay_CelllDelegate, public TrafficUploadImageDelegate {
public:
    // The id is dereferenced without a check, so a record played in these tests needs an "id".
    void startPlayTraffic(const base::Dictionary& c, Traffic_Replay_Cell&) override {
        calls.push_back("start " + *c.findString("id"));
    }
    void stopPlayTraffic(const base::Dictionary& c, Traffic_Replay_Cell&) override {
        calls.push_back("stop " + *c.findString("id"));
    }
    void displayCommentImageWS(const std::vector<std::string>& s, long index) override {
        sources = s;
        tapped = index;
    }
    void sendJubaoCommentWs(const std::string& id) override { calls.push_back("report " + id); }
    void upload_deleteImage(TrafficUploadImage& thumbnail) override { deleted.push_back(thumbnail.imageTage()); }

    std::vector<std::string> calls;
    std::vector<std::string> sources;
    // Starts at -1 so that no tap at all cannot be mistaken for a tap on index 0.
    long tapped = -1;
    std::vector<std::uint64_t> deleted;
};

// Searches depth first below `root`, not `root` itself, and returns the first match or null. The
// pointer belongs to the view tree and is valid only while that view stays in it.
const ui::View* findNamed(const ui::View& root, const std::string& name) {
    for (const auto& child : root.subviews()) {
        if (child->name() == name) return child.get();
        if (const auto* found = findNamed(*child, name)) return found;
    }
    return nullptr;
}

// Counts matches at every depth below `root`. The reuse test needs this because findNamed would
// stop at the first match and miss a leftover double.
int countNamed(const ui::View& root, const std::string& name) {
    int count = 0;
    for (const auto& child : root.subviews()) count += (child->name() == name) + countNamed(*child, name);
    return count;
}

class CommentRowTest : public traffic_test::TrafficScreenTest {
protected:
    // The order matters: contentBottom depends on the comment, so the row is filled before its
    // frame is set. The 10 points added are the same margin that rowHeight includes. The loop then
    // settles before a test reads frames or taps.
    std::shared_ptr<Traffic_Replay_Cell> shown(const base::Dictionary& record) {
        auto cell = Traffic_Replay_Cell::create();
        cell->setDelegate(listener);
        cell->bulidCellInfor(record);
        cell->setFrame(ui::Rect(0, 0, 320, cell->contentBottom() + 10));
        window->addSubview(cell);
        loop.settle();
        return cell;
    }

    std::shared_ptr<CommentListener> listener = std::make_shared<CommentListener>();
};

// Items at the right edge are measured from the screen width: on a 320 point screen the time label
// starts at 230 and ends at 310.
TEST_F(CommentRowTest, InitWithStyleBuildsTheHeaderLineBeforeAnyComment) {
    auto cell = Traffic_Replay_Cell::initWithStyle(ui::TableViewCellStyle::Default, "Traffic_Replay_CustomCell");
    EXPECT_EQ(cell->reuseIdentifier(), "Traffic_Replay_CustomCell");
    EXPECT_EQ(cell->style(), ui::TableViewCellStyle::Default);
    const double width = ui::Screen::mainScreen().bounds().size.width;
    EXPECT_EQ(cell->headerImage()->frame(), ui::Rect(10, 10, 40, 40));
    EXPECT_EQ(cell->headerImage()->image(), ui::Image::imageNamed("Traffic_UserDefault_Image.png"));
    EXPECT_EQ(cell->nameLabel()->frame(), ui::Rect(61, 14, 150, 24));
    EXPECT_EQ(cell->timeLabel()->frame(), ui::Rect(width - 90, 14, 80, 24));
    EXPECT_EQ(cell->timeLabel()->textAlignment(), ui::TextAlignment::Right);
    EXPECT_EQ(cell->jubaoBtn()->frame(), ui::Rect(width - 50, 38, 44, 21));
    EXPECT_EQ(cell->jubaoBtn()->imageForState(ui::ControlState::Normal), ui::Image::imageNamed("Comment_jubao_image"));
    // The voice view and the text box do not exist until bulidCellInfor is given a comment.
    EXPECT_EQ(cell->voiceView(), nullptr);
    EXPECT_EQ(cell->commentBox(), nullptr);
}

// The middle piece is 50 points wide plus 2 for each second, counted up to 60.
TEST_F(CommentRowTest, TheBubbleGrowsTwoPointsASecondUpToAMinute) {
    struct Case {
        const char* seconds;
        double middleWidth;
        const char* label;
    };
    // 12 seconds give 24 + 50 = 74. Both 60 and 90 seconds give 170, but the label still shows the
    // real 90.
    const Case cases[] = {{"12", 24 + 50, "12''"}, {"60", 120 + 50, "60''"}, {"90", 120 + 50, "90''"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.seconds);
        auto cell = shown(comment(c.seconds, "确实很堵", 0));
        ASSERT_TRUE(cell->voiceButton());
        const ui::View* middle = findNamed(*cell->voiceView(), "voiceMiddle");
        ASSERT_NE(middle, nullptr);
        EXPECT_EQ(middle->frame(), ui::Rect(21, 0, c.middleWidth, 36));
        EXPECT_EQ(cell->secondsLabel()->text(), c.label);
        // The label moves with the growing part only: for 12 seconds it starts at 74 - 50 + 21 =
        // 45.
        EXPECT_EQ(cell->secondsLabel()->frame().origin.x, c.middleWidth - 50 + 21);
        EXPECT_EQ(cell->voiceButton()->frame().size.width, c.middleWidth + 27);
        // The bubble starts at 50 and is 36 high, and the text box follows 10 below it: 50 + 36 +
        // 10 = 96.
        EXPECT_EQ(cell->commentBox()->frame().origin.y, 96);
    }
}

// The voice view is still created, with height 0 and no subviews, so the text box starts at 50 + 0
// + 10 = 60.
TEST_F(CommentRowTest, WithoutVoiceThereIsNoBubbleAndTheTextBoxStartsAtSixty) {
    auto cell = shown(comment("0", "确实很堵", 0));
    EXPECT_EQ(cell->voiceButton(), nullptr);
    EXPECT_EQ(cell->voiceView()->frame(), ui::Rect(52, 50, 249, 0));
    EXPECT_EQ(cell->voiceView()->subviews().size(), 0u);
    EXPECT_EQ(cell->commentBox()->frame().origin, ui::Point(52, 60));
    // A one-line text is held to the least height; the box ends 15 below its middle.
    EXPECT_EQ(cell->commentLabel()->frame(), ui::Rect(10, 0, 230, 30));
    EXPECT_EQ(cell->commentBox()->frame().size.height, 10 + 30 + 15);
    EXPECT_EQ(cell->nameLabel()->text(), "市民周八");
    // The time is 22:18 in UTC and is shown eight hours ahead, so the expected text holds only
    // where the row formats it for UTC+8.
    EXPECT_EQ(cell->timeLabel()->text(), "11-15 06:18");
}

// A record without a length is not the same as one with "0": the bubble appears and its middle has
// the bare 50 points of zero seconds.
TEST_F(CommentRowTest, OnlyALengthOfZeroLeavesTheBubbleOut) {
    base::Dictionary record = comment("0", "确实很堵", 0);
    record.erase("audio_second");
    auto cell = shown(record);
    ASSERT_TRUE(cell->voiceButton());
    EXPECT_EQ(findNamed(*cell->voiceView(), "voiceMiddle")->frame(), ui::Rect(21, 0, 50, 36));
    EXPECT_EQ(cell->commentBox()->frame().origin.y, 96);
    // 121 is the box's top at 96 plus the 10 and 15 points it adds around its middle, so with a 30
    // point text the row is 151 high.
    EXPECT_EQ(TrafficListDetailViewController::commentRowHeight(record), 30 + 121);
}

// Each thumbnail is 75 wide with a gap of 10, so number i, counted from 0, starts at 10 + 85 * i.
TEST_F(CommentRowTest, ThumbnailsFollowTheTextEightyFivePointsApart) {
    struct Case {
        int given;
        std::vector<double> xs;
    };
    const Case cases[] = {{1, {10}}, {2, {10, 95}}, {3, {10, 95, 180}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.given);
        auto cell = shown(comment("0", "确实很堵", c.given));
        // The counts must match before the loop uses the same index on both lists.
        ASSERT_EQ(cell->thumbnails().size(), c.xs.size());
        for (std::size_t i = 0; i < c.xs.size(); ++i) {
            EXPECT_EQ(cell->thumbnails()[i]->frame(), ui::Rect(c.xs[i], 30 + 10, 75, 75));
            // The tag is the index counted from 0, the same number a tap on the thumbnail reports.
            EXPECT_EQ(cell->thumbnails()[i]->tag(), static_cast<long>(i));
        }
        // The middle makes room for the row of thumbnails.
        EXPECT_EQ(cell->commentBox()->frame().size.height, 10 + 30 + 85 + 15);
        EXPECT_EQ(cell->singleIView(), nullptr);
    }
}

// An empty text replaces the text box with a picture box, which takes the same place: top 60
// without voice and 96 with it.
TEST_F(CommentRowTest, APictureWithoutTextGetsTheSinglePictureBoxAndARowThatHoldsIt) {
    auto picture = shown(comment("12", "", 1));
    ASSERT_NE(picture->singleIView(), nullptr);
    EXPECT_EQ(picture->commentBox(), nullptr);
    EXPECT_EQ(picture->singleIView()->frame(), ui::Rect(52, 96, 102, 107));
    ASSERT_EQ(picture->thumbnails().size(), 1u);
    EXPECT_EQ(picture->thumbnails()[0]->frame(), ui::Rect(13, 16, 75, 75));
    // Its row is as high as the box it draws, not 0.
    EXPECT_EQ(Traffic_Replay_Cell::rowHeight(comment("0", "", 1)), 60 + 107 + 10);
    EXPECT_EQ(Traffic_Replay_Cell::rowHeight(comment("12", "", 1)), 96 + 107 + 10);

    // Neither text nor picture: the header line and the bubble.
    auto bare = shown(comment("12", "", 0));
    EXPECT_EQ(bare->singleIView(), nullptr);
    EXPECT_EQ(bare->commentBox(), nullptr);
    // With only a bubble the content ends where the bubble does, at 50 + 36 = 86.
    EXPECT_EQ(bare->contentBottom(), 86);
}

// A tap must send the "_source" addresses, not the "_thumb" ones that the row displays, together
// with the index of the thumbnail tapped.
TEST_F(CommentRowTest, TappingAThumbnailSendsTheFullSizeAddressesAndItsIndex) {
    auto three = shown(comment("0", "确实很堵", 3));
    ASSERT_TRUE(ui::TouchDriver::tap(*three->thumbnails()[1]));
    EXPECT_EQ(listener->sources, (std::vector<std::string>{"http://hls.bcs.test/pictures/full1.png",
                                                           "http://hls.bcs.test/pictures/full2.png",
                                                           "http://hls.bcs.test/pictures/full3.png"}));
    EXPECT_EQ(listener->tapped, 1);
    // Both rows are placed at the window's origin, so the first is taken out before the second is
    // tapped.
    three->removeFromSuperview();

    auto single = shown(comment("0", "", 1));
    ASSERT_TRUE(ui::TouchDriver::tap(*single->thumbnails()[0]));
    // The record still has empty img2 and img3 sources, and these must not be sent as addresses.
    EXPECT_EQ(listener->sources, (std::vector<std::string>{"http://hls.bcs.test/pictures/full1.png"}));
    EXPECT_EQ(listener->tapped, 0);
}

// Covers the two ways playback ends: a second press, which tells the delegate, and the voice
// running out, which does not.
TEST_F(CommentRowTest, TheBubbleStartsAndStopsAndTheReportButtonSendsTheCommentsId) {
    auto cell = shown(comment("12", "确实很堵", 0));
    cell->voiceButton()->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
    EXPECT_TRUE(cell->voiceButton()->isSelected());
    // The listener only records, so the test itself makes the call that starts the animation.
    cell->startPlayVoice();
    EXPECT_TRUE(cell->vMarkImage()->isAnimating());
    cell->voiceButton()->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
    EXPECT_FALSE(cell->voiceButton()->isSelected());
    EXPECT_FALSE(cell->vMarkImage()->isAnimating());

    cell->voiceButton()->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
    cell->startPlayVoice();
    // Ending this way resets the button and the animation as a second press does, but must not
    // send a "stop".
    cell->fisnishPlayVoice();
    EXPECT_FALSE(cell->voiceButton()->isSelected());
    EXPECT_FALSE(cell->vMarkImage()->isAnimating());

    ASSERT_TRUE(ui::TouchDriver::tap(*cell->jubaoBtn()));
    // There is one "stop" for two starts, because the second playback finished by itself.
    EXPECT_EQ(listener->calls, (std::vector<std::string>{"start 88", "stop 88", "start 88", "report 88"}));
}

// Goes from the fullest comment to a plain one and then to a picture-only one, so views from an
// earlier comment would show up as wrong counts.
TEST_F(CommentRowTest, AReusedRowShowsOnlyItsNewComment) {
    auto cell = shown(comment("45", "第一条评论带三张图", 3));
    base::Dictionary second = comment("0", "第二条", 0);
    second.set("id", "89");
    cell->bulidCellInfor(second);
    // This reference is used again after the next rebuild, so the row has to keep its content view
    // and replace only what is inside.
    const ui::View& content = *cell->contentView();
    EXPECT_EQ(countNamed(content, "commentBox"), 1);
    EXPECT_EQ(countNamed(content, "voiceBubble"), 0);
    // The empty voice view has a name of its own, which tells it from a real bubble.
    EXPECT_EQ(countNamed(content, "noVoice"), 1);
    EXPECT_EQ(countNamed(content, "thumbnail0"), 0);
    EXPECT_EQ(cell->commentLabel()->text(), "第二条");
    EXPECT_EQ(cell->commentBox()->frame().origin.y, 60);
    EXPECT_EQ(cell->voiceButton(), nullptr);

    // And back to a picture-only comment: no text box is left over.
    cell->bulidCellInfor(comment("12", "", 1));
    EXPECT_EQ(countNamed(content, "commentBox"), 0);
    EXPECT_EQ(countNamed(content, "singlePhoto"), 1);
    EXPECT_EQ(countNamed(content, "voiceBubble"), 1);
}

// The listener receives the thumbnail itself and reads its number, so the 2 set here has to come
// back in `deleted`.
TEST_F(CommentRowTest, TheUploadThumbnailsMarkSendsItselfForDeletion) {
    auto photo =
        TrafficUploadImage::initWithFrame(ui::Rect(10, 300, TrafficUploadImage::kSide, TrafficUploadImage::kSide),
                                          ui::Image::imageNamed("news_list_pic.png"));
    photo->setDelegate(listener);
    photo->setImageTage(2);
    photo->setImagefile("http://upload.traffic.quvimarsk.test/files/p2.jpg");
    window->addSubview(photo);
    EXPECT_EQ(photo->uploadImage()->frame(), ui::Rect(0, 0, 60, 60));
    EXPECT_EQ(photo->uploadImage()->image(), ui::Image::imageNamed("news_list_pic.png"));
    EXPECT_EQ(findNamed(*photo, "deleteMark")->frame(), ui::Rect(45, 0, 15, 15));
    // The touch area is 30 points square, twice the side of the visible mark, and both end at the
    // thumbnail's right edge: 30 + 30 = 45 + 15 = 60.
    EXPECT_EQ(photo->deleteButton()->frame(), ui::Rect(30, 0, 30, 30));
    ASSERT_TRUE(ui::TouchDriver::tap(*photo->deleteButton()));
    EXPECT_EQ(listener->deleted, (std::vector<std::uint64_t>{2}));
    EXPECT_EQ(TrafficUploadImage::imagefilesOf({photo}),
              (std::vector<std::string>{"http://upload.traffic.quvimarsk.test/files/p2.jpg"}));
}

TEST_F(CommentRowTest, EachKindOfCommentLooksAsDrawn) {
    const double width = 320;
    // The four kinds are text alone, voice with text and three pictures, voice past the one-minute
    // limit with a single picture, and voice alone.
    const std::vector<base::Dictionary> kinds = {comment("0", "确实很堵，建议绕行环城北路。", 0),
                                                 comment("12", "前方两车剐蹭", 3), comment("90", "", 1),
                                                 comment("30", "", 0)};
    double height = 0;
    // The page is sized with rowHeight but the rows below use contentBottom plus 10. The two have
    // to agree, or the picture would show a gap or a cut-off row at the end.
    for (const auto& k : kinds) height += Traffic_Replay_Cell::rowHeight(k);
    auto page = ui::View::create(ui::Rect(0, 0, width, height));
    page->setBackgroundColor(ui::Color::whiteColor());
    double top = 0;
    std::vector<std::shared_ptr<ui::ImageView>> loading;
    for (const auto& k : kinds) {
        auto cell = Traffic_Replay_Cell::create();
        cell->bulidCellInfor(k);
        const double rowHeight = cell->contentBottom() + 10;
        cell->setFrame(ui::Rect(0, top, width, rowHeight));
        top += rowHeight;
        page->addSubview(cell);
        // Four image views are collected here, three from the second row and one from the third,
        // and the wait below watches them.
        for (const auto& t : cell->thumbnails()) loading.push_back(t);
    }
    window->addSubview(page);
    const auto placeholder = ui::Image::imageNamed("news_list_pic.png");
    // Pictures arrive while the loop runs, so rendering waits until no thumbnail shows the
    // placeholder. Without this the result would depend on loading speed.
    ASSERT_TRUE(loop.runUntil([&] {
        for (const auto& view : loading) {
            if (view->image() == placeholder) return false;
        }
        return true;
    }));
    auto picture = render::renderView(*page, 2.0);
    // The picture is dereferenced in the comparison, so a failed render has to end the test here.
    ASSERT_TRUE(picture);
    EXPECT_TRUE(render::matchGolden(*picture, "comment_rows", goldenOptions()));
}

}  // namespace
