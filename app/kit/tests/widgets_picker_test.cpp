// The picker sheet, the tick view, the sound player and the small widgets
// (map annotation, tagged taps, help overlay, image rotation).

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "app/kit/tests/widgets_fixture.h"
#include "app/kit/widgets/HelpView.h"
#include "app/kit/widgets/ImageRotation.h"
#include "app/kit/widgets/PNAnnotation.h"
#include "app/kit/widgets/PublicCustomPickView.h"
#include "app/kit/widgets/PublicTapGestureRecognizer.h"
#include "app/kit/widgets/TickView.h"
#include "app/kit/widgets/VekTaAlertSoundPlayer.h"
#include "platform/foundation/KeyedArchiver.h"
#include "platform/ui/drivers/TouchDriver.h"
#include "platform/ui/drivers/ViewQuery.h"
#include "platform/ui/views/Button.h"
#include "platform/ui/views/ImageView.h"
#include "platform/ui/views/Label.h"

namespace widgets_test {
namespace {

// --- the picker sheet -----------------------------------------------------------

class PickRecorder : public PublicCustomPickViewDelegate {
public:
    // Both calls go into one list, marked by a prefix, so a test can check their order as well as
    // their content.
    void SurePublicPickViewWithTitle(const std::string& title) override { calls.push_back("sure " + title); }
    void removingPublicPickView() override { calls.push_back("remove"); }
    std::vector<std::string> calls;
};

// Sheets made by one test report to the same recorder, so calls have to be cleared between steps
// that are checked separately.
class PickerSheetTest : public WidgetsTest {
protected:
    std::shared_ptr<PublicCustomPickView> makeSheet(std::vector<std::string> titles) {
        auto sheet = PublicCustomPickView::create({0, 308, 320, 260}, recorder, std::move(titles));
        window->addSubview(sheet);
        return sheet;
    }
    // Finds the button by its tag. The result is null if no view has the tag or if it is not a
    // button, so check it before use where that is in doubt.
    static std::shared_ptr<ui::Button> button(const std::shared_ptr<PublicCustomPickView>& sheet, long tag) {
        return std::dynamic_pointer_cast<ui::Button>(sheet->viewWithTag(tag));
    }
    std::shared_ptr<PickRecorder> recorder = std::make_shared<PickRecorder>();
};

// The sheet is 320 by 260. Each button is 20 in from its side, which puts confirm at 320 − 20 − 60
// = 240, and the wheel takes what the 40 high button row leaves: 220.
TEST_F(PickerSheetTest, lays_out_its_buttons_and_one_wheel) {
    auto sheet = makeSheet({"一月", "二月", "三月"});
    EXPECT_EQ(sheet->backgroundColor(), ui::Color::grayColor());
    auto cancel = button(sheet, PublicCustomPickView::kCancelTag);
    auto sure = button(sheet, PublicCustomPickView::kConfirmTag);
    ASSERT_TRUE(cancel && sure);
    EXPECT_EQ(cancel->frame(), ui::Rect(20, 0, 60, 40));
    EXPECT_EQ(cancel->currentTitle(), "取消");
    EXPECT_EQ(sure->frame(), ui::Rect(240, 0, 60, 40));
    EXPECT_EQ(sure->currentTitle(), "确定");
    EXPECT_EQ(sure->currentTitleColor(), ui::Color::blackColor());

    auto wheel = sheet->pickView();
    EXPECT_EQ(wheel->frame(), ui::Rect(0, 40, 320, 220));
    EXPECT_TRUE(wheel->showsSelectionIndicator());
    EXPECT_EQ(wheel->numberOfComponents(), 1);
    EXPECT_EQ(wheel->numberOfRowsInComponent(0), 3);
    EXPECT_EQ(wheel->rowSizeForComponent(0), ui::Size(200, 50));
    // The row view is asked for directly from the sheet, which serves the wheel as its delegate,
    // so no layout or drawing is needed.
    auto row = std::dynamic_pointer_cast<ui::Label>(sheet->viewForRow(*wheel, 1, 0, nullptr));
    ASSERT_TRUE(row);
    // The label starts 12 in and fills the rest of the row: 12 + 188 = 200.
    EXPECT_EQ(row->frame(), ui::Rect(12, 0, 188, 50));
    EXPECT_EQ(row->text(), "二月");
    EXPECT_EQ(row->textAlignment(), ui::TextAlignment::Center);
    EXPECT_EQ(row->font(), ui::Font::systemFontOfSize(20));
    // Nothing has been chosen yet, so there is no current title even though the wheel shows its
    // first row. Confirm has to cope with that state.
    EXPECT_FALSE(sheet->currentTitle());
}

// The wheel reports only turns, so an untouched one leaves no choice behind. Confirm must then
// hand over the first row, and in each case the title comes before the request for removal.
TEST_F(PickerSheetTest, confirm_hands_over_the_row_the_wheel_shows_then_asks_for_removal) {
    struct Case {
        std::string name;
        long turnTo;  // −1: not turned
        std::vector<std::string> calls;
    };
    const std::vector<Case> cases = {
        {"not turned: the first row, as shown", -1, {"sure 一月", "remove"}},
        {"turned to the last row", 2, {"sure 三月", "remove"}},
        {"turned away and back", 0, {"sure 一月", "remove"}},
    };
    for (const Case& c : cases) {
        recorder->calls.clear();
        auto sheet = makeSheet({"一月", "二月", "三月"});
        if (c.turnTo >= 0) {
            // Turns to row 1 first, so the case that ends on row 0 really goes away and comes back
            // instead of staying where it began.
            sheet->pickView()->userSelectRow(1, 0);
            sheet->pickView()->userSelectRow(c.turnTo, 0);
        }
        ASSERT_TRUE(ui::TouchDriver::tap(*button(sheet, PublicCustomPickView::kConfirmTag)));
        EXPECT_EQ(recorder->calls, c.calls) << c.name;
        // The recorder only notes the request for removal and takes nothing down. Without this
        // line the sheets of earlier cases would pile up in the window.
        sheet->removeFromSuperview();
    }
}

TEST_F(PickerSheetTest, cancel_and_an_empty_wheel_only_ask_for_removal) {
    auto sheet = makeSheet({"一月", "二月"});
    // Row 1 is chosen before cancelling, so a cancel that handed over the choice would show as an
    // extra sure entry.
    sheet->pickView()->userSelectRow(1, 0);
    ASSERT_TRUE(ui::TouchDriver::tap(*button(sheet, PublicCustomPickView::kCancelTag)));
    EXPECT_EQ(recorder->calls, std::vector<std::string>{"remove"});

    recorder->calls.clear();
    // With no rows there is no title to give, so confirm behaves like cancel. This sheet lies over
    // the first one at the same frame and so takes the tap.
    auto empty = makeSheet({});
    ASSERT_TRUE(ui::TouchDriver::tap(*button(empty, PublicCustomPickView::kConfirmTag)));
    EXPECT_EQ(recorder->calls, std::vector<std::string>{"remove"});
}

TEST_F(PickerSheetTest, keeps_its_own_copy_of_the_texts_and_survives_its_delegate) {
    std::vector<std::string> titles = {"甲", "乙"};
    auto sheet = makeSheet(titles);
    titles[0] = "changed";
    EXPECT_EQ(sheet->pikerList()[0], "甲");
    // Drops the fixture's reference, after which the tap on confirm must still go through with
    // nobody listening.
    recorder.reset();
    EXPECT_TRUE(ui::TouchDriver::tap(*button(sheet, PublicCustomPickView::kConfirmTag)));
}

// The label comes from the interface file and not from the class, so a view made in code has none
// and its property stays null until set.
TEST_F(WidgetsTest, a_tick_view_from_its_interface_file_holds_one_label_that_its_property_names) {
    EXPECT_EQ(TickView::create({0, 0, 30, 40})->text(), nullptr) << "made in code: no label of its own";
    auto tick = TickView::loadFromInterfaceFile();
    ASSERT_TRUE(tick);
    ASSERT_TRUE(tick->text());
    EXPECT_EQ(tick->text()->superview(), tick);
    // The label fills the view and follows its size, so the new 44 by 56 shows in the label's
    // frame without setting it.
    tick->setFrame({0, 0, 44, 56});
    EXPECT_EQ(tick->text()->frame(), ui::Rect(0, 0, 44, 56));
    tick->text()->setText("7");
    // The property only keeps the label: the view tree is the interface
    // file's.
    const auto shown = tick->text();
    auto other = ui::Label::create({0, 0, 30, 40});
    tick->setText(other);
    EXPECT_EQ(tick->text(), other);
    // The label given to the property is not added to the view, and the one from the interface
    // file is not removed. After the change the property and the screen refer to different labels.
    EXPECT_EQ(tick->subviews(), std::vector<std::shared_ptr<ui::View>>{shown});
}

// --- the sound player ------------------------------------------------------------

TEST_F(WidgetsTest, sound_files_are_found_in_the_main_bundle_or_one_of_its_folders) {
    // No folder means the main bundle itself is searched. No path means that nothing was found.
    struct Case {
        std::string file;
        std::optional<std::string> folder;
        std::optional<std::string> path;
    };
    const std::vector<Case> cases = {
        {"page-flip-20.mp3", std::nullopt, bundlePath + "/page-flip-20.mp3"},
        {"missing.mp3", std::nullopt, std::nullopt},
        {"ding.caf", "Sounds.bundle", bundlePath + "/Sounds.bundle/ding.caf"},
        // The folder form builds the path without looking.
        {"other.caf", "Sounds.bundle", bundlePath + "/Sounds.bundle/other.caf"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(VekTaAlertSoundPlayer::soundFileFullPath(c.file, c.folder), c.path) << c.file;
    }
}

// The last argument chooses between a plain play and an alert, which shows in the log as play or
// alert. Playing the same file twice makes two sounds, since none is kept for reuse.
TEST_F(WidgetsTest, each_play_of_a_file_makes_plays_and_disposes_of_one_sound) {
    VekTaAlertSoundPlayer::playSystemSound("page-flip-20.mp3", std::nullopt, false);
    VekTaAlertSoundPlayer::playSystemSound("page-flip-20.mp3", std::nullopt, true);
    VekTaAlertSoundPlayer::playSystemSound("ding.caf", "Sounds.bundle", false);
    // The sounds are disposed of on the loop, not in the call. All three calls come before it
    // runs, so the expected log has three pairs of create and play or alert, then three disposals.
    loop.runUntilIdle();
    EXPECT_EQ(media::MediaLog::shared().lines("sound"),
              (std::vector<std::string>{"create page-flip-20.mp3", "play page-flip-20.mp3", "create page-flip-20.mp3",
                                        "alert page-flip-20.mp3", "create ding.caf", "play ding.caf",
                                        "dispose page-flip-20.mp3", "dispose page-flip-20.mp3", "dispose ding.caf"}));
}

TEST_F(WidgetsTest, a_missing_sound_file_plays_nothing) {
    VekTaAlertSoundPlayer::playSystemSound("missing.mp3", std::nullopt, true);
    loop.runUntilIdle();
    // Checks for an empty log rather than for a missing play line, so even creating a sound for
    // the file would fail.
    EXPECT_TRUE(media::MediaLog::shared().lines("sound").empty());
}

TEST_F(WidgetsTest, system_sounds_play_plain_or_as_alerts_and_vibrate_is_sound_4095) {
    // The id is filled in through the pointer, so success has to be asserted before it is used.
    media::SystemSoundID sound = 0;
    ASSERT_EQ(media::audioServicesCreateSystemSoundID(bundlePath + "/page-flip-20.mp3", &sound),
              media::kAudioServicesNoError);
    // Creating the sound has logged a line of its own, which is cleared so that what follows shows
    // the player's calls alone.
    media::MediaLog::shared().clear();
    // Given an id, the player works on a sound that already exists: the expected log has no create
    // line, and the same id serves for the alert after the plain play.
    VekTaAlertSoundPlayer::playSystemSound(sound, false);
    VekTaAlertSoundPlayer::playSystemSound(sound, true);
    VekTaAlertSoundPlayer::vibrate();
    EXPECT_EQ(media::MediaLog::shared().lines("sound"),
              (std::vector<std::string>{"play page-flip-20.mp3", "alert page-flip-20.mp3", "vibrate"}));
}

// --- small widgets ------------------------------------------------------------------

TEST_F(WidgetsTest, an_annotation_answers_the_map_and_does_not_survive_an_archive) {
    auto mark = PNAnnotation::initWithCoordinate({32.06, 118.79});
    mark->setTitle("新街口");
    mark->setSubtitle("地铁站");
    mark->setTag(7);
    mark->setLog(-3);
    // Read through the base type, as map code would, so the answers have to come from overrides
    // and not merely from members of the same name.
    std::shared_ptr<sdk::Annotation> asMapSees = mark;
    EXPECT_EQ(asMapSees->coordinate(), (sdk::LocationCoordinate2D{32.06, 118.79}));
    EXPECT_EQ(asMapSees->title(), "新街口");
    EXPECT_EQ(asMapSees->subtitle(), "地铁站");
    EXPECT_FALSE(asMapSees->respondsToSetCoordinate());
    EXPECT_EQ(mark->tag(), 7);
    EXPECT_EQ(mark->log(), -3);

    auto data = fnd::KeyedArchiver::archivedDataWithRootObject(base::Value(std::static_pointer_cast<base::Object>(mark)));
    ASSERT_TRUE(data);
    auto back = fnd::KeyedUnarchiver::unarchiveObjectWithData(*data);
    ASSERT_TRUE(back);
    // Two results are kept apart here: unarchiving succeeds and returns a value, but that value is
    // null because the mark itself was not restored.
    EXPECT_TRUE(back->isNull());
}

// One handler serves several recognizers. It is passed the recognizer with each tap and tells them
// apart by tag alone.
class TagHandler {
public:
    void tapped(PublicTapGestureRecognizer& recognizer) { tags.push_back(recognizer.tag()); }
    std::vector<std::uint64_t> tags;
};

TEST_F(WidgetsTest, tagged_taps_tell_one_handler_which_image_was_tapped) {
    auto handler = std::make_shared<TagHandler>();
    std::vector<std::shared_ptr<ui::ImageView>> images;
    for (std::uint64_t i = 0; i < 2; ++i) {
        // The images stand at x 20 and 120, each 80 wide, so they do not overlap and a tap in the
        // middle of one cannot reach the other.
        auto image = ui::ImageView::create({20 + 100.0 * static_cast<double>(i), 100, 80, 80});
        // Image views in UIKit ignore touches by default, so without this the recognizer would not
        // hear of the tap.
        image->setUserInteractionEnabled(true);
        auto tap = PublicTapGestureRecognizer::create(handler, &TagHandler::tapped);
        tap->setTag(i);
        image->addGestureRecognizer(tap);
        window->addSubview(image);
        images.push_back(image);
    }
    ASSERT_TRUE(ui::TouchDriver::tap(*images[1]));
    // A second of virtual time keeps the two taps apart as separate single taps.
    loop.advance(1);
    ASSERT_TRUE(ui::TouchDriver::tap(*images[0]));
    // The second image was tapped first, so the order 1, 0 can only come from the tags and not
    // from the order of creation.
    EXPECT_EQ(handler->tags, (std::vector<std::uint64_t>{1, 0}));
}

// Setting the image is what shows the overlay: it joins the key window and zooms in. Lifting the
// finger zooms it out, and it leaves the window when that animation ends.
TEST_F(WidgetsTest, the_help_overlay_zooms_in_over_the_key_window_and_out_on_a_touch_end) {
    auto help = HelpView::loadFromInterfaceFile();
    ASSERT_TRUE(help);
    EXPECT_EQ(help->backgroundColor(), ui::Color::clearColor()) << "awoken from its interface file";
    auto page = ui::Image::imageNamed("UserCenterHelp_1136");
    help->setImage(page);
    EXPECT_EQ(help->image(), page);
    EXPECT_EQ(help->im()->image(), page);
    EXPECT_EQ(help->superview(), window);
    // The transform already has its end value, because no time has to pass for an animated
    // property to read as set.
    EXPECT_TRUE(help->transform().isIdentity());
    // The overlay covers the 568 high screen less 64.
    EXPECT_EQ(help->frame(), ui::Rect(0, 0, 320, 568 - 64));
    const auto zoomIn = ui::AnimationLog::shared().recordsOf(ui::AnimationRecord::Source::ViewBlock);
    ASSERT_EQ(zoomIn.size(), 1u);
    EXPECT_EQ(zoomIn[0].duration, 0.4);
    // Masked before comparing, so the zoom in may carry other options besides the linear curve.
    // The zoom out below must have the linear curve alone.
    EXPECT_EQ(zoomIn[0].options & ui::animation_option::kCurveLinear, ui::animation_option::kCurveLinear);

    // A touch that only begins changes nothing.
    auto touch = ui::TouchDriver::down(ui::Point(160, 200));
    loop.advance(1);
    EXPECT_EQ(help->superview(), window);
    EXPECT_TRUE(help->transform().isIdentity());
    ui::TouchDriver::up(touch);

    // 0.001f widened to double is not quite the double 0.001, so the expected value takes the same
    // path through float.
    EXPECT_DOUBLE_EQ(help->transform().a, static_cast<double>(0.001f));
    const auto zoomOut = ui::AnimationLog::shared().recordsOf(ui::AnimationRecord::Source::ViewCommit);
    ASSERT_EQ(zoomOut.size(), 1u);
    EXPECT_EQ(zoomOut[0].duration, 0.4);
    EXPECT_EQ(zoomOut[0].options, ui::animation_option::kCurveLinear);
    EXPECT_EQ(help->superview(), window);
    // The overlay stays in the window while it shrinks, so the clock has to pass the 0.4 seconds
    // before it is gone.
    loop.advance(0.4);
    EXPECT_FALSE(help->superview());
}

// --- image rotation -----------------------------------------------------------------

ui::Rgba pixel(const ui::Image& image, int x, int y) { return image.pixelAt(x, y); }

// The colours of quarterPixels. Unturned, red is at the top left, green at the top right, blue at
// the bottom left and yellow at the bottom right.
constexpr ui::Rgba kRed{255, 0, 0, 255}, kGreen{0, 255, 0, 255}, kBlue{0, 0, 255, 255}, kYellow{255, 255, 0, 255};

// Four different quarters show both the angle and the direction. At 90 degrees the blue of the
// bottom left must come to the top left; a turn the other way would bring green there.
TEST_F(WidgetsTest, rotating_an_image_turns_it_clockwise_on_a_canvas_of_its_pixel_size) {
    auto source = ui::Image::imageWithPixels(quarterPixels(20, 20), 1);
    struct Case {
        double degrees;
        ui::Rgba topLeft, topRight, bottomLeft, bottomRight;
    };
    const std::vector<Case> cases = {
        {0, kRed, kGreen, kBlue, kYellow},
        {90, kBlue, kRed, kYellow, kGreen},
        {180, kYellow, kBlue, kGreen, kRed},
        {-90, kGreen, kYellow, kRed, kBlue},
    };
    for (const Case& c : cases) {
        auto turned = imageRotatedByDegrees(*source, c.degrees);
        ASSERT_TRUE(turned);
        EXPECT_EQ(turned->pixelWidth(), 20);
        // Quarters are 10 pixels wide, so samples at 4 and 15 stay clear of the seams at 10 and of
        // the outer edge, where smoothing could mix colours.
        EXPECT_EQ(pixel(*turned, 4, 4), c.topLeft) << c.degrees;
        EXPECT_EQ(pixel(*turned, 15, 4), c.topRight) << c.degrees;
        EXPECT_EQ(pixel(*turned, 4, 15), c.bottomLeft) << c.degrees;
        EXPECT_EQ(pixel(*turned, 15, 15), c.bottomRight) << c.degrees;
    }
}

TEST_F(WidgetsTest, a_rotated_image_keeps_the_source_pixels_at_scale_one_and_cuts_what_turns_out) {
    // 40 by 20 pixels at scale 2 make an image of 20 by 10 points, so a canvas sized in points
    // would come out at half the pixels.
    auto retina = ui::Image::imageWithPixels(quarterPixels(40, 20), 2);
    ASSERT_EQ(retina->size(), ui::Size(20, 10));
    auto upright = imageRotatedByDegrees(*retina, 0);
    EXPECT_EQ(upright->scale(), 1);
    EXPECT_EQ(upright->pixelWidth(), 40);
    EXPECT_EQ(upright->pixelHeight(), 20);
    EXPECT_EQ(pixel(*upright, 2, 2), kRed);

    // A quarter turn of a wide image keeps only the middle band.
    auto quarter = imageRotatedByDegrees(*retina, 90);
    EXPECT_EQ(quarter->pixelWidth(), 40);
    EXPECT_EQ(quarter->pixelHeight(), 20);
    // Turned, the picture is 20 wide and 40 high, centred on a canvas of 40 by 20. It covers x 10
    // to 30, and 10 rows are cut off above and below, so x = 2 stays transparent.
    EXPECT_EQ(pixel(*quarter, 2, 10).a, 0) << "outside the turned picture";
    // Just left of the centre and in the upper half: the clockwise turn brings source pixels from
    // around (15, 15) here, which is the blue quarter. At (25, 5) they come from around (15, 5),
    // which is red.
    EXPECT_EQ(pixel(*quarter, 15, 5), kBlue);
    EXPECT_EQ(pixel(*quarter, 25, 5), kRed);
}

}  // namespace
}  // namespace widgets_test
