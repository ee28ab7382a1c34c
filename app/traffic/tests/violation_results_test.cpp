/*
 * These tests open the violation results screen with a canned reply, tap its section headers and
 * inspect the table, headers and cells that come out. Taps go through the touch driver, and the
 * loop must settle before the table is read again. Expected values cover the row counts, label
 * texts and frames, and two cases also compare the whole screen with a stored picture.
 */
#include <gtest/gtest.h>

#include <string>

#include "app/kit/frame/FrameMetrics.h"
#include "app/traffic/violation/QVIIIegalDetailViewController.h"
#include "app/traffic/violation/QVIIIegalTableViewCell.h"
#include "platform/base/Json.h"
#include "platform/render/Snapshot.h"
#include "platform/ui/drivers/TouchDriver.h"
#include "platform/ui/drivers/ViewQuery.h"
#include "platform/ui/text/TextMetrics.h"
#include "platform/ui/views/Button.h"
#include "platform/ui/views/Label.h"
#include "violation_fixture.h"

using namespace violation_test;

namespace {

class ViolationResultsTest : public ViolationTest {
protected:
    // The reply and the plate are set before the screen is shown, because the screen reads both
    // when its view loads, to build the plate band and the records. A reply without a result key
    // is passed on as it is, which the tests for the empty notice rely on.
    std::shared_ptr<QVIIIegalDetailViewController> openResults(const char* reply,
                                                               const std::string& plate = "浙B12345") {
        auto screen = QVIIIegalDetailViewController::create();
        screen->setDic(base::json::parse(reply)->get("result"));
        screen->setCityInfoStr(plate);
        showInNavigation(screen);
        return screen;
    }

    // The header button of a section, found by its tag.
    std::shared_ptr<ui::Button> headerButton(const QVIIIegalDetailViewController& screen, long section) {
        // Each header button carries the first header tag plus its section, so section 1 is found
        // under that tag plus 1. The result is null when the table holds no such button at the
        // moment, so callers assert it before they tap.
        for (const auto& button : ui::query::findAll<ui::Button>(screen.IIIegalDetailT())) {
            if (button->tag() == QVIIIegalDetailViewController::kFirstHeaderTag + section) return button;
        }
        return nullptr;
    }

    static std::string text(const std::shared_ptr<ui::Label>& label) { return label ? label->text() : "<none>"; }
};

}  // namespace

TEST_F(ViolationResultsTest, ThreeViolationsShowCollapsedAndATapOpensOnlyThatSection) {
    // The plate as it was typed; the service writes it as "浙B12345".
    auto screen = openResults(kThreeViolations, "浙b12345");
    auto band = ui::query::find<ui::Label>(screen->view(), "plateLabel");
    EXPECT_EQ(text(band), "浙b12345");
    auto table = screen->IIIegalDetailT();
    // Under the band, down to the screen's bottom edge.
    EXPECT_EQ(table->frame(), ui::Rect(0, 114, kit::screenWidth(), kit::screenHeight() - 114));
    ASSERT_EQ(table->numberOfSections(), 3);
    // Each violation is a section of its own. While collapsed it keeps its header but reports no
    // row.
    for (long section = 0; section < 3; ++section) EXPECT_EQ(table->numberOfRowsInSection(section), 0);
    EXPECT_FALSE(ui::query::findByText(screen->view(), QVIIIegalDetailViewController::kNoViolations));

    auto second = headerButton(*screen, 1);
    ASSERT_TRUE(second);
    // A real touch is sent instead of calling the handler, so the button's size, its place on top
    // of the header and its action are tested too.
    ASSERT_TRUE(ui::TouchDriver::tap(*second));
    ASSERT_TRUE(loop.settle());
    EXPECT_EQ(table->numberOfRowsInSection(0), 0);
    EXPECT_EQ(table->numberOfRowsInSection(1), 1);
    EXPECT_EQ(table->numberOfRowsInSection(2), 0);
    // This content fits on one line, so the row has exactly the base height; the test with the
    // long content expects more.
    EXPECT_EQ(table->rectForRowAtIndexPath(ui::IndexPath::forRow(0, 1)).size.height, QVIIIegalTableViewCell::kHeight);

    // The detail shows the service's plate, no points or fine for 0, and
    // the same handling state as the header.
    auto cell =
        std::dynamic_pointer_cast<QVIIIegalTableViewCell>(table->cellForRowAtIndexPath(ui::IndexPath::forRow(0, 1)));
    ASSERT_TRUE(cell);
    // The plate was typed with a small b and the service sends a capital B, so this tells the two
    // sources apart: the band shows the typed one, the detail the service's.
    EXPECT_EQ(text(cell->carNumberL()), "浙B12345");
    EXPECT_EQ(text(cell->IIIegalAddressL()), "环城北路");
    // A one-line content keeps the line's full width, up to the screen's edge.
    EXPECT_EQ(cell->IIIegalContentL()->frame(), ui::Rect(90, 90, screen->view()->bounds().size.width - 90, 15));
    EXPECT_EQ(text(cell->IIIegalScoreL()), "");
    EXPECT_EQ(text(cell->IIIegalMoneyL()), "");
    EXPECT_EQ(text(cell->isSolved()), "未处理");

    // A second tap closes it again.
    second = headerButton(*screen, 1);
    // The button has to be looked up again, since the first tap reloaded the table and the screen
    // builds a new button whenever it is asked for a header.
    ASSERT_TRUE(second);
    ASSERT_TRUE(ui::TouchDriver::tap(*second));
    ASSERT_TRUE(loop.settle());
    EXPECT_EQ(table->numberOfRowsInSection(1), 0);
}

TEST_F(ViolationResultsTest, HeadersShowPointsFromOneUpAndOneRuleForTheState) {
    auto screen = openResults(kThreeViolations);
    auto table = screen->IIIegalDetailT();
    // The arrays are indexed by section. The middle violation has no points to show, so its label
    // is present but empty; the last one shows points although it is still unhandled.
    const char* points[] = {"-6分", "", "-3分"};
    const char* states[] = {"已处理", "未处理", "未处理"};
    for (long section = 0; section < 3; ++section) {
        // The header is requested directly from the screen, so the check does not depend on which
        // headers the table has on display.
        auto header = screen->viewForHeaderInSection(*table, section);
        EXPECT_EQ(text(ui::query::find<ui::Label>(header, "pointsLabel")), points[section]) << section;
        EXPECT_EQ(text(ui::query::find<ui::Label>(header, "stateLabel")), states[section]) << section;
    }
}

TEST_F(ViolationResultsTest, NoViolationsShowTheNoticeUnderThePlateBand) {
    // All four replies must look the same to the user: no result, an empty list, a null list, and
    // no result key.
    for (const char* reply : {R"({"result":null})", R"({"result":{"hphm":"浙B1","lists":[]}})",
                              R"({"result":{"hphm":"浙B1","lists":null}})", R"({})"}) {
        auto screen = openResults(reply, "浙B00001");
        EXPECT_EQ(screen->IIIegalDetailT()->numberOfSections(), 0) << reply;
        EXPECT_TRUE(ui::query::findByText(screen->view(), QVIIIegalDetailViewController::kNoViolations)) << reply;
        // The service's plate in these replies is "浙B1", so finding "浙B00001" proves that the band
        // takes its text from the typed plate.
        EXPECT_TRUE(ui::query::findByText(screen->view(), "浙B00001")) << reply;
    }
}

TEST_F(ViolationResultsTest, TheResultsWithOneSectionOpenLookAsDrawn) {
    auto screen = openResults(kThreeViolations);
    auto first = headerButton(*screen, 0);
    ASSERT_TRUE(first);
    ASSERT_TRUE(ui::TouchDriver::tap(*first));
    ASSERT_TRUE(loop.settle());
    // With the first section open and the other two closed, one picture covers both states.
    EXPECT_TRUE(render::snapshotScreen("violation_results", goldenOptions()));
}

TEST_F(ViolationResultsTest, ALongContentWrapsWholeAndTheLinesBelowAndTheRowMakeRoomForIt) {
    auto screen = openResults(R"({"result":{"hphm":"浙B12345","lists":[
        {"hphm":"浙B12345","date":"2026-11-02 08:10","area":"中山东路与解放路口","act":"驾驶机动车违反道路交通信号灯通行",
         "fen":"6","money":"200","handled":"1"}]}})");
    auto first = headerButton(*screen, 0);
    ASSERT_TRUE(first);
    ASSERT_TRUE(ui::TouchDriver::tap(*first));
    ASSERT_TRUE(loop.settle());
    auto table = screen->IIIegalDetailT();
    auto cell =
        std::dynamic_pointer_cast<QVIIIegalTableViewCell>(table->cellForRowAtIndexPath(ui::IndexPath::forRow(0, 0)));
    ASSERT_TRUE(cell);
    const auto content = cell->IIIegalContentL();
    // Sixteen characters of 16 points do not fit one line of 220: two lines, each 20 high.
    EXPECT_EQ(content->numberOfLines(), 0);
    EXPECT_EQ(content->frame().size.height, 40);
    // The height limit of 1e6 is effectively none, so the measured height is what the whole text
    // needs at the label's width. If it exceeded the label's 40, the end of the text would be cut
    // off.
    const auto needed = ui::TextMetrics::sizeWithFont(content->text(), content->font(),
                                                      ui::Size(content->frame().size.width, 1e6),
                                                      ui::LineBreakMode::WordWrap);
    EXPECT_EQ(needed.height, 40) << "the content is cut";
    // The score line must start no higher than the content's end; at its one-line position the
    // second line of content would run into it.
    EXPECT_GE(cell->IIIegalScoreL()->frame().minY(), content->frame().maxY());
    EXPECT_EQ(table->rectForRowAtIndexPath(ui::IndexPath::forRow(0, 0)).size.height,
              QVIIIegalTableViewCell::kHeight + 20);
    // The row grows by 20, one extra line of text, and the state label at the bottom still has to
    // end inside it.
    EXPECT_LE(cell->isSolved()->frame().maxY(), table->rectForRowAtIndexPath(ui::IndexPath::forRow(0, 0)).size.height);
    EXPECT_TRUE(render::snapshotScreen("violation_results_long_content", goldenOptions()));
}
