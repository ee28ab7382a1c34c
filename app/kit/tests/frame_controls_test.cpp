// The control factory and the house title bar.

#include <memory>
#include <string>
#include <vector>

#include "app/kit/frame/KTGeneralControl.h"
#include "app/kit/frame/QVTitleBarView.h"
#include "app/kit/tests/frame_fixture.h"
#include "platform/ui/drivers/TouchDriver.h"
#include "platform/ui/drivers/ViewQuery.h"
#include "platform/ui/table/TableView.h"
#include "platform/ui/textinput/TextField.h"
#include "platform/ui/textinput/TextView.h"

namespace frame_test {
namespace {

// A namespace-scope constant, so it is built before the first test runs. Fonts are compared by
// value: a control asked for size 15 must hold a font equal to this one, family included.
const ui::Font kHouse15 = ui::Font::fontWithName("Helvetica Neue", 15);

// One object fills all four roles, so a single pointer can be checked against whatever each
// control reports as its delegate or data source.
struct Delegates : ui::TextFieldDelegate, ui::TextViewDelegate, ui::TableViewDataSource, ui::TableViewDelegate {
    // With no rows there is no index path to ask a cell for, so the null cell below is not needed.
    long numberOfRowsInSection(ui::TableView&, long) override { return 0; }
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override {
        return nullptr;
    }
};

using KTGeneralControlTest = FrameTest;

TEST_F(KTGeneralControlTest, EachCreatorGivesItsControlTheHouseDefaults) {
    // The third argument is an alignment number. In this test 0 comes out as Left for the text
    // field, 1 as Center and 2 as Right.
    auto label = KTGeneralControl::createLabel(ui::Rect(10, 20, 100, 30), 15, 1, ui::Color::redColor());
    EXPECT_EQ(label->frame(), ui::Rect(10, 20, 100, 30));
    EXPECT_EQ(label->font(), kHouse15);
    EXPECT_EQ(label->backgroundColor(), ui::Color::clearColor());
    EXPECT_EQ(label->textAlignment(), ui::TextAlignment::Center);
    EXPECT_EQ(label->textColor(), ui::Color::redColor());
    EXPECT_EQ(KTGeneralControl::createLabel({}, 12, 2, ui::Color::blackColor())->textAlignment(),
              ui::TextAlignment::Right);

    // The line starts at 43.5 and is 0.5 high, so it ends at 44, the height of the title bar's
    // content row.
    auto line = KTGeneralControl::createImageView(ui::Rect(0, 43.5, 320, 0.5), "");
    EXPECT_EQ(line->image(), nullptr) << "an empty name is a coloured line";
    EXPECT_EQ(line->backgroundColor(), ui::Color::clearColor());
    EXPECT_EQ(KTGeneralControl::createImageView({}, "no such picture")->image(), nullptr);
    // The list must hold exactly this name. An entry for the empty name used for the line above
    // would fail here too, so an empty name must not count as a missing picture.
    EXPECT_EQ(ui::Image::missingNames(), std::vector<std::string>{"no such picture"});
    ui::Image::clearMissingNames();  // asked for on purpose
    EXPECT_EQ(KTGeneralControl::createImageView({}, "Public-NarBar-Image")->image()->name(), "Public-NarBar-Image");

    // The local pointer keeps the object alive through the checks below, however the controls
    // themselves hold their delegate.
    auto delegates = std::make_shared<Delegates>();
    // After the delegate come the alignment number, the font size, the text colour and the tag.
    // createTextView takes the same kinds of values in another order, so check the order when
    // copying a call.
    auto field = KTGeneralControl::createTextFieldView(ui::Rect(0, 0, 200, 30), delegates, 0, 15,
                                                       ui::Color::blueColor(), 7);
    EXPECT_EQ(field->font(), kHouse15);
    EXPECT_EQ(field->tag(), 7);
    EXPECT_EQ(field->backgroundColor(), ui::Color::clearColor());
    EXPECT_EQ(field->textAlignment(), ui::TextAlignment::Left);
    EXPECT_EQ(field->textColor(), ui::Color::blueColor());
    // Delegates has several bases, so its pointer is converted to the interface's type before the
    // two addresses are compared.
    EXPECT_EQ(field->delegate().get(), delegates.get());
    EXPECT_EQ(field->contentVerticalAlignment(), ui::ContentVerticalAlignment::Center);

    // The first name becomes the image and the second the background image. The two names differ,
    // so the checks below would catch a swap.
    auto button = KTGeneralControl::createButton(ui::Rect(0, 0, 80, 30), 15, ui::Color::whiteColor(),
                                                 "Home_Back_ButImage", "comment_jubao_send", "提交");
    EXPECT_EQ(button->buttonType(), ui::ButtonType::Custom);
    EXPECT_EQ(button->backgroundImageForState(ui::ControlState::Normal)->name(), "comment_jubao_send");
    EXPECT_EQ(button->imageForState(ui::ControlState::Normal)->name(), "Home_Back_ButImage");
    EXPECT_EQ(button->titleLabel()->font(), kHouse15);
    EXPECT_EQ(button->titleColorForState(ui::ControlState::Normal), ui::Color::whiteColor());
    EXPECT_EQ(button->titleForState(ui::ControlState::Normal), "提交");
    EXPECT_EQ(button->backgroundColor(), ui::Color::clearColor());
    // Absent names and an absent title leave the button without them. The title stays nullopt and
    // does not turn into an empty string.
    auto bare = KTGeneralControl::createButton({}, 15, ui::Color::whiteColor(), std::nullopt, std::nullopt,
                                               std::nullopt);
    EXPECT_EQ(bare->currentBackgroundImage(), nullptr);
    EXPECT_EQ(bare->currentImage(), nullptr);
    EXPECT_EQ(bare->currentTitle(), std::nullopt);

    auto plain = KTGeneralControl::createView(ui::Rect(1, 2, 3, 4));
    EXPECT_EQ(plain->frame(), ui::Rect(1, 2, 3, 4));
    // Unlike the other creators in this test, createView sets no background: the colour is absent,
    // not clear.
    EXPECT_EQ(plain->backgroundColor(), std::nullopt);

    // Here the delegate comes after the colour and the alignment number is last, so 1 means
    // Center.
    auto text = KTGeneralControl::createTextView(ui::Rect(0, 0, 200, 80), 15, ui::Color::grayColor(), delegates, 1);
    EXPECT_EQ(text->font(), kHouse15);
    EXPECT_EQ(text->backgroundColor(), ui::Color::clearColor());
    EXPECT_EQ(text->textAlignment(), ui::TextAlignment::Center);
    EXPECT_EQ(text->textColor(), ui::Color::grayColor());
    EXPECT_EQ(text->textViewDelegate().get(), delegates.get());
}

TEST_F(KTGeneralControlTest, TablesArePlainOrGroupedClearAndWithoutSeparators) {
    auto delegates = std::make_shared<Delegates>();
    // Both creators get the same arguments, so the style is the one difference the checks expect
    // between the two tables.
    auto plain = KTGeneralControl::createTableView(ui::Rect(0, 0, 320, 400), delegates, delegates);
    auto grouped = KTGeneralControl::createGroupTableView(ui::Rect(0, 0, 320, 400), delegates, delegates);
    EXPECT_EQ(plain->style(), ui::TableViewStyle::Plain);
    EXPECT_EQ(grouped->style(), ui::TableViewStyle::Grouped);
    for (const auto& table : {plain, grouped}) {
        EXPECT_EQ(table->separatorStyle(), ui::SeparatorStyle::None);
        EXPECT_EQ(table->backgroundColor(), ui::Color::clearColor());
        EXPECT_EQ(table->tableDelegate().get(), delegates.get());
        EXPECT_EQ(table->dataSource().get(), delegates.get());
    }
    // Without a delegate or data source the table has none.
    auto lone = KTGeneralControl::createTableView({}, {}, {});
    EXPECT_EQ(lone->dataSource(), nullptr);
}

TEST_F(KTGeneralControlTest, MeasuringWrapsBySystemFontMetricsWithinTheWidth) {
    // The platform's figures: 18 characters at 14 points wrap to 98 x 51 in
    // 100, and at 20 points to 100 x 96.
    const std::string text = "城市服务门户为市民提供便捷的生活服务";
    // The figures fit glyphs as wide as the font size. At 14 points seven fit in 100, giving 7 x
    // 14 = 98, and 18 characters take three lines of 17, giving 51. At 20 points five fit, giving
    // 100, and four lines of 24 give 96.
    EXPECT_EQ(KTGeneralControl::returnLabelFactualSize(14, text, 100), ui::Size(98, 51));
    EXPECT_EQ(KTGeneralControl::returnLabelFactualSize(20, text, 100), ui::Size(100, 96));

    std::string longText;
    // Mixed Latin and Chinese text, repeated until it needs many lines at 280.
    for (int i = 0; i < 6; ++i) longText += "City services for everyone, every day. 城市服务，一网通办。";
    const ui::Size small = KTGeneralControl::returnLabelFactualSize(14, longText, 280);
    const ui::Size large = KTGeneralControl::returnLabelFactualSize(18, longText, 280);
    EXPECT_LE(small.width, 280);
    EXPECT_LE(large.width, 280);
    EXPECT_GT(small.height, 17 * 3) << "many wrapped lines of 17 points";
    // The height must be a whole number of 17-point lines. The cast is there because % does not
    // accept floating-point values.
    EXPECT_EQ(static_cast<int>(small.height) % 17, 0);
    EXPECT_GT(large.height, small.height);
    // Empty text measures zero both ways; it does not count as one blank line.
    EXPECT_EQ(KTGeneralControl::returnLabelFactualSize(14, "", 280), ui::Size(0, 0));
}

// --- the title bar -----------------------------------------------------------

class Taps : public std::enable_shared_from_this<Taps> {
public:
    // Entries are in the order the taps arrive, so a test can check both which handler ran and how
    // often.
    std::vector<std::string> log;
    void back(ui::Button&) { log.push_back("back"); }
    // The title is optional, so a button with only an image logs "right " with nothing after the
    // space.
    void right(ui::Button& sender) { log.push_back("right " + sender.currentTitle().value_or("")); }
    void title() { log.push_back("title"); }
};

using QVTitleBarViewTest = FrameTest;

TEST_F(QVTitleBarViewTest, TheBarIs44HighBeforeSystem7And64FromItWithItsContentRowBelowTheStatusBar) {
    // The width should change only the widths and the right button's x, the system version only
    // the height and the content row's origin. From system 7 the height is 20 + 44 = 64.
    struct Case {
        double width;
        const char* version;
        double height;
        double originY;
    };
    for (const Case& c : {Case{320, "6.1", 44, 0}, Case{320, "7.0", 64, 20}, Case{375, "6.1", 44, 0},
                          Case{375, "8.1", 64, 20}}) {
        SCOPED_TRACE(std::to_string(c.width) + " / " + c.version);
        // The device must be set before the bar is made: initWithTitle takes no frame, so the bar
        // has to find its size from the device.
        useDevice(device(c.width, c.version));
        auto taps = std::make_shared<Taps>();
        auto bar = QVTitleBarView::initWithTitle("新闻", ui::Color::whiteColor(), "Home_Back_ButImage", taps, &Taps::back);
        EXPECT_EQ(bar->frame(), ui::Rect(0, 0, c.width, c.height));
        EXPECT_EQ(bar->originY(), c.originY);
        // height() is that of the content row and stays 44 even when the frame is 64 high. Add
        // originY() to reach the bottom of the bar.
        EXPECT_EQ(bar->height(), 44);
        EXPECT_EQ(bar->navBackImage()->frame(), ui::Rect(0, 0, c.width, c.height));
        EXPECT_EQ(bar->subviews().front(), bar->navBackImage()) << "the image stays at the back";
        EXPECT_EQ(bar->titleLabel()->frame(), ui::Rect(0, c.originY, c.width, 44));
        // An assertion that ends the test, because the next line dereferences the button.
        ASSERT_TRUE(bar->backButton());
        EXPECT_EQ(bar->backButton()->frame(), ui::Rect(0, c.originY, 50, 44));
        auto right = bar->addRightBarButtonWithImage("Home_Back_ButImage", taps, &Taps::right);
        // At width 320 the button starts at 270, at 375 it starts at 325; it touches the right
        // edge in both.
        EXPECT_EQ(right->frame(), ui::Rect(c.width - 50, c.originY, 50, 44));
        EXPECT_EQ(right->tag(), 78);
        // The highlighted picture is looked up by the normal name with "On" added, so a button
        // picture needs both.
        EXPECT_EQ(right->backgroundImageForState(ui::ControlState::Highlighted)->name(), "Home_Back_ButImageOn");
    }
}

TEST_F(QVTitleBarViewTest, ColoursTitlesAndTheBackgroundRules) {
    auto white = QVTitleBarView::initWithTitle("设置", ui::Color::whiteColor(), std::nullopt);
    EXPECT_EQ(white->navBackImage()->backgroundColor(), ui::Color::whiteColor());
    // No title colour has been set yet, so black is what this bar starts with.
    EXPECT_EQ(white->titleLabel()->textColor(), ui::Color::blackColor());
    EXPECT_EQ(white->titleLabel()->font(), ui::Font::boldSystemFontOfSize(20));
    EXPECT_EQ(white->titleLabel()->textAlignment(), ui::TextAlignment::Center);
    // The title has to accept touches, or a tap handler added by addTitleClickEvent would get
    // none.
    EXPECT_TRUE(white->titleLabel()->isUserInteractionEnabled());
    EXPECT_EQ(white->backButton(), nullptr) << "no back-image name, no back button";

    auto blue = QVTitleBarView::initWithTitle("QuviMarsk", ui::Color::rgb255(88, 120, 201), "Home_Back_ButImage");
    blue->setTitleColor(ui::Color::whiteColor());
    EXPECT_EQ(blue->navBackImage()->backgroundColor(), ui::Color::rgb255(88, 120, 201));
    EXPECT_EQ(blue->titleLabel()->textColor(), ui::Color::whiteColor());
    blue->setTitle("直播");
    EXPECT_EQ(blue->titleLabel()->text(), "直播");

    // Nothing or a value of another kind paints white; a name or an image
    // shows in the image view; the bar view's own background never changes.
    auto bar = QVTitleBarView::initWithTitle("x", ui::Color::redColor(), std::nullopt);
    // The qualified call reads the base view's own colour, which must be told apart from the
    // colour painted on the image view behind the title.
    const auto own = bar->ui::View::backgroundColor();
    bar->setBackgroundColor(TitleBarBackground());
    EXPECT_EQ(bar->navBackImage()->backgroundColor(), ui::Color::whiteColor());
    // Back to red first, so that the white seen next comes from the call that follows and not from
    // the one before.
    bar->setBackgroundColor(ui::Color::redColor());
    bar->setBackgroundColor(TitleBarBackground(base::Value(5)));
    EXPECT_EQ(bar->navBackImage()->backgroundColor(), ui::Color::whiteColor());
    bar->setBackgroundColor(std::optional<ui::Color>());
    EXPECT_EQ(bar->navBackImage()->backgroundColor(), ui::Color::whiteColor());
    // A plain string is taken as a picture's name, and so is a string wrapped in a base::Value
    // below.
    bar->setBackgroundColor("Public-NarBar-Image");
    EXPECT_EQ(bar->navBackImage()->image()->name(), "Public-NarBar-Image");
    bar->setBackgroundColor(TitleBarBackground(base::Value("comment_jubao_send")));
    EXPECT_EQ(bar->navBackImage()->image()->name(), "comment_jubao_send");
    EXPECT_EQ(bar->ui::View::backgroundColor(), own);

    // A picture name without a target is enough to get a back button, which is dereferenced below.
    auto back = QVTitleBarView::initWithTitle("x", ui::Color::whiteColor(), "Public-BackBtn");
    back->setBackButtonImage("Home_Back_ButImage");
    EXPECT_EQ(back->backButton()->imageForState(ui::ControlState::Normal)->name(), "Home_Back_ButImage");
    EXPECT_EQ(back->backButton()->imageForState(ui::ControlState::Highlighted)->name(), "Home_Back_ButImageOn");
}

TEST_F(QVTitleBarViewTest, TitledRightButtonsSitByTheirBackgroundImageOrAtTheEdgeAndTag78FindsTheFirst) {
    auto taps = std::make_shared<Taps>();
    // The fixture opens a device 320 wide on system 7.0, so the content row starts at y 20 in the
    // frames below.
    auto bar = QVTitleBarView::initWithTitle("路况", ui::Color::whiteColor(), std::nullopt);
    EXPECT_EQ(bar->getRightBarButton(), nullptr);

    auto framed = bar->addRightBarButtonWithTitle("分享", ui::Color::whiteColor(), "comment_jubao_send", taps, &Taps::right);
    // The right side is at 264 + 50 = 314, which leaves the same gap of 6 as for the smaller
    // picture below.
    EXPECT_EQ(framed->frame(), ui::Rect(264, 20, 50, 44));
    EXPECT_EQ(framed->center().y, bar->originY() + 22);
    EXPECT_EQ(framed->titleLabel()->font(), ui::Font::systemFontOfSize(14));
    EXPECT_EQ(framed->backgroundImageForState(ui::ControlState::Highlighted)->name(), "comment_jubao_sendOn");

    // A 60 x 20 picture: 6 points from the right edge, centred
    // on the content row.
    auto small = bar->addRightBarButtonWithTitle("线路", ui::Color::whiteColor(), "Bus_RouteBtn", taps, &Taps::right);
    // x is 320 - 6 - 60 = 254 and y is 20 + (44 - 20) / 2 = 32.
    EXPECT_EQ(small->frame(), ui::Rect(254, 32, 60, 20));
    EXPECT_EQ(small->backgroundImageForState(ui::ControlState::Highlighted)->name(), "Bus_RouteBtnOn");

    auto edge = bar->addRightBarButtonWithTitle("完成", ui::Color::blackColor(), "no such picture", taps, &Taps::right);
    // Without a picture the button falls back to 50 x 44 flush with the edge: 320 - 50 = 270, with
    // no gap of 6.
    EXPECT_EQ(edge->frame(), ui::Rect(270, 20, 50, 44));
    EXPECT_EQ(edge->currentBackgroundImage(), nullptr);
    // Only the plain name is listed, with no "On" entry for the highlighted state.
    EXPECT_EQ(ui::Image::missingNames(), std::vector<std::string>{"no such picture"});
    ui::Image::clearMissingNames();  // asked for on purpose

    EXPECT_EQ(bar->getRightBarButton(), framed) << "two buttons with tag 78: the first is found";
    window->addSubview(bar);
    // The three buttons overlap: this one spans x 270 to 320, the first 264 to 314. The single log
    // entry shows that the tap went to the one added last and to no other.
    ASSERT_TRUE(ui::TouchDriver::tap(*edge));
    EXPECT_EQ(taps->log, std::vector<std::string>{"right 完成"});
}

TEST_F(QVTitleBarViewTest, BackAndTitleTapsReachTheirTargetsUntilTheTitleEventIsRemoved) {
    auto taps = std::make_shared<Taps>();
    auto bar = QVTitleBarView::initWithTitle("专题", ui::Color::whiteColor(), "Home_Back_ButImage", taps, &Taps::back);
    window->addSubview(bar);
    bar->removeTitleClickEvent();  // none yet: nothing happens
    bar->addTitleClickEvent(taps, &Taps::title);
    ASSERT_EQ(bar->titleLabel()->gestureRecognizers().size(), 1u);

    // The title label spans the full width and so lies under the back button too. The log must
    // still show only "back" for this tap.
    ASSERT_TRUE(ui::TouchDriver::tap(*bar->backButton()));
    // The middle of the title: half of 320 across, and 20 + 44 / 2 = 42 down.
    ui::TouchDriver::tap(ui::Point(160, 42));
    bar->removeTitleClickEvent();
    EXPECT_TRUE(bar->titleLabel()->gestureRecognizers().empty());
    ui::TouchDriver::tap(ui::Point(160, 42));
    // The extra parentheses keep the macro from splitting the braced list at its comma.
    EXPECT_EQ(taps->log, (std::vector<std::string>{"back", "title"}));

    // A target that has gone gets nothing.
    taps.reset();
    // The button still takes the tap, hence true. The log went with its owner, so the tap's result
    // is all that can be checked.
    EXPECT_TRUE(ui::TouchDriver::tap(*bar->backButton()));
}

}  // namespace
}  // namespace frame_test
