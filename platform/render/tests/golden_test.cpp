// Composed screens compared with golden PNGs (platform/render/tests/golden).
// Each test checks the text dump first, then the picture. To accept new
// pictures on purpose: QV_UPDATE_GOLDENS=1 ./platform_render_tests, then
// look at every changed PNG before committing it.

#include "platform/render/DrawContext.h"
#include "platform/render/ScreenRegistry.h"
#include "platform/render/TreeDump.h"
#include "platform/render/tests/RenderFixture.h"
#include "platform/ui/alerts/AlertView.h"
#include "platform/ui/alerts/VolumeOverlay.h"
#include "platform/ui/table/TableView.h"
#include "platform/ui/table/TableViewCell.h"
#include "platform/ui/textinput/Keyboard.h"
#include "platform/ui/textinput/TextField.h"
#include "platform/ui/views/Button.h"
#include "platform/ui/views/ImageView.h"
#include "platform/ui/views/Label.h"

namespace render::testing {
namespace {

using GoldenTest = RenderTest;

// The pale fill shows the label's whole frame in the picture, so alignment and cuts can be judged
// against its edges. The label is returned so that a caller can chain one more setting.
std::shared_ptr<ui::Label> addLabel(ui::View& parent, const ui::Rect& frame, const std::string& text) {
    auto label = ui::Label::create(frame);
    label->setText(text);
    label->setBackgroundColor(ui::Color::rgb255(255, 250, 230));
    parent.addSubview(label);
    return label;
}

TEST_F(GoldenTest, LabelsInChineseAndEnglishWithAlignmentLinesAndTruncation) {
    auto window = makeWindow();
    addLabel(*window, ui::Rect(10, 30, 300, 24), "城市服务 City services")->setFont(ui::Font::boldSystemFontOfSize(20));
    addLabel(*window, ui::Rect(10, 60, 300, 21), "居中 Centred")->setTextAlignment(ui::TextAlignment::Center);
    addLabel(*window, ui::Rect(10, 87, 300, 21), "右对齐 Right")->setTextAlignment(ui::TextAlignment::Right);
    // The text needs more than the two lines allowed below, so the dump must report both the line
    // limit and the shortened text.
    auto wrapped = addLabel(*window, ui::Rect(10, 114, 300, 51),
                            "多行文字会在宽度内换行，超出行数的部分以省略号结尾。Long text wraps inside the width and ends in an ellipsis when the lines run out.");
    wrapped->setNumberOfLines(2);
    wrapped->setFont(ui::Font::systemFontOfSize(14));
    struct Cut {
        ui::LineBreakMode mode;
        double y;
    };
    // The three labels share one text and one width and differ only in where the cut falls. They
    // are 21 high and 25 apart, so their fills do not touch.
    for (Cut cut : {Cut{ui::LineBreakMode::TruncateTail, 175}, Cut{ui::LineBreakMode::TruncateMiddle, 200},
                    Cut{ui::LineBreakMode::TruncateHead, 225}}) {
        addLabel(*window, ui::Rect(10, cut.y, 150, 21), "北京市朝阳区公交线路 Route 401")->setLineBreakMode(cut.mode);
    }
    // From here on this variable hides the fixture's coloured() helper. The label starts empty
    // because the attributed text set below supplies its content.
    auto coloured = addLabel(*window, ui::Rect(10, 255, 300, 21), "");
    ui::AttributedString price("票价 ¥2.00 per ride");
    // The colour and the bold font get the same range, so they cover the same characters and the
    // rest keeps the label's own look.
    price.addForegroundColor(ui::Color::redColor(), 3, 5);
    price.addFont(ui::Font::boldSystemFontOfSize(17), 3, 5);
    coloured->setAttributedText(price);
    auto shadowed = addLabel(*window, ui::Rect(10, 285, 300, 30), "阴影 Shadow");
    shadowed->setFont(ui::Font::boldSystemFontOfSize(24));
    // White text barely stands out on the pale fill; the dark shadow, offset by one point each
    // way, is what makes it readable in the picture.
    shadowed->setTextColor(ui::Color::whiteColor());
    shadowed->setShadowColor(ui::Color::darkGrayColor());
    shadowed->setShadowOffset(ui::Size(1, 1));
    auto grey = addLabel(*window, ui::Rect(10, 320, 300, 21), "已停用 Disabled");
    grey->setEnabled(false);

    // The three cuts of the same line keep its start, both its ends, or its end. Checking the
    // words here tells a wrong cut apart from a mere change in how the glyphs are drawn.
    std::string dump = dumpScreen();
    EXPECT_NE(dump.find("lines=2 shown=\""), std::string::npos) << dump;
    EXPECT_NE(dump.find("shown=\"北京市朝阳区公…\""), std::string::npos) << dump;
    EXPECT_NE(dump.find("break=middle shown=\"北京市朝阳…te 401\""), std::string::npos) << dump;
    EXPECT_NE(dump.find("break=head shown=\"…线路 Route 401\""), std::string::npos) << dump;
    SnapshotResult result = snapshotScreen("labels", goldenOptions(), {2});
    EXPECT_TRUE(result) << result.message;
}

TEST_F(GoldenTest, ButtonsInTheirNormalHighlightedAndDisabledStates) {
    auto window = makeWindow(ui::Color::grey255(239));
    double y = 40;
    // Captures y by reference, so each button lands 12 points under the one before. With heights
    // of 44, 44, 44 and 36 a round takes 216 points: the first starts at 40, the second at 256,
    // and the disabled button at 472 ends at 516, inside the 568-point screen.
    auto place = [&](const std::shared_ptr<ui::Button>& button, double height = 44) {
        button->setFrame(ui::Rect(20, y, 280, height));
        window->addSubview(button);
        y += height + 12;
        return button;
    };
    // Both rounds build the same four buttons, so the upper and lower halves of the picture differ
    // only by the highlight.
    for (bool highlighted : {false, true}) {
        auto filled = place(ui::Button::buttonWithType(ui::ButtonType::Custom));
        filled->setBackgroundColor(ui::Color::rgb255(0, 122, 255));
        filled->layer().setCornerRadius(6);
        filled->setTitle("确认 Confirm", ui::ControlState::Normal);
        // Only the highlighted colour is set, so the normal round shows the button's default title
        // colour.
        filled->setTitleColor(ui::Color::grey255(200), ui::ControlState::Highlighted);
        filled->setHighlighted(highlighted);

        auto system = place(ui::Button::buttonWithType(ui::ButtonType::System));
        system->setTitle("取消 Cancel", ui::ControlState::Normal);
        system->setHighlighted(highlighted);

        auto pictured = place(ui::Button::buttonWithType(ui::ButtonType::Custom));
        // The insets keep a small picture's edges at their size while its middle fills the rest of
        // the button.
        pictured->setBackgroundImage(ui::Image::filled(8, 8, ui::Color::rgb255(76, 175, 80))->resizableImage(
                                         ui::EdgeInsets(2, 2, 2, 2)),
                                     ui::ControlState::Normal);
        pictured->setImage(ui::Image::filled(20, 20, ui::Color::rgb255(255, 193, 7)), ui::ControlState::Normal);
        // The leading space keeps the title off the image beside it.
        pictured->setTitle(" 图片 Image", ui::ControlState::Normal);
        pictured->setHighlighted(highlighted);

        auto artwork = place(ui::Button::buttonWithType(ui::ButtonType::Custom), 36);
        artwork->setBackgroundImage(missingArtwork("btn_bg_orange"), ui::ControlState::Normal);
        artwork->setTitle("缺图 Missing art", ui::ControlState::Normal);
        artwork->setTitleColor(ui::Color::blackColor(), ui::ControlState::Normal);
        artwork->setHighlighted(highlighted);
    }
    auto disabled = place(ui::Button::buttonWithType(ui::ButtonType::System));
    disabled->setTitle("不可用 Disabled", ui::ControlState::Normal);
    disabled->setEnabled(false);

    std::string dump = dumpScreen();
    // The alpha is the last pair of digits: 33 is 51 of 255, or 20 % of the system blue, and 59 is
    // 89 of 255, about 35 % black.
    EXPECT_NE(dump.find("type=system state=highlighted title=\"取消 Cancel\" color=#007AFF33"), std::string::npos)
        << dump;
    EXPECT_NE(dump.find("state=disabled title=\"不可用 Disabled\" color=#00000059"), std::string::npos) << dump;
    SnapshotResult result = snapshotScreen("buttons", goldenOptions(), {2});
    EXPECT_TRUE(result) << result.message;
}

TEST_F(GoldenTest, ImagePlaceholdersUnderAnAlert) {
    auto window = makeWindow();
    auto banner = ui::ImageView::create(ui::Rect(0, 20, 320, 120));
    banner->setImage(missingArtwork("home_banner_2014"));
    window->addSubview(banner);
    for (int i = 0; i < 4; ++i) {
        // The icons start at 20, 95, 170 and 245, so the last one ends at 299 and stays on the
        // screen.
        auto icon = ui::ImageView::create(ui::Rect(20 + i * 75, 160, 54, 54));
        icon->setImage(missingArtwork("tab_icon_" + std::to_string(i)));
        window->addSubview(icon);
    }
    auto alert = ui::AlertView::create("网络错误", "无法连接服务器，请稍后再试。Check the connection and try again.", {},
                                       "取消", {"重试"});
    alert->show();

    std::string dump = dumpScreen();
    // The alert covers part of the picture, but the dump still has to list the banner under it.
    EXPECT_NE(dump.find("UIImageView frame=(0,20,320,120) image=missing:home_banner_2014"), std::string::npos) << dump;
    // The cancel title comes first in the list, so its index is 0 and the other button follows it.
    EXPECT_NE(dump.find("buttons=[\"取消\",\"重试\"] cancel=0"), std::string::npos) << dump;
    SnapshotResult result = snapshotScreen("placeholders_alert", goldenOptions(), {2});
    EXPECT_TRUE(result) << result.message;
}

// The phone's volume overlay at half volume over a screen, as a press of a
// volume button shows it.
TEST_F(GoldenTest, TheVolumeOverlayShowsTheVolumeInTheMiddleOfTheScreen) {
    auto window = makeWindow();
    addLabel(*window, ui::Rect(10, 270, 300, 21), "音量 Volume");
    ui::VolumeOverlay::shared().show(0.5f);
    // Checked as a number too, so a wrong count is reported as such and not only as a differing
    // picture.
    EXPECT_EQ(ui::VolumeOverlay::shared().filledSteps(), 8);
    SnapshotResult result = snapshotScreen("volume_overlay", goldenOptions(), {2});
    // The overlay is shared between tests, so it is taken down here, but only once the picture is
    // made.
    ui::VolumeOverlay::shared().reset();
    EXPECT_TRUE(result) << result.message;
}

// Ten rows of a news-like list.
class Rows : public ui::TableViewDataSource {
public:
    long numberOfRowsInSection(ui::TableView&, long) override { return 10; }
    ui::TableViewCellPtr cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) override {
        // Gives null when no used cell is waiting. The identifier must be the same here and in
        // create(), or a scrolled-out cell would never be found again.
        auto cell = table.dequeueReusableCellWithIdentifier("row");
        if (!cell) cell = ui::TableViewCell::create(ui::TableViewCellStyle::Default, "row");
        // Set on both paths, because a reused cell still carries the text of its former row. Rows
        // count from 0 and titles from 1.
        cell->textLabel()->setText("第 " + std::to_string(ip.row + 1) + " 条 News item " + std::to_string(ip.row + 1));
        return cell;
    }
};

TEST_F(GoldenTest, ATableWithRowsUnderTwoTextFields) {
    auto window = makeWindow();
    auto search = ui::TextField::create(ui::Rect(10, 28, 300, 30));
    search->setBorderStyle(ui::TextBorderStyle::RoundedRect);
    search->setPlaceholder("搜索线路 Search lines");
    window->addSubview(search);
    auto password = ui::TextField::create(ui::Rect(10, 64, 300, 30));
    password->setBorderStyle(ui::TextBorderStyle::Line);
    password->setSecureTextEntry(true);
    password->setText("secret");
    window->addSubview(password);
    // Held in a local so that the source outlives the dump and the picture.
    auto rows = std::make_shared<Rows>();
    // Starts under the second field, which ends at 94, and reaches the bottom of the screen: 100 +
    // 468 = 568.
    auto table = ui::TableView::create(ui::Rect(0, 100, 320, 468));
    table->setDataSource(rows);
    window->addSubview(table);
    // The reload and the layout pass come before the dump, which expects the first row's text to
    // be in place.
    table->reloadData();
    ui::View::layoutAllWindows();

    std::string dump = dumpScreen();
    EXPECT_NE(dump.find("UITableView"), std::string::npos) << dump;
    EXPECT_NE(dump.find("第 1 条 News item 1"), std::string::npos) << dump;
    SnapshotResult result = snapshotScreen("table_fields", goldenOptions(), {2});
    EXPECT_TRUE(result) << result.message;
}

TEST_F(GoldenTest, TheKeyboardDrawsItsKeysUnderAFocusedField) {
    // The keyboard is shared and may still hold state from an earlier test, so it is reset before
    // this one and again after it.
    ui::Keyboard::shared().resetForTesting();
    auto window = makeWindow(ui::Color::rgb255(239, 239, 244));
    auto field = ui::TextField::create(ui::Rect(10, 100, 300, 30));
    field->setBorderStyle(ui::TextBorderStyle::RoundedRect);
    field->setText("keys");
    field->setReturnKeyType(ui::ReturnKeyType::Search);
    window->addSubview(field);
    // The keyboard depends on this focus, so the test stops here if the field refuses it.
    ASSERT_TRUE(field->becomeFirstResponder());
    ui::View::layoutAllWindows();

    // The digits and the first letter row must follow each other in this order.
    EXPECT_NE(dumpScreen().find("keys=1234567890qwertyuiop"), std::string::npos) << dumpScreen();
    SnapshotResult result = snapshotScreen("keyboard_keys", goldenOptions(), {2});
    EXPECT_TRUE(result) << result.message;
    // The focus is given up before the reset, so the field no longer holds it when the keyboard is
    // put back.
    ASSERT_TRUE(field->resignFirstResponder());
    ui::Keyboard::shared().resetForTesting();
}

TEST_F(GoldenTest, TheDemoScreenAtScaleOne) {
    // Whatever buildDemoScreen() returns is held until the end of the test, past both the dump and
    // the picture.
    auto keep = buildDemoScreen();
    EXPECT_NE(dumpScreen().find("image=missing:icon_traffic"), std::string::npos);
    // The other golden screens here are drawn at scale 2; this one covers scale 1, where a point
    // is a single pixel.
    SnapshotResult result = snapshotScreen("demo_scale1", goldenOptions(), {1});
    EXPECT_TRUE(result) << result.message;
}

}  // namespace
}  // namespace render::testing
