#pragma once

// The fixture of the subject and activities screens' tests: the backend
// fixture with this library's screens in the screen table, over the
// application's own bundle (its pictures and database schema) and bar
// background.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/kit/nav/NotBuiltYetViewController.h"
#include "app/kit/nav/ScreenTable.h"
#include "app/kit/tests/backend_screen_fixture.h"
#include "app/network/ReachabilityManager.h"
#include "app/news/rows/NewsPreview.h"
#include "app/news/screens/NewsListView.h"
#include "app/news/subjects/SubjectScreens.h"
#include "app/storage/GlobalStatus.h"
#include "app/storage/Resource.h"
#include "platform/sdk/analytics/AppAnalytics.h"
#include "platform/sdk/imagecache/ImageCache.h"
#include "platform/sdk/imagecache/WebImageManager.h"
#include "platform/ui/drivers/AlertDriver.h"
#include "platform/ui/drivers/ScrollDriver.h"
#include "platform/ui/drivers/TableDriver.h"
#include "platform/ui/drivers/TouchDriver.h"

namespace subjects_test {

class SubjectsTest : public kit_test::BackendScreenTest {
protected:
    std::optional<std::string> appBundle() override { return QV_RESOURCES_DIR; }

    void SetUp() override {
        kit_test::BackendScreenTest::SetUp();
        registerSubjectScreens();
    }

    void TearDown() override {
        loop.settle();
        sdk::WebImageManager::sharedManager().cancelAll();
        kit_test::BackendScreenTest::TearDown();
    }

    void resetState() override {
        kit_test::BackendScreenTest::resetState();
        ScreenTable::resetForTesting();
        GlobalStatus::reset();
        Resource::freeResource();
        sdk::AppAnalytics::resetForTesting();
        sdk::ImageCache::sharedImageCache().clearMemory();
        ReachabilityManager::sharedInstance()->setStatus(true);
    }

    // A host screen at the root of the window's stack: what presents the
    // screens under test.
    std::shared_ptr<ui::ViewController> openHost() {
        host = ui::ViewController::create();
        showInNavigation(host);
        return host;
    }

    // Presents `screen` over a fresh host and lets the first replies come.
    void presentOverHost(const std::shared_ptr<ui::ViewController>& screen) {
        openHost();
        host->presentViewController(screen, ui::Animated::No);
        settleWithPictures();
    }

    // The placeholder `presenter` presents (the class it stands for and
    // the values it was opened with), or nothing.
    static std::shared_ptr<NotBuiltYetViewController> placeholderOver(const ui::ViewController& presenter) {
        return std::dynamic_pointer_cast<NotBuiltYetViewController>(presenter.presentedViewController());
    }

    static std::vector<std::string> alertMessages() {
        std::vector<std::string> messages;
        for (const auto& alert : ui::AlertDriver::visible()) messages.push_back(alert.message);
        return messages;
    }

    // Taps the row view's tap button of a visible row of a news list.
    static void tapListRow(NewsListView& list, long row) {
        auto cell = list.tableView()->cellForRowAtIndexPath(ui::IndexPath::forRow(row, 0));
        ASSERT_TRUE(cell) << "row " << row << " is not visible";
        for (long tag : {NewsListView::kNewsViewTag, NewsListView::kSubjectViewTag}) {
            if (auto view = std::dynamic_pointer_cast<NewsPreview>(cell->contentView()->viewWithTag(tag))) {
                ASSERT_TRUE(ui::TouchDriver::tap(*view->bottomBtn()));
                return;
            }
        }
        FAIL() << "row " << row << " has no row view";
    }

    // Pulls the list up past its end, beyond its next-page mark, which asks
    // for the next page.
    static void pullPastEnd(NewsListView& list) {
        auto& table = *list.tableView();
        const double end = std::max(0.0, table.contentSize().height - table.frame().size.height);
        ui::ScrollDriver::drag(list.tableView(), ui::Point(0, end + 20), 1);
    }

    std::shared_ptr<ui::ViewController> host;
};

}  // namespace subjects_test
