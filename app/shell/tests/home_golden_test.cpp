// Pictures of the home page: every advert block in its header, the news
// rows, a header without a banner, and the second page; and the run path:
// `scripts/run-app` in snapshot mode against the local backend, twice.

#include <gtest/gtest.h>

#include "app/shell/home/HomeSecondViewController.h"
#include "app/shell/tests/shell_fixture.h"
#include "platform/render/Renderer.h"
#include "platform/ui/drivers/ScrollDriver.h"

using shell_test::envelopeReply;

namespace {

class HomeGoldenTest : public shell_test::ShellTest {
protected:
    void expectGolden(ui::View& view, const std::string& name) {
        auto image = render::renderView(view, 2.0);
        ASSERT_TRUE(image);
        const auto result = render::matchGolden(*image, name, goldenOptions());
        EXPECT_TRUE(result.passed) << result.message;
    }
    void expectScreenGolden(const std::string& name) {
        const auto result = render::snapshotScreen(name, goldenOptions());
        EXPECT_TRUE(result.passed) << result.message;
    }
};

TEST_F(HomeGoldenTest, the_header_with_every_block_and_the_news_rows) {
    auto home = openHome();
    settle();
    expectGolden(*home->tableHeaderView(), "home_header_all_blocks");
    // Scrolled to the end by a drag: the bar turns solid over the content.
    auto& table = *home->homeTableView();
    ui::ScrollDriver::drag(home->homeTableView(),
                           ui::Point(0, table.contentSize().height - table.frame().size.height));
    settle();
    expectScreenGolden("home_news_rows");
}

TEST_F(HomeGoldenTest, a_header_without_a_banner_starts_with_the_grid) {
    server.route("host.new", "POST", "/systemapi_v38/ad/info/",
                 envelopeReply(R"({"lastTime":3,"dataList":{"pos2":[{"title":"今日限行尾号 3 和 8","img":[]}],)"
                               R"("pos4":[{"title":"城市图书馆夜间开放","img":["http://static.broadcaster.test/ad/ad41.png"]}],)"
                               R"("pos6":[{"title":"全市空气质量持续改善","ftitle":"上月优良天数比例创新高","img":["http://static.broadcaster.test/ad/news63.png"]}]}})"));
    auto home = openHome();
    settle();
    expectScreenGolden("home_without_banner");
}

TEST_F(HomeGoldenTest, the_second_page) {
    auto host = openHome();
    settle();
    auto page = HomeSecondViewController::create();
    page->setBgImage(render::renderScreen({}));
    page->setModelTitle("便民服务");
    page->setModelListArray(base::Array{
        base::Value(base::Dictionary{{"name", "首页图标"}, {"ios_ico", "HomePage_allMark_Image.png"}}),
        base::Value(base::Dictionary{{"name", "默认图标"}, {"ios_ico", "HomePage_Model_defaultImage.png"}}),
        base::Value(base::Dictionary{{"name", "用户"}, {"ios_ico", "Home_UserCenter_Image.png"}})});
    host->presentViewController(page, ui::Animated::No);
    settle();
    expectScreenGolden("home_second_page");
}

// The same road as `make run`: the run script starts the backend and the
// application in snapshot mode. The first run in a fresh application folder
// shows the first-run guide over the advert and caches the backend's
// advert; the second, in the same folder, waits past that advert's show
// time (3 s) and shows the filled home page.
TEST(HomeRunTest, the_run_script_shows_the_guide_first_and_then_the_filled_home_page_from_the_local_backend) {
    auto guide = shell_test::runAppSnapshot("home_run", "", shell_test::AppFolder::Fresh, "first");
    ASSERT_TRUE(guide);
    auto first = render::matchGolden(*guide, "home_run_guide", shell_test::shellGoldenOptions());
    EXPECT_TRUE(first.passed) << first.message;

    auto image = shell_test::runAppSnapshot("home_run", "--wait 4", shell_test::AppFolder::Kept, "second");
    ASSERT_TRUE(image);
    const auto result = render::matchGolden(*image, "home_run", shell_test::shellGoldenOptions());
    EXPECT_TRUE(result.passed) << result.message;
}

}  // namespace
