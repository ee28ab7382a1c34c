// Pictures of the home page: every advert block in its header, the news
// rows, a header without a banner, and the second page; and the run path:
// `scripts/run-app` in snapshot mode against the local backend.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "app/shell/home/HomeSecondViewController.h"
#include "app/shell/tests/shell_fixture.h"
#include "platform/foundation/FileManager.h"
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
// application in snapshot mode in a fresh application folder.
TEST(HomeRunTest, the_run_script_draws_the_filled_home_page_from_the_local_backend) {
    const std::filesystem::path folder = std::filesystem::path(QV_RENDER_OUTPUT_DIR) / "home_run";
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder / "root");
    const std::string png = (folder / "home.png").string();
    const std::string command = "QV_APP_ROOT='" + (folder / "root").string() + "' '" QV_RUN_APP "' '" QV_BUILD_DIR
                                "' --snapshot '" + png + "' > '" + (folder / "log.txt").string() + "' 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0) << "see " << (folder / "log.txt").string();
    auto bytes = fnd::dataWithContentsOfFile(png);
    ASSERT_TRUE(bytes);
    auto image = ui::Image::imageWithData(std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()), 2.0);
    ASSERT_TRUE(image);
    render::SnapshotOptions options;
    options.goldenDir = QV_RENDER_GOLDEN_DIR;
    options.outputDir = QV_RENDER_OUTPUT_DIR;
    const auto result = render::matchGolden(*image, "home_run", options);
    EXPECT_TRUE(result.passed) << result.message;
}

}  // namespace
