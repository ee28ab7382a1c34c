// The road-report row: where each kind of report ends, how the voice
// bubble grows, the time in the service city's zone, the reporter's avatar
// and badge, the bubble's button and the picture of the four kinds.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/traffic/list/VoiceListCustomCell.h"
#include "app/traffic/tests/traffic_fixture.h"
#include "platform/foundation/TimeZone.h"
#include "platform/render/Renderer.h"
#include "platform/render/Snapshot.h"
#include "platform/sdk/imagecache/WebImageViews.h"
#include "platform/ui/drivers/TouchDriver.h"
#include "platform/ui/image/Image.h"
#include "platform/ui/views/Button.h"
#include "platform/ui/views/ImageView.h"
#include "platform/ui/views/Label.h"

namespace {

// Rows are built without a list or a server list reply: report() makes a record, filled() puts it
// into a new cell, and the tests read the cell's subviews straight away. Playback is driven by
// hand, with presses sent to the bubble's button and the player's part played by direct calls on
// the cell, while a listener records what the row tells its delegate. The golden test at the end
// stacks four cells on one page and has to wait for their pictures before it renders. One test
// changes the system time zone, which TearDown puts back.
constexpr const char* kPicture = "http://hls.bcs.test/pictures/channel.png";

// The arguments are what decides the row's shape (seconds, text, thumbnail) and the reporter's
// kind; the rest is fixed. cateGiven goes with cate, because the record keeps a topic that was
// given apart from one that was not.
TrafficReport report(std::string seconds, std::string content, std::string thumbnail, std::string level = "0") {
    TrafficReport r;
    r.id = "9";
    r.userName = "市民张三";
    r.userLevel = std::move(level);
    r.cate = "2";
    r.cateGiven = true;
    r.addTime = "1700000000";
    r.audioSecond = std::move(seconds);
    r.content = std::move(content);
    r.img1Thumb = std::move(thumbnail);
    return r;
}

// Calls are kept as one list of text, so a test checks the order of starts and stops as well as
// their number, and the id shows which report was passed.
class Listener : public VoiceListCustomCellDelegate {
public:
    void startPlayTraffic(const TrafficReport& r, VoiceListCustomCell&) override { calls.push_back("start " + r.id); }
    // What the lists do: they only stop the player, which tells nobody.
    void stopPlayTraffic(const TrafficReport& r, VoiceListCustomCell&) override { calls.push_back("stop " + r.id); }
    std::vector<std::string> calls;
};

class VoiceRowTest : public traffic_test::TrafficScreenTest {
protected:
    // The system zone outlives a test, so the GMT set by the time test would reach later ones. It
    // is restored whether the test passed or not.
    void TearDown() override {
        fnd::TimeZone::setSystemTimeZone(*fnd::TimeZone::timeZoneWithName(fnd::TimeZone::kDefaultSystemZoneName));
        traffic_test::TrafficScreenTest::TearDown();
    }

    // The row gets no delegate, no parent and no run of the loop here, so what a test reads next
    // is the state that filling alone leaves.
    static std::shared_ptr<VoiceListCustomCell> filled(const TrafficReport& r) {
        auto cell = VoiceListCustomCell::create();
        cell->bulidCellInfor(r);
        return cell;
    }

    // Waits until no view shows a placeholder any more (a picture already
    // in memory shows at once).
    bool picturesArrived(const std::vector<std::shared_ptr<ui::ImageView>>& views) {
        // Both placeholders are watched because thumbnails and avatars are waited for together.
        // The comparison with view->image() relies on imageNamed giving an equal pointer each time
        // for one name.
        const std::vector<ui::ImagePtr> placeholders = {ui::Image::imageNamed("news_list_pic.png"),
                                                        ui::Image::imageNamed("Traffic_UserDefault_Image.png")};
        // One view still on a placeholder keeps the loop running. An empty list of views is
        // satisfied at once.
        return loop.runUntil([&] {
            for (const auto& view : views) {
                for (const auto& placeholder : placeholders) {
                    if (view->image() == placeholder) return false;
                }
            }
            return true;
        });
    }
};

// Finds the thumbnail wherever the row has put it: inside the text bubble if there is one,
// otherwise in the single photo view. A voice-only row has neither and gives null.
std::shared_ptr<ui::ImageView> thumbnailOf(const VoiceListCustomCell& cell) {
    auto holder = cell.textBubble() ? cell.textBubble() : cell.singleIView();
    std::shared_ptr<ui::ImageView> found;
    // A std::function, not auto, because the lambda calls itself by name. It walks the whole tree
    // without stopping, so with several views of that name the last one visited would win.
    std::function<void(const ui::View&)> search = [&](const ui::View& view) {
        for (const auto& child : view.subviews()) {
            if (child->name() == "thumbnail") found = std::dynamic_pointer_cast<ui::ImageView>(child);
            search(*child);
        }
    };
    if (holder) search(*holder);
    return found;
}

}  // namespace

// The bottoms matter beyond this test, since a row's frame is as high as its contentBottom. Text
// adds 75 points to the voice-only 96, and a thumbnail under the text 85 more: 96, 171, 256. A
// photo without text ends at 213.
TEST_F(VoiceRowTest, EachKindOfReportEndsWhereItsBodyEnds) {
    struct Case {
        const char* kind;
        TrafficReport record;
        double bottom;
        bool text;
        bool photo;
    };
    const std::vector<Case> cases = {
        {"voice only", report("8", "", ""), 96, false, false},
        {"text", report("8", "前方拥堵", ""), 171, true, false},
        {"text and thumbnail", report("8", "前方拥堵", kPicture), 256, true, false},
        {"photo", report("8", "", kPicture), 213, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        auto cell = filled(c.record);
        EXPECT_DOUBLE_EQ(cell->contentBottom(), c.bottom);
        EXPECT_EQ(cell->textBubble() != nullptr, c.text);
        EXPECT_EQ(cell->singleIView() != nullptr, c.photo);
        // A picture with text goes into the bubble and leaves singleIView null; without text it
        // takes singleIView. Either way a thumbnail exists exactly when the record names one.
        EXPECT_EQ(thumbnailOf(*cell) != nullptr, !c.record.img1Thumb.empty());
        if (auto thumbnail = thumbnailOf(*cell)) {
            EXPECT_EQ(sdk::imageURLOf(*thumbnail), kPicture);
        }
    }
}

// The middle part is 50 + 2 × seconds wide, with the seconds capped at 60: 1 gives 52, 30 gives
// 110, and both 60 and 75 give 170. The label is not capped and still reads 75''. Zero or empty
// seconds give 70 and no text, which the formula would not.
TEST_F(VoiceRowTest, TheBubbleGrowsTwoPointsASecondUpToAMinute) {
    struct Case {
        const char* seconds;
        double middleWidth;
        const char* text;
    };
    const std::vector<Case> cases = {
        {"0", 70, ""}, {"", 70, ""}, {"1", 52, "1''"}, {"30", 110, "30''"}, {"60", 170, "60''"}, {"75", 170, "75''"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.seconds);
        auto cell = filled(report(c.seconds, "", ""));
        // The button is 27 points wider than its middle part, so 30 seconds make 110 + 27 = 137.
        EXPECT_DOUBLE_EQ(cell->voiceButton()->frame().size.width, c.middleWidth + 27);
        EXPECT_EQ(cell->secondsLabel()->text(), c.text);
        // The seconds sit at the end of the middle part, the unread dot on its edge.
        EXPECT_DOUBLE_EQ(cell->secondsLabel()->frame().maxX(), 21 + c.middleWidth);
        EXPECT_DOUBLE_EQ(cell->isReaderImage()->frame().origin.x, 21 + c.middleWidth);
    }
}

TEST_F(VoiceRowTest, TheTimeIsTheServiceCitysWhereverTheDeviceIs) {
    // With the device on GMT, a row that used the device's zone would read 11-14 22:13, so the two
    // zones cannot be confused even by date.
    fnd::TimeZone::setSystemTimeZone(fnd::TimeZone::GMT());
    // 2023-11-14 22:13:20 UTC is the next morning in Shanghai.
    auto cell = filled(report("8", "", ""));
    EXPECT_EQ(cell->timeLabel()->text(), "11-15 06:13");
    // The topic mark leaves the time whole.
    EXPECT_LE(cell->timeLabel()->frame().maxX(), cell->markImage()->frame().minX());
}

// The topic mark is "Traffic_ListMark_Image%@.png" of "cate": a missing or
// null topic names no picture (not the plain mark of an empty one).
TEST_F(VoiceRowTest, TheTopicMarkIsNamedByCateAndEmptyWithoutOne) {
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
        // The record goes through fromDictionary instead of report(), because parsing is what
        // tells a missing or null topic from an empty one, and turns the number 3 into the name's
        // "3". The image is copied out, so it outlives the temporary cell.
        const auto shown = filled(TrafficReport::fromDictionary(c.record))->markImage()->image();
        if (c.image) {
            // Checked first, because a picture absent from the bundle would make both sides of the
            // next comparison null and let it pass.
            ASSERT_TRUE(shown);
            EXPECT_EQ(shown, ui::Image::imageNamed(c.image));
        } else {
            EXPECT_FALSE(shown);
        }
    }
}

// Three rules overlap here: levels 1, 2 and 3 get the theme colour, 2 and 3 the badge, and 1 alone
// loads its own avatar. An unknown level such as 7 is treated like 0.
TEST_F(VoiceRowTest, AvatarBadgeAndNameColourFollowTheReporterKind) {
    const ui::Color theme = ui::Color::rgb255(88, 120, 201);
    struct Case {
        const char* level;
        const char* avatar;  // the bundle picture shown at once
        bool badge;
        ui::Color name;
        bool loadsAvatar;
    };
    const std::vector<Case> cases = {
        {"3", "Traffic_Belvo_Image.png", true, theme, false},
        {"2", "Traffic_police_Image.png", true, theme, false},
        {"1", "Traffic_UserDefault_Image.png", false, theme, true},
        {"0", "Traffic_UserDefault_Image.png", false, ui::Color::blackColor(), false},
        {"7", "Traffic_UserDefault_Image.png", false, ui::Color::blackColor(), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level);
        auto r = report("8", "", "", c.level);
        r.avatar = kPicture;  // even the broadcaster may come with one
        auto cell = filled(r);
        // The loop has not run since the row was filled, so level 1 still shows the default
        // picture although its own has been asked for.
        EXPECT_EQ(cell->headerImage()->image(), ui::Image::imageNamed(c.avatar));
        EXPECT_EQ(cell->diffrentImage()->image() != nullptr, c.badge);
        EXPECT_EQ(cell->diffrentImage()->frame(), ui::Rect(30, 30, 12, 12));
        EXPECT_EQ(cell->nameLabel()->textColor(), c.name);
        EXPECT_EQ(sdk::imageURLOf(*cell->headerImage()) == kPicture, c.loadsAvatar);
    }
}

TEST_F(VoiceRowTest, TheBubbleStartsAndStopsItsReportAndHidesTheUnreadDot) {
    auto cell = filled(report("8", "", ""));
    auto listener = std::make_shared<Listener>();
    cell->setDelegate(listener);
    // The flag means "already heard": false leaves the unread dot visible.
    cell->setisReaderImage(false);
    EXPECT_FALSE(cell->isReaderImage()->isHidden());

    cell->voiceButton()->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
    EXPECT_TRUE(cell->voiceButton()->isSelected());
    EXPECT_TRUE(cell->isReaderImage()->isHidden());
    // The press selects the bubble and tells the delegate; the animation belongs to
    // startPlayVoice, which the test calls in the player's place.
    cell->startPlayVoice();
    EXPECT_TRUE(cell->vMarkImage()->isAnimating());
    EXPECT_DOUBLE_EQ(cell->vMarkImage()->animationDuration(), 3);

    // A press on the playing bubble stops its report and the row.
    cell->voiceButton()->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
    // The listener merely notes the stop, as no player reports back after one, so the row has to
    // deselect itself and end its animation.
    EXPECT_FALSE(cell->voiceButton()->isSelected());
    EXPECT_FALSE(cell->vMarkImage()->isAnimating());
    EXPECT_EQ(listener->calls, (std::vector<std::string>{"start 9", "stop 9"}));

    // The end of playback deselects the row.
    cell->voiceButton()->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
    cell->startPlayVoice();
    // This time playback ends by itself, without a press, and the row must reach the same resting
    // state.
    cell->fisnishPlayVoice();
    EXPECT_FALSE(cell->voiceButton()->isSelected());
    EXPECT_FALSE(cell->vMarkImage()->isAnimating());

    // Filled again with another report (a row from the reuse pool), the new
    // bubble shows its unread dot although this row's report was heard.
    cell->bulidCellInfor(report("5", "", ""));
    EXPECT_FALSE(cell->isReaderImage()->isHidden());
}

TEST_F(VoiceRowTest, TheFourKindsLookAsDrawn) {
    const double width = 320;
    // The height is the sum of the four bottoms in the order the rows are added, 736 in all, so
    // the rows fill the page exactly.
    auto page = ui::View::create(ui::Rect(0, 0, width, 96 + 171 + 256 + 213));
    page->setBackgroundColor(ui::Color::whiteColor());
    auto voiceOnly = report("0", "", "", "3");
    auto text = report("12", "中山路口两车剐蹭，右侧车道缓行，请绕行。", "", "2");
    auto textAndThumbnail = report("45", "解放路积水严重", kPicture, "1");
    textAndThumbnail.avatar = kPicture;
    auto photo = report("75", "", kPicture, "0");
    photo.cate = "5";
    double top = 0;
    std::vector<std::shared_ptr<ui::ImageView>> loading;
    for (const auto& r : {voiceOnly, text, textAndThumbnail, photo}) {
        auto cell = filled(r);
        cell->setisReaderImage(r.userLevel == "1");
        // Each row starts where the one before ended: at 0, 96, 267 and 523.
        cell->setFrame(ui::Rect(0, top, width, cell->contentBottom()));
        top += cell->contentBottom();
        page->addSubview(cell);
        // Pictures that load are gathered for the wait below: two thumbnails, and the avatar of
        // level 1, the one level that fetches its own.
        if (auto thumbnail = thumbnailOf(*cell)) loading.push_back(thumbnail);
        if (r.userLevel == "1") loading.push_back(cell->headerImage());
    }
    // Rendering before this would draw placeholders, and the golden would depend on how fast the
    // pictures came.
    ASSERT_TRUE(picturesArrived(loading));
    auto picture = render::renderView(*page, 2.0);
    ASSERT_TRUE(picture);
    EXPECT_TRUE(render::matchGolden(*picture, "voice_rows", goldenOptions()));
}
