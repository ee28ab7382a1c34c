// The error and loading views, the progress panel and the web pages' panels.

#include <memory>
#include <string>
#include <vector>

#include "app/kit/frame/ProgressPanel.h"
#include "app/kit/frame/QV_KT_ErrorView.h"
#include "app/kit/frame/RaskLoadingView.h"
#include "app/kit/frame/ShowErrorView.h"
#include "app/kit/frame/WebViewAlertPanels.h"
#include "app/kit/tests/frame_fixture.h"
#include "platform/base/Exception.h"
#include "platform/runloop/Dispatch.h"
#include "platform/ui/controllers/ViewController.h"
#include "platform/ui/drivers/AlertDriver.h"
#include "platform/ui/drivers/TouchDriver.h"
#include "platform/ui/drivers/ViewQuery.h"
#include "platform/web/testing/WebViewDriver.h"

namespace frame_test {
namespace {

// A page that is a view and answers actions by name.
class PageView : public ui::View, public ActionTable {
public:
    // The protected constructor is out of reach of make_shared, so pages are made here and handed
    // out already owned by a shared pointer.
    static std::shared_ptr<PageView> create(const ui::Rect& frame) { return adopt(new PageView(frame)); }

protected:
    explicit PageView(const ui::Rect& frame) : ui::View(frame) {}
};

// A page that is a screen and answers actions by name.
class PageScreen : public ui::ViewController, public ActionTable {
public:
    static std::shared_ptr<PageScreen> create() { return std::shared_ptr<PageScreen>(new PageScreen()); }
};

// The frame expected of a button that is not offered: the view gives it a zero rectangle, and the
// tests tell shown from not shown by that.
const ui::Rect kNone;

class ErrorViewTest : public FrameTest {
protected:
    // Filled by the actions of screenPage(), which capture the fixture. Each entry holds the
    // action and its argument, so a wrong argument shows up as well as a wrong action.
    std::vector<std::string> calls;

    // A screen page on the window answering "reload:" and "goHome:".
    std::shared_ptr<PageScreen> screenPage() {
        auto page = PageScreen::create();
        page->addAction("reload:", [this](const base::Value& v) { calls.push_back("reload " + v.description()); });
        page->addAction("goHome:", [this](const base::Value& v) { calls.push_back("home " + v.description()); });
        // Replaces the page of an earlier call, so a loop over devices has one page on the window
        // at a time.
        window->setRootViewController(page);
        // Lets work queued by the change of root finish before a test reads the page's view.
        loop.runUntilIdle();
        return page;
    }
    // The two flags decide which action names the model carries. The arguments 7 and "首页" are
    // passed either way, so a missing button must come from the missing name. The page is taken as
    // an ActionTarget, so both a view and a screen will do.
    static RequestParameterModel request(const std::shared_ptr<ActionTarget>& page, bool retry, bool back,
                                         std::int64_t navType = 0) {
        RequestParameterModel model;
        model.navType = navType;
        model.setErrorRefreshSelect(retry ? std::optional<std::string>("reload:") : std::nullopt, base::Value(7),
                                    back ? std::optional<std::string>("goHome:") : std::nullopt, base::Value("首页"),
                                    page);
        return model;
    }
    static std::vector<std::shared_ptr<QV_KT_ErrorView>> errorViews(const std::shared_ptr<ui::View>& root) {
        return ui::query::findAll<QV_KT_ErrorView>(root);
    }
};

TEST_F(ErrorViewTest, TheErrorViewCoversAScreenBelowItsBarOrAViewWhole) {
    struct Case {
        const char* version;
        std::int64_t navType;
        double top;
    };
    // Only navType 0 leaves room for a bar, and the room equals the title bar's height on that
    // system: 64 on 7.0, 44 on 6.1. With 1 or 2 the error view starts at the top.
    for (const Case& c : {Case{"7.0", 0, 64}, Case{"7.0", 1, 0}, Case{"7.0", 2, 0}, Case{"6.1", 0, 44}}) {
        SCOPED_TRACE(std::string(c.version) + " navType " + std::to_string(c.navType));
        // Comes before screenPage(), since the page's view and the space left for the bar both
        // depend on the device.
        useDevice(device(320, c.version));
        auto page = screenPage();
        const ui::Rect bounds = page->view()->bounds();
        auto view = QV_displayView::displayErrorViewWhModel(request(page, true, true, c.navType), 1);
        ASSERT_TRUE(view);
        EXPECT_EQ(view->superview(), page->view());
        // The height shrinks by the same amount as the top moves down, so the bottom edges still
        // meet.
        EXPECT_EQ(view->frame(), ui::Rect(0, c.top, bounds.size.width, bounds.size.height - c.top));
        EXPECT_FALSE(view->isHidden());
    }

    auto host = PageView::create(ui::Rect(10, 100, 300, 200));
    window->addSubview(host);
    auto covering = QV_displayView::displayErrorViewWhModel(request(host, true, false), 0);
    ASSERT_TRUE(covering);
    EXPECT_EQ(covering->superview(), host);
    // The frame is in the host's own coordinates, so its origin is 0, 0 although the host sits at
    // 10, 100. navType is 0 here as well, but a page that is a view gets no room for a bar.
    EXPECT_EQ(covering->frame(), ui::Rect(0, 0, 300, 200));

    // No page: nothing shown, nothing returned.
    EXPECT_EQ(QV_displayView::displayErrorViewWhModel(RequestParameterModel(), 1), nullptr);
    RequestParameterModel gone;
    {
        // The page dies at the end of this block while the model lives on. The null result below
        // therefore needs a model that does not keep its page alive.
        auto shortLived = PageView::create(ui::Rect(0, 0, 10, 10));
        gone.setErrorExecuteObj(shortLived);
    }
    EXPECT_EQ(QV_displayView::displayErrorViewWhModel(gone, 1), nullptr);
}

TEST_F(ErrorViewTest, EachTypeShowsItsPictureAndOnlyTheButtonsItsActionsAllow) {
    auto page = screenPage();
    struct Case {
        const char* what;
        long type;
        bool retry, back;
        const char* picture;
        ui::Rect refresh, backFrame;
    };
    // After a failure each button has its own place, retry at 70 and back at 180, and back stays
    // there even when it is alone. Without a network only retry is offered, centred at 120 since
    // 120 + 80 / 2 is half of 320. With no data neither button appears, whatever the model allows.
    const std::vector<Case> cases = {
        {"failed, retry only", 1, true, false, "Request_Error_bgImage.png", {70, 218, 80, 30}, kNone},
        {"failed, both", 1, true, true, "Request_Error_bgImage.png", {70, 218, 80, 30}, {180, 218, 80, 30}},
        {"failed, back only", 1, false, true, "Request_Error_bgImage.png", kNone, {180, 218, 80, 30}},
        {"no network, both", 0, true, true, "Request_NoWifi_bgImage.png", {120, 218, 80, 30}, kNone},
        {"no network, back only", 0, false, true, "Request_NoWifi_bgImage.png", kNone, kNone},
        {"no data", 2, true, true, "Request_Empty_bgImage.png", kNone, kNone},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto view = QV_displayView::displayErrorViewWhModel(request(page, c.retry, c.back), c.type);
        ASSERT_TRUE(view);
        EXPECT_FALSE(view->isHidden());
        EXPECT_EQ(view->errorImage()->image()->name(), c.picture);
        EXPECT_EQ(view->errorImage()->frame(), ui::Rect(0, 90, 320, 110));
        EXPECT_EQ(view->refreshButton()->frame(), c.refresh);
        EXPECT_EQ(view->backButton()->frame(), c.backFrame);
        EXPECT_EQ(view->contentLabel()->text(), "");
        EXPECT_EQ(view->backgroundColor(), ui::Color::rgb255(234, 239, 243));
        // The page is shared by the cases and each call adds another view, so this one is taken
        // off before the next.
        view->removeFromSuperview();
    }
    // Made directly, without a page or a type: the titles and the border belong to the view from
    // the start.
    const auto view = QV_KT_ErrorView::create(ui::Rect(0, 0, 320, 400));
    EXPECT_EQ(view->refreshButton()->titleForState(ui::ControlState::Normal), "再试一次");
    EXPECT_EQ(view->backButton()->titleForState(ui::ControlState::Normal), "返回首页");
    EXPECT_EQ(view->refreshButton()->layer().borderColor(), ui::Color::rgb255(87, 189, 235));
    EXPECT_EQ(view->refreshButton()->layer().cornerRadius(), 5);

    // Any other type leaves the new view hidden.
    auto other = QV_displayView::displayErrorViewWhModel(request(page, true, true), 5);
    // The call still returns a view, so a non-null result does not prove that an error is on
    // screen; isHidden() tells.
    ASSERT_TRUE(other);
    EXPECT_TRUE(other->isHidden());
}

TEST_F(ErrorViewTest, AShownErrorIsNotReplacedButNoDataGoesOverItAndEachCallAddsAView) {
    auto page = screenPage();
    auto first = QV_displayView::displayErrorViewWhModel(request(page, true, false), 1);
    // The view is already showing, so this call must change nothing. Had type 0 been applied, the
    // picture would differ and the retry button would have moved from 70 to 120.
    first->showErrorViewType(0, request(page, true, false).errorModel);
    EXPECT_EQ(first->errorImage()->image()->name(), "Request_Error_bgImage.png") << "still the first error";
    EXPECT_EQ(first->refreshButton()->frame(), ui::Rect(70, 218, 80, 30));

    // The earlier view is not reused: a caller that reports an error twice ends up with two views
    // and has to clear both.
    auto second = QV_displayView::displayErrorViewWhModel(request(page, true, false), 1);
    auto views = errorViews(page->view());
    ASSERT_EQ(views.size(), 2u);
    EXPECT_FALSE(views[0]->isHidden());
    EXPECT_FALSE(views[1]->isHidden());
    EXPECT_EQ(page->view()->subviews().back(), second) << "the second over the first";

    // Type 2 is let through even over a shown error. The null model is stored too, so the earlier
    // retry action is gone from the view.
    first->showErrorViewType(2, nullptr);
    EXPECT_EQ(first->errorImage()->image()->name(), "Request_Empty_bgImage.png");
    EXPECT_EQ(first->parameterModel(), nullptr);

    // A hidden view needs a page for an error, not for "no data".
    auto loose = QV_KT_ErrorView::create(ui::Rect(0, 0, 320, 480));
    // An error is taken only by a hidden view, so it must be hidden for the next call to test the
    // missing page and not the rule about shown views.
    loose->setHidden(true);
    loose->showErrorViewType(1, RequestParameterModel().errorModel);
    EXPECT_TRUE(loose->isHidden());
    loose->showErrorViewType(2, nullptr);
    EXPECT_FALSE(loose->isHidden());
    loose->hiddenPublicErrorView();
    EXPECT_TRUE(loose->isHidden());
}

TEST_F(ErrorViewTest, TheButtonsHideTheViewAndCallTheActionsByNameWithTheirArguments) {
    auto page = screenPage();
    auto view = QV_displayView::displayErrorViewWhModel(request(page, true, true), 1);
    // The tap goes through the window, so the error view must be on top of the page and its button
    // must have a real frame.
    ASSERT_TRUE(ui::TouchDriver::tap(*view->refreshButton()));
    EXPECT_TRUE(view->isHidden());
    EXPECT_EQ(calls, std::vector<std::string>{"reload 7"});

    // The first view is hidden by now, so the back button needs a new one.
    auto again = QV_displayView::displayErrorViewWhModel(request(page, true, true), 1);
    ASSERT_TRUE(ui::TouchDriver::tap(*again->backButton()));
    EXPECT_TRUE(again->isHidden());
    EXPECT_EQ(calls.back(), "home 首页");

    // A page that does not answer the action: the view stays.
    auto deaf = PageScreen::create();
    RequestParameterModel model;
    // This page has no actions at all, so the name cannot be matched. The view hides only when the
    // page answers; otherwise the error would vanish with nothing reloaded.
    model.setErrorRefreshSelect("refreshData:", {}, std::nullopt, {}, deaf);
    window->setRootViewController(deaf);
    auto stays = QV_displayView::displayErrorViewWhModel(model, 1);
    ASSERT_TRUE(ui::TouchDriver::tap(*stays->refreshButton()));
    EXPECT_FALSE(stays->isHidden());

    // Once the page has gone a tap does nothing.
    auto view2 = QV_KT_ErrorView::create(ui::Rect(0, 0, 320, 480));
    {
        auto shortLived = PageScreen::create();
        shortLived->addAction("reload:", [this](const base::Value&) { calls.push_back("late"); });
        // Hidden first, because a shown view ignores a new error and would not take this model.
        view2->setHidden(true);
        view2->showErrorViewType(1, request(shortLived, true, false).errorModel);
    }
    // The handler is called directly, since this view was not put on the window and a tap could
    // not reach it.
    view2->refreshButtonClick();
    EXPECT_FALSE(view2->isHidden());
    // Still the two entries from the taps above: "late" was not added.
    EXPECT_EQ(calls.size(), 2u);
}

TEST_F(ErrorViewTest, ShowErrorViewFramesItsMessageAndHandsBackToItsDelegate) {
    // Counts the calls, so a button wired twice would fail the check for 1.
    struct Owner : showErrorDelegate {
        int back = 0;
        void backToMainUI() override { ++back; }
    };
    auto owner = std::make_shared<Owner>();
    auto panel = ShowErrorView::create(ui::Rect(50, 180, 220, 150));
    panel->setDelegate(owner);
    panel->title()->setText("登 录");
    panel->content()->setText("用户名或密码错误");
    window->addSubview(panel);

    // The four lines are 2 points thick and lie inside the panel: the lower one starts at 150 - 2
    // = 148, the right one at 220 - 2 = 218.
    EXPECT_EQ(panel->upLineImage()->frame(), ui::Rect(0, 0, 220, 2));
    EXPECT_EQ(panel->downLineImage()->frame(), ui::Rect(0, 148, 220, 2));
    EXPECT_EQ(panel->leftLineImage()->frame(), ui::Rect(0, 0, 2, 150));
    EXPECT_EQ(panel->rightLineImage()->frame(), ui::Rect(218, 0, 2, 150));
    EXPECT_EQ(panel->title()->frame(), ui::Rect(0, 20, 220, 20));
    // Inset by 20 on both sides: 220 - 40 = 180. The button is centred in the same way, at (220 -
    // 150) / 2 = 35.
    EXPECT_EQ(panel->content()->frame(), ui::Rect(20, 40, 180, 60));
    // Zero means no limit on the number of lines, so a long message wraps.
    EXPECT_EQ(panel->content()->numberOfLines(), 0);
    EXPECT_EQ(panel->btn_ok()->frame(), ui::Rect(35, 110, 150, 30));
    EXPECT_EQ(panel->btn_ok()->currentTitle(), "确定");

    ASSERT_TRUE(ui::TouchDriver::tap(*panel->btn_ok()));
    EXPECT_EQ(owner->back, 1);
    // The counter goes with the owner, so what remains to check is that the button still takes the
    // tap.
    owner.reset();
    EXPECT_TRUE(ui::TouchDriver::tap(*panel->btn_ok())) << "no delegate: nothing happens";
}

TEST_F(ErrorViewTest, TheLoadingViewSpinsWhileShownAndComesToTheFront) {
    auto lone = RaskLoadingView::create(ui::Rect(0, 0, 320, 400));
    EXPECT_TRUE(lone->isHidden());
    EXPECT_EQ(lone->actView()->style(), ui::ActivityIndicatorViewStyle::Gray);
    // The middle of its own 320 x 400 bounds.
    EXPECT_EQ(lone->actView()->center(), ui::Point(160, 200));
    EXPECT_EQ(lone->backgroundColor(), ui::Color::colorWithWhite(0.3, 0.3));
    lone->show();  // no superview: only shown and spinning
    EXPECT_FALSE(lone->isHidden());
    EXPECT_TRUE(lone->actView()->isAnimating());

    auto page = ui::View::create(window->bounds());
    window->addSubview(page);
    auto loading = RaskLoadingView::create(ui::Rect(0, 64, 320, 504));
    page->addSubview(loading);
    // Added after the loading view and so lying over it. Without this sibling the loading view
    // would be last anyway, and the check on show() would prove nothing.
    page->addSubview(ui::View::create(ui::Rect(0, 0, 10, 10)));
    loading->show();
    EXPECT_EQ(page->subviews().back(), loading);
    EXPECT_TRUE(ui::query::isShowing(*loading->actView()));
    loading->dismiss();
    EXPECT_TRUE(loading->isHidden());
    EXPECT_FALSE(loading->actView()->isAnimating());
}

TEST_F(ErrorViewTest, TheProgressPanelSitsBelowA44PointBarAndANilViewIsAProgrammingError) {
    try {
        ProgressPanel::initWithDiscloseView(nullptr);
        // Reached only if nothing was thrown; it ends the test there.
        FAIL() << "a nil view must raise";
    } catch (const base::Exception& e) {
        // The exception type is a general one, so the name and reason are what identify this
        // error.
        EXPECT_EQ(e.name(), "ProgressPanelViewIsNillException");
        EXPECT_EQ(e.reason(), "The view used in the ProgressPanel initializer is nil.");
    }

    useDevice(device(375, "8.1"));
    auto content = ui::View::create(ui::Rect(0, 64, 375, 603));
    auto panel = ProgressPanel::initWithDiscloseView(content);
    // As wide as the content, but 416 high although the content is 603 high, and 44 down in the
    // content's own coordinates.
    EXPECT_EQ(panel->frame(), ui::Rect(0, 44, 375, 416));
    EXPECT_EQ(panel->superview(), nullptr) << "the caller adds it";
    EXPECT_TRUE(panel->transform().isIdentity());
    panel->setLabelText("正在加载...");
    content->addSubview(panel);
    // Without animation the panel counts as showing at once, so the loop need not run before the
    // check.
    panel->show(ui::Animated::No);
    EXPECT_TRUE(panel->isShowing());

    // Over a window it takes the turn of the interface orientation at once.
    ui::Application::shared().setStatusBarOrientation(ui::InterfaceOrientation::LandscapeRight);
    auto onWindow = ProgressPanel::initWithDiscloseView(window);
    EXPECT_FALSE(onWindow->transform().isIdentity());
    EXPECT_EQ(onWindow->transform(), ui::AffineTransform::makeRotation(M_PI / 2));
}

// --- the web pages' panels ---------------------------------------------------

class WebViewAlertPanelsTest : public FrameTest {
protected:
    // install() registers panels for all web views, beyond the life of one test. They are cleared
    // here so that a test expecting nothing to be installed does not depend on the order of the
    // tests.
    void TearDown() override {
        web::JavaScriptPanels::reset();
        FrameTest::TearDown();
    }
};

TEST_F(WebViewAlertPanelsTest, AlertShowsThePageMessageAndReturnsAtOnce) {
    // The call comes back with the alert still open, which is why it can be inspected on the next
    // line. A confirm blocks instead.
    WebViewAlertPanels::runJavaScriptAlertPanel("保存成功");
    auto top = ui::AlertDriver::top();
    ASSERT_TRUE(top);
    EXPECT_EQ(top->title, "");
    EXPECT_EQ(top->message, "保存成功");
    EXPECT_EQ(top->buttons, std::vector<std::string>{"确定"});
    EXPECT_TRUE(ui::AlertDriver::tapButton("确定"));
    EXPECT_FALSE(ui::AlertDriver::top());

    // The suggested answer is not passed back: the result is empty whatever the page offers.
    EXPECT_EQ(WebViewAlertPanels::runJavaScriptTextInputPanel("姓名", "张三"), "");
    EXPECT_FALSE(ui::AlertDriver::top()) << "prompt shows nothing";
}

TEST_F(WebViewAlertPanelsTest, ConfirmWaitsInANestedRunLoopUntilAButtonIsTapped) {
    struct Case {
        const char* button;
        bool answer;
    };
    for (const Case& c : {Case{"确定", true}, Case{"取消", false}}) {
        SCOPED_TRACE(c.button);
        std::vector<std::string> seen;
        const base::Date asked = loop.now();
        // Other work keeps running while the page waits; then the user taps.
        rt::DispatchQueue::main()->asyncAfter(0.2, [&] {
            auto top = ui::AlertDriver::top();
            seen.push_back("waiting " + std::to_string(WebViewAlertPanels::waitingConfirmPanels()));
            if (top) seen.push_back(top->message + " " + top->buttons[0] + "/" + top->buttons[1]);
        });
        rt::DispatchQueue::main()->asyncAfter(1.5, [&] { ui::AlertDriver::tapButton(c.button); });
        const bool answer = WebViewAlertPanels::runJavaScriptConfirmPanel("确定要删除这条评论吗？");
        EXPECT_EQ(answer, c.answer);
        EXPECT_EQ(seen, (std::vector<std::string>{"waiting 1", "确定要删除这条评论吗？ 取消/确定"}));
        // Time here is the loop's own clock, so the wait must have run the loop up to the tap at
        // 1.5 seconds.
        EXPECT_GE(loop.now().timeIntervalSinceDate(asked), 1.5);
        // The count goes back to zero once the call returns, so it can be used to see whether a
        // page is still waiting.
        EXPECT_EQ(WebViewAlertPanels::waitingConfirmPanels(), 0);
        EXPECT_FALSE(ui::AlertDriver::top());
    }
}

TEST_F(WebViewAlertPanelsTest, AConfirmTakenAwayWithoutATapAnswersNoAndANestedConfirmKeepsItsOwnAnswer) {
    // Removes the alert with no button pressed. The wait has to notice that, or the call below
    // would not return; no tap counts as no.
    rt::DispatchQueue::main()->asyncAfter(0.5, [] { ui::ModalStack::shared().reset(); });
    EXPECT_FALSE(WebViewAlertPanels::runJavaScriptConfirmPanel("离开此页面？"));

    // The outer page asks, and while it waits another page asks too: each
    // answer goes to its own question.
    bool inner = false;
    // Runs inside the outer question's loop at 0.1. It queues a tap for 0.2 and then blocks on the
    // inner question, which is on top and so takes that tap. Only after the inner call returns is
    // the cancel queued, so that one reaches the outer question. The answers differ, true inside
    // and false outside, so a mix-up would show.
    rt::DispatchQueue::main()->asyncAfter(0.1, [&] {
        rt::DispatchQueue::main()->asyncAfter(0.1, [] { ui::AlertDriver::tapButton("确定"); });
        inner = WebViewAlertPanels::runJavaScriptConfirmPanel("内层");
        EXPECT_EQ(ui::AlertDriver::top()->message, "外层") << "the outer question still waits";
        rt::DispatchQueue::main()->asyncAfter(0.1, [] { ui::AlertDriver::tapButton("取消"); });
    });
    EXPECT_FALSE(WebViewAlertPanels::runJavaScriptConfirmPanel("外层"));
    EXPECT_TRUE(inner);
}

// Installed, the panels answer for every web view whose delegate does not
// answer itself, such as the in-app browser's.
TEST_F(WebViewAlertPanelsTest, OnceInstalledEveryWebViewAnswersThePagesPanels) {
    auto view = web::WebView::create(ui::Rect(0, 0, 320, 480));
    web::WebViewDriver page(view);
    page.alert("未安装");
    EXPECT_FALSE(ui::AlertDriver::top()) << "nothing installed: the platform shows nothing";

    // The web view already exists at this point, so installing must also take effect for views
    // made earlier.
    WebViewAlertPanels::install();
    page.alert("已保存");
    auto shown = ui::AlertDriver::top();
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->message, "已保存");
    EXPECT_TRUE(ui::AlertDriver::tapButton("确定"));

    for (const auto& [button, answer] : {std::pair{"确定", true}, std::pair{"取消", false}}) {
        SCOPED_TRACE(button);
        // Queued first because confirm blocks. The text is copied into the lambda by name, since
        // before C++20 a structured binding cannot be captured directly.
        rt::DispatchQueue::main()->asyncAfter(0.1, [b = std::string(button)] { ui::AlertDriver::tapButton(b); });
        EXPECT_EQ(page.confirm("确定要离开吗？"), answer);
    }
    EXPECT_EQ(page.prompt("姓名", "张三"), "");
    EXPECT_FALSE(ui::AlertDriver::top());
}

}  // namespace
}  // namespace frame_test
