// The navigation-bar items of every screen under the platform's bar: the
// item makers' frames, images and titles, the back items, titles, the HUD
// and the tip label, and the house bar background.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/kit/nav/NavigationBarBackground.h"
#include "app/kit/nav/ViewControllerCustom.h"
#include "app/kit/tests/nav_fixture.h"
#include "platform/render/Renderer.h"
#include "platform/sdk/hud/ProgressHUD.h"
#include "platform/ui/controllers/NavigationController.h"
#include "platform/ui/drivers/TouchDriver.h"
#include "platform/ui/text/Font.h"
#include "platform/ui/text/TextMetrics.h"
#include "platform/ui/views/ImageView.h"
#include "platform/ui/views/Label.h"

namespace nav_test {
namespace {

using ui::ControlState;

// A screen that counts the taps its items send.
class Screen : public ui::ViewController {
public:
    static std::shared_ptr<Screen> create() { return std::shared_ptr<Screen>(new Screen()); }
    // Bound to items through a BarTarget. The counter is the only trace of a tap, so a test can
    // tell a wired button from a bare one.
    void tapped() { ++taps; }
    int taps = 0;
};

// Gives null when the item's custom view is missing or is not a button, which callers check before
// use. The item itself must not be null.
std::shared_ptr<ui::Button> buttonOf(const ui::BarButtonItemPtr& item) {
    return std::dynamic_pointer_cast<ui::Button>(item->customView());
}

// The file an image was found under, without its scale suffix ("" for none).
std::string imageName(const ui::ImagePtr& image) {
    if (!image) return "";
    std::string name = std::filesystem::path(image->name()).stem().string();
    if (auto at = name.find('@'); at != std::string::npos) name.erase(at);
    return name;
}

// Measures the title on one line with no limit on its width. Expected frames are built from this
// instead of fixed numbers, so they follow the font metrics of the machine that runs the test.
double titleWidth(const std::string& title, double fontSize, double height) {
    return ui::TextMetrics::sizeWithFont(title, ui::Font::systemFontOfSize(fontSize),
                                         ui::Size(ui::kCGFloatMax, height), ui::LineBreakMode::TruncateTail)
        .width;
}

using NavItemsTest = NavTest;

TEST_F(NavItemsTest, item_makers_give_bordered_custom_buttons_with_their_frames_images_and_insets) {
    auto screen = Screen::create();
    // The cases share this one target, so the taps of their buttons add up in one counter.
    const BarTarget target(screen, &Screen::tapped);
    struct Case {
        const char* maker;
        ui::BarButtonItemPtr item;
        ui::Rect frame;
        std::string normalImage, highlightedImage;
        ui::EdgeInsets imageInsets;
    };
    // The share pair of the news detail's bar; the new-style makers size
    // their buttons to half the picture's size.
    const ui::Size share = ui::Image::imageNamed("infoNews_share.png")->size();
    const ui::Rect halfShare(0, 0, share.width / 2, share.height / 2);
    // Insets run top, left, bottom, right. {0, -10, 0, 10} moves the picture 10 points left and
    // keeps its width, since the two sides cancel out. An empty highlighted name must leave the
    // normal picture showing in the highlighted state.
    const std::vector<Case> cases = {
        {"leftNew", ViewControllerCustom::leftBarItemNewSyleButtonTarget(target), {0, 0, 50, 44},
         "Home_Back_ButImage", "Home_Back_ButImage_ON", {0, -10, 0, 10}},
        {"leftDetail", ViewControllerCustom::leftBarItemDetailSyleButtonTarget(target), {0, 0, 50, 44},
         "Public-BackBtn", "Public_navDetailBack_ImageON", {0, -10, 0, 10}},
        {"rightNew", ViewControllerCustom::rightBarItemNewSyleButtonWithImageName("infoNews_share.png", "infoNews_shareOn.png", target),
         halfShare, "infoNews_share", "infoNews_shareOn", {0, 15, 0, -10}},
        {"rightNewNoHighlight", ViewControllerCustom::rightBarItemNewSyleButtonWithImageName("infoNews_share.png", "", target),
         halfShare, "infoNews_share", "infoNews_share", {0, 15, 0, -10}},
        {"NewRight", ViewControllerCustom::NewrightBarItemNewSyleButtonWithImageName("infoNews_share.png", "", target),
         halfShare, "infoNews_share", "infoNews_share", {}},
        {"NewRightHighlight",
         ViewControllerCustom::NewrightBarItemNewSyleButtonWithImageName("infoNews_share.png", "infoNews_shareOn.png", target),
         halfShare, "infoNews_share", "infoNews_shareOn", {}},
    };
    for (const auto& c : cases) {
        // Names the maker in a failure, as the checks are the same for the whole table.
        SCOPED_TRACE(c.maker);
        EXPECT_EQ(c.item->style(), ui::BarButtonItemStyle::Bordered);
        auto button = buttonOf(c.item);
        ASSERT_TRUE(button);
        EXPECT_EQ(button->buttonType(), ui::ButtonType::Custom);
        EXPECT_EQ(button->frame(), c.frame);
        EXPECT_EQ(imageName(button->imageForState(ControlState::Normal)), c.normalImage);
        EXPECT_EQ(imageName(button->imageForState(ControlState::Highlighted)), c.highlightedImage);
        EXPECT_EQ(button->imageEdgeInsets(), c.imageInsets);
    }
    // Each sends the target's action on touch-up-inside.
    for (const auto& c : cases) buttonOf(c.item)->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
    // One event went to each button, so six cases must give six taps; a button without its action
    // or with a doubled one would change the sum.
    EXPECT_EQ(screen->taps, static_cast<int>(cases.size()));
}

TEST_F(NavItemsTest, back_style_makers_without_a_target_give_a_bare_50_by_44_button) {
    // An empty BarTarget stands for no target. The button keeps its 50 by 44 frame but gets no
    // picture, no insets and no action.
    for (auto item : {ViewControllerCustom::leftBarItemNewSyleButtonTarget({}),
                      ViewControllerCustom::leftBarItemDetailSyleButtonTarget({})}) {
        auto button = buttonOf(item);
        ASSERT_TRUE(button);
        EXPECT_EQ(button->frame(), ui::Rect(0, 0, 50, 44));
        EXPECT_EQ(button->imageForState(ControlState::Normal), nullptr);
        EXPECT_EQ(button->imageEdgeInsets(), ui::EdgeInsets{});
        EXPECT_EQ(button->actionCount(), 0u);
    }
}

TEST_F(NavItemsTest, a_target_without_an_action_still_counts_as_given) {
    // The images and the comment count depend on the target alone; the
    // missing action is just not attached.
    auto screen = Screen::create();
    // The pointer has a type although it is null, so the BarTarget can still be made for a Screen.
    // A plain nullptr would not say which class it belongs to.
    void (Screen::*noAction)() = nullptr;
    const BarTarget actionless(screen, noAction);
    EXPECT_TRUE(actionless.hasTarget());

    auto back = buttonOf(ViewControllerCustom::leftBarItemNewSyleButtonTarget(actionless));
    EXPECT_EQ(imageName(back->imageForState(ControlState::Normal)), "Home_Back_ButImage");
    EXPECT_EQ(back->imageEdgeInsets(), (ui::EdgeInsets{0, -10, 0, 10}));
    // The picture and insets above are there, yet nothing is attached: the two follow different
    // conditions, and only the action needs a method.
    EXPECT_EQ(back->actionCount(), 0u);

    auto comment = buttonOf(ViewControllerCustom::rightBarNewsDetailCommonTitle("3", "", actionless));
    EXPECT_EQ(comment->titleForState(ControlState::Normal), "3 评论");
    EXPECT_EQ(comment->actionCount(), 0u);
    // With no action attached the event must pass without effect, and above all without a call
    // through the null method pointer.
    comment->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
    EXPECT_EQ(screen->taps, 0);
}

TEST_F(NavItemsTest, titled_makers_size_their_buttons_by_the_measured_title_with_minimum_widths) {
    auto screen = Screen::create();
    const BarTarget target(screen, &Screen::tapped);
    // Long enough to get past the minimum widths, so the measured width decides the frame.
    const std::string longTitle = "Subscribe now";
    struct Case {
        const char* maker;
        ui::BarButtonItemPtr item;
        ui::Rect frame;
        std::string background;
    };
    // The titled makers add a fixed margin to the measured width. A title 100 points wide gives
    // 125 in the first style, 115 in the new style and 110 in the plain one, which measures at
    // size 20 instead of 17. "ab" with 15 added stays under 50, so the new style falls back to
    // that minimum. Checks further down pick cases 2, 4 and 5 by index, so new rows belong at the
    // end.
    const std::vector<Case> cases = {
        // Two characters narrower than 15 points: the 40-point minimum.
        {"style short", ViewControllerCustom::rightBarItemStyleButtonWithTitle("ii", "Bus_navRightBtn.png", target), {0, 0, 40, 32},
         "Bus_navRightBtn"},
        {"style long", ViewControllerCustom::rightBarItemStyleButtonWithTitle(longTitle, "Bus_navRightBtn.png", target),
         {0, 0, titleWidth(longTitle, 17, 18) + 25, 32}, "Bus_navRightBtn"},
        {"new style short", ViewControllerCustom::rightBarItemNewStyleButtonWithTitle("ab", "Bus_navRightBtn.png", target),
         {0, 0, 50, 44}, "Bus_navRightBtn"},
        {"new style long", ViewControllerCustom::rightBarItemNewStyleButtonWithTitle(longTitle, "Bus_navRightBtn.png", target),
         {0, 0, titleWidth(longTitle, 17, 18) + 15, 44}, "Bus_navRightBtn"},
        {"style plain", ViewControllerCustom::rightBarItemStyleButtonWithTitle(longTitle, target),
         {0, 0, titleWidth(longTitle, 20, 30) + 10, 30}, ""},
        {"main short", ViewControllerCustom::rightBarItemMainButtonWithTitle("ab", target), {0, 0, 49, 30},
         "infoNews_topbntbg"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.maker);
        auto button = buttonOf(c.item);
        ASSERT_TRUE(button);
        EXPECT_EQ(button->frame(), c.frame);
        // The plain style has no file name to compare, because its background is a piece cut from
        // a larger picture. It is checked by size below.
        if (!c.background.empty()) {
            EXPECT_EQ(imageName(button->backgroundImageForState(ControlState::Normal)), c.background);
            EXPECT_TRUE(button->backgroundImageForState(ControlState::Normal)->isResizable());
        }
        // The label is bold, while titleWidth measures with the regular font. Measuring in bold
        // here would shift the expected widths.
        EXPECT_EQ(button->titleLabel()->font(), ui::Font::boldSystemFontOfSize(17));
        EXPECT_EQ(button->titleEdgeInsets(), (ui::EdgeInsets{-1, 0, 0, 0}));
    }
    // The new-style background's caps: a tenth of the width and four tenths
    // of the height of the image, cut to whole points.
    const ui::Size background = ui::Image::imageNamed("Bus_navRightBtn.png")->size();
    auto newStyle = buttonOf(cases[2].item)->backgroundImageForState(ControlState::Normal);
    // The cast drops the fraction. An image of 58 by 32 points would give 5.8 and 12.8, so caps of
    // 5 and 12.
    EXPECT_EQ(newStyle->leftCapWidth(), static_cast<int>(background.width / 10));
    EXPECT_EQ(newStyle->topCapHeight(), static_cast<int>(background.height * 4 / 10));
    // The plain style cuts its background out of the combined image.
    auto cut = buttonOf(cases[4].item)->backgroundImageForState(ControlState::Normal);
    ASSERT_TRUE(cut);
    // A cut image is recognised by its size.
    EXPECT_EQ(cut->size(), ui::Size(59, 30));
    EXPECT_EQ(buttonOf(cases[4].item)->titleColorForState(ControlState::Normal), ui::Color::blackColor());
    EXPECT_EQ(buttonOf(cases[5].item)->titleColorForState(ControlState::Highlighted), ui::Color::rgb255(77, 188, 230));
}

TEST_F(NavItemsTest, the_only_button_maker_follows_the_system_version) {
    auto screen = Screen::create();
    // Made on the fixture's default device, before the switch to 6.1 below. The braces build the
    // BarTarget in place.
    auto seven = buttonOf(ViewControllerCustom::leftBarItemOnlyButtonWithTitle("返回", "Bus_navRightBtn.png", {screen, &Screen::tapped}));
    EXPECT_EQ(seven->frame(), ui::Rect(0, 0, 50, 44));
    // The title moves 12 points in from the left and one point up.
    EXPECT_EQ(seven->titleEdgeInsets(), (ui::EdgeInsets{-1, 12, 0, 0}));
    EXPECT_EQ(seven->titleForState(ControlState::Highlighted), "返回");
    EXPECT_EQ(seven->titleColorForState(ControlState::Highlighted), ui::Color::whiteColor());
    EXPECT_EQ(seven->backgroundImageForState(ControlState::Normal)->leftCapWidth(), 17);

    // The maker reads the version when it is called, so the device changes before the second
    // button is made.
    useDevice(ui::DeviceProfile::iPhone4Inch().withSystemVersion("6.1"));
    auto six = buttonOf(ViewControllerCustom::leftBarItemOnlyButtonWithTitle("返回", "Bus_navRightBtn.png", {screen, &Screen::tapped}));
    EXPECT_EQ(six->frame(), ui::Rect(0, 0, 40, 32));
}

TEST_F(NavItemsTest, the_comment_item_shows_the_count_or_the_empty_comment_image) {
    auto screen = Screen::create();
    // The pictures expected below are the maker's own, whatever image name is passed in.
    auto twelve = buttonOf(ViewControllerCustom::rightBarNewsDetailCommonTitle("12", "unused.png", {screen, &Screen::tapped}));
    EXPECT_EQ(twelve->titleForState(ControlState::Normal), "12 评论");
    // The text is measured at size 15 and gets 25 points of margin, but never less than 55 in all.
    // A text of 48 points gives 73, one of 20 points would give 45 and is raised to 55.
    const double width = std::max(titleWidth("12 评论", 15, 18) + 25, 55.0);
    EXPECT_GE(width, 55);
    // The left edge is worked out from the right one, which stays at 315 for any count. At the
    // minimum width of 55 the button starts at 260.
    EXPECT_EQ(twelve->frame(), ui::Rect(315 - width, 10, width, 24));
    EXPECT_EQ(imageName(twelve->backgroundImageForState(ControlState::Normal)), "Infor_Comment_BackImage");
    EXPECT_EQ(imageName(twelve->backgroundImageForState(ControlState::Highlighted)), "Infor_Comment_BackImageON");

    // A count of "0" takes another path: a fixed frame from 270 to 320 with a picture and no text.
    auto zero = buttonOf(ViewControllerCustom::rightBarNewsDetailCommonTitle("0", "unused.png", {screen, &Screen::tapped}));
    EXPECT_EQ(zero->frame(), ui::Rect(270, 0, 50, 44));
    // A title that was never set and an empty one are both accepted here.
    EXPECT_EQ(zero->titleForState(ControlState::Normal).value_or(""), "");
    EXPECT_EQ(imageName(zero->backgroundImageForState(ControlState::Normal)), "Infor_commentNull_Image");

    // Without a target the button stays bare.
    auto bare = buttonOf(ViewControllerCustom::rightBarNewsDetailCommonTitle("12", "", {}));
    EXPECT_EQ(bare->frame(), ui::Rect(0, 0, 50, 44));
    EXPECT_FALSE(bare->titleForState(ControlState::Normal).has_value());
}

TEST_F(NavItemsTest, a_missing_image_leaves_the_button_without_it) {
    auto item = ViewControllerCustom::rightBarItemNewSyleButtonWithImageName("NoSuchImage.png", "", {});
    auto button = buttonOf(item);
    EXPECT_EQ(button->imageForState(ControlState::Normal), nullptr);
    // The frame is half of the picture's size, so without a picture it shrinks to nothing. The
    // item and its button still exist.
    EXPECT_EQ(button->frame(), ui::Rect(0, 0, 0, 0));
    // The name is missing on purpose; the fixture's check is for the others.
    ui::Image::clearMissingNames();
}

TEST_F(NavItemsTest, the_left_home_items_have_fixed_frames_and_images) {
    auto screen = Screen::create();
    struct Case {
        // A pointer to the static function lets one loop run the three makers, which share this
        // signature.
        void (*add)(ui::ViewController&, const BarTarget&);
        ui::Rect frame;
        std::string image;
    };
    for (const Case& c : {Case{&ViewControllerCustom::AddLeftBarItem, {0, 0, 50, 44}, "Public-BackBtn"},
                          Case{&ViewControllerCustom::AddTVLeftBarItem, {6, 6, 75, 33}, "TVhome"},
                          Case{&ViewControllerCustom::AddBikeLeftBarItem, {6, 6, 71, 32}, "BicycleHome"}}) {
        SCOPED_TRACE(c.image);
        // The same screen is used throughout, so each call must also replace the left item of the
        // round before.
        c.add(*screen, {screen, &Screen::tapped});
        auto button = buttonOf(screen->navigationItem()->leftBarButtonItem());
        ASSERT_TRUE(button);
        EXPECT_EQ(button->frame(), c.frame);
        EXPECT_EQ(imageName(button->imageForState(ControlState::Normal)), c.image);
    }
}

TEST_F(NavItemsTest, the_back_item_goes_only_on_screens_above_the_root_and_pops_them) {
    auto first = Screen::create();
    auto navigation = ui::NavigationController::create(first);
    window->setRootViewController(navigation);
    // The first screen is the root of the stack. There is nothing below it to pop to, so it gets
    // no item.
    ViewControllerCustom::customBackBarItem(*first);
    EXPECT_EQ(first->navigationItem()->leftBarButtonItem(), nullptr);

    auto second = Screen::create();
    navigation->pushViewController(second, ui::Animated::No);
    // Called after the push, because the item depends on where the screen stands in the stack.
    ViewControllerCustom::customBackBarItem(*second);
    auto button = buttonOf(second->navigationItem()->leftBarButtonItem());
    ASSERT_TRUE(button);
    EXPECT_EQ(imageName(button->imageForState(ControlState::Normal)), "Home_Back_ButImage");

    auto third = Screen::create();
    navigation->pushViewController(third, ui::Animated::No);
    // The two back makers differ in their picture; the tap below shows that this one pops as well.
    ViewControllerCustom::NewcustomBackBarItem(*third);
    EXPECT_EQ(imageName(buttonOf(third->navigationItem()->leftBarButtonItem())->imageForState(ControlState::Normal)),
              "Public-BackBtn");

    // The taps go through the touch driver to the button on the screen, so the pushed screens have
    // to be in place first.
    loop.settle();
    ASSERT_TRUE(ui::TouchDriver::tap(*buttonOf(third->navigationItem()->leftBarButtonItem())));
    // The second screen's button can be tapped only after the third screen is gone, so the
    // transition must run to its end in between.
    loop.advance(ui::NavigationController::kTransitionDuration);
    ASSERT_TRUE(ui::TouchDriver::tap(*button));
    loop.advance(ui::NavigationController::kTransitionDuration);
    // Comparing the whole stack shows that each tap popped exactly one screen.
    EXPECT_EQ(navigation->viewControllers(), (std::vector<ui::ViewControllerPtr>{first}));
}

TEST_F(NavItemsTest, custom_titles_reuse_the_title_label_and_differ_only_in_the_shadow) {
    auto screen = Screen::create();
    ViewControllerCustom::customTitle(*screen, "城市");
    auto label = std::dynamic_pointer_cast<ui::Label>(screen->navigationItem()->titleView());
    ASSERT_TRUE(label);
    EXPECT_EQ(screen->title(), "城市");
    EXPECT_EQ(label->font(), ui::Font::boldSystemFontOfSize(20));
    EXPECT_EQ(label->textColor(), ui::Color::whiteColor());
    // Black at half strength. This shadow is what the subway title leaves out.
    EXPECT_EQ(label->shadowColor(), ui::Color::colorWithWhite(0, 0.5));
    // The label is made just as large as its text.
    EXPECT_EQ(label->frame().size, ui::TextMetrics::sizeWithFont("城市", ui::Font::boldSystemFontOfSize(20)));

    ViewControllerCustom::customTitle(*screen, "城市服务");
    // The second call must find the label already in the title view and change its text. A new
    // label would be another pointer and fail here.
    EXPECT_EQ(screen->navigationItem()->titleView(), label);
    EXPECT_EQ(label->text(), "城市服务");
    EXPECT_EQ(screen->title(), "城市服务");

    auto subway = Screen::create();
    ViewControllerCustom::customTitleSubway(*subway, "地铁");
    auto plain = std::dynamic_pointer_cast<ui::Label>(subway->navigationItem()->titleView());
    ASSERT_TRUE(plain);
    // The browser's titles are expected without a shadow too, so a change here shows there as
    // well.
    EXPECT_FALSE(plain->shadowColor().has_value());
}

TEST_F(NavItemsTest, the_progress_hud_lies_tagged_over_the_navigation_view_until_removed) {
    auto screen = Screen::create();
    auto navigation = ui::NavigationController::create(screen);
    window->setRootViewController(navigation);

    ViewControllerCustom::removeProgressingView(*screen);  // nothing to remove: nothing happens
    ViewControllerCustom::addProgressingViewWithMessage(*screen, "正在加载...");
    // The tag is how the HUD is found again in the view tree, so adding and removing must agree on
    // it.
    auto hud = std::dynamic_pointer_cast<sdk::ProgressHUD>(navigation->view()->viewWithTag(111110));
    ASSERT_TRUE(hud);
    // It hangs on the navigation controller's view and not on the screen's, and it fills that
    // view, so it covers the bar as well as the content.
    EXPECT_EQ(hud->superview(), navigation->view());
    EXPECT_EQ(hud->labelText(), "正在加载...");
    EXPECT_TRUE(hud->isShowing());
    EXPECT_EQ(hud->frame(), navigation->view()->bounds());

    ViewControllerCustom::removeProgressingView(*screen);
    EXPECT_EQ(navigation->view()->viewWithTag(111110), nullptr);
    // The test's own pointer keeps the HUD alive after it has left the tree, so its state can
    // still be asked.
    EXPECT_FALSE(hud->isShowing());

    // A screen outside any navigation controller has nowhere to put it.
    auto alone = Screen::create();
    ViewControllerCustom::addProgressingViewWithMessage(*alone, "x");
    EXPECT_EQ(alone->view()->viewWithTag(111110), nullptr);
}

TEST_F(NavItemsTest, show_tip_keeps_one_label_with_the_latest_text_and_remove_tip_takes_it) {
    auto screen = Screen::create();
    // The size makes the tip's frame below easy to check: (320 - 280) / 2 is 20 and (480 - 80) / 2
    // is 200, so the tip lies in the middle of the view.
    screen->view()->setFrame(ui::Rect(0, 0, 320, 480));
    ViewControllerCustom::removeTip(*screen);  // nothing to remove
    ViewControllerCustom::showTip(*screen, "暂无数据");
    ViewControllerCustom::showTip(*screen, "网络不给力");
    int tips = 0;
    // viewWithTag would stop at the first match and hide a second label, so the direct children
    // are counted. A match adds one, as true counts as 1.
    for (const auto& child : screen->view()->subviews()) tips += child->tag() == 1001;
    EXPECT_EQ(tips, 1);
    auto tip = std::dynamic_pointer_cast<ui::Label>(screen->view()->viewWithTag(1001));
    ASSERT_TRUE(tip);
    EXPECT_EQ(tip->text(), "网络不给力");
    EXPECT_EQ(tip->frame(), ui::Rect(20, 200, 280, 80));
    // Zero means no limit, so a long tip wraps.
    EXPECT_EQ(tip->numberOfLines(), 0);
    EXPECT_EQ(tip->textColor(), ui::Color::rgb255(63, 41, 34));
    EXPECT_EQ(tip->layer().cornerRadius(), 10);

    ViewControllerCustom::removeTip(*screen);
    EXPECT_EQ(screen->view()->viewWithTag(1001), nullptr);
}

TEST_F(NavItemsTest, the_remembered_bar_background_stays_at_the_back_of_its_own_bar_only) {
    // Two bars of the same size, of which only the first gets the background. The second shows
    // that the special order does not spread.
    auto bar = ui::NavigationBar::create(ui::Rect(0, 20, 320, 44));
    auto other = ui::NavigationBar::create(ui::Rect(0, 20, 320, 44));
    auto background = ui::Image::imageNamed("Public-NarBar-Image.png");

    NavigationBarCategory::setBackgroundImage(*bar, background);
    // There is one remembered view for the whole application, not one for each bar.
    auto remembered = NavigationBarCategory::rememberedBackgroundView();
    ASSERT_TRUE(remembered);
    EXPECT_EQ(remembered->tag(), 1);
    // In the bar's own coordinates, so it starts at 0 although the bar lies at 20.
    EXPECT_EQ(remembered->frame(), ui::Rect(0, 0, 320, 44));
    EXPECT_EQ(remembered->image(), background);
    EXPECT_EQ(bar->subviews().front(), remembered);

    auto inserted = ui::View::create(ui::Rect(0, 0, 10, 10));
    NavigationBarCategory::insertSubview(*bar, inserted, 0);
    // The insert asked for index 0 but lands at 1, because the background must stay behind
    // everything else in its bar. Otherwise it would cover the new view.
    EXPECT_EQ(bar->subviews().front(), remembered);
    EXPECT_EQ(bar->subviews()[1], inserted);

    // Another bar inserts as the platform does.
    auto elsewhere = ui::View::create();
    NavigationBarCategory::insertSubview(*other, elsewhere, 0);
    EXPECT_EQ(other->subviews().front(), elsewhere);

    // Nil forgets and removes it; later inserts are the platform's alone.
    NavigationBarCategory::setBackgroundImage(*bar, nullptr);
    // Both halves matter: the remembered view is empty and the old one has left the bar. With only
    // the second, later inserts would still be arranged around a view that is not there.
    EXPECT_EQ(NavigationBarCategory::rememberedBackgroundView(), nullptr);
    EXPECT_EQ(remembered->superview(), nullptr);
    auto later = ui::View::create();
    NavigationBarCategory::insertSubview(*bar, later, 0);
    EXPECT_EQ(bar->subviews().front(), later);

    // Set once more, as the step above emptied the memory and the subway call needs something to
    // forget.
    NavigationBarCategory::setBackgroundImage(*bar, background);
    NavigationBarCategory::setSubWayBackgroundImage(*bar);
    EXPECT_EQ(NavigationBarCategory::rememberedBackgroundView(), nullptr);
}

TEST_F(NavItemsTest, every_navigation_bar_draws_the_house_bar_image_once_installed) {
    // The bar is made before the install, so bars that already exist must change too.
    auto bar = ui::NavigationBar::create(ui::Rect(0, 0, 320, 44));
    NavigationBarBackground::install();
    // At scale 1.0 a point is one pixel, so the picture is 320 by 44 and the positions below can
    // be used as they are.
    auto picture = render::renderView(*bar, 1.0);
    ASSERT_TRUE(picture);
    // The house image is the portal's bar blue, stretched over the whole bar.
    for (auto [x, y] : {std::pair{1, 1}, std::pair{160, 22}, std::pair{318, 42}}) {
        EXPECT_EQ(picture->pixelAt(x, y), (ui::Rgba{88, 120, 201, 255})) << x << "," << y;
    }
    NavigationBarBackground::uninstall();
    // After the uninstall the bar must have no drawing of its own left. The fixture's destructor
    // uninstalls once more, so a second call has to be harmless.
    EXPECT_FALSE(bar->drawsContent());
}

}  // namespace
}  // namespace nav_test
