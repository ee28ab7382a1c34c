#pragma once

// The weibo circle's fixture: the kit's backend screen fixture (the local
// backend with its reply folder, every host mapped to it, the main loop on a
// virtual clock) over the application's own bundle and appearance, helpers
// that open the circle and wait for its pages, and the shared state the
// screens touch reset.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/kit/nav/NotBuiltYetViewController.h"
#include "app/kit/nav/ScreenTable.h"
#include "app/kit/tests/backend_screen_fixture.h"
#include "app/share/social/VekSMController.h"
#include "app/share/weibo/CommentAndForwardViewController.h"
#include "app/share/weibo/WeiBoQuanViewController.h"
#include "app/share/weibo/WeiboLinks.h"
#include "app/storage/GlobalStatus.h"
#include "app/util/Util.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/sdk/StandInLog.h"
#include "platform/sdk/analytics/AppAnalytics.h"
#include "platform/sdk/share/ShareClient.h"
#include "platform/sdk/toast/Toast.h"
#include "platform/ui/alerts/ModalStack.h"
#include "platform/ui/controllers/NavigationController.h"
#include "platform/ui/drivers/AlertDriver.h"
#include "platform/ui/drivers/ViewQuery.h"
#include "platform/web/testing/WebViewDriver.h"

namespace weibo_test {

class WeiboTest : public kit_test::BackendScreenTest {
protected:
    void TearDown() override {
        loop.settle();
        screen.reset();
        kit_test::BackendScreenTest::TearDown();
    }

    // The screens open over the application's own bundle and appearance
    // (its pictures and the network clients' settings files).
    std::optional<std::string> appBundle() override { return std::string(QV_RESOURCES_DIR); }

    void resetState() override {
        kit_test::BackendScreenTest::resetState();
        ScreenTable::resetForTesting();
        GlobalStatus::reset();
        VekSMController::resetForTesting();
        sdk::ShareClient::shared().resetForTesting();
        fnd::UserDefaults::resetStandardUserDefaults();
        sdk::StandInLog::shared().clear();
        sdk::AppAnalytics::resetForTesting();
        sdk::Toast::clearRecord();
    }

    // The circle as the root of the window's stack, its first list loaded
    // and its load report taken.
    void openCircle() {
        screen = WeiBoQuanViewController::create();
        showInNavigation(screen);
        waitForPages();
    }

    // Lets slides and presentations finish and every page load end.
    void waitForPages() {
        for (int round = 0; round < 4; ++round) {
            loop.advance(0.5);
            ASSERT_TRUE(loop.runUntil([&] { return !anyPageLoading(); }));
            ASSERT_TRUE(loop.settle());
        }
    }

    bool anyPageLoading() const {
        for (const WeiBoQuanWebViewController* page : pages()) {
            if (page && page->weiBoWebView() && page->weiBoWebView()->isLoading()) return true;
        }
        return false;
    }

    std::vector<const WeiBoQuanWebViewController*> pages() const {
        return {screen->mainWebViewController().get(), screen->personalWebViewController().get(),
                screen->detailWebViewController().get()};
    }

    static web::WebViewDriver driverOf(const WeiBoQuanWebViewController& page) {
        return web::WebViewDriver(page.weiBoWebView());
    }

    // The x of a page's view (on screen at 0).
    static double xOf(const WeiBoQuanWebViewController& page) { return page.viewIfLoaded()->frame().origin.x; }

    // What the circle presented: the class a placeholder stands for and its
    // properties.
    struct Presented {
        std::string className;
        base::Dictionary properties;
    };
    std::optional<Presented> presented() const {
        auto shown = screen->presentedViewController();
        if (!shown) shown = navigation->presentedViewController();
        auto placeholder = std::dynamic_pointer_cast<NotBuiltYetViewController>(shown);
        if (!placeholder) return std::nullopt;
        return Presented{placeholder->screenClassName(), placeholder->properties()};
    }

    // The type menu's row buttons, top to bottom.
    std::vector<std::shared_ptr<ui::Button>> typeRows() const {
        std::vector<std::shared_ptr<ui::Button>> rows;
        for (auto& button : ui::query::findAll<ui::Button>(screen->weiBoTypeView())) {
            if (button->name() == "type") rows.push_back(button);
        }
        std::sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) { return a->tag() < b->tag(); });
        return rows;
    }

    std::string weiboPath(const std::string& tail) const { return "/weibo/" + tail; }
    static std::string base() { return weibo::weiboBase(); }

    std::shared_ptr<WeiBoQuanViewController> screen;
};

}  // namespace weibo_test
