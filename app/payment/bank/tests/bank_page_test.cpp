// The bank's payment page: the title of each page, the toolbar by history
// and loading, the toolbar on a phone and a pad, the activity indicator,
// leaving by the bar's back item, and the own bar's back modes.

#include <future>
#include <memory>
#include <string>
#include <vector>

#include "app/payment/bank/CCBWebViewController.h"
#include "bank_fixture.h"
#include "platform/foundation/testing/NotificationRecorder.h"
#include "platform/ui/app/DeviceProfile.h"
#include "platform/ui/app/Screen.h"
#include "platform/ui/controllers/NavigationController.h"
#include "platform/ui/drivers/ViewQuery.h"
#include "platform/web/testing/WebViewDriver.h"

namespace bank_test {
namespace {

// Holds a reply on the server until the test opens it (at the latest when
// it goes away, so the server never waits on a finished test).
class PageGate {
public:
    ~PageGate() { open(); }
    void open() {
        if (!opened_) {
            opened_ = true;
            promise_.set_value();
        }
    }
    std::shared_future<void> future() const { return future_; }

private:
    std::promise<void> promise_;
    std::shared_future<void> future_ = promise_.get_future().share();
    bool opened_ = false;
};

class BankPageTest : public BankTest {
protected:
    // The page pushed by a payer screen over a root, as the coach payment
    // pushes it: toolbar asked for, one-step back.
    std::shared_ptr<CCBWebViewController> pushPage(bool toolbar = true, const std::string& address = kPayPage) {
        root = ui::ViewController::create();
        payer = ui::ViewController::create();
        navigation = ui::NavigationController::create(root);
        window->setRootViewController(navigation);
        // The opposite of what the page asks for, so that the page's choice
        // shows.
        navigation->setToolbarHidden(toolbar);
        navigation->pushViewController(payer, ui::Animated::No);
        auto page = std::dynamic_pointer_cast<CCBWebViewController>(ScreenTable::makeScreen(
            "CCBWebViewController",
            base::Dictionary{{"URL", address}, {"selectBool", toolbar}, {"selectNum", std::int64_t{10}}}));
        navigation->pushViewController(page, ui::Animated::No);
        return page;
    }

    bool waitForTitle(const std::shared_ptr<CCBWebViewController>& page, const std::string& title) {
        return loop.runUntil([&] {
            return !page->mainWebView()->isLoading() && page->navigationItem()->title() == title;
        });
    }

    // The page's view as it loads: the screen below the status bar.
    static double loadedHeight() { return ui::Screen::mainScreen().applicationFrame().size.height; }

    static std::string reloadOrStop(const CCBWebViewController& page) {
        const auto system = page.toolbarItems().at(5)->systemItem();
        if (system == ui::BarButtonSystemItem::Stop) return "stop";
        if (system == ui::BarButtonSystemItem::Refresh) return "refresh";
        return "other";
    }

    ui::ViewControllerPtr root, payer;
};

TEST_F(BankPageTest, the_title_follows_each_pages_document_title_and_history_drives_the_arrows) {
    auto page = pushPage();
    EXPECT_EQ(page->selectNum(), 10);
    EXPECT_EQ(page->availableActions(), 3u);
    ASSERT_TRUE(waitForTitle(page, "建设银行网上支付"));
    EXPECT_EQ(page->mainWebView()->frame(), ui::Rect(0, 0, 320, loadedHeight() - 44));
    EXPECT_FALSE(page->backBarButtonItem()->isEnabled());
    EXPECT_FALSE(page->forwardBarButtonItem()->isEnabled());

    ASSERT_TRUE(web::WebViewDriver(page->mainWebView()).clickLink("确认支付"));
    ASSERT_TRUE(waitForTitle(page, "支付确认"));
    EXPECT_TRUE(page->backBarButtonItem()->isEnabled());
    EXPECT_FALSE(page->forwardBarButtonItem()->isEnabled());

    page->backBarButtonItem()->sendAction();
    ASSERT_TRUE(waitForTitle(page, "建设银行网上支付"));
    EXPECT_FALSE(page->backBarButtonItem()->isEnabled());
    EXPECT_TRUE(page->forwardBarButtonItem()->isEnabled());
    EXPECT_EQ(navigation->toolbar()->tintColor(), ui::Color::grayColor());
}

TEST_F(BankPageTest, stop_shows_while_a_page_loads_with_the_indicator_on_and_refresh_after) {
    PageGate gate;
    server.handle("host.bankPage", "GET", "/ccb/slow", [future = gate.future()](const backend::RecordedRequest&) {
        future.wait();
        return backend::Reply::html("<html><head><title>慢页面</title></head></html>");
    });
    auto page = pushPage(true, "http://content.quvimarsk.test:8001/ccb/slow");
    ASSERT_TRUE(loop.runUntil([&] { return indicatorOn(); }));
    EXPECT_EQ(reloadOrStop(*page), "stop");
    gate.open();
    ASSERT_TRUE(waitForTitle(page, "慢页面"));
    EXPECT_FALSE(indicatorOn());
    EXPECT_EQ(reloadOrStop(*page), "refresh");

    // A failed load turns the indicator off and brings refresh back too.
    PageGate second;
    server.handle("host.bankPage", "GET", "/ccb/slow", [future = second.future()](const backend::RecordedRequest&) {
        future.wait();
        return backend::Reply::html("<html></html>");
    });
    page->reloadClicked();
    ASSERT_TRUE(loop.runUntil([&] { return indicatorOn(); }));
    web::WebViewDriver(page->mainWebView()).failLoad(-1009);
    ASSERT_TRUE(loop.runUntil([&] { return !indicatorOn(); }));
    EXPECT_EQ(reloadOrStop(*page), "refresh");
}

TEST_F(BankPageTest, the_toolbar_follows_select_bool_on_a_phone_and_is_left_alone_on_a_pad) {
    auto shown = pushPage(true);
    EXPECT_FALSE(navigation->isToolbarHidden());
    navigation->popViewControllerAnimated(ui::Animated::No);
    EXPECT_TRUE(navigation->isToolbarHidden());

    auto hidden = pushPage(false);
    EXPECT_TRUE(navigation->isToolbarHidden());

    useDevice(ui::DeviceProfile::iPad());
    for (bool before : {true, false}) {
        root = ui::ViewController::create();
        navigation = ui::NavigationController::create(root);
        window->setRootViewController(navigation);
        navigation->setToolbarHidden(before);
        auto page = CCBWebViewController::initWithAddress(kPayPage);
        page->setSelectBool(before);  // the opposite of what a phone would do
        navigation->pushViewController(page, ui::Animated::No);
        EXPECT_EQ(navigation->isToolbarHidden(), before);
        navigation->popViewControllerAnimated(ui::Animated::No);
        EXPECT_EQ(navigation->isToolbarHidden(), before);
    }
}

TEST_F(BankPageTest, back_tells_the_payer_once_and_leaves_one_screen) {
    auto page = pushPage();
    ASSERT_TRUE(waitForTitle(page, "建设银行网上支付"));
    fnd::testing::NotificationRecorder left(CCBWebViewController::kLeftNotification);
    auto back = page->navigationItem()->leftBarButtonItem();
    ASSERT_TRUE(back);
    auto button = std::dynamic_pointer_cast<ui::Button>(back->customView());
    ASSERT_TRUE(button);
    button->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
    loop.advance(1);
    EXPECT_EQ(left.records().size(), 1u);
    EXPECT_EQ(navigation->viewControllers(), (std::vector<ui::ViewControllerPtr>{root, payer}));
    EXPECT_FALSE(indicatorOn());
}

TEST_F(BankPageTest, the_own_bar_returns_by_its_mode) {
    struct Case {
        std::int32_t mode;
        int screensBelow;
        std::size_t left;
    };
    // Mode 1 returns to the screen two below the page, or leaves the page
    // alone when only one lies below; mode 10 leaves the page; others stay.
    for (const Case& c : {Case{1, 3, 2}, Case{1, 1, 1}, Case{10, 3, 3}, Case{0, 3, 4}}) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << ", below " << c.screensBelow);
        navigation = ui::NavigationController::create(ui::ViewController::create());
        window->setRootViewController(navigation);
        for (int i = 1; i < c.screensBelow; ++i) navigation->pushViewController(ui::ViewController::create(), ui::Animated::No);
        auto page = CCBWebViewController::initWithAddress(kPayPage);
        page->setSelectNum(c.mode);
        navigation->pushViewController(page, ui::Animated::No);
        page->initNavigation();
        auto back = ui::query::find<ui::Button>(page->ownBar(), "ownBarBack");
        ASSERT_TRUE(back);
        EXPECT_TRUE(ui::query::findByText(page->ownBar(), "建行支付"));
        back->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
        loop.advance(1);
        EXPECT_EQ(navigation->viewControllers().size(), c.left);
        loop.settle();
    }
}

TEST_F(BankPageTest, the_whole_height_goes_to_the_page_with_differ_tag_one) {
    auto page = CCBWebViewController::initWithAddress(kPayPage);
    page->setDifferTag(1);
    navigation = ui::NavigationController::create(page);
    window->setRootViewController(navigation);
    EXPECT_EQ(page->mainWebView()->frame().size.height, loadedHeight());
    loop.settle();
}

}  // namespace
}  // namespace bank_test
