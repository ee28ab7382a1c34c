#include <memory>
#include <string>
#include <vector>

#include "platform/ui/controls/PickerView.h"
#include "platform/ui/controls/SmallControls.h"
#include "platform/ui/drivers/TouchDriver.h"
#include "platform/ui/drivers/ViewQuery.h"
#include "platform/ui/tests/UiTest.h"

namespace ui {
namespace {

using ControlsTest = test::UiTest;

// Year → month → day columns, the days depending on the month.
struct Birthday : PickerViewDataSource, PickerViewDelegate {
    std::vector<std::string> calls;
    long numberOfComponentsInPickerView(PickerView&) override { return 3; }
    long numberOfRowsInComponent(PickerView& p, long component) override {
        if (component == 0) return 50;
        if (component == 1) return 12;
        const long month = p.selectedRowInComponent(1) + 1;
        return month == 2 ? 28 : (month == 4 || month == 6 || month == 9 || month == 11) ? 30 : 31;
    }
    std::optional<std::string> titleForRow(PickerView&, long row, long component) override {
        return std::to_string(row + 1) + (component == 1 ? "月" : "");
    }
    void didSelectRow(PickerView& p, long row, long component) override {
        calls.push_back(std::to_string(component) + ":" + std::to_string(row));
        if (component == 1) p.reloadComponent(2);
    }
};

TEST_F(ControlsTest, PickerColumnsDependOnEachOtherThroughDidSelect) {
    auto picker = PickerView::create();
    auto birthday = std::make_shared<Birthday>();
    picker->setDataSource(birthday);
    picker->setDelegate(birthday);
    EXPECT_EQ(picker->numberOfComponents(), 3);
    picker->selectRow(30, 2);  // day 31 of January
    EXPECT_TRUE(birthday->calls.empty());  // selecting in code tells nobody
    ASSERT_TRUE(picker->userSelectRow(1, 1));  // February
    EXPECT_EQ(birthday->calls, (std::vector<std::string>{"1:1"}));
    EXPECT_EQ(picker->numberOfRowsInComponent(2), 28);
    EXPECT_EQ(picker->selectedRowInComponent(2), 27);  // kept within the new count
    EXPECT_EQ(picker->titleForRow(1, 1), "2月");
    EXPECT_FALSE(picker->userSelectRow(12, 1));
}

TEST_F(ControlsTest, APageControlHasOneImageViewPerDotAndTapsStepThePage) {
    auto pages = PageControl::create({0, 0, 320, 36});
    window->addSubview(pages);
    pages->setNumberOfPages(4);
    EXPECT_EQ(query::findAll<ImageView>(pages).size(), 4u);
    EXPECT_EQ(pages->subviews().size(), 4u);
    int changes = 0;
    pages->addAction("changed", [&](Control&, const Event*) { ++changes; }, ControlEvent::ValueChanged);
    pages->setCurrentPage(2);
    EXPECT_EQ(changes, 0);
    ASSERT_TRUE(TouchDriver::tap({300, 18}));
    EXPECT_EQ(pages->currentPage(), 3);
    EXPECT_EQ(changes, 1);
    TouchDriver::tap({300, 18});  // already the last page
    EXPECT_EQ(changes, 1);
    pages->setHidesForSinglePage(true);
    pages->setNumberOfPages(1);
    EXPECT_TRUE(pages->isHidden());
}

TEST_F(ControlsTest, SegmentsSwitchesAndSlidersSendValueChangedOnlyFromTheUser) {
    auto segments = SegmentedControl::create({"新闻", "视频"}, {0, 0, 200, 29});
    auto toggle = Switch::create({0, 100, 10, 10});
    auto slider = Slider::create({0, 200, 200, 20});
    for (auto v : std::vector<std::shared_ptr<View>>{segments, toggle, slider}) window->addSubview(v);
    std::vector<std::string> events;
    segments->addAction("s", [&](Control&, const Event*) { events.push_back("segment"); }, ControlEvent::ValueChanged);
    toggle->addAction("t", [&](Control&, const Event*) { events.push_back("switch"); }, ControlEvent::ValueChanged);
    slider->addAction("d", [&](Control&, const Event*) { events.push_back("down"); }, ControlEvent::TouchDown);
    slider->addAction("v", [&](Control&, const Event*) { events.push_back("value"); }, ControlEvent::ValueChanged);
    slider->addAction("u", [&](Control&, const Event*) { events.push_back("up"); }, ControlEvent::TouchUpInside);

    segments->setSelectedSegmentIndex(0);
    toggle->setOn(true);
    slider->setValue(0.5);
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(toggle->frame().size, Switch::kSize);

    TouchDriver::tap({150, 14});
    EXPECT_EQ(segments->selectedSegmentIndex(), 1);
    TouchDriver::tap(TouchDriver::centerOf(*toggle));
    EXPECT_FALSE(toggle->isOn());
    TouchDriver::drag({100, 210}, {150, 210}, 2);
    EXPECT_DOUBLE_EQ(slider->value(), 0.75);
    EXPECT_EQ(events, (std::vector<std::string>{"segment", "switch", "down", "value", "value", "up"}));
}

TEST_F(ControlsTest, IndicatorsDatesAndProgressKeepTheirValuesInRange) {
    auto spinner = ActivityIndicatorView::create(ActivityIndicatorViewStyle::WhiteLarge);
    EXPECT_EQ(spinner->frame().size, Size(37, 37));
    EXPECT_TRUE(spinner->isHidden());
    spinner->startAnimating();
    EXPECT_FALSE(spinner->isHidden());
    spinner->setHidesWhenStopped(false);
    spinner->stopAnimating();
    EXPECT_FALSE(spinner->isHidden());
    EXPECT_FALSE(spinner->isAnimating());

    auto progress = ProgressView::create({0, 0, 100, 0});
    progress->setProgress(1.5);
    EXPECT_EQ(progress->progress(), 1);

    auto picker = DatePicker::create();
    picker->setMinimumDate(loop.now());
    picker->setMaximumDate(loop.now() + 30 * 86400);
    int changes = 0;
    picker->addAction("c", [&](Control&, const Event*) { ++changes; }, ControlEvent::ValueChanged);
    picker->setDate(loop.now() - 10);
    EXPECT_EQ(picker->date(), loop.now());
    picker->userSetDate(loop.now() + 40 * 86400);
    EXPECT_EQ(picker->date(), loop.now() + 30 * 86400);
    EXPECT_EQ(changes, 1);
}

}  // namespace
}  // namespace ui
