// The subjects screen (the home module "huodong": its pages of subjects,
// the "More" row, a subject row opening the subject screen, leaving) and
// the activities screen (its pages, the end of the list, the item page with
// the activity services, a failed first page filled from the database).

#include <memory>
#include <string>
#include <vector>

#include "app/news/News.h"
#include "app/news/screens/QVInfor_MainTabBarController.h"
#include "app/news/Subject.h"
#include "app/news/subjects/QVHuoDongNewsListView.h"
#include "app/news/subjects/QVHuoDongViewController.h"
#include "app/news/subjects/SubjectListViewController.h"
#include "app/news/subjects/SubjectNewsViewController.h"
#include "app/news/subjects/tests/subjects_fixture.h"
#include "app/shell/dispatch/HomePushModel.h"
#include "app/storage/DataBase.h"
#include "backend/Envelope.h"
#include "platform/ui/app/DeviceProfile.h"
#include "platform/ui/controllers/NavigationController.h"
#include "platform/ui/views/Label.h"

namespace subjects_test {
namespace {

// Drives the subjects and activities screens through taps, pulls and a scripted server, then
// checks the rows, the requests and the screens that open. The helpers below open a screen and let
// it settle, so each test starts with the first page already handled. Paging is checked from two
// sides, by the rows held and by the page numbers the server was asked for, so a superfluous
// request shows up even when the rows look right.
constexpr const char* kSubjectsPath = "/news/main/subjectnewslist";
constexpr const char* kActivitiesPath = "/huodong/main/RegularNewsList";

// Where a view's lower edge lies on the screen.
double screenBottom(const ui::View& view) { return view.convertRectToView(view.bounds(), nullptr).maxY(); }

// The opening helpers can return null, so each test asserts the screen before using it.
class ActivitiesTest : public SubjectsTest {
protected:
    // The subjects screen as the home page's module "huodong" opens it.
    std::shared_ptr<SubjectNewsViewController> openModule() {
        // The module is pushed from host, which therefore has to be on the screen first.
        openHost();
        HomePushModel::pushNextControllerWithDic(base::Dictionary{{"opentype", "0"}, {"openlink", "huodong"}}, host);
        loop.advance(1.0);  // the animated presentation
        settleWithPictures();
        // The dispatcher presents over the host's navigation stack.
        auto stack = std::dynamic_pointer_cast<ui::NavigationController>(navigation->presentedViewController());
        // Null covers both a module that opened nothing and one that opened something other than a
        // filled navigation stack.
        if (!stack || stack->viewControllers().empty()) return nullptr;
        return std::dynamic_pointer_cast<SubjectNewsViewController>(stack->viewControllers().front());
    }

    std::shared_ptr<QVHuoDongViewController> openActivities() {
        auto screen = std::dynamic_pointer_cast<QVHuoDongViewController>(
            ScreenTable::makeScreen("QVHuoDongViewController"));
        // An EXPECT is used because the fatal ASSERT macros work only in functions returning void;
        // the caller asserts the result itself.
        EXPECT_TRUE(screen);
        if (screen) presentOverHost(screen);
        return screen;
    }

    static std::vector<std::string> newsIds(const NewsListView& list) {
        std::vector<std::string> ids;
        for (const auto& row : list.dataList()) {
            // Rows of another type are passed over, while a News without an id shows up as "?", so
            // it cannot go unnoticed in a comparison.
            if (auto news = std::dynamic_pointer_cast<News>(row)) ids.push_back(news->newsId.value_or("?"));
        }
        return ids;
    }

    std::vector<std::string> pagesAskedFor(const std::string& path) const {
        std::vector<std::string> pages;
        // A request without a page adds an empty string instead of being skipped, so it still
        // breaks the expected sequence.
        for (const auto& query : queriesFor(path)) pages.push_back(query.findString("page") ? *query.findString("page") : "");
        return pages;
    }
};

TEST_F(ActivitiesTest, the_module_opens_the_subjects_whose_full_pages_keep_the_more_row) {
    auto screen = openModule();
    ASSERT_TRUE(screen);
    EXPECT_EQ(screen->titleLabel()->text(), "活动");
    // Centred on a 320-point width: (320 - 44) / 2 puts the box at x 138.
    EXPECT_EQ(screen->titleLabel()->frame(), ui::Rect((320 - 44) / 2.0, 0, 44, 44));
    EXPECT_EQ(screen->titleLabel()->textAlignment(), ui::TextAlignment::Left);
    auto& list = *screen->subjectList();
    // Outside the news section no bar covers the foot of the screen.
    EXPECT_DOUBLE_EQ(screenBottom(*list.tableView()), 568);
    EXPECT_TRUE(list.subjectList());
    EXPECT_EQ(list.dataList().size(), 10u);
    EXPECT_EQ(list.tableView()->numberOfRowsInSection(0), 11);  // ten and "More"

    // Each pull past the end asks for one further page, and the pages must settle before the next
    // pull.
    pullPastEnd(list);
    settleWithPictures();
    pullPastEnd(list);
    settleWithPictures();
    EXPECT_EQ(pagesAskedFor(kSubjectsPath), (std::vector<std::string>{"1", "2", "3"}));
    // Two full pages and a last one of nine: 10 + 10 + 9.
    EXPECT_EQ(list.dataList().size(), 29u);
    EXPECT_EQ(list.tableView()->numberOfRowsInSection(0), 29);  // a page of nine ends the list
}

TEST_F(ActivitiesTest, the_subjects_screen_takes_its_tall_nib_only_on_a_568_point_screen) {
    // The factory reads the screen height when it is called, so the device has to be chosen before
    // each group of checks.
    useDevice(ui::DeviceProfile::iPhone35Inch());
    // On the shorter screen an empty name is handed on as it is; the factory does not fill in the
    // class name.
    EXPECT_EQ(SubjectNewsViewController::initWithNibName()->nibName(), "");
    EXPECT_EQ(SubjectNewsViewController::initWithNibName("SubjectNewsViewController")->nibName(), "SubjectNewsViewController");
    useDevice(ui::DeviceProfile::iPhone4Inch());
    EXPECT_EQ(SubjectNewsViewController::initWithNibName()->nibName(), "SubjectNewsNextViewController");
    EXPECT_EQ(SubjectNewsViewController::initWithNibName("SubjectNewsViewController")->nibName(),
              "SubjectNewsNextViewController");
}

TEST_F(ActivitiesTest, the_news_sections_fourth_tab_lists_the_subjects) {
    auto section = QVInfor_MainTabBarController::create();
    // Asking for the view loads it without presenting the section, which is enough to look at its
    // tabs.
    section->view();
    // Fatal, because the next line indexes the fourth tab.
    ASSERT_EQ(section->viewControllers().size(), QVInfor_MainTabBarController::kTabCount);
    auto tab = section->viewControllers()[3];
    // A tab may be wrapped in a navigation stack, in which case its first screen is the one to
    // test.
    if (auto stack = std::dynamic_pointer_cast<ui::NavigationController>(tab)) tab = stack->viewControllers().front();
    EXPECT_TRUE(std::dynamic_pointer_cast<SubjectNewsViewController>(tab));
}

TEST_F(ActivitiesTest, as_the_fourth_tab_the_list_ends_at_the_sections_bottom_bar) {
    auto section = QVInfor_MainTabBarController::create();
    // Unlike the test before, this one presents the section, since it taps a button and measures
    // positions on the screen.
    presentOverHost(section);
    settleWithPictures();
    ASSERT_TRUE(ui::TouchDriver::tap(*section->bottomButtons()[3]));
    auto tab = std::dynamic_pointer_cast<SubjectNewsViewController>(section->selectedViewController());
    ASSERT_TRUE(tab);
    // Pending layout is applied before the edges are measured.
    tab->view()->layoutIfNeeded();
    const auto& bar = *section->bottomView();
    // Both edges are converted to screen coordinates and compared with each other, so the test
    // does not depend on the height of the bar.
    EXPECT_DOUBLE_EQ(screenBottom(*tab->subjectList()->tableView()),
                     bar.convertRectToView(bar.bounds(), nullptr).origin.y);
}

// Before system 7 the view begins below the status bar: the list is still
// the screen's height less 64, ending at the screen's foot, and as the
// fourth tab at the section's bottom bar.
TEST_F(ActivitiesTest, before_system_7_the_list_ends_at_the_screens_foot_or_the_sections_bar) {
    useDevice(ui::DeviceProfile::iPhone4Inch().withSystemVersion("6.1"));
    registerSubjectScreens();
    auto screen = openModule();
    ASSERT_TRUE(screen);
    // The frame is in the coordinates of the view, which itself starts 20 points down: 20 + 44 +
    // 504 gives the 568 checked next.
    EXPECT_EQ(screen->subjectList()->frame(), ui::Rect(0, 44, 320, 568 - 64));
    EXPECT_DOUBLE_EQ(screenBottom(*screen->subjectList()->tableView()), 568);

    auto section = QVInfor_MainTabBarController::create();
    presentOverHost(section);
    settleWithPictures();
    ASSERT_TRUE(ui::TouchDriver::tap(*section->bottomButtons()[3]));
    auto tab = std::dynamic_pointer_cast<SubjectNewsViewController>(section->selectedViewController());
    ASSERT_TRUE(tab);
    tab->view()->layoutIfNeeded();
    const auto& bar = *section->bottomView();
    EXPECT_DOUBLE_EQ(screenBottom(*tab->subjectList()->tableView()),
                     bar.convertRectToView(bar.bounds(), nullptr).origin.y);
}

TEST_F(ActivitiesTest, a_subject_row_opens_and_loads_the_subject_screen) {
    auto screen = openModule();
    ASSERT_TRUE(screen);
    tapListRow(*screen->subjectList(), 0);
    loop.advance(1.0);
    settleWithPictures();
    // The subjects screen sits in a navigation stack, so the subject screen is looked for as
    // presented by that stack.
    auto subject = std::dynamic_pointer_cast<SubjectListViewController>(
        screen->navigationController()->presentedViewController());
    ASSERT_TRUE(subject);
    EXPECT_EQ(subject->subject()->subjectId.value_or(""), "s01");
    // Exactly one request: a screen that loaded its subject twice on opening would fail here.
    EXPECT_EQ(requestsFor("/subject/s01.html").size(), 1u);
    EXPECT_EQ(subject->newsList().size(), 2u);
}

TEST_F(ActivitiesTest, leaving_the_subjects_leaves_the_grid_channel) {
    auto screen = openModule();
    ASSERT_TRUE(screen);
    // Entered after the screen is open, so the back button is what has to clear it.
    GlobalStatus::enterGridChannel();
    ASSERT_TRUE(ui::TouchDriver::tap(*screen->backButton()));
    // Checked before the loop advances: the channel is left during the tap itself, not when the
    // dismissal has finished.
    EXPECT_FALSE(GlobalStatus::stayInGridChannel());
    loop.advance(1.0);
    settleWithPictures();
    EXPECT_FALSE(navigation->presentedViewController());
}

TEST_F(ActivitiesTest, the_activities_page_until_the_end_and_open_with_the_activity_services) {
    auto screen = openActivities();
    ASSERT_TRUE(screen);
    EXPECT_EQ(screen->titleBarView()->titleLabel()->text(), "活动");
    auto& list = *screen->listView();
    EXPECT_TRUE(list.isHuodong());
    EXPECT_EQ(list.dataList().size(), 10u);

    pullPastEnd(list);
    settleWithPictures();
    // The second page brings two items, 10 + 2, and being short it marks the end of the list.
    EXPECT_EQ(list.dataList().size(), 12u);
    EXPECT_TRUE(list.isend());
    pullPastEnd(list);
    settleWithPictures();
    // The second pull sent nothing, because the list had already ended.
    EXPECT_EQ(pagesAskedFor(kActivitiesPath), (std::vector<std::string>{"1", "2"}));

    // A pull-to-refresh starts again at page 1.
    list.reloadTableViewDataSource();
    settleWithPictures();
    EXPECT_EQ(pagesAskedFor(kActivitiesPath), (std::vector<std::string>{"1", "2", "1"}));
    // Ten and not 22: the first page replaces the rows held instead of being added to them.
    EXPECT_EQ(list.dataList().size(), 10u);

    // Scrolls back to the top, so that row 1 is in view for the tap.
    ui::ScrollDriver::drag(list.tableView(), ui::Point(0, 0), 1);
    tapListRow(list, 1);
    settleWithPictures();
    auto detail = placeholderOver(*screen);
    ASSERT_TRUE(detail);
    EXPECT_EQ(detail->screenClassName(), "NewsDetailViewController");
    const base::Value* isHuodong = detail->properties().find("isHuodong");
    // Fatal, because the pointer is used on the next line.
    ASSERT_TRUE(isHuodong);
    EXPECT_TRUE(isHuodong->boolValue());
    EXPECT_EQ(detail->properties().findInt("index"), 1);
}

TEST_F(ActivitiesTest, the_activities_list_fills_the_content_as_channel_minus_one_and_back_dismisses) {
    auto screen = openActivities();
    ASSERT_TRUE(screen);
    auto& list = *screen->listView();
    // The list covers the whole content view, so no strip is left beside or below it.
    EXPECT_EQ(list.frame(), screen->contentView()->bounds());
    EXPECT_EQ(list.publicTag(), NewsListView::kActivitiesList);
    EXPECT_EQ(list.curChannelId(), std::optional<std::string>("-1"));
    ASSERT_TRUE(list.refreshHeaderView());
    ASSERT_TRUE(screen->titleBarView()->backButton());
    ASSERT_TRUE(ui::TouchDriver::tap(*screen->titleBarView()->backButton()));
    loop.advance(1.0);
    settleWithPictures();
    // This screen was presented directly over host, so host is asked here and not the navigation
    // stack.
    EXPECT_FALSE(host->presentedViewController());
}

TEST_F(ActivitiesTest, a_failed_first_page_fills_the_empty_list_from_the_database) {
    // The stored items must be in the database before the screen opens, since its first load fails
    // at once and falls back on them.
    std::vector<std::shared_ptr<base::Object>> stored;
    for (const char* id : {"h90", "h91"}) {
        auto news = News::create();
        news->newsId = id;
        news->channelId = QVHuoDongViewController::kChannelId;
        news->title = std::string("存档活动") + id;
        stored.push_back(news);
    }
    Resource::sharedResource()->db()->saveNewsList(stored, QVHuoDongViewController::kChannelId);
    // Only the request for page 1 is made to fail, by closing the connection without an answer.
    server.route("host.new", "GET", std::string(kActivitiesPath) + "?page=1", backend::Reply{.fault = backend::Fault::CloseWithoutReply});

    auto screen = openActivities();
    ASSERT_TRUE(screen);
    // Comparing the whole vector also proves that the alert appears just once.
    EXPECT_EQ(alertMessages(), std::vector<std::string>{NewsListView::kNoServerMessage});
    // The stored items come back in the order in which they were saved.
    EXPECT_EQ(newsIds(*screen->listView()), (std::vector<std::string>{"h90", "h91"}));
}

}  // namespace
}  // namespace subjects_test
