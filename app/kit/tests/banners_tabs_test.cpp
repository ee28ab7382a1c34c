// The tabbed pager: QVTabBarView over QVInfoViewContainer's paging area.

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "app/kit/banners/QVInfoViewContainer.h"
#include "app/kit/tests/banners_fixture.h"
#include "platform/render/Snapshot.h"
#include "platform/ui/animation/AnimationLog.h"
#include "platform/ui/controllers/ViewController.h"
#include "platform/ui/controls/SmallControls.h"
#include "platform/ui/drivers/ScrollDriver.h"
#include "platform/ui/drivers/TouchDriver.h"
#include "platform/ui/views/ImageView.h"
#include "platform/ui/views/Label.h"

namespace {

// A page that wants to hear when its tab is selected.
class ListeningPage : public ui::View, public QVTabBarViewDelegate {
public:
    // The constructor is protected, so outside code gets a page from here, already held by a
    // shared pointer.
    static std::shared_ptr<ListeningPage> create() { return adopt(new ListeningPage()); }
    void tabBarSelectedIndexChanged(long index) override { told.push_back(index); }
    std::vector<long> told;

protected:
    ListeningPage() : ui::View({}) {}
};

// A screen page that wants to hear it too.
class ListeningScreen : public ui::ViewController, public QVTabBarViewDelegate {
public:
    ListeningScreen() = default;
    void tabBarSelectedIndexChanged(long index) override { told.push_back(index); }
    std::vector<long> told;
};

// Holds three listening views and one listening screen, so a test can check both kinds of content:
// which are attached, and which index each has been told.
class TabsTest : public banners_test::BannersTest {
protected:
    TabsTest() {
        screen = std::make_shared<ListeningScreen>();
        pages = {ListeningPage::create(), ListeningPage::create(), ListeningPage::create()};
        for (const auto& page : pages) page->setBackgroundColor(ui::Color::rgb255(250, 250, 250));
        auto label = ui::Label::create({20, 20, 200, 30});
        label->setText("新闻频道");
        pages[0]->addSubview(label);
    }

    std::shared_ptr<QVInfoViewContainer> make() {
        std::vector<QVModelChannel> channels = {{"新闻", "n1"}, {"直播", "n2"}, {"广播", "n3"}, {"视频", "n4"}};
        // Contents pair with channels by position. The screen sits third, so tab 2 is the screen
        // and tab 3 is pages[2], which is easy to misread in the tests below.
        std::vector<QVInfoContent> contents = {std::shared_ptr<ui::View>(pages[0]), std::shared_ptr<ui::View>(pages[1]),
                                               std::shared_ptr<ui::ViewController>(screen),
                                               std::shared_ptr<ui::View>(pages[2])};
        auto container = QVInfoViewContainer::initWithTabItems(channels, contents, {0, 64, 320, 400});
        window->addSubview(container);
        return container;
    }

    std::vector<std::shared_ptr<ListeningPage>> pages;
    std::shared_ptr<ListeningScreen> screen;
};

TEST_F(TabsTest, CreationShowsTheFirstPageWithItsTabAndMarker) {
    auto container = make();
    auto bar = container->tabBar();
    EXPECT_EQ(bar->frame(), ui::Rect(0, 0, 320, 40));
    EXPECT_EQ(bar->segment()->numberOfSegments(), 4);
    EXPECT_EQ(bar->segment()->titleForSegmentAtIndex(1), "直播");
    EXPECT_EQ(bar->segment()->selectedSegmentIndex(), 0);
    EXPECT_EQ(bar->getCurrentChannel()->channelId, "n1");
    EXPECT_FALSE(bar->bottomImgView()->isHidden());
    // Four tabs share 320 points, so the marker is 320 / 4 = 80 wide and one point high.
    EXPECT_EQ(bar->bottomImgView()->frame().size, ui::Size(80, 1));
    EXPECT_EQ(bar->bottomImgView()->frame().origin.y, 34);

    auto area = container->scrollView();
    // The tab row takes 40 of the container's 400 points and leaves 360 for the pages. Four pages
    // across make 4 × 320 = 1280.
    EXPECT_EQ(area->frame(), ui::Rect(0, 40, 320, 360));
    EXPECT_EQ(area->contentSize(), ui::Size(1280, 360));
    EXPECT_TRUE(area->isPagingEnabled());
    EXPECT_FALSE(area->bounces());
    EXPECT_EQ(pages[0]->superview(), area);
    EXPECT_EQ(pages[0]->frame(), ui::Rect(0, 0, 320, 360));
    // Creation counts as a selection: the first page is attached and told index 0 once.
    EXPECT_EQ(pages[0]->told, (std::vector<long>{0}));
    EXPECT_EQ(pages[1]->superview(), nullptr);
    // Reading the screen's view would load it, so the test asks whether it is loaded instead.
    // Contents stay untouched until their tab is chosen.
    EXPECT_FALSE(screen->isViewLoaded());
}

TEST_F(TabsTest, TheMarkerSlidesUnderTheSelectedTabOverThreeTenths) {
    auto container = make();
    auto bar = container->tabBar();
    // The marker's centre is 80.5 × (tab + 0.5). Tab 1 gives 80.5 × 1.5 = 120.75, tab 3 gives 80.5
    // × 3.5 = 281.75 and tab 0 gives 40.25.
    struct Case {
        long tab;
        double centreX;
    };
    // floor(320 / 4) + 0.5 = 80.5 points per tab.
    for (const Case& c : {Case{1, 120.75}, Case{3, 281.75}, Case{0, 40.25}}) {
        // The log is shared by the whole process, so it is emptied before each tap for the count
        // of one block to mean this tap's animation.
        ui::AnimationLog::shared().clear();
        ASSERT_TRUE(ui::TouchDriver::tap(bar->segment()->convertPointToView(
            bar->segment()->rectForSegment(c.tab).center(), nullptr)));
        // The centre holds its final value as soon as the slide begins, so no time has to pass
        // before it is read.
        EXPECT_EQ(bar->bottomImgView()->center().x, c.centreX);
        EXPECT_EQ(bar->bottomImgView()->center().y, 34.5);
        const auto blocks = ui::AnimationLog::shared().recordsOf(ui::AnimationRecord::Source::ViewBlock);
        ASSERT_EQ(blocks.size(), 1u);
        EXPECT_EQ(blocks[0].duration, QVTabBarView::kMarkerDuration);
        EXPECT_EQ(container->currentPage(), c.tab);
    }
}

TEST_F(TabsTest, ATabTapAttachesItsContentAndTellsIt) {
    auto container = make();
    auto bar = container->tabBar();
    bar->segment()->userSelectSegment(2);
    // Tab 2 scrolls to 2 × 320 = 640. Page 1 is passed over on the way and is not attached.
    EXPECT_EQ(container->scrollView()->contentOffset(), ui::Point(640, 0));
    ASSERT_TRUE(screen->isViewLoaded());
    EXPECT_EQ(screen->view()->superview(), container->scrollView());
    EXPECT_EQ(screen->view()->frame(), ui::Rect(640, 0, 320, 360));
    EXPECT_EQ(screen->told, (std::vector<long>{2}));
    EXPECT_EQ(pages[1]->superview(), nullptr);

    // Once attached, a page stays; selecting its tab again tells it again.
    bar->segment()->userSelectSegment(0);
    container->setCurrentPage(0);
    // The three zeros come from creation, the tab selection and setCurrentPage. The last one does
    // not change the page but is still told.
    EXPECT_EQ(pages[0]->told, (std::vector<long>{0, 0, 0}));
    EXPECT_EQ(screen->view()->superview(), container->scrollView());
}

TEST_F(TabsTest, ASwipeShowsAnEmptyPageUntilItEnds) {
    auto container = make();
    auto area = container->scrollView();
    {
        // The drag stays open inside this block, so the test can look at the pages mid-swipe
        // before letting go with speed.
        auto drag = ui::ScrollDriver::beginDrag(area);
        drag.moveTo({200, 0});
        // At offset 200 more than half of page 1 is in view, yet its content is not attached until
        // the scrolling has ended.
        EXPECT_EQ(pages[1]->superview(), nullptr);
        drag.release({800, 0});
    }
    loop.advance(ui::ScrollView::kDecelerationDuration + 0.1);
    EXPECT_EQ(area->contentOffset(), ui::Point(320, 0));
    EXPECT_EQ(pages[1]->superview(), area);
    // A finished swipe goes through the same steps as a tab tap: the content is attached, told its
    // index, and its tab becomes the selected one.
    EXPECT_EQ(pages[1]->told, (std::vector<long>{1}));
    EXPECT_EQ(container->tabBar()->segment()->selectedSegmentIndex(), 1);
    EXPECT_EQ(container->currentPage(), 1);
}

TEST_F(TabsTest, SwipesCanBeTurnedOffWhileTabsStillWork) {
    auto container = make();
    container->setScrollEnable(false);
    EXPECT_FALSE(container->scrollEnable());
    // With scrolling off the swipe moves nothing, and the wait gives a late deceleration time to
    // show itself.
    ui::ScrollDriver::swipe(container->scrollView(), {800, 0});
    loop.advance(1);
    EXPECT_EQ(container->scrollView()->contentOffset(), ui::Point(0, 0));
    container->tabBar()->segment()->userSelectSegment(3);
    EXPECT_EQ(container->scrollView()->contentOffset(), ui::Point(960, 0));
    // The offset 3 × 320 = 960 belongs to the fourth content, which is pages[2] because the screen
    // takes the third place.
    EXPECT_EQ(pages[2]->superview(), container->scrollView());
}

// A delegate of the tab row alone.
class RowListener : public QVTabBarViewDelegate {
public:
    void tabBarSelectedIndexChanged(long index) override { told.push_back(index); }
    std::vector<long> told;
};

TEST_F(TabsTest, TheRowIsStyledForEveryStateAndTellsEachSelection) {
    auto bar = QVTabBarView::initWithItems({{"新闻", "n1"}, {"直播", "n2"}});
    auto segment = bar->segment();
    EXPECT_EQ(segment->frame(), bar->bounds());
    EXPECT_EQ(segment->segmentedControlStyle(), 2);  // the bar style
    for (ui::ControlState state : {ui::ControlState::Normal, ui::ControlState::Selected, ui::ControlState::Highlighted}) {
        const auto background = segment->backgroundImage(state, ui::BarMetrics::Default);
        ASSERT_NE(background, nullptr);
        // The pictures are compared by name, so the check holds even if the row uses a different
        // image object made from the same picture.
        EXPECT_EQ(background->name(), ui::Image::imageNamed("tabBar_background")->name());
    }
    const auto normal = segment->titleTextAttributes(ui::ControlState::Normal);
    ASSERT_TRUE(normal.has_value());
    EXPECT_EQ(normal->font->pointSize(), 14);
    EXPECT_EQ(normal->textColor, ui::Color::blackColor());
    EXPECT_EQ(normal->shadowColor, ui::Color::whiteColor());
    EXPECT_EQ(normal->shadowOffset, ui::Size(0, 0));
    for (ui::ControlState state : {ui::ControlState::Selected, ui::ControlState::Highlighted}) {
        const auto lit = segment->titleTextAttributes(state);
        ASSERT_TRUE(lit.has_value());
        EXPECT_EQ(lit->textColor, ui::Color::rgb255(92, 190, 233));
    }
    // The marker waits for the first selection.
    EXPECT_TRUE(bar->bottomImgView()->isHidden());
    // The marker is already sized for two tabs, 320 / 2 = 160, though it is still hidden.
    EXPECT_EQ(bar->bottomImgView()->frame(), ui::Rect(0, 34, 160, 1));

    // A selection in code is told like a tap, the one already selected too.
    auto listener = std::make_shared<RowListener>();
    bar->setDelegate(listener);
    bar->setSelectedIndex(1);
    bar->setSelectedIndex(1);
    segment->userSelectSegment(0);
    // Selecting tab 1 twice gives two calls, so a listener must cope with being told the same
    // index again.
    EXPECT_EQ(listener->told, (std::vector<long>{1, 1, 0}));
    EXPECT_EQ(bar->getCurrentChannel()->channelId, "n1");
}

TEST_F(TabsTest, ARowWithoutChannelsHasNothingToMark) {
    auto bar = QVTabBarView::initWithItems({});
    EXPECT_EQ(bar->segment()->numberOfSegments(), 0);
    // Without channels the marker takes its picture's width.
    EXPECT_EQ(bar->bottomImgView()->frame().size.width, ui::Image::imageNamed("tabBar_bottomImage.png")->size().width);
    // Index 0 has no channel behind it. The marker is shown all the same, and the current channel
    // comes back empty.
    bar->setSelectedIndex(0);
    EXPECT_FALSE(bar->bottomImgView()->isHidden());
    EXPECT_FALSE(bar->getCurrentChannel().has_value());

    // A row made from a frame alone has no segmented control, and a selection on it must pass
    // without one.
    auto plain = QVTabBarView::initWithFrame({0, 0, 100, 40});
    EXPECT_EQ(plain->segment(), nullptr);
    plain->setSelectedIndex(1);
    EXPECT_FALSE(plain->getCurrentChannel().has_value());
}

TEST_F(TabsTest, GoldenTabbedPager) {
    auto container = make();
    // The row goes to tab 1 and back to page 0 in code, so the picture also shows that the tab and
    // marker followed the page back.
    container->tabBar()->segment()->userSelectSegment(1);
    container->setCurrentPage(0);
    auto result = render::snapshotScreen("banners_tabs", goldenOptions());
    // The result works as a truth value and carries a message, which is printed when the picture
    // does not match.
    EXPECT_TRUE(result) << result.message;
}

}  // namespace
