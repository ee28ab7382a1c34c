// The picture grid: page 1, load-more to the last page, pull-down back to
// page 1 alone, the spinners ending on failed pages too, a tap opening the
// item's gallery, and the golden picture.

#include <memory>
#include <string>
#include <vector>

#include "app/news/imagenews/ImageNews.h"
#include "app/news/imagenews/ImageNewsThumbnailsVC.h"
#include "app/news/screens/QVInfor_MainTabBarController.h"
#include "app/storage/WSOperation.h"
#include "app/news/imagenews/tests/imagenews_fixture.h"
#include "backend/Envelope.h"
#include "backend/testing/ReplyGate.h"
#include "platform/render/Snapshot.h"
#include "platform/ui/controls/SmallControls.h"
#include "platform/ui/views/Label.h"

namespace imagenews_test {
namespace {

// Runs the picture grid screen against paged replies and checks the list, the spinners and the
// requests together. Opening the screen asks for page 1; load-more and pull-down go through the
// grid to the list model, which places the pages and tells observers the page number it has
// reached. A test that changes the first answer must therefore set its route before the grid
// opens, and one that changes a later answer does so between pages. One test leaves the screen out
// and feeds the old service's replies straight to the model.
constexpr const char* kListPath = "/news/main/imageNewsList";

// Opens the grid and turns the request log and the model's list into plain lists of page numbers
// and ids, which the tests can compare in one line.
class ImageGridTest : public ImageNewsTest {
protected:
    // Makes the screen through the screen table by its name, then settles, so page 1 has been
    // answered when this returns. A fatal assertion is not possible in a function that returns a
    // value, hence the null result, which the caller asserts on.
    std::shared_ptr<ImageNews> openGrid() {
        auto screen = std::dynamic_pointer_cast<ImageNews>(ScreenTable::makeScreen("ImageNews"));
        EXPECT_TRUE(screen);
        if (!screen) return nullptr;
        showInNavigation(screen);
        settleWithPictures();
        return screen;
    }

    // Lists the pages in the order asked, over the whole test and for whichever screen asked.
    // Tests that open more than one grid, or care about the latest request only, use the size or
    // the last entry.
    std::vector<std::string> pagesAskedFor() const {
        std::vector<std::string> pages;
        for (const auto& query : queriesFor(kListPath)) pages.push_back(*query.findString("page"));
        return pages;
    }

    // The seed reply of the reply folder, once the gate has opened.
    static backend::Handler seedReplyAfter(const backend::testing::ReplyGate& gate) {
        // The handler keeps the future and not the gate, so it stays usable after the gate has
        // gone out of scope. Until the gate opens, the request stays unanswered.
        return [opened = gate.future()](const backend::RecordedRequest&) {
            opened.wait();
            return backend::Reply::passToFiles();
        };
    }

    static std::vector<std::string> ids(const ImageNews& screen) {
        std::vector<std::string> found;
        for (const auto& item : screen.imageNewsListModel()->allNews()) found.push_back(item->newsID);
        return found;
    }
};

TEST_F(ImageGridTest, pages_load_to_the_end_and_a_pull_down_shows_page_one_alone) {
    auto screen = openGrid();
    ASSERT_TRUE(screen);
    auto& model = *screen->imageNewsListModel();
    // The seed list holds 24 items in pages of 10, 10 and 4, the source of the totals in this and
    // the following tests.
    EXPECT_EQ(model.allNews().size(), 10u);
    EXPECT_FALSE(screen->activity()->isAnimating());
    EXPECT_TRUE(screen->imageList()->bCanLoadingMore());
    // The item whose title is null shows an empty title.
    EXPECT_EQ(model.allNews()[1]->title, "");
    EXPECT_EQ(model.allNews()[0]->link, "http://api.quvimarsk.test/news/imagenews/i01.json");

    // The second call must be swallowed while page 2 is on its way. Otherwise the log would show
    // page 2 twice or run on to another page, and not read 1, 2, 3.
    screen->gridViewBeginLoadMore(*screen->imageList());
    screen->gridViewBeginLoadMore(*screen->imageList());  // asked again while the page is on its way
    settleWithPictures();
    screen->gridViewBeginLoadMore(*screen->imageList());
    settleWithPictures();
    EXPECT_EQ(pagesAskedFor(), (std::vector<std::string>{"1", "2", "3"}));
    EXPECT_EQ(model.allNews().size(), 24u);
    EXPECT_EQ(model.pageNumberReady(), 3u);
    EXPECT_FALSE(model.bCanGetNextPage());
    EXPECT_FALSE(screen->imageList()->bCanLoadingMore());
    EXPECT_FALSE(screen->imageList()->bLoadingMore());

    // Page 1 replaces the 24 items held, leaving 10, and the page count falls back from 3 to 1.
    // Load-more was switched off at the end of the list and has to come on again.
    screen->gridVieweBeginRefresh(*screen->imageList());
    settleWithPictures();
    EXPECT_EQ(pagesAskedFor().back(), "1");
    EXPECT_EQ(ids(*screen).size(), 10u);
    EXPECT_EQ(ids(*screen).front(), "i01");
    EXPECT_EQ(model.pageCountReady(), 1u);
    EXPECT_TRUE(screen->imageList()->bCanLoadingMore());
    // The next load-more asks for page 2 again.
    screen->gridViewBeginLoadMore(*screen->imageList());
    settleWithPictures();
    EXPECT_EQ(pagesAskedFor().back(), "2");
}

TEST_F(ImageGridTest, a_title_or_address_of_another_kind_reads_empty_while_the_id_keeps_a_numbers_digits) {
    // The rows try a number, an array and an object in each text field, with a sound row last as a
    // control. The route is set before the grid opens, as opening is what asks for page 1.
    server.route("host.new", "GET", std::string(kListPath) + "?page=1",
                 backend::Reply::json(R"({"errorCode":0,"errorMsg":"","data":{"isend":true,"list":[
                   {"imagenews_id":7,"title":12,"imgurl":12,"link":12},
                   {"imagenews_id":"8","title":[12],"imgurl":[12],"link":[12]},
                   {"imagenews_id":"9","title":{"a":1},"imgurl":{"a":1},"link":{"a":1}},
                   {"imagenews_id":"10","title":"组图","imgurl":"http://img.test/10.png","link":"http://m.test/10"}]}})"));
    auto screen = openGrid();
    ASSERT_TRUE(screen);
    const auto& items = screen->imageNewsListModel()->allNews();
    ASSERT_EQ(items.size(), 4u);
    // The id alone accepts a number: 7 becomes "7", while the 12 given as a title in the same row
    // reads as empty.
    EXPECT_EQ(items[0]->newsID, "7");
    for (std::size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(items[i]->title, "");
        EXPECT_EQ(items[i]->imageURL, "");
        EXPECT_EQ(items[i]->link, "");
    }
    EXPECT_EQ(items[3]->title, "组图");
    EXPECT_EQ(items[3]->link, "http://m.test/10");
}

TEST_F(ImageGridTest, failed_pages_end_the_spinners_and_change_nothing) {
    auto screen = openGrid();
    ASSERT_TRUE(screen);
    auto& grid = *screen->imageList();
    server.route("host.new", "GET", std::string(kListPath) + "?page=2", backend::Reply{.status = 500});
    // Goes through the grid's own loadMore and not the screen's handler, because the grid's
    // loading flag is under test: it must be seen on first, or its being off later would say
    // nothing.
    grid.loadMore(grid);
    ASSERT_TRUE(grid.bLoadingMore());
    settleWithPictures();
    EXPECT_FALSE(grid.bLoadingMore());
    EXPECT_EQ(screen->imageNewsListModel()->allNews().size(), 10u);

    // This reply is valid JSON with a good status but no envelope, so it fails at a later point
    // than the 500 above. Both must end the spinner and leave the ten items and page number 1 as
    // they were.
    server.route("host.new", "GET", std::string(kListPath) + "?page=1", backend::Reply::json("[1,2]"));
    grid.VekTaNGridRefreshDidTriggerRefresh(*grid.refreshHeaderView());
    ASSERT_TRUE(grid.bReloading());
    settleWithPictures();
    EXPECT_FALSE(grid.bReloading());
    EXPECT_EQ(screen->imageNewsListModel()->allNews().size(), 10u);
    EXPECT_EQ(screen->imageNewsListModel()->pageNumberReady(), 1u);
}

TEST_F(ImageGridTest, a_failed_first_page_stops_the_activity_over_the_empty_grid) {
    server.route("host.new", "GET", std::string(kListPath) + "?page=1", backend::Reply{.status = 500});
    auto screen = openGrid();
    ASSERT_TRUE(screen);
    EXPECT_FALSE(screen->activity()->isAnimating());
    EXPECT_TRUE(screen->imageNewsListModel()->allNews().empty());
    // Page number 0 means that no page has been placed yet, which tells a failed start from an
    // empty first page.
    EXPECT_EQ(screen->imageNewsListModel()->pageNumberReady(), 0u);
}

// Page 2 on its way while a pull-down's page 1 replaces the list, whichever
// was asked first: page 2 comes after the fresh page 1 and is not placed
// (the list would show page 1 followed by a page of the list that went), and
// the next load-more asks page 2 again.
TEST_F(ImageGridTest, a_further_page_that_comes_after_a_fresh_page_one_is_not_placed) {
    for (const bool pullDownFirst : {false, true}) {
        SCOPED_TRACE(pullDownFirst ? "pull-down asked first" : "load-more asked first");
        // On the second pass the first pass's handlers are still in place, but their gates have
        // been opened, so the new screen's first page comes through.
        auto screen = openGrid();
        ASSERT_TRUE(screen);
        auto& grid = *screen->imageList();
        auto& model = *screen->imageNewsListModel();
        backend::testing::ReplyGate pageOne;
        backend::testing::ReplyGate pageTwo;
        server.handle("host.new", "GET", std::string(kListPath) + "?page=1", seedReplyAfter(pageOne));
        server.handle("host.new", "GET", std::string(kListPath) + "?page=2", seedReplyAfter(pageTwo));
        // The log still holds the first pass's requests, so the wait below counts two more from
        // here. Both requests must be out before a gate opens, or the answers could not cross.
        const std::size_t asked = pagesAskedFor().size();
        if (pullDownFirst) screen->gridVieweBeginRefresh(grid);
        grid.loadMore(grid);
        if (!pullDownFirst) screen->gridVieweBeginRefresh(grid);
        ASSERT_TRUE(loop.runUntil([&] { return pagesAskedFor().size() == asked + 2; }));

        int pageOnes = 0;
        auto observation = model.observePageNumberReady([&pageOnes](std::uint64_t page) {
            if (page == 1) ++pageOnes;
        });
        // The gates fix the order of arrival whichever request went first: page 1 is opened and
        // seen to be placed before page 2 is let go.
        pageOne.open();
        ASSERT_TRUE(loop.runUntil([&] { return pageOnes == 1; }));
        pageTwo.open();
        // The late page is thrown away, yet its spinner still has to end; a grid left in its
        // loading state could not ask for more.
        ASSERT_TRUE(loop.runUntil([&] { return !grid.bLoadingMore(); }));
        settleWithPictures();
        EXPECT_EQ(ids(*screen).size(), 10u);
        EXPECT_EQ(ids(*screen).back(), "i10");
        EXPECT_EQ(model.pageCountReady(), 1u);
        EXPECT_TRUE(grid.bCanLoadingMore());

        // The dropped page did not count as loaded, so the next request is for page 2 and not 3,
        // and the list grows from 10 to 20.
        grid.loadMore(grid);
        settleWithPictures();
        EXPECT_EQ(pagesAskedFor().back(), "2");
        EXPECT_EQ(ids(*screen).size(), 20u);
        EXPECT_EQ(model.pageCountReady(), 2u);
    }
}

// The old web service's pages: page 1 (no "requiredPage", or one that is
// no text) replaces the list, a further page appends, and a further page
// exists while fewer items than "str" are held; other methods are ignored.
TEST_F(ImageGridTest, the_old_services_pages_replace_or_extend_the_list_up_to_its_total) {
    auto model = ImageNewListModel::create();
    auto operation = WSOperation::operationWithType(ImageNewListModel::kGetImageNewsListMethod, model);
    // Builds rows in the old service's shape, with "newsId" and the address nested under "image"
    // and "src"; the new host's rows use "imagenews_id" and a flat "imgurl".
    auto items = [](std::initializer_list<const char*> ids) {
        base::Array list;
        for (const char* id : ids) {
            list.push_back(base::Value(base::Dictionary{
                {"newsId", id}, {"title", std::string("组图") + id},
                {"image", base::Dictionary{{"src", std::string("http://img.test/") + id + ".png"}}}}));
        }
        return list;
    };
    std::vector<std::uint64_t> told;
    auto observation = model->observePageNumberReady([&told](std::uint64_t page) { told.push_back(page); });
    const auto ids = [&model] {
        std::vector<std::string> found;
        for (const auto& item : model->allNews()) found.push_back(item->newsID);
        return found;
    };

    // Two items are held against a total of 5, so a further page exists. The observer has heard 0
    // and then 1 by the time the first page is in.
    model->wsopt(*operation, base::Value(base::Dictionary{{"str", "5"}, {"list", items({"a", "b"})}}));
    EXPECT_EQ(ids(), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(model->allNews()[0]->title, "组图a");
    EXPECT_EQ(model->allNews()[0]->imageURL, "http://img.test/a.png");
    EXPECT_TRUE(model->bCanGetNextPage());
    EXPECT_EQ(told, (std::vector<std::uint64_t>{0, 1}));

    // Page 2 adds three items to the two held, which reaches the total of 5 exactly, and the next
    // page is off.
    model->wsopt(*operation, base::Value(base::Dictionary{
                                 {"str", "5"}, {"list2", base::Dictionary{{"requiredPage", "2"}}}, {"list", items({"c", "d", "e"})}}));
    EXPECT_EQ(ids(), (std::vector<std::string>{"a", "b", "c", "d", "e"}));
    EXPECT_FALSE(model->bCanGetNextPage());
    EXPECT_EQ(model->pageCountReady(), 2u);
    EXPECT_EQ(model->pageNumberReady(), 2u);

    // A page number that is no text counts as page 1.
    model->wsopt(*operation, base::Value(base::Dictionary{
                                 {"str", "5"}, {"list2", base::Dictionary{{"requiredPage", 2}}}, {"list", items({"f"})}}));
    EXPECT_EQ(ids(), (std::vector<std::string>{"f"}));
    EXPECT_EQ(model->pageCountReady(), 1u);
    EXPECT_EQ(model->pageNumberReady(), 1u);
    EXPECT_TRUE(model->bCanGetNextPage());

    // Adding 1 to the method gives an operation the model does not handle; its reply must leave
    // the list at f.
    auto other = WSOperation::operationWithType(ImageNewListModel::kGetImageNewsListMethod + 1, model);
    model->wsopt(*other, base::Value(base::Dictionary{{"str", "1"}, {"list", items({"g"})}}));
    EXPECT_EQ(ids(), (std::vector<std::string>{"f"}));
}

TEST_F(ImageGridTest, a_tap_opens_the_items_gallery) {
    auto screen = openGrid();
    ASSERT_TRUE(screen);
    screen->gridViewDidSelectCellAtIndexPath(*screen->imageList(), ui::IndexPath::forRow(0, 0));
    loop.advance(1.0);
    settleWithPictures();
    auto gallery = galleryOver(*navigation);
    ASSERT_TRUE(gallery);
    EXPECT_EQ(screen->title(), "返回");
    // The screen holds on to the model of the gallery it opened, so the ready state, the ten
    // pictures and the share link can be read from the screen itself.
    ASSERT_TRUE(screen->currentGalleryModel());
    EXPECT_TRUE(screen->currentGalleryModel()->bReady());
    EXPECT_EQ(screen->currentGalleryModel()->news.size(), 10u);
    EXPECT_EQ(screen->currentGalleryModel()->shareLink, "http://m.quvimarsk.test/imagenews/i01.html");
    EXPECT_EQ(screen->currentGarrey()->navigationBar()->titleLabel()->text(), "图片1/10");
    const auto clicks = queriesFor("/news/stat/click");
    // One tap must report one click, carrying the id of the chosen item.
    ASSERT_EQ(clicks.size(), 1u);
    EXPECT_EQ(*clicks[0].findString("news_type"), "3");
    EXPECT_EQ(*clicks[0].findString("news_id"), "i01");
}

TEST_F(ImageGridTest, a_memory_warning_under_the_gallery_lets_go_of_the_grid_and_the_view_comes_back_with_page_one) {
    auto screen = openGrid();
    ASSERT_TRUE(screen);
    screen->gridViewDidSelectCellAtIndexPath(*screen->imageList(), ui::IndexPath::forRow(0, 0));
    loop.advance(1.0);
    settleWithPictures();
    ASSERT_TRUE(galleryOver(*navigation));

    // The grid's view is covered by the gallery at this moment, which is why the warning may
    // unload it; the screen and its list model live on.
    ui::ViewController::simulateMemoryWarning();
    ASSERT_FALSE(screen->isViewLoaded());
    EXPECT_FALSE(screen->imageList());
    // A page that arrives now reaches no grid.
    screen->imageNewsListModel()->getNextPage();
    settleWithPictures();
    // The model still takes page 2 with no grid to show it, so the list holds two pages when the
    // view returns.
    EXPECT_EQ(screen->imageNewsListModel()->pageNumberReady(), 2u);

    navigation->dismissViewControllerAnimated(ui::Animated::No);
    settleWithPictures();
    ASSERT_TRUE(screen->isViewLoaded());
    ASSERT_TRUE(screen->imageList());
    // The view that comes back starts again from page 1, and that page replaces the two held: the
    // log reads 1, 2, 1 and ten items remain.
    EXPECT_EQ(pagesAskedFor(), (std::vector<std::string>{"1", "2", "1"}));
    EXPECT_EQ(ids(*screen).size(), 10u);
    // The new grid has to take over the load-more state from the model, since the flag of the old
    // grid went with it.
    EXPECT_EQ(screen->imageList()->bCanLoadingMore(), screen->imageNewsListModel()->bCanGetNextPage());
}

TEST_F(ImageGridTest, the_screens_take_their_tall_interface_files_only_on_a_568_point_screen) {
    struct Case {
        const char* device;
        ui::DeviceProfile profile;
        const char* grid;
        const char* thumbnails;
    };
    // An empty name loads the interface file named after the class.
    const Case cases[] = {
        {"3.5-inch", ui::DeviceProfile::iPhone35Inch(), "", ""},
        {"4-inch", ui::DeviceProfile::iPhone4Inch(), "ImageNextNews", "ImageNextNewsThumbnailsVC"},
    };
    for (const auto& c : cases) {
        // The device is set before the screens are made, because the interface file is chosen when
        // a screen is created.
        useDevice(c.profile);
        EXPECT_EQ(ImageNews::create()->nibName(), c.grid) << c.device;
        EXPECT_EQ(ImageNewsThumbnailsVC::create()->nibName(), c.thumbnails) << c.device;
    }
}

TEST_F(ImageGridTest, the_news_sections_picture_tab_is_the_grid) {
    auto section = QVInfor_MainTabBarController::create();
    // Asking for the view makes the section load it before its tabs are counted.
    section->view();
    ASSERT_EQ(section->viewControllers().size(), QVInfor_MainTabBarController::kTabCount);
    auto tab = section->viewControllers()[2];
    // A tab may be wrapped in a navigation stack, in which case the screen to check is the first
    // one on it.
    if (auto stack = std::dynamic_pointer_cast<ui::NavigationController>(tab)) tab = stack->viewControllers().front();
    EXPECT_TRUE(std::dynamic_pointer_cast<ImageNews>(tab));
}

TEST_F(ImageGridTest, the_grid_takes_its_tall_nib_only_on_a_568_point_screen) {
    useDevice(ui::DeviceProfile::iPhone35Inch());
    EXPECT_EQ(ImageNews::create()->nibName(), "");
    // The given name is dropped on both devices: the short screen uses the class's own file and
    // the tall one "ImageNextNews", so a caller cannot choose the file.
    EXPECT_EQ(ImageNews::initWithNibName("OtherNews")->nibName(), "") << "the class's own file, whatever is given";
    useDevice(ui::DeviceProfile::iPhone4Inch());
    EXPECT_EQ(ImageNews::create()->nibName(), "ImageNextNews");
    EXPECT_EQ(ImageNews::initWithNibName("OtherNews")->nibName(), "ImageNextNews");
    // Every way of making the screen gives it its list model.
    EXPECT_TRUE(ImageNews::initWithNibName("OtherNews")->imageNewsListModel());
}

TEST_F(ImageGridTest, the_grid_shows_pictures_with_titles_in_two_columns) {
    auto screen = openGrid();
    ASSERT_TRUE(screen);
    // openGrid has already settled the pictures, so the snapshot shows loaded cells and not a grid
    // still waiting for its images.
    const auto result = render::snapshotScreen("image_news_grid", goldenOptions());
    EXPECT_TRUE(result.passed) << result.message;
}

}  // namespace
}  // namespace imagenews_test
