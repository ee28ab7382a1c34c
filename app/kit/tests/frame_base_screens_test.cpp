// The five base screens: demo screens built on 320- and 375-point screens
// before and from system 7, their bars, how back leaves them, and one golden
// picture each.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/kit/frame/BaseOfBelvoViewController.h"
#include "app/kit/frame/BaseOfDravinViewController.h"
#include "app/kit/frame/KTBaseViewController.h"
#include "app/kit/frame/KTGeneralControl.h"
#include "app/kit/frame/QVBV_BaseViewController.h"
#include "app/kit/frame/QVBasicViewController.h"
#include "app/kit/tests/frame_fixture.h"
#include "platform/foundation/testing/NotificationRecorder.h"
#include "platform/render/TreeDump.h"
#include "platform/ui/app/Screen.h"
#include "platform/ui/controllers/NavigationController.h"
#include "platform/ui/drivers/TouchDriver.h"
#include "platform/ui/drivers/ViewQuery.h"

namespace frame_test {
namespace {

// Puts small demo subclasses of five base view controllers on a simulated screen and checks their
// layout, look, way of leaving and lifetime. Each demo fills in its base class's bar and content
// in viewDidLoad, after the base version has run. The barOf overloads reduce four differently
// built bars to one comparable Bar, while the KT demo, which uses the platform's navigation bar,
// is checked separately. The fixture shows a screen as root, pushed or presented, and runs the
// loop until idle before a test reads anything. Views must be loaded before their labels and
// buttons are used.
const ui::Color kWhite = ui::Color::whiteColor();

// A line of content in the house fonts, as the feature screens add theirs.
void addContent(ui::View& content, const std::string& text) {
    // The label keeps 15 points free on both sides, so a 320-point content view gives a width of
    // 290. The width is read once, here, so the content view must already have its size.
    auto label = KTGeneralControl::createLabel(ui::Rect(15, 20, content.bounds().size.width - 30, 24), 17, 0,
                                               ui::Color::grey255(51));
    // The golden test looks for this name in the screen dump to make sure that a demo's content is
    // really there.
    label->setName("demoContent");
    label->setText(text);
    content.addSubview(label);
}

class DemoBasic : public QVBasicViewController {
public:
    static std::shared_ptr<DemoBasic> create() { return std::shared_ptr<DemoBasic>(new DemoBasic()); }
    void viewDidLoad() override {
        QVBasicViewController::viewDidLoad();
        titleBarView_->setTitle("城市新闻");
        // The screen passes itself as the target, so it must already be owned by a shared pointer,
        // as create() arranges. The button is kept because barOf reads its frame and a test taps
        // it.
        right = titleBarView_->addRightBarButtonWithImage("comment_jubao_send", sharedFromThis<DemoBasic>(), &DemoBasic::share);
        addContent(*contentView_, "今日头条 Top stories");
    }
    void share(ui::Button&) { ++shares; }
    std::shared_ptr<ui::Button> right;
    int shares = 0;
};

class DemoDravin : public BaseOfDravinViewController {
public:
    static std::shared_ptr<DemoDravin> create() { return std::shared_ptr<DemoDravin>(new DemoDravin()); }
    void viewDidLoad() override {
        BaseOfDravinViewController::viewDidLoad();
        titleLabel_->setText("实时公交");
        // Both buttons are shown explicitly, since a hidden button would neither take the test's
        // tap nor appear in the picture.
        leftButton_->setHidden(false);
        rightButton_->setHidden(false);
        rightButton_->setTitle("收藏", ui::ControlState::Normal);
        rightButton_->setTitleColor(kWhite, ui::ControlState::Normal);
        addContent(*baseContentView_, "401路 开往 火车站");
    }
};

class DemoBelvo : public BaseOfBelvoViewController {
public:
    static std::shared_ptr<DemoBelvo> create() { return std::shared_ptr<DemoBelvo>(new DemoBelvo()); }
    void viewDidLoad() override {
        BaseOfBelvoViewController::viewDidLoad();
        // The base class gives this bar no image, which the colours test checks, so the demo
        // supplies a background colour.
        navBackView_->setBackgroundColor(ui::Color::rgb255(88, 120, 201));
        titleLabel_->setText("天气");
        leftButton_->setHidden(false);
        rightButton_->setHidden(false);
        rightButton_->setTitle("城市", ui::ControlState::Normal);
        addContent(*baseContentView_, "晴 26°C");
    }
};

class DemoQVBV : public QVBV_BaseViewController {
public:
    static std::shared_ptr<DemoQVBV> create() { return std::shared_ptr<DemoQVBV>(new DemoQVBV()); }
    void viewDidLoad() override {
        QVBV_BaseViewController::viewDidLoad();
        navbgImage_->setBackgroundColor(ui::Color::rgb255(87, 189, 235));
        navTitleLabel_->setText("电视直播");
        leftButton_->setHidden(false);
        rightButton_->setHidden(false);
        rightButton_->setTitle("节目", ui::ControlState::Normal);
        addContent(*contentBaseView_, "CCTV-1 综合");
    }
};

// This screen has no bar of its own: the title goes through setTitle to the platform's navigation
// bar, and the content is added straight to the screen's view.
class DemoKT : public KTBaseViewController {
public:
    static std::shared_ptr<DemoKT> create() { return std::shared_ptr<DemoKT>(new DemoKT()); }
    void viewDidLoad() override {
        KTBaseViewController::viewDidLoad();
        setTitle("长途汽车票");
        addContent(*view(), "出发城市 → 到达城市");
    }
};

// What a demo shows of its bar, in the screen view's coordinates.
struct Bar {
    // The order of the fields matters, because barOf and the expected values fill them by
    // position. Frames are compared without conversion, which works because the bars start at (0,
    // 0), so a frame inside the bar reads the same in the screen's coordinates.
    ui::Rect bar, title, back, right, content;
};

// Needs a loaded screen, because the right button is null until viewDidLoad has made it. The
// overload is chosen by static type, which is why show() returns the demo's own type and not a
// plain view controller.
Bar barOf(DemoBasic& s) {
    auto bar = s.titleBarView();
    return {bar->frame(), bar->titleLabel()->frame(), bar->backButton()->frame(), s.right->frame(),
            s.contentView()->frame()};
}
Bar barOf(DemoDravin& s) {
    return {s.currentNavView()->frame(), s.titleLabel()->frame(), s.leftButton()->frame(), s.rightButton()->frame(),
            s.baseContentView()->frame()};
}
// Here the background view itself serves as the bar, where the Dravin screen has a separate view
// for it.
Bar barOf(DemoBelvo& s) {
    return {s.navBackView()->frame(), s.titleLabel()->frame(), s.leftButton()->frame(), s.rightButton()->frame(),
            s.baseContentView()->frame()};
}
Bar barOf(DemoQVBV& s) {
    return {s.navBaseView()->frame(), s.navTitleLabel()->frame(), s.leftButton()->frame(), s.rightButton()->frame(),
            s.contentBaseView()->frame()};
}

class BaseScreensTest : public FrameTest {
protected:
    // Installs the screen as the window's root, as the first screen shows.
    template <class T>
    std::shared_ptr<T> show(std::shared_ptr<T> screen) {
        window->setRootViewController(screen);
        // Work queued by the change of root has to finish before a test reads frames or taps.
        loop.runUntilIdle();
        return screen;
    }
    // The screen pushed over a plain root in a navigation controller that
    // keeps its own bar hidden, as the application's root one does.
    template <class T>
    std::shared_ptr<ui::NavigationController> pushed(const std::shared_ptr<T>& screen, bool barHidden = true) {
        // The plain root below the screen gives a pop somewhere to go, so a stack of one
        // controller afterwards means that the screen has left.
        auto navigation = ui::NavigationController::create(ui::ViewController::create());
        navigation->setNavigationBarHidden(barHidden);
        window->setRootViewController(navigation);
        navigation->pushViewController(screen, ui::Animated::No);
        loop.runUntilIdle();
        return navigation;
    }
    // The screen presented modally over a plain root.
    template <class T>
    std::shared_ptr<ui::ViewController> presented(const std::shared_ptr<T>& screen) {
        auto root = ui::ViewController::create();
        window->setRootViewController(root);
        root->presentViewController(screen, ui::Animated::No);
        loop.runUntilIdle();
        // The presenter is returned because its presentedViewController tells whether the screen
        // is still up.
        return root;
    }
};

TEST_F(BaseScreensTest, EachBarIs44Or64HighWithTitleBackAndRightWhereTheyBelongOnEveryScreen) {
    struct DeviceCase {
        double width;
        const char* version;
    };
    for (const DeviceCase& d : {DeviceCase{320, "6.1"}, DeviceCase{320, "7.0"}, DeviceCase{375, "6.1"},
                                DeviceCase{375, "8.1"}}) {
        useDevice(device(d.width, d.version));
        const double w = d.width;
        // Looking at the first character is enough for the versions listed above. From system 7
        // the screen runs under the 20-point status bar, so its bar content moves down by that
        // much.
        const double oy = d.version[0] == '6' ? 0 : 20;
        // Before system 7 the status bar lies outside the screen view, which is therefore 20
        // points shorter. The content height comes out the same on both: the screen's height less
        // 64, either as 20 + 44 or as 0 + 20 + 44.
        const double h = ui::Screen::mainScreen().bounds().size.height - (oy == 0 ? 20 : 0);  // the screen view
        // On 375 points with system 8.1 this gives a bar 64 high, a title row from 20 to 64, and a
        // right button at x 325. With system 6.1 the bar is 44 high and its row starts at 0.
        const Bar expected{{0, 0, w, oy + 44},
                           {0, oy, w, 44},
                           {0, oy, 50, 44},
                           {w - 50, oy, 50, 44},
                           {0, oy + 44, w, h - oy - 44}};
        const std::string where = std::to_string(static_cast<int>(w)) + " points, system " + d.version;
        auto check = [&](const std::string& name, const Bar& got, const Bar& want) {
            SCOPED_TRACE(name + " on " + where);
            EXPECT_EQ(got.bar, want.bar);
            EXPECT_EQ(got.title, want.title);
            EXPECT_EQ(got.back, want.back);
            EXPECT_EQ(got.right, want.right);
            EXPECT_EQ(got.content, want.content);
        };
        check("QVBasicViewController", barOf(*show(DemoBasic::create())), expected);
        check("BaseOfDravinViewController", barOf(*show(DemoDravin::create())), expected);
        check("BaseOfBelvoViewController", barOf(*show(DemoBelvo::create())), expected);
        // The fixed 320-point bar, whatever the screen.
        Bar fixed = expected;
        // On a 375-point screen the bar and title still end at 320 and the right button sits at
        // 320 - 50 = 270, while the content keeps the full width. On 320 points these values equal
        // the common ones.
        fixed.bar.size.width = 320;
        fixed.title.size.width = 320;
        fixed.right.origin.x = 270;
        check("QVBV_BaseViewController", barOf(*show(DemoQVBV::create())), fixed);

        // Under the platform's bar: 64 from system 7, 44 before; no back button.
        auto kt = DemoKT::create();
        auto navigation = pushed(kt, false);
        SCOPED_TRACE("KTBaseViewController on " + where);
        // This is measured on the whole screen and not in the view, so 20 + 44 = 64 holds for the
        // older systems as well.
        EXPECT_EQ(ui::query::screenFrame(*navigation->navigationBar()).maxY(), 64)
            << "the platform bar ends below the status bar";
        EXPECT_TRUE(kt->navigationItem()->hidesBackButton());
        EXPECT_EQ(kt->view()->backgroundColor(), ui::Color::grey255(235));
        // From system 7 the screen turns off extended edges, which keeps its content from running
        // under the navigation bar. Before that the property keeps the value All.
        EXPECT_EQ(kt->edgesForExtendedLayout(), oy == 0 ? ui::RectEdge::All : ui::RectEdge::None);
        EXPECT_EQ(kt->preferredStatusBarStyle(), ui::StatusBarStyle::LightContent);
    }
}

TEST_F(BaseScreensTest, EachScreenHasItsColoursArtworkAndHiddenHud) {
    auto basic = show(DemoBasic::create());
    EXPECT_EQ(basic->view()->backgroundColor(), ui::Color::grey255(248));
    EXPECT_FALSE(basic->automaticallyAdjustsScrollViewInsets());
    EXPECT_EQ(basic->titleBarView()->navBackImage()->backgroundColor(), ui::Color::rgb255(88, 120, 201));
    EXPECT_EQ(basic->titleBarView()->titleLabel()->textColor(), kWhite);
    EXPECT_EQ(basic->titleBarView()->backButton()->currentBackgroundImage()->name(), "Home_Back_ButImage");

    auto dravin = show(DemoDravin::create());
    EXPECT_EQ(dravin->view()->backgroundColor(), ui::Color::grey255(248));
    EXPECT_EQ(dravin->navBackView()->image()->name(), "Public-NarBar-Image");
    EXPECT_EQ(dravin->titleLabel()->font(), ui::Font::fontWithName("Arial", 20));
    auto line = ui::query::find<ui::ImageView>(dravin->currentNavView(), "barLine");
    ASSERT_TRUE(line);
    // A half-point line that ends exactly at the bar's lower edge: 63.5 + 0.5 = 64.
    EXPECT_EQ(line->frame(), ui::Rect(0, 63.5, 320, 0.5));
    EXPECT_EQ(line->backgroundColor(), ui::Color::grey255(204));
    EXPECT_EQ(line->image(), nullptr);
    // The HUD: below a 44-point bar, 416 high, hidden until shown.
    EXPECT_EQ(dravin->weatherProgress()->frame(), ui::Rect(0, 44, 320, 416));
    EXPECT_EQ(dravin->weatherProgress()->superview(), dravin->view());
    EXPECT_EQ(dravin->weatherProgress()->labelText(), "正在加载...");
    EXPECT_FALSE(dravin->weatherProgress()->isShowing());
    EXPECT_FALSE(ui::query::isShowing(*dravin->weatherProgress()));
    EXPECT_EQ(dravin->edgesForExtendedLayout(), ui::RectEdge::None);

    auto belvo = show(DemoBelvo::create());
    EXPECT_EQ(belvo->view()->backgroundColor(), kWhite);
    // Unlike the Dravin screen, which puts its HUD on the whole view, this one places it inside
    // the content view.
    EXPECT_EQ(belvo->weatherProgress()->superview(), belvo->baseContentView());
    // The search background fills the gap between the two 50-point buttons, 320 - 50 - 50 = 220,
    // and leaves 5 points above and below within the row from 20 to 64.
    EXPECT_EQ(belvo->searchBg()->frame(), ui::Rect(50, 25, 220, 34));
    EXPECT_TRUE(belvo->searchBg()->isHidden());
    EXPECT_EQ(belvo->leftButton()->backgroundImageForState(ui::ControlState::Highlighted)->name(),
              "Public-BackBtnOn.png");

    // Left and right buttons stay hidden until a subclass shows them.
    auto plain = show(BaseOfBelvoViewController::create());
    EXPECT_TRUE(plain->leftButton()->isHidden());
    EXPECT_TRUE(plain->rightButton()->isHidden());
    EXPECT_EQ(plain->navBackView()->image(), nullptr);
    auto qvbv = show(QVBV_BaseViewController::create());
    EXPECT_TRUE(qvbv->leftButton()->isHidden());
    EXPECT_EQ(qvbv->edgesForExtendedLayout(), ui::RectEdge::All) << "left alone by this screen";
}

// How back leaves a screen, by the left button's tag.
enum class Left { Popped, Dismissed, Stayed };

TEST_F(BaseScreensTest, TheLeftButtonPopsWithTag0DismissesWithTag1AndDoesNothingOtherwise) {
    struct Case {
        const char* screen;
        long tag;
        const char* title;
        Left expected;
        std::size_t notices;
    };
    // A notice is expected only when the Belvo screen has both tag 1 and the title 更多. The
    // neighbouring rows change one condition at a time: another title, another tag, or the same
    // pair on the Dravin screen.
    const std::vector<Case> cases = {
        {"Belvo", 0, "天气", Left::Popped, 0},     {"Belvo", 1, "更多", Left::Dismissed, 1},
        {"Belvo", 1, "天气", Left::Dismissed, 0},  {"Belvo", 2, "更多", Left::Stayed, 0},
        {"Dravin", 0, "公交", Left::Popped, 0},    {"Dravin", 1, "更多", Left::Dismissed, 0},
        {"Dravin", 5, "公交", Left::Stayed, 0},    {"QVBV", 0, "直播", Left::Popped, 0},
        {"QVBV", 1, "直播", Left::Dismissed, 0},   {"QVBV", 3, "直播", Left::Stayed, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.screen) + " tag " + std::to_string(c.tag) + " titled " + c.title);
        // Created anew for each case and before the tap, so the count covers this case alone. The
        // name must match the posted one letter for letter, including its spelling.
        fnd::testing::NotificationRecorder notices("dissmisNorvektTraffic");
        std::shared_ptr<ui::ViewController> screen;
        std::shared_ptr<ui::Button> left;
        if (std::string(c.screen) == "Belvo") {
            auto s = DemoBelvo::create();
            // Asking for the view runs viewDidLoad, which sets the demo's own title. The case's
            // title has to come after that or it would be overwritten.
            s->view();
            s->titleLabel()->setText(c.title);
            left = s->leftButton();
            screen = s;
        } else if (std::string(c.screen) == "Dravin") {
            auto s = DemoDravin::create();
            s->view();
            s->titleLabel()->setText(c.title);
            left = s->leftButton();
            screen = s;
        } else {
            auto s = DemoQVBV::create();
            s->view();
            s->navTitleLabel()->setText(c.title);
            left = s->leftButton();
            screen = s;
        }
        // Set after the view has loaded, so the button must act on its current tag and not on one
        // captured when it was built.
        left->setTag(c.tag);
        std::shared_ptr<ui::NavigationController> navigation;
        std::shared_ptr<ui::ViewController> presenter;
        // Tag 1 needs a presenter to be dismissed from. The other tags run on a navigation stack,
        // where a wrong pop would show up as Popped instead of Stayed.
        if (c.tag == 1) {
            presenter = presented(screen);
        } else {
            navigation = pushed(screen);
        }
        ASSERT_TRUE(ui::TouchDriver::tap(*left));
        // Time is moved on so that an animated pop or dismissal has ended before the controllers
        // are asked.
        loop.advance(0.5);
        const bool stillPushed = navigation && navigation->topViewController() == screen;
        const bool stillPresented = presenter && presenter->presentedViewController() == screen;
        // Only one of the two pointers is set in a case, so the missing one can never count as
        // having left.
        const Left got = (navigation && !stillPushed)   ? Left::Popped
                         : (presenter && !stillPresented) ? Left::Dismissed
                                                          : Left::Stayed;
        EXPECT_EQ(got, c.expected);
        EXPECT_EQ(notices.count(), c.notices);
    }
}

TEST_F(BaseScreensTest, TheBasicScreenPopsInANavigationStackAndDismissesItselfOtherwise) {
    auto inStack = DemoBasic::create();
    auto navigation = pushed(inStack);
    ASSERT_TRUE(ui::TouchDriver::tap(*inStack->titleBarView()->backButton()));
    loop.advance(0.5);
    EXPECT_EQ(navigation->viewControllers().size(), 1u);

    auto modal = DemoBasic::create();
    auto root = presented(modal);
    ASSERT_TRUE(ui::TouchDriver::tap(*modal->titleBarView()->backButton()));
    loop.advance(0.5);
    EXPECT_EQ(root->presentedViewController(), nullptr);

    // The right button reaches the screen.
    auto shown = show(DemoBasic::create());
    ASSERT_TRUE(ui::TouchDriver::tap(*shown->right));
    EXPECT_EQ(shown->shares, 1);

    auto kt = DemoKT::create();
    auto ktStack = pushed(kt, false);
    // Called directly, because this screen hides the platform's back button and so offers nothing
    // to tap.
    kt->backMethod();
    loop.advance(0.5);
    EXPECT_EQ(ktStack->viewControllers().size(), 1u);
}

TEST_F(BaseScreensTest, AReleasedScreenLeavesNoActionBehind) {
    auto screen = DemoDravin::create();
    auto navigation = pushed(screen);
    // The button is held on purpose beyond the life of its screen, so that its action can still be
    // fired when the target is gone.
    auto left = screen->leftButton();
    std::weak_ptr<DemoDravin> weak = screen;
    screen.reset();
    navigation->popViewControllerAnimated(ui::Animated::No);
    loop.runUntilIdle();
    EXPECT_TRUE(weak.expired());
    left->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);  // dropped, no crash
    // The stack is as the pop left it: the late action has changed nothing.
    EXPECT_EQ(navigation->viewControllers().size(), 1u);
}

TEST_F(BaseScreensTest, EachBaseScreenMadeWithANibNameKeepsIt) {
    const std::vector<std::shared_ptr<ui::ViewController>> screens = {
        QVBasicViewController::initWithNibName("NewsDetail"),
        BaseOfDravinViewController::initWithNibName("NewsDetail"),
        BaseOfBelvoViewController::initWithNibName("NewsDetail"),
        QVBV_BaseViewController::initWithNibName("NewsDetail"),
        KTBaseViewController::initWithNibName("NewsDetail"),
    };
    for (const auto& screen : screens) {
        SCOPED_TRACE(screen->className());
        EXPECT_EQ(screen->nibName(), "NewsDetail");
        // Making a screen with a nib name and reading that name back must not load its view.
        EXPECT_FALSE(screen->isViewLoaded());
    }
}

TEST_F(BaseScreensTest, TheBaseCellIsWhiteThroughAndThroughAndKeepsItsReuseIdentifier) {
    auto cell = KTBaseTableViewCell::create(ui::TableViewCellStyle::Default, "news");
    EXPECT_EQ(cell->backgroundColor(), kWhite);
    EXPECT_EQ(cell->contentView()->backgroundColor(), kWhite);
    EXPECT_EQ(cell->reuseIdentifier(), "news");
    // Selection is where a cell's look usually changes, so the white is checked again in the
    // selected state.
    cell->setSelected(true, ui::Animated::No);
    EXPECT_EQ(cell->contentView()->backgroundColor(), kWhite);
}

// --- goldens: one per base class ---------------------------------------------

TEST_F(BaseScreensTest, EachBaseScreenMatchesItsGolden) {
    struct Golden {
        const char* name;
        std::function<void()> build;
    };
    // The screens are built by functions so that each one is created only when its turn comes. The
    // 375-point case stands last because it changes the device and nothing in the loop changes it
    // back: placed earlier, it would alter the pictures after it.
    const std::vector<Golden> goldens = {
        {"frame_basic", [&] { show(DemoBasic::create()); }},
        {"frame_dravin", [&] { show(DemoDravin::create()); }},
        {"frame_belvo", [&] { show(DemoBelvo::create()); }},
        {"frame_kt", [&] { pushed(DemoKT::create(), false); }},
        {"frame_qvbv_375",
         [&] {
             // The device is set before the screen is created, so the picture shows the fixed
             // 320-point bar on a wider screen.
             useDevice(device(375, "8.1"));
             show(DemoQVBV::create());
         }},
    };
    for (const Golden& g : goldens) {
        SCOPED_TRACE(g.name);
        g.build();
        const std::string dump = render::dumpScreen();
        EXPECT_NE(dump.find("demoContent"), std::string::npos) << dump;
        auto result = render::snapshotScreen(g.name, goldenOptions(), {1});
        EXPECT_TRUE(result) << result.message;
    }
}

}  // namespace
}  // namespace frame_test
