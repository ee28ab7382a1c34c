// The subject screen: loading the subject's link (header, sections, rows,
// the click report), a subject without sections, failures and subjects
// without a link, reloading, a tap opening the item page within its
// section, and the golden picture.

#include <memory>
#include <string>

#include "app/kit/lists/GlimRefreshTableHeaderView.h"
#include "app/news/ImageShow.h"
#include "app/news/News.h"
#include "app/news/Subject.h"
#include "app/news/rows/NewsRowViews.h"
#include "app/news/subjects/SubjectListViewController.h"
#include "app/news/subjects/tests/subjects_fixture.h"
#include "backend/Envelope.h"
#include "platform/render/Snapshot.h"
#include "platform/ui/controls/SmallControls.h"
#include "platform/ui/views/Label.h"

namespace subjects_test {
namespace {

// Drives the subject screen against a test backend, from the request for the subject's link to the
// table, the alerts and the page a tap opens. Most tests go through open(), which makes the screen
// by name, presents it over a fresh host and lets the replies come, so the checks after it see a
// settled screen. The load starts when the screen is made, before it is presented. Requests and
// clicks add up over a test, so later counts include what earlier screens sent.
constexpr const char* kSubjectLink = "http://m.quvimarsk.test/subject/s01.html";

// std::nullopt gives a subject with no link, while an empty string is a link that is present but
// empty; the failure test needs the two kept apart.
std::shared_ptr<Subject> subject(const std::string& id, const std::string& title, std::optional<std::string> link) {
    auto made = Subject::create();
    made->subjectId = id;
    made->title = title;
    made->link = std::move(link);
    return made;
}

class SubjectScreenTest : public SubjectsTest {
protected:
    // Opens the subject by name, as the news lists do.
    std::shared_ptr<SubjectListViewController> open(const std::shared_ptr<Subject>& shown) {
        auto screen = std::dynamic_pointer_cast<SubjectListViewController>(ScreenTable::makeScreen(
            "SubjectListViewController", base::Dictionary{{"subject", std::static_pointer_cast<base::Object>(shown)}}));
        // ASSERT_TRUE returns void, so it cannot stand in a function with a result. A failed
        // lookup is recorded here and null is returned, which the callers assert on.
        EXPECT_TRUE(screen);
        if (screen) presentOverHost(screen);
        return screen;
    }

    // Asks the screen's data source methods and not the drawn cells, so rows out of view count
    // too. A section reads title:rows, as in 最新进展:3, with ? for a missing title.
    static std::vector<std::string> sectionTitles(SubjectListViewController& screen) {
        std::vector<std::string> titles;
        auto& table = *screen.subjectsTableView();
        for (long section = 0; section < screen.numberOfSectionsInTableView(table); ++section) {
            titles.push_back(screen.titleForHeaderInSection(table, section).value_or("?") + ":" +
                             std::to_string(screen.numberOfRowsInSection(table, section)));
        }
        return titles;
    }
};

TEST_F(SubjectScreenTest, the_link_fills_the_header_and_the_sections_and_the_click_is_reported) {
    auto screen = open(subject("s01", "专题：城市更新三年行动", kSubjectLink));
    ASSERT_TRUE(screen);

    // Exactly one request: presenting the screen must not load the link again after its creation
    // has.
    ASSERT_EQ(requestsFor("/subject/s01.html").size(), 1u);
    EXPECT_TRUE(requestsFor("/subject/s01.html")[0].queryPairs().empty());
    const auto clicks = queriesFor("/news/stat/click");
    ASSERT_EQ(clicks.size(), 1u);
    EXPECT_EQ(clicks[0].findString("news_id") ? *clicks[0].findString("news_id") : "", "s01");
    EXPECT_EQ(clicks[0].findString("news_type") ? *clicks[0].findString("news_type") : "", "4");

    // The subject had no picture: the reply's becomes its picture.
    ASSERT_TRUE(screen->subject()->image_Image);
    EXPECT_EQ(screen->subject()->image_Image->src.value_or(""), "http://static.broadcaster.test/news/s1.png");
    EXPECT_EQ(sectionTitles(*screen), (std::vector<std::string>{"最新进展:3", "深度解读:3"}));
    EXPECT_FALSE(screen->subjectListUpdatingIndicator()->isAnimating());
    EXPECT_TRUE(alertMessages().empty());

    // A row without a picture address still has a picture record.
    auto row = SubjectListViewController::newsFrom(
        (*screen->newsList()[0].asDictionary()->findArray("list"))[1], SubjectListViewController::ForTap::No);
    ASSERT_TRUE(row->image_Image);
    // The fallback ? tells the two cases apart: an address that is present but empty gives "", a
    // missing one would give ?.
    EXPECT_EQ(row->image_Image->src.value_or("?"), "");
    EXPECT_FALSE(row->newsId);
}

// The reply for s01 carries s1.png, as the test above shows, so finding n1.png proves that a reply
// does not overwrite the subject's own picture. After the second load there must still be two
// sections; appending would leave four.
TEST_F(SubjectScreenTest, a_subject_with_a_picture_keeps_it_and_a_reload_replaces_the_sections) {
    auto shown = subject("s01", "专题", kSubjectLink);
    shown->image_Image = ImageShow::create();
    shown->image_Image->src = "http://static.broadcaster.test/news/n1.png";
    auto screen = open(shown);
    ASSERT_TRUE(screen);
    EXPECT_EQ(screen->subject()->image_Image->src.value_or(""), "http://static.broadcaster.test/news/n1.png");

    screen->loadSubjectList(shown);
    settleWithPictures();
    EXPECT_EQ(sectionTitles(*screen), (std::vector<std::string>{"最新进展:3", "深度解读:3"}));
    EXPECT_EQ(requestsFor("/subject/s01.html").size(), 2u);
}

TEST_F(SubjectScreenTest, a_reply_for_a_subject_since_replaced_is_dropped) {
    // The first subject's request is on its way when the screen is given
    // another subject; its reply must not fill the other one.
    auto screen = std::dynamic_pointer_cast<SubjectListViewController>(ScreenTable::makeScreen(
        "SubjectListViewController",
        base::Dictionary{{"subject", std::static_pointer_cast<base::Object>(subject("s01", "专题", kSubjectLink))}}));
    ASSERT_TRUE(screen);
    auto other = subject("s02", "专题：夏季防汛", "http://m.quvimarsk.test/subject/s02.html");
    screen->loadSubjectList(other);
    presentOverHost(screen);

    // The first request did go out, so what follows checks a dropped reply and not a load that
    // never started. Had the reply been used, s1.png or the sections of s01 would show up below.
    ASSERT_EQ(requestsFor("/subject/s01.html").size(), 1u);
    ASSERT_TRUE(other->image_Image);
    EXPECT_EQ(other->image_Image->src.value_or(""), "http://static.broadcaster.test/news/s2.png");
    EXPECT_TRUE(screen->newsList().empty());
    EXPECT_EQ(screen->subjectsTableView()->numberOfSections(), 0);
    EXPECT_EQ(alertMessages(), std::vector<std::string>{SubjectListViewController::kNoSectionsMessage});
    EXPECT_FALSE(screen->subjectListUpdatingIndicator()->isAnimating());
}

// The trigger is called directly, without pulling the table. No reply can have come right after
// it, so the screen counts as reloading; settling delivers the reply, which clears the flag.
TEST_F(SubjectScreenTest, an_attached_refresh_header_reloads_the_subject_and_hears_when_it_has_come) {
    auto screen = open(subject("s01", "专题", kSubjectLink));
    ASSERT_TRUE(screen);
    auto header = GlimRefreshTableHeaderView::create(ui::Rect(0, -60, 320, 60));
    header->setDelegate(screen);
    screen->subjectsTableView()->addSubview(header);
    screen->setRefreshHeaderView(header);

    screen->glimRefreshTableHeaderDidTriggerRefresh(*header);
    EXPECT_TRUE(screen->reloading());
    EXPECT_TRUE(screen->glimRefreshTableHeaderDataSourceIsLoading(*header));
    settleWithPictures();
    EXPECT_FALSE(screen->reloading()) << "the reply ends the refresh";
    EXPECT_EQ(requestsFor("/subject/s01.html").size(), 2u);
    EXPECT_EQ(sectionTitles(*screen), (std::vector<std::string>{"最新进展:3", "深度解读:3"}));
}

// Two kinds of empty are kept apart: s02 has no sections, which raises the alert, while s03 has a
// section without rows, which keeps its place and title, as in 图片报道:0.
TEST_F(SubjectScreenTest, a_subject_without_sections_says_so_and_an_empty_section_shows_its_header) {
    auto empty = open(subject("s02", "专题：夏季防汛", "http://m.quvimarsk.test/subject/s02.html"));
    ASSERT_TRUE(empty);
    EXPECT_EQ(alertMessages(), std::vector<std::string>{SubjectListViewController::kNoSectionsMessage});
    EXPECT_EQ(empty->subjectsTableView()->numberOfSections(), 0);

    ASSERT_TRUE(ui::AlertDriver::tapButton("确定"));
    auto partly = open(subject("s03", "专题：文明城市创建", "http://m.quvimarsk.test/subject/s03.html"));
    ASSERT_TRUE(partly);
    EXPECT_EQ(sectionTitles(*partly), (std::vector<std::string>{"创建动态:2", "图片报道:0"}));
}

// The click count runs on through the whole test: s01, s05 and s09 make three, the blank id makes
// four, and the subject without an id adds none. A click is therefore reported even when the load
// fails or there is no link.
TEST_F(SubjectScreenTest, a_failed_load_only_stops_the_indicator_and_no_link_loads_nothing) {
    // The route is replaced before open(), because making the screen already sends the request. A
    // connection closed without a reply is a failed load, not an answer without sections, hence no
    // alert.
    server.route("host.shareNewsTo", "GET", "/subject/s01.html", backend::Reply{.fault = backend::Fault::CloseWithoutReply});
    auto failed = open(subject("s01", "专题", kSubjectLink));
    ASSERT_TRUE(failed);
    EXPECT_FALSE(failed->subjectListUpdatingIndicator()->isAnimating());
    EXPECT_TRUE(failed->newsList().empty());
    EXPECT_TRUE(alertMessages().empty());

    // Another subject whose load fails: the header stays on the one shown,
    // since only a reply shows the kept subject again.
    const auto shownFirst = failed->subjectView()->subject();
    failed->loadSubjectList(subject("s05", "另一个专题", "http://m.quvimarsk.test/subject/s05-missing.html"));
    settleWithPictures();
    // The screen takes the new subject at once, while its header view still holds the first. The
    // next line compares pointers, so an equal copy would not pass.
    EXPECT_EQ(failed->subject()->subjectId.value_or(""), "s05");
    EXPECT_EQ(failed->subjectView()->subject(), shownFirst);
    EXPECT_FALSE(failed->subjectListUpdatingIndicator()->isAnimating());

    auto unlinked = open(subject("s09", "富媒体专题", std::nullopt));
    ASSERT_TRUE(unlinked);
    EXPECT_TRUE(unlinked->newsList().empty());
    EXPECT_FALSE(unlinked->subjectListUpdatingIndicator()->isAnimating());
    const auto clicks = queriesFor("/news/stat/click");
    ASSERT_EQ(clicks.size(), 3u);
    EXPECT_EQ(*clicks[2].findString("news_id"), "s09");

    // An empty id and link are still the subject's own: the click carries
    // the empty id and the request for the empty address fails quietly.
    auto blank = open(subject("", "空专题", std::string()));
    ASSERT_TRUE(blank);
    settleWithPictures();
    EXPECT_TRUE(blank->newsList().empty());
    EXPECT_FALSE(blank->subjectListUpdatingIndicator()->isAnimating());
    const auto blankClicks = queriesFor("/news/stat/click");
    ASSERT_EQ(blankClicks.size(), 4u);
    EXPECT_EQ(*blankClicks[3].findString("news_id"), "");

    // A subject handed over without an id (a content link that names none)
    // has no id at all: nothing is reported and nothing loads.
    auto unnamed = std::dynamic_pointer_cast<SubjectListViewController>(ScreenTable::makeScreen(
        "SubjectListViewController", base::Dictionary{{"subject", base::Dictionary{{"title", "专题"}}}}));
    ASSERT_TRUE(unnamed);
    // Presented by hand because open() takes a Subject, and this case hands over a plain
    // dictionary from which the screen makes its own.
    presentOverHost(unnamed);
    settleWithPictures();
    EXPECT_FALSE(unnamed->subject()->subjectId);
    EXPECT_FALSE(unnamed->subject()->link);
    EXPECT_FALSE(unnamed->subjectListUpdatingIndicator()->isAnimating());
    EXPECT_EQ(queriesFor("/news/stat/click").size(), 4u);
}

// The tapped row is row 2 of section 1, the sixth in the table. The page gets the rows of that
// section alone, so the index is 2 and not 5, and the ids start at sn04.
TEST_F(SubjectScreenTest, a_tap_opens_the_item_page_on_its_row_within_its_section) {
    auto screen = open(subject("s01", "专题：城市更新三年行动", kSubjectLink));
    ASSERT_TRUE(screen);
    ui::ScrollDriver::drag(screen->subjectsTableView(), ui::Point(0, 200), 1);
    ASSERT_TRUE(ui::TableDriver::tapRow(screen->subjectsTableView(), ui::IndexPath::forRow(2, 1)));
    settleWithPictures();

    // A placeholder stands in for the detail page and keeps the class name and the values it was
    // opened with, so the hand-over can be checked without the real page.
    auto detail = placeholderOver(*screen);
    ASSERT_TRUE(detail);
    EXPECT_EQ(detail->screenClassName(), "NewsDetailViewController");
    const base::Array* list = detail->properties().findArray("newsList");
    ASSERT_TRUE(list);
    ASSERT_EQ(list->size(), 3u);
    std::vector<std::string> ids;
    for (const auto& record : *list) ids.push_back(record.asObject<News>()->newsId.value_or("?"));
    EXPECT_EQ(ids, (std::vector<std::string>{"sn04", "sn05", "sn06"}));
    EXPECT_EQ(detail->properties().findInt("index"), 2);
    EXPECT_EQ((*list)[2].asObject<News>()->link.value_or(""), "http://m.quvimarsk.test/news/10106.html");
}

// With a subject, the screen height alone decides: 4-inch takes the Next file, and the grid
// channel plays no part. Without one, the grid channel comes first and puts Grid before the given
// name or the default, so a 4-inch screen named Other gives GridOther. Outside the grid channel
// the 4-inch screen takes the Next file whatever the name, and the 3.5-inch one keeps the name as
// given, even when empty.
TEST_F(SubjectScreenTest, the_interface_file_follows_the_tall_screen_and_without_a_subject_the_grid_channel) {
    struct Case {
        const char* what;
        ui::DeviceProfile profile;
        bool grid;
        std::string given;
        const char* withSubject;
        const char* withoutSubject;
    };
    const Case cases[] = {
        {"3.5-inch", ui::DeviceProfile::iPhone35Inch(), false, "", "SubjectListViewController", ""},
        {"3.5-inch, named", ui::DeviceProfile::iPhone35Inch(), false, "Other", "SubjectListViewController", "Other"},
        {"4-inch", ui::DeviceProfile::iPhone4Inch(), false, "", "SubjectListNextViewController",
         "SubjectListNextViewController"},
        {"4-inch, named", ui::DeviceProfile::iPhone4Inch(), false, "Other", "SubjectListNextViewController",
         "SubjectListNextViewController"},
        {"grid, 3.5-inch", ui::DeviceProfile::iPhone35Inch(), true, "", "SubjectListViewController",
         "GridSubjectListViewController"},
        {"grid, 4-inch, named", ui::DeviceProfile::iPhone4Inch(), true, "Other", "SubjectListNextViewController",
         "GridOther"},
    };
    for (const auto& c : cases) {
        // Device and channel must be in place before the screens are made, since both feed the
        // choice of the file.
        useDevice(c.profile);
        if (c.grid) {
            GlobalStatus::enterGridChannel();
        } else {
            GlobalStatus::leaveGridChannel();
        }
        EXPECT_EQ(SubjectListViewController::initWithSubject(Subject::create())->nibName(), c.withSubject) << c.what;
        EXPECT_EQ(SubjectListViewController::initWithNibName(c.given)->nibName(), c.withoutSubject) << c.what;
    }
    // The last case ends inside the grid channel, which is global state, so it is left here.
    GlobalStatus::leaveGridChannel();
}

TEST_F(SubjectScreenTest, the_back_button_dismisses_the_screen) {
    auto screen = open(subject("s01", "专题", kSubjectLink));
    ASSERT_TRUE(screen);
    ASSERT_TRUE(ui::TouchDriver::tap(*screen->backButton()));
    loop.advance(1.0);
    settleWithPictures();
    EXPECT_FALSE(host->presentedViewController());
}

TEST_F(SubjectScreenTest, the_subject_screen_shows_its_header_and_sections) {
    auto screen = open(subject("s01", "专题：城市更新三年行动", kSubjectLink));
    ASSERT_TRUE(screen);
    // The picture is taken after open() has settled, so the rows and pictures from the replies are
    // in place when it is compared.
    const auto result = render::snapshotScreen("subject_screen", goldenOptions());
    EXPECT_TRUE(result.passed) << result.message;
}

}  // namespace
}  // namespace subjects_test
