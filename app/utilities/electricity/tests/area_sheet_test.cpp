// The area picker sheet on its own: row titles, the fourth row passing the
// choice to the fifth, the blank buttons that make room, the preselected
// area reported by "确定", "取消" reporting nothing, and its golden.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/kit/tests/kit_test_support.h"
#include "app/utilities/electricity/notices/ShowAreaActionSheet.h"
#include "platform/ui/controllers/BarButtonItem.h"
#include "platform/ui/controllers/Bars.h"
#include "platform/ui/controllers/ViewController.h"

namespace {

// Keeps each reported id and name in order, so an empty list means that the sheet reported
// nothing.
class AreaReceiver : public ShowAreaDelegate {
public:
    void showPassValue(const std::string& areaID, const std::string& areaName) override {
        passed.emplace_back(areaID, areaName);
    }
    std::vector<std::pair<std::string, std::string>> passed;
};

// Ids start at 1 and rows at 0: "C" is row 2 with id "3", and "E" is row 4 with id "5".
std::vector<base::Dictionary> areasAToF() {
    std::vector<base::Dictionary> areas;
    for (int i = 0; i < 6; ++i) {
        areas.emplace_back(base::Dictionary{{"areaID", base::Value(std::to_string(i + 1))},
                                            {"areaName", base::Value(std::string(1, static_cast<char>('A' + i)))}});
    }
    return areas;
}

class AreaSheetTest : public kit_test::ScreenTest {
protected:
    void SetUp() override {
        kit_test::ScreenTest::SetUp();
        openAppScreen(QV_RESOURCES_DIR);
    }

    // The sheet over a plain screen, with a receiver.
    std::shared_ptr<ShowAreaActionSheet> showSheet(double height, const std::string& preselected,
                                                   std::vector<base::Dictionary> areas = areasAToF()) {
        // The loop settles once for the home screen and again for the sheet, so callers get a
        // sheet that is already fully shown. The fixture holds the home screen and the receiver
        // for the whole test.
        home = ui::ViewController::create();
        window->setRootViewController(home);
        EXPECT_TRUE(loop.settle());
        auto sheet = ShowAreaActionSheet::initWithHeight(height, preselected, "选择区域", std::move(areas));
        sheet->setDelegate02(receiver);
        sheet->showInView(home->view());
        EXPECT_TRUE(loop.settle());
        return sheet;
    }

    // The toolbar item with the title.
    static std::shared_ptr<ui::BarButtonItem> item(ShowAreaActionSheet& sheet, const std::string& title) {
        // Matches the whole title and gives null when no item has it.
        for (const auto& candidate : sheet.toolBar()->items()) {
            if (candidate->title() == title) return candidate;
        }
        return nullptr;
    }

    std::shared_ptr<ui::ViewController> home;
    std::shared_ptr<AreaReceiver> receiver = std::make_shared<AreaReceiver>();
};

TEST_F(AreaSheetTest, FromTheFifthRowNamesFollowEightSpacesAndChoosingTheFourthMovesToTheFifth) {
    auto sheet = showSheet(260, "A");
    auto& picker = *sheet->pickerView01();
    std::vector<std::string> titles;
    for (long row = 0; row < picker.numberOfRowsInComponent(0); ++row) titles.push_back(picker.titleForRow(row, 0));
    EXPECT_EQ(titles, (std::vector<std::string>{"A", "B", "C", "D", "        E", "        F"}));
    // Row 3 is "D", the fourth. The picker must end on row 4, so confirming reports "E".
    ASSERT_TRUE(picker.userSelectRow(3, 0));
    EXPECT_EQ(picker.selectedRowInComponent(0), 4);
    item(*sheet, "确定")->sendAction();
    ASSERT_TRUE(loop.settle());
    // The name arrives without the eight spaces, so the padding belongs to the row title and not
    // to the area.
    EXPECT_EQ(receiver->passed, (std::vector<std::pair<std::string, std::string>>{{"5", "E"}}));
}

TEST_F(AreaSheetTest, BlankButtonsMakeRoomForAllButFortyPointsInFifties) {
    struct Case {
        double height;
        long buttons;
    };
    // The count is (height - 40) / 50 rounded down: 260 gives 220 / 50, so 4; 90 gives exactly 1;
    // 89 gives 49 / 50, so 0; 50 also gives 0. The pair 90 and 89 pins the boundary.
    for (const Case& c : {Case{260, 4}, Case{90, 1}, Case{89, 0}, Case{50, 0}}) {
        SCOPED_TRACE(c.height);
        auto sheet = ShowAreaActionSheet::initWithHeight(c.height, "A", "选择区域", areasAToF());
        EXPECT_EQ(sheet->numberOfButtons(), c.buttons);
        for (const auto& title : sheet->buttonTitles()) EXPECT_EQ(title, " ");
        // The picker starts below a 44-point strip and takes the rest, 216 points at a height of
        // 260.
        EXPECT_EQ(sheet->pickerView01()->frame(), ui::Rect(0, 44, 320, c.height - 44));
    }
}

TEST_F(AreaSheetTest, ConfirmingUnmovedReportsThePreselectedAreaAndCancelReportsNothing) {
    auto sheet = showSheet(260, "C");
    // The preselection is matched by name: "C" is found at row 2 before anything is touched.
    EXPECT_EQ(sheet->pickerView01()->selectedRowInComponent(0), 2);
    item(*sheet, "取消")->sendAction();
    ASSERT_TRUE(loop.settle());
    EXPECT_TRUE(receiver->passed.empty());
    EXPECT_FALSE(sheet->isVisible());

    // The same receiver serves the second sheet. It was still empty after the cancel, so the
    // single entry below comes from this confirmation.
    sheet = showSheet(260, "C");
    item(*sheet, "确定")->sendAction();
    ASSERT_TRUE(loop.settle());
    EXPECT_EQ(receiver->passed, (std::vector<std::pair<std::string, std::string>>{{"3", "C"}}));
    EXPECT_FALSE(sheet->isVisible());
}

// A name that matches no area is not an error: the picker stays on row 0, and confirming reports
// that row's area, "1" and "A".
TEST_F(AreaSheetTest, AnUnknownNameKeepsTheFirstRow) {
    auto sheet = showSheet(260, "Z");
    EXPECT_EQ(sheet->pickerView01()->selectedRowInComponent(0), 0);
    item(*sheet, "确定")->sendAction();
    ASSERT_TRUE(loop.settle());
    EXPECT_EQ(receiver->passed, (std::vector<std::pair<std::string, std::string>>{{"1", "A"}}));
}

// With no rows there is no selected area to look up, so confirming must skip the report and still
// close the sheet.
TEST_F(AreaSheetTest, WithoutAreasConfirmingReportsNothingAndCloses) {
    auto sheet = showSheet(260, "A", {});
    EXPECT_EQ(sheet->pickerView01()->numberOfRowsInComponent(0), 0);
    item(*sheet, "确定")->sendAction();
    ASSERT_TRUE(loop.settle());
    EXPECT_TRUE(receiver->passed.empty());
    EXPECT_FALSE(sheet->isVisible());
}

TEST_F(AreaSheetTest, TheSheetLooksRight) {
    // Preselecting "B" puts the picture on row 1, so the golden also shows that the preselection
    // took effect.
    auto sheet = showSheet(260, "B");
    EXPECT_TRUE(render::snapshotScreen("area_picker_sheet", goldenOptions()));
}

}  // namespace
