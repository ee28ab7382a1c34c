/*
 * Drives a pull-to-refresh header and a load-more footer with simulated drags on a scroll view.
 * The scroll view reports to its delegate, the delegate forwards to the header or footer, and that
 * in turn starts a refresh through a delegate or a callback. While loading, the header or footer
 * holds its place open with a content inset, which the end call takes away again. Bounces and
 * other animations need the main loop to be advanced before the resting position can be checked.
 */
#include "platform/sdk/refresh/ElasticRefreshView.h"
#include "platform/sdk/refresh/RefreshFooterView.h"

#include <gtest/gtest.h>

#include "platform/sdk/StandInLog.h"
#include "platform/testing/MainLoop.h"
#include "platform/ui/app/Application.h"
#include "platform/ui/app/DeviceProfile.h"
#include "platform/ui/controls/SmallControls.h"
#include "platform/ui/drivers/ScrollDriver.h"
#include "platform/ui/scroll/ScrollView.h"
#include "platform/ui/views/Window.h"

namespace {

using sdk::ElasticRefreshView;

// The list view's part: it owns the header through the scroll view, feeds it
// the scroll events and counts start-refresh calls.
class ListOwner : public ui::ScrollViewDelegate, public sdk::ElasticRefreshViewDelegate {
public:
    void scrollViewDidScroll(ui::ScrollView&) override {
        // The reference is weak because the list owns the header as a subview, so it has to be
        // locked for each event and may turn out empty.
        if (auto h = header.lock()) h->scrollViewDidScroll();
    }
    void scrollViewDidEndDragging(ui::ScrollView&, bool) override {
        if (auto h = header.lock()) h->scrollViewDidEndDragging();
    }
    // The count shows how often a refresh was requested; nothing is loaded, and the test itself
    // ends the refresh.
    void elasticRefreshStartRefresh(ElasticRefreshView&) override { ++starts; }

    std::weak_ptr<ElasticRefreshView> header;
    int starts = 0;
};

class RefreshTest : public ::testing::Test {
protected:
    RefreshTest() {
        ui::Application::resetForTesting();
        sdk::StandInLog::shared().clear();
        window = ui::Window::createFullScreen();
        window->makeKeyAndVisible();
        // The list is 400 points high with 1000 points of content, so its largest resting offset
        // is 600. The footer test measures from there.
        list = ui::ScrollView::create(ui::Rect(0, 64, 320, 400));
        list->setContentSize(ui::Size(320, 1000));
        window->addSubview(list);
        header = ElasticRefreshView::create();
        header->setVanishesWhenPulledBack(true);
        header->setBodyColor(ui::Color::rgb255(225, 18, 32));
        header->setOutlineColor(ui::Color::whiteColor());
        header->setOutlineWidth(1);
        header->setBackgroundColor(ui::Color::clearColor());
        // The owner is created by its member initialiser and so already exists here. The link is
        // made in both directions: the header reports starts to the owner, and the owner passes
        // scroll events to the header.
        header->setDelegate(owner);
        owner->header = header;
        list->addSubview(header);
        list->setDelegate(owner);
    }
    ~RefreshTest() override { ui::Application::resetForTesting(); }

    testkit::MainLoop loop;
    ui::ScopedDeviceProfile profile{ui::DeviceProfile::iPhone4Inch()};
    std::shared_ptr<ui::Window> window;
    std::shared_ptr<ui::ScrollView> list;
    std::shared_ptr<ElasticRefreshView> header;
    std::shared_ptr<ListOwner> owner = std::make_shared<ListOwner>();
};

TEST_F(RefreshTest, SitsAboveTheContentAcrossTheListAndStretchesWithThePull) {
    EXPECT_EQ(header->frame(), ui::Rect(0, -ElasticRefreshView::kHeight, 320, ElasticRefreshView::kHeight));
    auto drag = ui::ScrollDriver::beginDrag(list);
    // A negative offset means that the list is pulled down below its top.
    drag.moveTo(ui::Point(0, -40));
    EXPECT_EQ(header->state(), ElasticRefreshView::State::Pulling);
    EXPECT_DOUBLE_EQ(header->stretch(), 40);
    // The header's bottom edge stays on the content's top at 0. Its height follows the pull, so a
    // pull of 40 puts its top at −40.
    EXPECT_EQ(header->frame(), ui::Rect(0, -40, 320, 40));
    drag.moveTo(ui::Point(0, -60));
    EXPECT_DOUBLE_EQ(header->stretch(), 60);
    drag.release();
    // The release came at 60, short of the trigger distance of 75.
    EXPECT_EQ(owner->starts, 0);
}

TEST_F(RefreshTest, APullPastTheTriggerStartsOneRefreshThatStaysOpenUntilEndRefresh) {
    ui::ScrollDriver::pull(list, -(ElasticRefreshView::kTriggerDistance + 10));
    EXPECT_EQ(owner->starts, 1);
    EXPECT_TRUE(header->isLoading());
    EXPECT_TRUE(header->indicator()->isAnimating());
    // The inset keeps room for the header while loading; without it the bounce would carry the
    // list back over it.
    EXPECT_DOUBLE_EQ(list->contentInset().top, ElasticRefreshView::kHeight);
    loop.advance(1);  // the bounce back rests on the open header
    EXPECT_DOUBLE_EQ(list->contentOffset().y, -ElasticRefreshView::kHeight);

    ui::ScrollDriver::pull(list, -(ElasticRefreshView::kTriggerDistance + 40));  // a second pull while loading
    // The drag went further than the first one, but a header that is already loading does not
    // start again.
    EXPECT_EQ(owner->starts, 1);
    loop.advance(1);

    header->endRefresh();
    loop.advance(1);
    EXPECT_FALSE(header->isLoading());
    EXPECT_FALSE(header->indicator()->isAnimating());
    EXPECT_DOUBLE_EQ(list->contentInset().top, 0);
    EXPECT_DOUBLE_EQ(list->contentOffset().y, 0);
    EXPECT_EQ(header->state(), ElasticRefreshView::State::Idle);
    // One pair of events for two pulls: the ignored pull is not logged either.
    EXPECT_EQ(sdk::StandInLog::shared().names("refresh"), (std::vector<std::string>{"startRefresh", "endRefresh"}));

    // Ending the refresh arms the header again, so the same pull counts a second time.
    ui::ScrollDriver::pull(list, -(ElasticRefreshView::kTriggerDistance + 10));
    EXPECT_EQ(owner->starts, 2);
}

TEST_F(RefreshTest, ADropPulledBackVanishesAndCannotTriggerUntilTheListIsBackAtItsTop) {
    {
        auto drag = ui::ScrollDriver::beginDrag(list);
        drag.moveTo(ui::Point(0, -50));
        // Going back from 50 to 40 without having triggered makes the drop vanish. The stretch is
        // then 0 although the list is still pulled by 40.
        drag.moveTo(ui::Point(0, -40));
        EXPECT_TRUE(header->hasVanished());
        EXPECT_DOUBLE_EQ(header->stretch(), 0);
        // This is 95 points, well past the trigger, but within the same drag a vanished drop stays
        // without effect.
        drag.moveTo(ui::Point(0, -(ElasticRefreshView::kTriggerDistance + 20)));
        EXPECT_EQ(owner->starts, 0);
        drag.release();
    }
    loop.advance(1);  // bounced back to the top: the drop is back
    EXPECT_FALSE(header->hasVanished());
    ui::ScrollDriver::pull(list, -(ElasticRefreshView::kTriggerDistance + 10));
    EXPECT_EQ(owner->starts, 1);

    header->endRefresh();
    header->setVanishesWhenPulledBack(false);
    // Lets the list come to rest at its top, so the next drag starts from a settled offset.
    loop.advance(1);
    auto drag = ui::ScrollDriver::beginDrag(list);
    drag.moveTo(ui::Point(0, -50));
    drag.moveTo(ui::Point(0, -40));
    // The same movement as before, with the option off: the drop only shrinks along with the pull.
    EXPECT_FALSE(header->hasVanished());
    EXPECT_DOUBLE_EQ(header->stretch(), 40);
}

TEST_F(RefreshTest, AHiddenHeaderIgnoresTheScrollAndAnUpInsetMovesTheTrigger) {
    header->setHidden(true);
    ui::ScrollDriver::pull(list, -(ElasticRefreshView::kTriggerDistance + 10));
    EXPECT_EQ(owner->starts, 0);
    // Lets the bounce finish before the header is shown again, so it sees nothing of the ignored
    // pull.
    loop.advance(1);

    header->setHidden(false);
    list->setContentInset(ui::EdgeInsets{20, 0, 0, 0});
    // The list's own inset and the header's have to agree. The pull is then measured from the
    // list's resting offset of −20 instead of from 0.
    header->setUpInset(20);
    ui::ScrollDriver::pull(list, -(ElasticRefreshView::kTriggerDistance + 10));  // only 65 past the inset
    EXPECT_EQ(owner->starts, 0);
    loop.advance(1);
    // An offset of −95 is 75 past the inset, exactly the trigger distance, so reaching it is
    // enough.
    ui::ScrollDriver::pull(list, -(ElasticRefreshView::kTriggerDistance + 20));
    EXPECT_EQ(owner->starts, 1);
    // The loading inset is added to the 20 points the list already had and does not replace them.
    EXPECT_DOUBLE_EQ(list->contentInset().top, 20 + ElasticRefreshView::kHeight);
}

// The footer fed by hand, as a list view that owns one forwards to it.
class FooterFeeder : public ui::ScrollViewDelegate {
public:
    void scrollViewDidScroll(ui::ScrollView&) override { footer->scrollViewDidScroll(); }
    void scrollViewDidEndDragging(ui::ScrollView&, bool) override { footer->scrollViewDidEndDragging(); }
    // Owned here as well as by the list, so the forwarding needs no check for a footer that has
    // gone.
    std::shared_ptr<sdk::RefreshFooterView> footer;
};

TEST_F(RefreshTest, TheFooterLoadsMoreOnceWhenReleasedPastTheEndUntilEndRefreshing) {
    int loads = 0;
    auto footer = sdk::RefreshFooterView::create([&] { ++loads; });
    auto feeder = std::make_shared<FooterFeeder>();
    feeder->footer = footer;
    // Takes the place of the fixture's owner, so the header gets no scroll events in this test.
    list->setDelegate(feeder);
    list->addSubview(footer);
    // The footer starts where the 1000 points of content end, as soon as it is added to the list.
    EXPECT_EQ(footer->frame(), ui::Rect(0, 1000, 320, sdk::RefreshFooterView::kHeight));

    ui::ScrollDriver::drag(list, ui::Point(0, 600 + 30));  // 30 past the end: not enough
    EXPECT_EQ(loads, 0);
    loop.advance(1);
    // 50 points past the end is enough where 30 was not.
    ui::ScrollDriver::drag(list, ui::Point(0, 600 + 50));
    EXPECT_EQ(loads, 1);
    EXPECT_TRUE(footer->animationView()->isAnimating());
    EXPECT_DOUBLE_EQ(list->contentInset().bottom, sdk::RefreshFooterView::kHeight);
    ui::ScrollDriver::drag(list, ui::Point(0, 600 + 90));
    // A longer drag during loading does not ask for another page.
    EXPECT_EQ(loads, 1);

    list->setContentSize(ui::Size(320, 1200));  // the next page arrived
    footer->endRefreshing();
    EXPECT_FALSE(footer->isRefreshing());
    EXPECT_DOUBLE_EQ(list->contentInset().bottom, 0);
    // The footer has moved down with the content and lies at its new end.
    EXPECT_DOUBLE_EQ(footer->frame().origin.y, 1200);
}

}  // namespace
