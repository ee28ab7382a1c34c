#pragma once

// The weibo circle's fixture: the kit's backend screen fixture (the local
// backend with its reply folder, every host mapped to it, the main loop on a
// virtual clock) with the circle's pictures drawn in plain colours, helpers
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
#include "platform/web/WebViewDriver.h"

namespace weibo_test {

inline const std::vector<kit_test::Artwork>& artwork() {
    static const std::vector<kit_test::Artwork> pictures = {
        {"Public-NarBar-Image", 320, 64, ui::Color::rgb255(88, 120, 201)},
        {"Public-BackBtn", 50, 44, ui::Color::rgb255(120, 150, 220)},
        {"Public-BackBtnOn", 50, 44, ui::Color::rgb255(70, 100, 180)},
        {"wbq_home", 50, 44, ui::Color::rgb255(120, 150, 220)},
        {"wbq_refresh", 50, 44, ui::Color::rgb255(120, 150, 220)},
        {"wbq_down", 12, 8, ui::Color::whiteColor()},
        {"wbq_type", 121, 149, ui::Color::rgb255(50, 60, 80)},
        {"wbq_commentBar", 320, 44, ui::Color::grey255(242)},
    };
    return pictures;
}

class WeiboTest : public kit_test::BackendScreenTest {
protected:
    void TearDown() override {
        loop.settle();
        screen.reset();
        kit_test::BackendScreenTest::TearDown();
    }

    void writeArtwork(const std::string& folder) override { kit_test::writeArtwork(folder, artwork()); }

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
