// Pictures of the comment panel over the keyboard and of the picker sheet.

#include <gtest/gtest.h>

#include <memory>
#include <mutex>
#include <string>

#include "app/kit/tests/widgets_fixture.h"
#include "app/kit/widgets/PublicCustomPickView.h"
#include "app/kit/widgets/QVCommentView.h"
#include "platform/render/DrawContext.h"
#include "platform/render/Renderer.h"
#include "platform/render/TreeDump.h"
#include "platform/ui/controls/PickerView.h"
#include "platform/ui/drivers/TextInputDriver.h"
#include "platform/ui/views/Label.h"

namespace widgets_test {
namespace {

// The renderer has no picture of a wheel; this one shows the selected row in
// the middle with two rows either side, as the delegate's row views, between
// the selection indicator's lines.
void drawWheel(ui::PickerView& picker, render::DrawContext& c) {
    const ui::Rect b = picker.bounds();
    c.fillRect(b, ui::Color::whiteColor());
    auto delegate = picker.delegate();
    // With no delegate or no component there are no rows to ask for, and the wheel stays a plain
    // white area.
    if (!delegate || picker.numberOfComponents() == 0) return;
    const ui::Size row = picker.rowSizeForComponent(0);
    // Centres the row band. A wheel of 320 by 220 with rows of 200 by 50 gives x = 60 and middle =
    // 85.
    const double x = (b.size.width - row.width) / 2;
    const double middle = (b.size.height - row.height) / 2;
    const long selected = picker.selectedRowInComponent(0);
    for (long r = selected - 2; r <= selected + 2; ++r) {
        // Near either end some of the five places have no row. With row 1 of five selected, r runs
        // from −1 to 3 and −1 is skipped.
        if (r < 0 || r >= picker.numberOfRowsInComponent(0)) continue;
        auto view = delegate->viewForRow(picker, r, 0, nullptr);
        if (!view) continue;
        // Rows are placed by their distance from the selected one: with middle 85 and height 50,
        // the row before it lands at 35 and the one after at 135.
        const double y = middle + static_cast<double>(r - selected) * row.height;
        // Saved and restored for each row, so that the clip and the shift of one row do not carry
        // over into the next.
        c.save();
        c.clipToRect({x, y, row.width, row.height});
        // The row view's own origin is added to that of its slot, so a label set 12 in from the
        // left of a row at x 60 is drawn from 72.
        c.canvas().translateCTM(x + view->frame().origin.x, y + view->frame().origin.y);
        render::renderViewInto(*view, c.canvas());
        c.restore();
    }
    if (picker.showsSelectionIndicator()) {
        const ui::Color line = ui::Color::grey255(180);
        // The two lines bound the selected row, at 85 and 135 in the same example.
        c.strokeHairline({0, middle}, {b.size.width, middle}, line);
        c.strokeHairline({0, middle + row.height}, {b.size.width, middle + row.height}, line);
    }
}

class GoldenTest : public WidgetsTest {
protected:
    GoldenTest() {
        // The constructor runs for every test, but the drawer is registered for the type and not
        // for one picker, so once per process is enough.
        static std::once_flag once;
        std::call_once(once, [] { render::registerDrawer<ui::PickerView>(&drawWheel); });
    }

    // A plain screen under the widgets: a bar and some lines of text.
    void addScreen() {
        auto bar = ui::View::create({0, 0, 320, 64});
        bar->setBackgroundColor(ui::Color::rgb255(88, 120, 201));
        window->addSubview(bar);
        auto title = ui::Label::create({0, 20, 320, 44});
        title->setText("新闻详情");
        title->setTextAlignment(ui::TextAlignment::Center);
        title->setTextColor(ui::Color::whiteColor());
        title->setFont(ui::Font::boldSystemFontOfSize(20));
        window->addSubview(title);
        auto body = ui::Label::create({15, 80, 290, 120});
        body->setNumberOfLines(0);
        body->setText("城市服务门户为市民提供便捷的生活服务，欢迎留下您的评论。");
        body->setFont(ui::Font::systemFontOfSize(16));
        window->addSubview(body);
    }
};

TEST_F(GoldenTest, the_comment_panel_sits_on_the_keyboard) {
    addScreen();
    auto panel = QVCommentView::createCommentView([](ui::Button&, const std::string&) {});
    window->addSubview(panel);
    // Opened after it joins the window and before the typing, which goes to whatever field has the
    // focus.
    panel->open();
    ui::TextInputDriver::type("说得好，支持！");
    // Lets a quarter second of virtual time pass, so the picture shows the panel and keyboard at
    // rest rather than on their way.
    loop.advance(0.25);
    // The simulated keys have no look of their own: give them the keyboard's grey.
    for (const auto& v : ui::Keyboard::shared().window()->subviews()) v->setBackgroundColor(ui::Color::grey255(206));

    const std::string dump = render::dumpScreen();
    // Looks for the panel in the view tree first. If it is missing, the dump in the message says
    // more than a differing picture would.
    EXPECT_NE(dump.find("QVCommentView"), std::string::npos) << dump;
    auto result = render::snapshotScreen("widgets_comment_panel", goldenOptions(), {1});
    EXPECT_TRUE(result) << result.message;
}

class NoPickDelegate : public PublicCustomPickViewDelegate {
public:
    // Both calls are left empty because this picture needs a delegate but no choice is made.
    void SurePublicPickViewWithTitle(const std::string&) override {}
    void removingPublicPickView() override {}
};

TEST_F(GoldenTest, the_picker_sheet_shows_its_buttons_over_the_wheel) {
    addScreen();
    // Held in a local, so the delegate lives until the picture is taken.
    auto delegate = std::make_shared<NoPickDelegate>();
    auto sheet = PublicCustomPickView::create({0, 308, 320, 260}, delegate,
                                              {"2023年", "2024年", "2025年", "2026年", "2027年"});
    window->addSubview(sheet);
    // Row 1 puts 2024年 in the middle with one row above and two below, so the picture also covers
    // a place with no row.
    sheet->pickView()->userSelectRow(1, 0);

    auto result = render::snapshotScreen("widgets_picker_sheet", goldenOptions(), {1});
    EXPECT_TRUE(result) << result.message;
}

}  // namespace
}  // namespace widgets_test
