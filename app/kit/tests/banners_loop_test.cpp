// The looping advert banners: the home banner (QV_LoopScrollerView) and the
// life-payment banner (LifeAdScrollView).

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/kit/banners/LifeAdScrollView.h"
#include "app/kit/banners/QV_LoopScrollerView.h"
#include "app/kit/tests/banners_fixture.h"
#include "platform/net/URLStubs.h"
#include "platform/render/Snapshot.h"
#include "platform/runloop/Timer.h"
#include "platform/ui/controls/SmallControls.h"
#include "platform/ui/drivers/ScrollDriver.h"
#include "platform/ui/app/Application.h"
#include "platform/ui/drivers/TouchDriver.h"
#include "platform/ui/drivers/ViewQuery.h"
#include "platform/ui/views/Button.h"
#include "platform/ui/views/ImageView.h"
#include "platform/ui/views/Label.h"

namespace {

using banners_test::advert;
using banners_test::advertShownBy;
using banners_test::adverts;

// Stands in for the feature dispatcher: keeps every advert handed over.
class Dispatcher : public QV_LoopScrollerDelegate, public LifeAdView_oneDelegate {
public:
    // Both delegate interfaces are answered by this one override, so a single dispatcher can serve
    // either banner. It stores a copy of the advert, which lets a test compare the whole record
    // afterwards.
    void toPushNextPage_one(const base::Dictionary& ad) override { pushed.push_back(ad); }
    // In the order of the taps; a test checks the size before it reads an entry.
    std::vector<base::Dictionary> pushed;
};

// The width of one page. Offsets are multiples of it: 0 is the left slot, 320 the centre slot
// where the banner rests, 640 the right slot.
constexpr double kWidth = 320;
constexpr double kHeight = 240;
// Long enough for any paging swipe to come to rest.
constexpr double kSwipeTime = ui::ScrollView::kDecelerationDuration + 0.1;
// Virtual times are compared with a margin this small.
constexpr double kClockSlack = 1e-6;

// Makes a banner, moves it and reads its slots back. The base fixture has put the pictures of
// adverts 0 to 5 in the memory cache, so lists of up to six adverts fill their slots without any
// request.
class LoopBannerTest : public banners_test::BannersTest {
protected:
    // The clock has already moved on by kPageControlDelay when this returns. Tests that count
    // seconds to an automatic move have to allow for it.
    std::shared_ptr<QV_LoopScrollerView> homeBanner(int count, std::int32_t runTime = 0) {
        auto banner = QV_LoopScrollerView::create({0, 0, kWidth, kHeight});
        banner->setImageNameArray(adverts(count));
        // The interval runs from this call, not from the return of the helper: with 3 seconds,
        // about 2.9 are left once the wait below is over.
        banner->setRunTimeScroller(runTime);
        banner->setPageControlShowStyle(2);
        banner->setDelegateOne(dispatcher);
        window->addSubview(banner);
        // The page control joins the window only after this delay. Without the wait it would still
        // have no superview when the test begins.
        loop.advance(AdvertLoopBanner::kPageControlDelay);
        return banner;
    }

    // Same steps as homeBanner on a view 160 high. This banner starts on advert 1, not 0, so
    // expected slots differ between the two helpers.
    std::shared_ptr<LifeAdScrollView> lifeBanner(int count, std::int32_t runTime = 0) {
        auto banner = LifeAdScrollView::create({0, 0, kWidth, 160});
        banner->setImageNameArray(adverts(count));
        banner->setRunTimeScroller(runTime);
        banner->setPageControlShowStyle(2);
        banner->setDelegateOne(dispatcher);
        window->addSubview(banner);
        loop.advance(AdvertLoopBanner::kPageControlDelay);
        return banner;
    }

    // A user's paging swipe, left (+1: the next advert) or right (-1), to
    // the end of its deceleration.
    void swipe(const std::shared_ptr<ui::ScrollView>& banner, int direction) {
        ui::ScrollDriver::swipe(banner, {direction * 800.0, 0});
        // The slots are refilled and the offset goes back to the middle page only once the swipe
        // has come to rest, so a second swipe must not start earlier.
        loop.advance(kSwipeTime);
    }

    // Left, centre and right adverts of the home banner.
    static std::vector<int> slots(const QV_LoopScrollerView& banner) {
        // Each slot is recognised by the picture address it was given, not by its pixels; a slot
        // without an advert picture reads as -1.
        return {advertShownBy(*banner.leftDisplayView()->displayImage()),
                advertShownBy(*banner.centerDisplayView()->displayImage()),
                advertShownBy(*banner.rightDisplayView()->displayImage())};
    }
    // Here the slots are image views themselves, with no item view around them.
    static std::vector<int> slots(const LifeAdScrollView& banner) {
        return {advertShownBy(*banner.leftImageView()), advertShownBy(*banner.centerImageView()),
                advertShownBy(*banner.rightImageView())};
    }

    // The fixture keeps its own reference, so the record can be read whatever the banner does with
    // the pointer it is given.
    std::shared_ptr<Dispatcher> dispatcher = std::make_shared<Dispatcher>();
};

// Three slots are enough for a list of any length: after a move the slots take new adverts and the
// offset returns to the middle, so there is a page to go to on both sides.
TEST_F(LoopBannerTest, TheHomeBannerIsAThreePageRingRestingOnItsMiddlePage) {
    auto banner = homeBanner(3);
    EXPECT_EQ(banner->contentSize(), ui::Size(3 * kWidth, kHeight));
    EXPECT_EQ(banner->contentOffset(), ui::Point(kWidth, 0));
    EXPECT_TRUE(banner->isPagingEnabled());
    EXPECT_FALSE(banner->bounces());
    EXPECT_FALSE(banner->showsHorizontalScrollIndicator());
    EXPECT_EQ(banner->leftDisplayView()->frame(), ui::Rect(0, 0, kWidth, kHeight));
    EXPECT_EQ(banner->centerDisplayView()->frame(), ui::Rect(kWidth, 0, kWidth, kHeight));
    EXPECT_EQ(banner->rightDisplayView()->frame(), ui::Rect(2 * kWidth, 0, kWidth, kHeight));
    // Only the centre slot takes taps, and no title strip shows.
    EXPECT_TRUE(banner->leftDisplayView()->clickButton()->isHidden());
    EXPECT_FALSE(banner->centerDisplayView()->clickButton()->isHidden());
    EXPECT_TRUE(banner->rightDisplayView()->clickButton()->isHidden());
    // The title strip is laid out even while hidden: 30 points high at the bottom, so y is 240 -
    // 30 = 210, with the label inset by 10 on both sides.
    for (const auto& item : {banner->leftDisplayView(), banner->centerDisplayView(), banner->rightDisplayView()}) {
        EXPECT_TRUE(item->garyView()->isHidden());
        EXPECT_EQ(item->garyView()->frame(), ui::Rect(0, kHeight - 30, kWidth, 30));
        EXPECT_EQ(item->imageTitle()->frame(), ui::Rect(10, 0, kWidth - 20, 30));
    }
    // The last advert waits on the left of the first.
    EXPECT_EQ(slots(*banner), (std::vector<int>{2, 0, 1}));
}

// Each case starts from advert 0 on a new banner. Slots, index, lit dot and offset are checked
// together because a move has to change the first three in step and leave the last at the middle.
TEST_F(LoopBannerTest, TheRingWrapsBothWaysWithTheLitDotOnTheCentreAdvert) {
    struct Case {
        int count;
        std::string moves;  // F: a swipe to the next advert, B: to the previous
        // Left, centre and right advert after the moves; the middle number is also the expected
        // index and dot.
        std::vector<int> slots;
    };
    // With five adverts, BBF goes 0, 4, 3, 4, which leaves 3 on the left and 0 on the right. With
    // two adverts the same neighbour stands on both sides, so one step either way from 0 gives 0,
    // 1, 0.
    const Case cases[] = {
        {2, "F", {0, 1, 0}},      {2, "FF", {1, 0, 1}},      {2, "B", {0, 1, 0}},
        {3, "FFF", {2, 0, 1}},    {5, "FFFFF", {4, 0, 1}},   {5, "B", {3, 4, 0}},
        {5, "BBF", {3, 4, 0}},    {5, "FFFFFB", {3, 4, 0}},  {6, "BBBBBB", {5, 0, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.count) + " adverts, moves " + c.moves);
        auto banner = homeBanner(c.count);
        for (char move : c.moves) swipe(banner, move == 'F' ? 1 : -1);
        EXPECT_EQ(slots(*banner), c.slots);
        EXPECT_EQ(banner->currentImage(), static_cast<std::uint64_t>(c.slots[1]));
        EXPECT_EQ(banner->pageControl()->currentPage(), c.slots[1]);
        EXPECT_EQ(banner->contentOffset(), ui::Point(kWidth, 0));
        banner->removeFromSuperview();
        // The page control is a subview of the window, not of the banner, so it has to be taken
        // out separately or it would stay for the next case.
        banner->pageControl()->removeFromSuperview();
    }
}

// An interval of 3 is asked for, yet no timer is made: the home banner needs a second advert to
// rotate. The ten seconds below would cover three moves.
TEST_F(LoopBannerTest, OneAdvertFillsEverySlotAndNeitherScrollsNorRotates) {
    auto banner = homeBanner(1, 3);
    EXPECT_EQ(slots(*banner), (std::vector<int>{0, 0, 0}));
    EXPECT_FALSE(banner->isScrollEnabled());
    EXPECT_EQ(banner->moveTime(), nullptr);
    EXPECT_EQ(banner->pageControl()->numberOfPages(), 1);
    loop.advance(10);
    EXPECT_EQ(banner->contentOffset(), ui::Point(kWidth, 0));
}

TEST_F(LoopBannerTest, AnAutomaticMoveSlidesOnAndSettlesAfterFourTenths) {
    // Taken before the banner is made, because the helper itself runs the clock.
    const base::Date start = loop.now();
    auto banner = homeBanner(5, 3);
    // Stops 0.05 after the first beat at 3 seconds, whatever part of that time the helper has
    // used.
    loop.advance(start + 3.05 - loop.now());
    EXPECT_EQ(banner->contentOffset(), ui::Point(2 * kWidth, 0));
    EXPECT_TRUE(banner->isTimeUp());
    // The offset is already on the right page while the slots and the index are still the old
    // ones. isTimeUp() marks this state until the move settles.
    EXPECT_EQ(slots(*banner), (std::vector<int>{4, 0, 1}));

    // 0.35 after the beat, still short of the settle delay of 0.4; the next step of 0.1 goes past
    // it.
    loop.advance(0.3);
    EXPECT_EQ(banner->currentImage(), 0u);
    loop.advance(0.1);
    EXPECT_EQ(slots(*banner), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(banner->pageControl()->currentPage(), 1);
    EXPECT_EQ(banner->contentOffset(), ui::Point(kWidth, 0));
    EXPECT_FALSE(banner->isTimeUp());
    // An automatic move keeps the timer's beat.
    EXPECT_NEAR(banner->moveTime()->fireDate() - start, 6, kClockSlack);
}

// If the swipe did not postpone the timer, the next move would come at 5 seconds, about 2.9 after
// the swipe began.
TEST_F(LoopBannerTest, AManualSwipePostponesTheNextMoveByAFullInterval) {
    auto banner = homeBanner(5, 5);
    loop.advance(2);
    const base::Date swiped = loop.now();
    swipe(banner, 1);
    EXPECT_EQ(banner->currentImage(), 1u);
    // Five seconds from the moment the swipe came to rest.
    const base::Date due = banner->moveTime()->fireDate();
    // The swipe comes to rest at some point within kSwipeTime, so the new fire date is checked
    // against a range and not an exact time.
    EXPECT_GT(due - swiped, 5.0);
    EXPECT_LE(due - swiped, 5.0 + kSwipeTime);

    // Stops just before the due time to show that nothing moves early. The next advance ends 0.05
    // after the move has settled.
    loop.advance(due - loop.now() - 0.05);
    EXPECT_EQ(banner->contentOffset(), ui::Point(kWidth, 0));
    EXPECT_EQ(banner->currentImage(), 1u);
    loop.advance(0.1 + AdvertLoopBanner::kSettleDelay);
    EXPECT_EQ(banner->currentImage(), 2u);
}

// A person's swipe with a finger (as the window's mouse gives it): the
// banner turns on by itself afterwards, an advert every interval.
TEST_F(LoopBannerTest, AfterAFingerSwipeTheBannerKeepsRotating) {
    auto banner = homeBanner(5, 5);
    loop.advance(2);
    auto finger = ui::TouchDriver::down({250, 120});
    // Held a while first, past the moment an automatic move was due.
    ui::TouchDriver::move(finger, {240, 120});
    // The loop runs in the mode the application asks for while the finger is down. About 6.1
    // seconds have passed by the end, so the move due at 5 falls inside the hold.
    loop.advance(4, ui::Application::shared().runLoopMode());
    // Four steps to the left, 20 milliseconds apart, so that the release ends a moving drag and
    // not a still one.
    for (double x : {220.0, 170.0, 120.0, 70.0}) {
        loop.advance(0.02, ui::Application::shared().runLoopMode());
        ui::TouchDriver::move(finger, {x, 120});
    }
    ui::TouchDriver::up(finger);
    loop.advance(kSwipeTime);
    // One step only: the move that fell due during the hold has not been added to the swipe.
    EXPECT_EQ(banner->currentImage(), 1u);
    EXPECT_EQ(banner->contentOffset(), ui::Point(kWidth, 0));

    // Twelve seconds hold two full intervals of five but not a third, so the index goes from 1 to
    // 3.
    loop.advance(12);
    EXPECT_EQ(banner->currentImage(), 3u) << "the banner stopped rotating after the swipe";
}

TEST_F(LoopBannerTest, ASwipeThatComesBackToTheMiddleChangesNothing) {
    auto banner = homeBanner(5, 5);
    const base::Date due = banner->moveTime()->fireDate();
    // 60 points is less than half of the 320-point page, so paging brings the banner back to the
    // middle.
    ui::ScrollDriver::drag(banner, {kWidth + 60, 0});
    loop.advance(kSwipeTime);
    EXPECT_EQ(banner->contentOffset(), ui::Point(kWidth, 0));
    EXPECT_EQ(banner->currentImage(), 0u);
    EXPECT_EQ(banner->pageControl()->currentPage(), 0);
    // Only a swipe that changes the advert postpones the timer; here the fire date must be exactly
    // the old one.
    EXPECT_EQ(banner->moveTime()->fireDate(), due);
}

TEST_F(LoopBannerTest, NoAutomaticMoveFiresWhileAFingerHoldsTheBanner) {
    auto banner = homeBanner(5, 3);
    {
        auto drag = ui::ScrollDriver::beginDrag(banner);
        ASSERT_TRUE(drag.isActive());
        drag.moveBy(20, 0);
        // Beats at 3, 6 and 9 seconds pass during the hold. The offset stays at 340, where the
        // finger put it.
        drag.hold(10);
        EXPECT_FALSE(banner->isTimeUp());
        EXPECT_EQ(banner->contentOffset(), ui::Point(kWidth + 20, 0));
        // Back to the middle before the release, so that the change of advert checked below can
        // come only from the timer and not from paging.
        drag.moveTo({kWidth, 0});
        drag.release();
    }
    // Once the finger is off, the overdue move runs.
    loop.advance(AdvertLoopBanner::kSettleDelay + 0.1);
    // The three missed beats give a single move, not three.
    EXPECT_EQ(banner->currentImage(), 1u);
}

// The records are compared whole, so picture list, link and push type must all arrive unchanged.
// The swipe between the taps shows that the button reports the advert now in the centre.
TEST_F(LoopBannerTest, ATappedAdvertReachesTheDispatcherWithItsWholeRecord) {
    auto banner = homeBanner(3);
    ASSERT_TRUE(ui::TouchDriver::tap(*banner->centerDisplayView()->clickButton()));
    swipe(banner, 1);
    ASSERT_TRUE(ui::TouchDriver::tap(*banner->centerDisplayView()->clickButton()));
    ASSERT_EQ(dispatcher->pushed.size(), 2u);
    EXPECT_EQ(dispatcher->pushed[0], advert(0));
    EXPECT_EQ(dispatcher->pushed[1], advert(1));
    EXPECT_EQ(*dispatcher->pushed[1].findString("link"), "page1");
}

TEST_F(LoopBannerTest, ATapDuringAnAutomaticMoveReportsTheCentreSlotsAdvert) {
    auto banner = homeBanner(3, 3);
    // Ends 0.2 after the first beat, halfway through the settle delay.
    loop.advance(3 - AdvertLoopBanner::kPageControlDelay + 0.2);
    ASSERT_TRUE(banner->isTimeUp());
    // The action is sent directly because the offset is already on the right page, which leaves
    // the centre slot outside the visible part where a touch could not land.
    banner->centerDisplayView()->clickButton()->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
    ASSERT_EQ(dispatcher->pushed.size(), 1u);
    // Advert 0 remains the current one until the move settles, although the page in view shows
    // advert 1.
    EXPECT_EQ(dispatcher->pushed[0], advert(0));
}

TEST_F(LoopBannerTest, HidingStopsTheMovesAndShowingDoesNotRestartThem) {
    auto banner = homeBanner(3, 3);
    banner->hiddenLoopScroller(true);
    EXPECT_TRUE(banner->isHidden());
    EXPECT_TRUE(banner->pageControl()->isHidden());
    EXPECT_EQ(banner->moveTime(), nullptr);

    banner->hiddenLoopScroller(false);
    EXPECT_FALSE(banner->isHidden());
    EXPECT_FALSE(banner->pageControl()->isHidden());
    // More than three intervals, to show that no timer came back with the banner.
    loop.advance(10);
    EXPECT_EQ(banner->currentImage(), 0u);

    // Rotation resumes only when the caller sets the run time again. The 3.5 seconds cover one
    // interval and the settle delay.
    banner->setRunTimeScroller(3);
    loop.advance(3.5);
    EXPECT_EQ(banner->currentImage(), 1u);
}

TEST_F(LoopBannerTest, ANewListGoesBackToTheFirstAdvertThroughTheCallersOrder) {
    auto banner = homeBanner(5);
    swipe(banner, 1);
    swipe(banner, 1);
    // The banner stands on advert 2 when the new list comes in. After these four calls it is back
    // on advert 0, and both the dots and the wrap-around use the new count of three.
    banner->setImageNameArray(adverts(3));
    banner->setRunTimeScroller(4);
    banner->setScrollConfiguration();
    banner->hiddenLoopScroller(false);
    EXPECT_EQ(banner->currentImage(), 0u);
    EXPECT_EQ(banner->pageControl()->numberOfPages(), 3);
    EXPECT_EQ(banner->pageControl()->currentPage(), 0);
    EXPECT_FALSE(banner->pageControl()->isUserInteractionEnabled());
    EXPECT_EQ(slots(*banner), (std::vector<int>{2, 0, 1}));
    swipe(banner, -1);
    EXPECT_EQ(slots(*banner), (std::vector<int>{1, 2, 0}));
}

TEST_F(LoopBannerTest, ListsThatAreNotListsOrAreEmptyFillNothingAndStepNothing) {
    auto banner = homeBanner(3);
    // The value is kept as given, but the slots go on showing the adverts of the last real list.
    banner->setImageNameArray(base::Value("not a list"));
    EXPECT_EQ(*banner->imageNameArray().asString(), "not a list");
    EXPECT_EQ(slots(*banner), (std::vector<int>{2, 0, 1}));

    auto life = lifeBanner(0, 2);
    // The timer does run with an empty list, so the lack of movement below is due to the list and
    // not to a missing timer.
    ASSERT_NE(life->moveTime(), nullptr);
    // Past the beat at 2 seconds and past its settle delay, so a step would have shown in the
    // index or the offset.
    loop.advance(2.5);
    EXPECT_EQ(life->currentIndex(), LifeAdScrollView::kStartIndex);
    EXPECT_EQ(life->contentOffset(), ui::Point(kWidth, 0));
    EXPECT_EQ(advertShownBy(*life->centerImageView()), -1);
}

TEST_F(LoopBannerTest, PageControlsSitOverTheBottomEdgeByStyleAfterATenth) {
    struct Case {
        std::uint32_t style;
        ui::Rect frame;
    };
    // All frames are 80 by 20 at y = 240 - 20 = 220. Style 1 sits 10 from the left edge, style 2
    // is centred at x = 160 - 40 = 120, and style 3 ends at the right edge from x = 240. Style 9
    // gets the same place as 3.
    const Case cases[] = {
        {1, {10, kHeight - 20, 80, 20}},
        {2, {kWidth / 2 - 40, kHeight - 20, 80, 20}},
        {3, {kWidth - 80, kHeight - 20, 80, 20}},
        {9, {kWidth - 80, kHeight - 20, 80, 20}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.style);
        // Made without the helper, which would already have waited until the control was in the
        // window.
        auto banner = QV_LoopScrollerView::create({0, 0, kWidth, kHeight});
        banner->setImageNameArray(adverts(4));
        window->addSubview(banner);
        banner->setPageControlShowStyle(c.style);
        auto control = banner->pageControl();
        ASSERT_NE(control, nullptr);
        EXPECT_EQ(control->frame(), c.frame);
        EXPECT_EQ(control->numberOfPages(), 4);
        EXPECT_FALSE(control->isUserInteractionEnabled());
        EXPECT_EQ(control->superview(), nullptr);
        loop.advance(AdvertLoopBanner::kPageControlDelay);
        EXPECT_EQ(control->superview(), window);
        banner->removeFromSuperview();
        control->removeFromSuperview();
    }
    // Style 0 makes no page control at all, so callers have to expect null.
    auto plain = QV_LoopScrollerView::create({0, 0, kWidth, kHeight});
    plain->setPageControlShowStyle(0);
    EXPECT_EQ(plain->pageControl(), nullptr);
}

TEST_F(LoopBannerTest, ABannerLetGoWithoutClosingItsTimerIsFreedAndStops) {
    auto banner = QV_LoopScrollerView::create({0, 0, kWidth, kHeight});
    banner->setImageNameArray(adverts(3));
    banner->setRunTimeScroller(2);
    // Both references are weak so that the test itself keeps neither the timer nor the banner
    // alive.
    std::weak_ptr<rt::Timer> timer = banner->moveTime();
    std::weak_ptr<QV_LoopScrollerView> weak = banner;
    banner.reset();
    // The banner was never put in a window, so the local pointer was its last owner. A timer that
    // held it strongly would keep it alive here.
    EXPECT_TRUE(weak.expired());
    loop.advance(5);
    auto left = timer.lock();
    // Either outcome will do: the timer is gone, or something still holds it but it is no longer
    // valid.
    EXPECT_TRUE(!left || !left->isValid());
}

TEST_F(LoopBannerTest, PicturesShowThePlaceholderUntilTheyArrive) {
    // Registered before the banner gets its list, since giving it the list is what starts the
    // request. This address is not among the cached ones.
    net::URLStubs::stubReply("http://ads.quvimarsk.test/late.png",
                             {200, {{"Content-Type", "image/png"}},
                              ui::Image::filled(8, 8, ui::Color::blueColor())->pngRepresentation().value()});
    base::Dictionary late;
    late.set("img", base::Value(base::Array{base::Value("http://ads.quvimarsk.test/late.png")}));
    base::Dictionary bare;
    bare.set("img", base::Value(base::Array{}));
    auto banner = QV_LoopScrollerView::create({0, 0, kWidth, kHeight});
    banner->setImageNameArray(base::Value(base::Array{base::Value(late), base::Value(bare)}));
    window->addSubview(banner);

    const auto placeholder = ui::Image::imageNamed("default_640_328.png");
    auto centre = banner->centerDisplayView()->displayImage();
    EXPECT_EQ(centre->image(), placeholder);
    // The picture arrives only as the loop runs. The blue pixel then shows that it is the stubbed
    // picture and not some other replacement.
    ASSERT_TRUE(loop.runUntil([&] { return centre->image() != placeholder; }));
    EXPECT_EQ(centre->image()->pixelAt(0, 0), (ui::Rgba{0, 0, 255, 255}));
    // An advert without pictures keeps the placeholder.
    EXPECT_EQ(banner->rightDisplayView()->displayImage()->image(), placeholder);
    EXPECT_EQ(banner->getImageUrl_Currentpage(0), "http://ads.quvimarsk.test/late.png");
    EXPECT_EQ(banner->getImageUrl_Currentpage(1), "");
    // Index 7 is past the end of the two-advert list and gives the same empty address as an advert
    // without pictures.
    EXPECT_EQ(banner->getImageUrl_Currentpage(7), "");
}

// The first number controls the title strip, the second the button: 1 shows, 0 hides. Both are
// visible when 2 and 7 come in, and both stay visible.
TEST_F(LoopBannerTest, ItemTitleAndButtonSwitchesTakeOnlyZeroAndOne) {
    auto item = QV_LoopView::create({0, 0, kWidth, kHeight});
    item->setConfigurationWSDisplayTitle(1, 1);
    EXPECT_FALSE(item->garyView()->isHidden());
    EXPECT_FALSE(item->clickButton()->isHidden());
    item->setConfigurationWSDisplayTitle(2, 7);
    EXPECT_FALSE(item->garyView()->isHidden());
    EXPECT_FALSE(item->clickButton()->isHidden());
    item->setConfigurationWSDisplayTitle(0, 0);
    EXPECT_TRUE(item->garyView()->isHidden());
    EXPECT_TRUE(item->clickButton()->isHidden());
}

// --- the life-payment banner ---------------------------------------------------

TEST_F(LoopBannerTest, TheLifeBannerStartsWithAdvertOneInTheCentre) {
    // The centre tag is the number of the advert in the centre. The start index of 1 wraps to 0
    // when there is only one advert; with two, advert 0 stands on both sides of advert 1.
    struct Case {
        int count;
        std::vector<int> slots;
        long tag;
        bool scrolls;
    };
    const Case cases[] = {{1, {0, 0, 0}, 0, false}, {2, {0, 1, 0}, 1, true}, {3, {0, 1, 2}, 1, true},
                          {5, {0, 1, 2}, 1, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        auto banner = lifeBanner(c.count);
        EXPECT_EQ(slots(*banner), c.slots);
        EXPECT_EQ(banner->centerImageView()->tag(), c.tag);
        EXPECT_EQ(banner->centerButton()->tag(), c.tag);
        EXPECT_EQ(banner->isScrollEnabled(), c.scrolls);
        EXPECT_TRUE(banner->centerImageView()->isUserInteractionEnabled());
        EXPECT_FALSE(banner->leftImageView()->isUserInteractionEnabled());
        banner->removeFromSuperview();
        banner->pageControl()->removeFromSuperview();
    }
}

TEST_F(LoopBannerTest, TheLifeBannersLitDotFollowsTheAdvertIndex) {
    auto banner = lifeBanner(4);
    EXPECT_EQ(banner->pageControl()->currentPage(), 1);
    // From advert 1 the centre goes 2, 3, 0, 1, 0, 3, so the list is wrapped once in each
    // direction.
    for (int move : {1, 1, 1, 1, -1, -1}) {
        swipe(banner, move);
        SCOPED_TRACE(banner->currentIndex());
        EXPECT_EQ(banner->pageControl()->currentPage(), advertShownBy(*banner->centerImageView()));
        EXPECT_EQ(banner->centerButton()->tag(), advertShownBy(*banner->centerImageView()));
    }
    EXPECT_EQ(banner->currentIndex(), 3u);
    EXPECT_EQ(slots(*banner), (std::vector<int>{2, 3, 0}));

    // Configuring again returns to the start index, advert 1, and not to advert 0.
    banner->setScrollConfiguration();
    EXPECT_EQ(banner->currentIndex(), LifeAdScrollView::kStartIndex);
    EXPECT_EQ(banner->pageControl()->currentPage(), 1);
}

TEST_F(LoopBannerTest, TheLifeBannerReportsTheAdvertOfItsCentreTag) {
    auto banner = lifeBanner(3);
    ASSERT_TRUE(ui::TouchDriver::tap(*banner->centerButton()));
    // Two steps back from advert 1 pass 0 and wrap to 2, the advert the second tap must report.
    swipe(banner, -1);
    swipe(banner, -1);
    ASSERT_TRUE(ui::TouchDriver::tap(*banner->centerButton()));
    ASSERT_EQ(dispatcher->pushed.size(), 2u);
    EXPECT_EQ(dispatcher->pushed[0], advert(1));
    EXPECT_EQ(dispatcher->pushed[1], advert(2));
}

// Unlike the home banner, this one keeps its timer with a single advert: it slides to the right
// slot, settles, and shows the same advert again.
TEST_F(LoopBannerTest, TheLifeBannerRotatesEvenASingleAdvert) {
    auto banner = lifeBanner(1, 2);
    ASSERT_NE(banner->moveTime(), nullptr);
    // With the helper's wait this is just after the beat at 2 seconds and before the move settles,
    // so the offset is still on the right page.
    loop.advance(2);
    EXPECT_EQ(banner->contentOffset(), ui::Point(2 * kWidth, 0));
    loop.advance(AdvertLoopBanner::kSettleDelay + 0.05);
    EXPECT_EQ(slots(*banner), (std::vector<int>{0, 0, 0}));
    EXPECT_EQ(banner->pageControl()->currentPage(), 0);
    EXPECT_EQ(banner->contentOffset(), ui::Point(kWidth, 0));
}

TEST_F(LoopBannerTest, TheLifeBannerPutsOneTitleOnEachImageView) {
    struct Case {
        std::uint32_t style;
        ui::TextAlignment alignment;
    };
    for (const Case& c : {Case{1, ui::TextAlignment::Left}, Case{2, ui::TextAlignment::Center},
                          Case{3, ui::TextAlignment::Right}}) {
        auto banner = LifeAdScrollView::create({0, 0, kWidth, 160});
        // Two titles for three image views: the right one still gets a label, with no text in it.
        banner->setAdTitleArray({"甲", "乙"}, c.style);
        const std::vector<std::shared_ptr<ui::ImageView>> views = {banner->leftImageView(), banner->centerImageView(),
                                                                   banner->rightImageView()};
        const std::vector<std::string> texts = {"甲", "乙", ""};
        for (std::size_t i = 0; i < 3; ++i) {
            auto label = ui::query::find<ui::Label>(views[i], "adTitle");
            ASSERT_NE(label, nullptr);
            EXPECT_EQ(label->text(), texts[i]);
            EXPECT_EQ(label->textAlignment(), c.alignment);
            EXPECT_EQ(label->frame(), ui::Rect(10, 120, kWidth, 20));
        }
    }
    auto plain = LifeAdScrollView::create({0, 0, kWidth, 160});
    // Style 0 stores the titles but adds no label to the image view.
    plain->setAdTitleArray({"a", "b", "c"}, 0);
    EXPECT_EQ(plain->adTitleArray().size(), 3u);
    EXPECT_EQ(ui::query::find<ui::Label>(plain->centerImageView(), "adTitle"), nullptr);
}

TEST_F(LoopBannerTest, GoldenHomeBannerWithItsDots) {
    // No run time is set, so nothing moves by itself and the picture is the same on each run:
    // advert 2 in the centre with the third of five dots lit.
    auto banner = homeBanner(5);
    swipe(banner, 1);
    swipe(banner, 1);
    auto result = render::snapshotScreen("banners_home", goldenOptions());
    EXPECT_TRUE(result) << result.message;
}

}  // namespace
