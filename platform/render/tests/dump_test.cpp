/*
 * Pins the exact text of the tree dump, where a changed space or digit counts as a difference. The
 * tests build views through the UI classes, then compare a whole dumpScreen() or dumpView()
 * string, or look for parts of it and the order they come in. The status bar's state belongs to
 * the shared application, which the fixture resets before each test, so each test sets up what it
 * needs.
 */
#include "platform/render/TreeDump.h"

#include "platform/render/DrawContext.h"
#include "platform/render/tests/RenderFixture.h"
#include "platform/ui/alerts/AlertView.h"
#include "platform/ui/views/Button.h"
#include "platform/ui/views/ImageView.h"
#include "platform/ui/views/Label.h"

namespace render::testing {
namespace {

using DumpTest = RenderTest;

TEST(FormatNumber, PrintsIntegersPlainlyAndOthersWithAtMostTwoDecimals) {
    struct Case {
        double value;
        const char* text;
    };
    // 2/3 rounds up to 0.67, 0.999 rounds to 1 and drops its decimals, -0.001 must lose its minus
    // sign along with its digits, and 1e6 must not turn into exponent form.
    for (Case c : {Case{0, "0"}, Case{12, "12"}, Case{-3, "-3"}, Case{10.5, "10.5"}, Case{1.0 / 3, "0.33"},
                   Case{2.0 / 3, "0.67"}, Case{-0.001, "0"}, Case{85.3333333, "85.33"}, Case{0.999, "1"},
                   Case{1e6, "1000000"}}) {
        EXPECT_EQ(formatNumber(c.value), c.text) << c.value;
    }
}

TEST_F(DumpTest, AComposedScreenDumpsEveryViewWithItsLookAndText) {
    auto window = makeWindow();
    window->setName("main");
    auto card = ui::View::create(ui::Rect(10, 30, 300, 100));
    card->setName("card");
    // An alpha of 0.5 is 127.5 of 255 and comes out rounded up, as the 80 (128) at the end of
    // #FFFFFF80.
    card->setBackgroundColor(ui::Color::rgb255(255, 255, 255, 0.5));
    card->setClipsToBounds(true);
    card->layer().setCornerRadius(8);
    card->layer().setBorderWidth(1);
    card->layer().setBorderColor(ui::Color::grey255(200));
    card->setTag(7);
    window->addSubview(card);
    auto title = ui::Label::create(ui::Rect(10, 10, 280, 21));
    title->setText("公交 \"Bus\"");
    title->setTextAlignment(ui::TextAlignment::Center);
    card->addSubview(title);
    auto icon = ui::ImageView::create(ui::Rect(10, 40, 1.0 / 3, 40));
    icon->setImage(missingArtwork("bus_icon"));
    icon->setContentMode(ui::ContentMode::ScaleAspectFit);
    icon->setHidden(true);
    card->addSubview(icon);
    auto button = ui::Button::buttonWithType(ui::ButtonType::System);
    button->setFrame(ui::Rect(200, 50, 90, 40));
    button->setTitle("查询", ui::ControlState::Normal);
    button->setHighlighted(true);
    card->addSubview(button);
    // The whole dump is compared, so the status bar's own line has to be kept out of it.
    ui::Application::shared().setStatusBarHidden(true);

    // Each level is indented by two spaces. The button's 30×18 title is centred in 90×40, which
    // gives (90-30)/2 = 30 and (40-18)/2 = 11; the empty image sits at half the height, 20.
    const std::string expected =
        "UIWindow \"main\" frame=(0,0,320,568) bg=#FFFFFF level=0 key\n"
        "  View \"card\" frame=(10,30,300,100) tag=7 bg=#FFFFFF80 clips radius=8 border=1#C8C8C8\n"
        "    UILabel frame=(10,10,280,21) text=\"公交 \\\"Bus\\\"\" font=system 17 color=#000000 align=center\n"
        "    UIImageView frame=(10,40,0.33,40) hidden image=missing:bus_icon mode=aspectFit\n"
        "    UIButton frame=(200,50,90,40) type=system state=highlighted title=\"查询\" color=#007AFF33\n"
        "      UIImageView frame=(30,20,0,0) image=none\n"
        "      UILabel frame=(30,11,30,18) text=\"查询\" font=system 15 color=#007AFF33 break=middle\n";
    EXPECT_EQ(dumpScreen(), expected);
    // Fails if dumping itself changes the tree.
    EXPECT_EQ(dumpScreen(), expected) << "a second dump is the same";
}

TEST_F(DumpTest, ATruncatedLabelShowsTheLinesActuallyDrawn) {
    auto label = ui::Label::create(ui::Rect(0, 0, 60, 21));
    // The text is too wide for 60 points: text= keeps it whole and shown= adds what fits.
    label->setText("Transit timetable");
    EXPECT_EQ(dumpView(*label),
              "UILabel frame=(0,0,60,21) text=\"Transit timetable\" font=system 17 color=#000000 "
              "shown=\"Tran…\"\n");
}

TEST_F(DumpTest, TheStatusBarLineSitsBetweenNormalWindowsAndAlerts) {
    auto window = makeWindow();
    window->setName("main");
    auto alert = ui::AlertView::create("提示", std::nullopt, {}, "OK");
    alert->show();
    std::string dump = dumpScreen();
    auto main = dump.find("UIWindow \"main\"");
    auto bar = dump.find("StatusBar frame=(0,0,320,20) style=default");
    auto modal = dump.find("UIWindow \"modal\"");
    auto alertLine = dump.find("UIAlertView");
    // find() returns npos, the largest size_t, for a missing part, so without this stop "main
    // before bar" would hold even with no bar in the dump.
    ASSERT_NE(bar, std::string::npos) << dump;
    EXPECT_LT(main, bar);
    EXPECT_LT(bar, modal);
    EXPECT_LT(modal, alertLine);
    EXPECT_NE(dump.find("title=\"提示\" message=\"\" buttons=[\"OK\"] cancel=0"), std::string::npos) << dump;
}

TEST_F(DumpTest, TheOldBlackStatusBarStyleShowsAsTheLightOne) {
    auto window = makeWindow();
    const struct {
        ui::StatusBarStyle style;
        const char* line;
    } cases[] = {
        {ui::StatusBarStyle::Default, "style=default"},
        {ui::StatusBarStyle::LightContent, "style=light"},
        {ui::StatusBarStyle::BlackOpaque, "style=light"},
    };
    // One window serves all three styles, so each dump has to read the style set just before it.
    for (const auto& c : cases) {
        ui::Application::shared().setStatusBarStyle(c.style);
        EXPECT_NE(dumpScreen().find(std::string("StatusBar frame=(0,0,320,20) ") + c.line), std::string::npos)
            << static_cast<int>(c.style);
    }
}

TEST_F(DumpTest, ARegisteredDescriberReplacesTheBuiltInOneForItsClass) {
    class PriceLabel : public ui::Label {
    public:
        static std::shared_ptr<PriceLabel> create() { return adopt(new PriceLabel()); }

    private:
        PriceLabel() : Label(ui::Rect(0, 0, 50, 20)) {}
    };
    // Nothing takes the registration back, but the class is local to this test, so no other test
    // can create one.
    registerDescriber<PriceLabel>([](const PriceLabel& label) { return "price=" + label.text(); });
    auto price = PriceLabel::create();
    price->setText("12");
    // The class name and frame still come from the dump itself; the describer replaces only the
    // text, font and colour after them.
    EXPECT_EQ(dumpView(*price), "UILabel frame=(0,0,50,20) price=12\n");
}

}  // namespace
}  // namespace render::testing
