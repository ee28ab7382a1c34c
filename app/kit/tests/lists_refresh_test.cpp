// The pull-to-refresh views, driven by scripted drags of a real scroll view.

#include <gtest/gtest.h>

#include "app/kit/lists/GlimRefreshNewTableHeaderView.h"
#include "app/kit/lists/GlimRefreshTableFooterView.h"
#include "app/kit/lists/GlimRefreshTableHeaderView.h"
#include "app/kit/lists/QVGlimRefreshTableHeaderView.h"
#include "app/kit/lists/RefreshUpTableView.h"
#include "app/kit/lists/RefreshView.h"
#include "app/kit/lists/VekTaNGridRefreshView.h"
#include "app/kit/tests/lists_fixture.h"
#include "platform/ui/app/DeviceProfile.h"
#include "platform/ui/controls/SmallControls.h"
#include "platform/ui/drivers/ScrollDriver.h"
#include "platform/ui/scroll/ScrollView.h"
#include "platform/ui/views/ImageView.h"
#include "platform/ui/views/Label.h"

using lists_test::ListsTest;
using refresh_support::kPi;

namespace {

// Drags a 400-point scroll view past its ends and checks how each refresh view changes state,
// holds the list open and reports to its delegate. The owner classes play a list screen: as the
// scroll view's delegate they forward scrolls and releases to the refresh view, and as its own
// delegate they count triggers. A release far enough out triggers the owner, and the Glim views
// then load until the test calls their finish method. Trigger distances, timers and saved texts
// differ between the views, so each has its own numbers.
constexpr double kListHeight = 400;

// A list screen's part: forwards its scroll view's events to a Glim header
// and answers the header's questions.
class HeaderOwner : public ui::ScrollViewDelegate, public GlimRefreshTableHeaderDelegate {
public:
    void scrollViewDidScroll(ui::ScrollView& s) override {
        if (auto h = header.lock()) h->glimRefreshScrollViewDidScroll(s);
    }
    void scrollViewDidEndDragging(ui::ScrollView& s, bool) override {
        if (auto h = header.lock()) h->glimRefreshScrollViewDidEndDragging(s);
    }
    // Raises the flag that the header asks about at the next release; it stays up until a test
    // lowers it, so a second load cannot start meanwhile.
    void glimRefreshTableHeaderDidTriggerRefresh(GlimRefreshTableHeaderView&) override {
        ++triggers;
        loading = true;
    }
    bool glimRefreshTableHeaderDataSourceIsLoading(GlimRefreshTableHeaderView&) override { return loading; }
    // Counts its calls because the header is expected to take the date from elsewhere: the label
    // shows the test clock's time, not the date returned here.
    base::Date glimRefreshTableHeaderDataSourceLastUpdated(GlimRefreshTableHeaderView&) override {
        ++lastUpdatedCalls;
        return base::Date();
    }
    bool respondsToLastUpdated() const override { return answersLastUpdated; }

    std::weak_ptr<GlimRefreshTableHeaderView> header;
    int triggers = 0;
    bool loading = false;
    bool answersLastUpdated = true;
    int lastUpdatedCalls = 0;
};

// A delegate that answers only the trigger: it never says it is loading.
class TriggerOnlyDelegate : public GlimRefreshTableHeaderDelegate {
public:
    void glimRefreshTableHeaderDidTriggerRefresh(GlimRefreshTableHeaderView&) override { ++triggers; }
    int triggers = 0;
};

// Serves the footer and the QV header with one delegate type. A test sets the weak pointer it
// needs and the other stays empty, so its branch is skipped. These views report a position number
// instead of themselves, and the recorded positions show which kind asked.
class FooterOwner : public ui::ScrollViewDelegate, public GlimRefreshTableDelegate {
public:
    void scrollViewDidScroll(ui::ScrollView& s) override {
        if (auto f = footer.lock()) f->glimRefreshScrollViewDidScroll(s);
        if (auto q = qvHeader.lock()) q->glimRefreshScrollViewDidScroll(s);
    }
    void scrollViewDidEndDragging(ui::ScrollView& s, bool) override {
        if (auto f = footer.lock()) f->glimRefreshScrollViewDidEndDragging(s);
        if (auto q = qvHeader.lock()) q->glimRefreshScrollViewDidEndDragging(s);
    }
    void glimRefreshTableDidTriggerRefresh(std::int32_t position) override {
        positions.push_back(position);
        loading = true;
    }
    bool glimRefreshTableDataSourceIsLoading(ui::View&) override { return loading; }
    base::Date glimRefreshTableDataSourceLastUpdated(ui::View&) override { return lastUpdated; }
    bool respondsToLastUpdated() const override { return true; }

    std::weak_ptr<GlimRefreshTableFooterView> footer;
    std::weak_ptr<QVGlimRefreshTableHeaderView> qvHeader;
    std::vector<std::int32_t> positions;
    bool loading = false;
    base::Date lastUpdated = testkit::MainLoop::kStartDate;
};

class GlimRefreshTest : public ListsTest {
protected:
    // A 320 × 400 list with `contentHeight` of content, in the window.
    std::shared_ptr<ui::ScrollView> makeList(double contentHeight) {
        auto list = ui::ScrollView::create({0, 0, 320, kListHeight});
        list->setContentSize({320, contentHeight});
        // Lets a list be pulled even when its content is shorter than its frame, as the 300-point
        // one is.
        list->setAlwaysBounceVertical(true);
        window->addSubview(list);
        return list;
    }

    std::shared_ptr<GlimRefreshTableHeaderView> makeHeader(const std::shared_ptr<ui::ScrollView>& list,
                                                           std::int32_t style = glim_position::kHeader) {
        // A header sits one frame height above the content, at -400, so its lower edge touches the
        // top of the content; the footer style starts where the content ends, at 800 in these
        // tests.
        const double y = style == glim_position::kHeader ? -kListHeight : list->contentSize().height;
        auto header = GlimRefreshTableHeaderView::create({0, y, 320, kListHeight}, style);
        owner->header = header;
        header->setDelegate(owner);
        list->setDelegate(owner);
        list->addSubview(header);
        return header;
    }

    // Held by the fixture because the header does not keep its delegate alive.
    std::shared_ptr<HeaderOwner> owner = std::make_shared<HeaderOwner>();
};

TEST_F(GlimRefreshTest, a_pull_down_walks_the_header_through_its_states_and_holds_the_list_open_while_loading) {
    auto list = makeList(800);
    auto header = makeHeader(list);
    ASSERT_EQ(header->state(), glim_state::kNormal);
    EXPECT_EQ(header->statusLabel()->text(), "下拉刷新");
    // Positions count from the header's lower edge, the part a pull shows first: 400 - 48 = 352
    // for the label, 400 - 65 = 335 for the arrow.
    EXPECT_EQ(header->statusLabel()->frame(), ui::Rect(0, kListHeight - 48, 320, 20));
    EXPECT_EQ(header->arrowImage()->frame(), ui::Rect(25, kListHeight - 65, 30, 55));

    auto drag = ui::ScrollDriver::beginDrag(list);
    drag.moveTo({0, -65});
    EXPECT_EQ(header->state(), glim_state::kNormal) << "exactly the trigger distance is not yet pulling";
    ui::AnimationLog::shared().clear();
    drag.moveTo({0, -66});
    EXPECT_EQ(header->state(), glim_state::kPulling);
    EXPECT_EQ(header->statusLabel()->text(), "松开就可以刷新哦！");
    EXPECT_NEAR(std::abs(rotationOf(*header->arrowImage())), kPi, 1e-9);
    EXPECT_EQ(durationsOf(ui::AnimationRecord::Source::Transaction), std::vector<double>{0.18});

    // Coming back from pulling to normal is what writes the last-update text, to the label and to
    // the saved setting alike.
    drag.moveTo({0, -30});
    EXPECT_EQ(header->state(), glim_state::kNormal);
    EXPECT_NEAR(rotationOf(*header->arrowImage()), 0, 1e-9);
    EXPECT_EQ(header->lastUpdatedLabel()->text(), "上次更新: 2024-03-01 09:00:00");
    EXPECT_EQ(lastRefreshSetting(), "上次更新: 2024-03-01 09:00:00");
    EXPECT_EQ(owner->lastUpdatedCalls, 0) << "the date question is only asked, never called";

    // Two rules meet at 65: while the finger moves, the header turns only past it, but a release
    // loads from it on. Letting go here therefore loads straight from the normal state.
    drag.moveTo({0, -65});
    ui::AnimationLog::shared().clear();
    drag.release();
    EXPECT_EQ(owner->triggers, 1) << "a release at exactly the trigger distance loads";
    EXPECT_EQ(header->state(), glim_state::kLoading);
    EXPECT_EQ(header->statusLabel()->text(), "正在刷新...");
    EXPECT_FALSE(header->activityView()->isHidden());
    EXPECT_TRUE(header->arrowImage()->isHidden());
    EXPECT_EQ(list->contentInset(), refresh_support::topInset(60));
    EXPECT_TRUE(hasDuration(ui::AnimationRecord::Source::ViewBlock, 0.2));

    loop.advance(1.0);
    EXPECT_EQ(list->contentOffset().y, -60) << "the list rests on the held-open header";

    ui::AnimationLog::shared().clear();
    // The flag belongs to the owner and the header does not lower it; left up, it would make the
    // next release count as already loading.
    owner->loading = false;
    header->glimRefreshScrollViewDataSourceDidFinishedLoading(*list);
    EXPECT_EQ(list->contentInset(), ui::EdgeInsets::zero());
    EXPECT_TRUE(hasDuration(ui::AnimationRecord::Source::ViewBlock, 0.5));
    EXPECT_EQ(header->state(), glim_state::kNormal);
    EXPECT_TRUE(header->activityView()->isHidden());
    EXPECT_FALSE(header->arrowImage()->isHidden());
}

TEST_F(GlimRefreshTest, while_loading_the_top_inset_follows_the_offset_up_to_sixty) {
    auto list = makeList(800);
    auto header = makeHeader(list);
    header->setState(glim_state::kLoading);
    const struct {
        double y;
        double inset;
    } cases[] = {{-80, 60}, {-60, 60}, {-30, 30}, {0, 0}, {10, 0}};
    for (const auto& c : cases) {
        // The inset is the distance pulled, kept between 0 and 60: -80 gives 60, -30 gives 30, and
        // 10 gives 0.
        list->setContentOffset({0, c.y});
        EXPECT_EQ(list->contentInset().top, c.inset) << "y = " << c.y;
    }
}

TEST_F(GlimRefreshTest, releases_that_do_not_load) {
    auto list = makeList(800);
    auto header = makeHeader(list);

    ui::ScrollDriver::pull(list, -64);
    EXPECT_EQ(owner->triggers, 0) << "short of the trigger distance";

    // The owner is busy with a load the header did not start. The pull is long enough, so the
    // owner's answer alone stops it.
    owner->loading = true;
    ui::ScrollDriver::pull(list, -120);
    EXPECT_EQ(owner->triggers, 0) << "the delegate is loading already";
    EXPECT_NE(header->state(), glim_state::kLoading);
}

TEST_F(GlimRefreshTest, the_release_decides_on_the_offset_alone) {
    auto list = makeList(800);
    auto header = makeHeader(list);
    // A flick that passed -65 between two scroll events: the header never
    // saw the pulling state.
    list->setContentOffset({0, -90});
    // Moving the offset with no finger down reports a scroll but does not turn the header to
    // pulling, even 25 points past the distance.
    ASSERT_EQ(header->state(), glim_state::kNormal);
    header->glimRefreshScrollViewDidEndDragging(*list);
    EXPECT_EQ(owner->triggers, 1);
    EXPECT_EQ(header->state(), glim_state::kLoading);
}

TEST_F(GlimRefreshTest, a_delegate_that_answers_nothing_counts_as_not_loading_and_gets_no_last_update_text) {
    auto list = makeList(800);
    auto header = makeHeader(list);
    auto minimal = std::make_shared<TriggerOnlyDelegate>();
    // The list still reports to the fixture's owner, which forwards to the header; only the
    // header's questions and trigger now go to the new delegate.
    header->setDelegate(minimal);

    header->setState(glim_state::kPulling);
    header->setState(glim_state::kNormal);
    EXPECT_EQ(header->lastUpdatedLabel()->text(), "");
    EXPECT_EQ(lastRefreshSetting(), std::nullopt);

    ui::ScrollDriver::pull(list, -70);
    EXPECT_EQ(minimal->triggers, 1);

    // With the delegate gone nobody would end a load: nothing starts.
    header->glimRefreshScrollViewDataSourceDidFinishedLoading(*list);
    // Drops the sole strong reference; the header's own is weak, so the next release finds no
    // delegate.
    minimal.reset();
    ui::ScrollDriver::pull(list, -70);
    EXPECT_EQ(header->state(), glim_state::kNormal);
}

TEST_F(GlimRefreshTest, the_loading_picture_turns_ten_degrees_per_step_until_loading_ends) {
    auto list = makeList(800);
    auto header = makeHeader(list);
    header->setState(glim_state::kLoading);
    header->setState(glim_state::kLoading);  // a second entry keeps one chain
    // About ten steps of ten degrees fit into 0.1 seconds. The tolerance allows one step either
    // way, while a second chain would bring the angle near 200.
    loop.advance(0.1);
    EXPECT_NEAR(header->angle(), 100, 10);
    header->setState(glim_state::kNormal);
    // Gives a step already under way time to finish before the angle is read; from then on it has
    // to stand still.
    loop.advance(0.02);
    const double stopped = header->angle();
    loop.advance(0.5);
    EXPECT_EQ(header->angle(), stopped);
    EXPECT_FALSE(header->loadingBool());
}

TEST_F(GlimRefreshTest, states_outside_the_range_are_stored_without_a_change) {
    auto list = makeList(800);
    auto header = makeHeader(list);
    // 7 is none of the named states: the getter returns it, but the label keeps its text.
    header->setState(7);
    EXPECT_EQ(header->state(), 7);
    EXPECT_EQ(header->statusLabel()->text(), "下拉刷新");
}

TEST_F(GlimRefreshTest, style_one_loads_on_a_pull_up_past_ninety_five_points_below_the_content) {
    auto list = makeList(800);
    auto footer = makeHeader(list, glim_position::kFooter);
    // The footer style measures from its upper edge, the part that shows first when the list is
    // pulled up, so the label stands at 48 and not at 352.
    EXPECT_EQ(footer->statusLabel()->frame(), ui::Rect(0, 48, 320, 20));
    EXPECT_EQ(footer->statusLabel()->text(), "正在获取更多...");
    // The end of the content shows at y = 400; 95 more is 495.
    auto drag = ui::ScrollDriver::beginDrag(list);
    drag.moveTo({0, 496});
    EXPECT_EQ(footer->state(), glim_state::kPulling);
    EXPECT_EQ(footer->statusLabel()->text(), "释放后显示更多...");
    drag.moveTo({0, 450});
    EXPECT_EQ(footer->state(), glim_state::kNormal);
    EXPECT_EQ(footer->lastUpdatedLabel()->text(), "");
    EXPECT_EQ(lastRefreshSetting(), "");
    // Unlike the header style, which loads at exactly 65, this style needs more than its distance
    // at the release too.
    drag.moveTo({0, 495});
    drag.release();
    EXPECT_EQ(owner->triggers, 0) << "exactly 95 is not past the distance";

    // 520 is 120 past the end; the load then holds 95 points open at the bottom, the full trigger
    // distance.
    ui::ScrollDriver::pull(list, 520);
    EXPECT_EQ(owner->triggers, 1);
    EXPECT_EQ(footer->statusLabel()->text(), "正在获取...");
    EXPECT_EQ(list->contentInset(), refresh_support::bottomInset(95));
}

// Forwards no scroll events, so the test using it reports the release to the header itself. It
// says nothing about loading, so the interface's default answer applies.
class NewHeaderOwner : public ui::ScrollViewDelegate, public GlimRefreshNewTableHeaderDelegate {
public:
    void glimRefreshTableHeaderDidTriggerRefresh(GlimRefreshNewTableHeaderView&) override { ++triggers; }
    bool respondsToLastUpdated() const override { return true; }
    int triggers = 0;
};

TEST_F(GlimRefreshTest, the_twin_header_answers_to_its_own_delegate_and_writes_the_same_setting) {
    auto list = makeList(800);
    auto header = GlimRefreshNewTableHeaderView::create({0, -kListHeight, 320, kListHeight});
    auto twinOwner = std::make_shared<NewHeaderOwner>();
    header->setDelegate(twinOwner);
    list->addSubview(header);
    EXPECT_EQ(header->className(), "GlimRefreshNewTableHeaderView");

    list->setContentOffset({0, -70});
    header->glimRefreshScrollViewDidEndDragging(*list);
    EXPECT_EQ(twinOwner->triggers, 1);
    header->glimRefreshScrollViewDataSourceDidFinishedLoading(*list);
    EXPECT_EQ(lastRefreshSetting(), "上次更新: 2024-03-01 09:00:00");
}

// --- the footer lineage ---------------------------------------------------------

class FooterTest : public GlimRefreshTest {
protected:
    // With full set, the footer gets a picture name and a colour and brings labels and an arrow;
    // without it, the frame-only factory gives a footer with an activity indicator.
    std::shared_ptr<GlimRefreshTableFooterView> makeFooter(const std::shared_ptr<ui::ScrollView>& list, bool full = true) {
        // Below the content, or at the list's lower edge when the content is shorter: 800 gives
        // 800, 300 gives 400.
        const ui::Rect frame{0, std::max(list->contentSize().height, kListHeight), 320, kListHeight};
        auto footer = full ? GlimRefreshTableFooterView::create(frame, "loading1", ui::Color::darkGrayColor())
                           : GlimRefreshTableFooterView::create(frame);
        footerOwner->footer = footer;
        footer->setDelegate(footerOwner);
        list->setDelegate(footerOwner);
        list->addSubview(footer);
        return footer;
    }

    std::shared_ptr<FooterOwner> footerOwner = std::make_shared<FooterOwner>();
};

TEST_F(FooterTest, a_pull_up_past_sixty_five_points_loads_with_position_one_and_a_spinner_timer) {
    auto list = makeList(800);
    auto footer = makeFooter(list);
    EXPECT_EQ(footer->statusLabel()->text(), "上拉加载更多...");
    EXPECT_NEAR(std::abs(rotationOf(*footer->arrowImage())), kPi, 1e-9) << "the footer's arrow rests turned";
    footer->refreshLastUpdatedDate();
    EXPECT_EQ(footer->lastUpdatedLabel()->text(), "Last Updated: 2024/3/1 09:00");
    EXPECT_EQ(lastRefreshSetting(), "Last Updated: 2024/3/1 09:00");

    auto drag = ui::ScrollDriver::beginDrag(list);
    // The content ends at 400, so 466 is the first whole point past the 65-point distance; the
    // arrow turns from its resting half turn back to 0.
    drag.moveTo({0, 466});
    EXPECT_EQ(footer->state(), glim_state::kPulling);
    EXPECT_EQ(footer->statusLabel()->text(), "释放加载数据");
    EXPECT_NEAR(rotationOf(*footer->arrowImage()), 0, 1e-9);
    drag.release();
    EXPECT_EQ(footerOwner->positions, std::vector<std::int32_t>{glim_trigger::kFooter});
    EXPECT_EQ(footer->statusLabel()->text(), "加载中...");
    EXPECT_EQ(list->contentInset(), refresh_support::bottomInset(65));

    footer->setState(glim_state::kLoading);  // a second entry keeps one timer
    loop.advance(0.35);
    // One timer makes three steps of 50 degrees in 0.35 seconds; a second one would double that to
    // 300.
    EXPECT_EQ(footer->angle(), 150);
    EXPECT_TRUE(footer->isSpinning());

    // Clears the inset by hand, so the value after the next scroll must have been set by that
    // scroll.
    list->setContentInset({});
    list->setContentOffset({0, 300});
    EXPECT_EQ(list->contentInset(), refresh_support::bottomInset(65)) << "while loading every scroll re-holds it";

    footer->glimRefreshScrollViewDataSourceDidFinishedLoading(*list);
    EXPECT_FALSE(footer->isSpinning());
    loop.advance(0.5);
    EXPECT_EQ(footer->angle(), 150);
    EXPECT_EQ(footer->state(), glim_state::kNormal);
}

TEST_F(FooterTest, a_list_shorter_than_its_frame_never_loads_more) {
    auto list = makeList(300);
    makeFooter(list);
    ui::ScrollDriver::pull(list, 200);
    EXPECT_TRUE(footerOwner->positions.empty());
}

TEST_F(FooterTest, the_plain_footer_runs_its_indicator_only_while_loading) {
    auto list = makeList(800);
    auto footer = makeFooter(list, false);
    ASSERT_TRUE(footer->activityIndicator());
    EXPECT_EQ(footer->activityIndicator()->frame(), ui::Rect(160, 10, 30, 30));
    EXPECT_EQ(footer->activityIndicator()->backgroundColor(), ui::Color::clearColor());
    EXPECT_EQ(footer->backgroundColor(), std::nullopt) << "the plain footer paints no background of its own";
    EXPECT_EQ(footer->state(), glim_state::kPulling) << "untouched until the first state change";
    EXPECT_FALSE(footer->activityIndicator()->isHidden());

    ui::ScrollDriver::pull(list, 470);
    EXPECT_TRUE(footer->activityIndicator()->isAnimating());
    // Stored first so that its removal can be seen; with nothing saved, the check below would pass
    // whether or not the footer touched the key.
    fnd::UserDefaults::standardUserDefaults()->setObject(base::Value("old"), refresh_support::kLastRefreshKey);
    footer->glimRefreshScrollViewDataSourceDidFinishedLoading(*list);
    EXPECT_FALSE(footer->activityIndicator()->isAnimating()) << "the spinner stops with the load";
    EXPECT_FALSE(footer->activityIndicator()->isHidden());
    EXPECT_EQ(lastRefreshSetting(), std::nullopt) << "a footer without the label removes the text";
}

TEST_F(FooterTest, the_qv_header_loads_with_position_zero_in_red_and_hides_its_arrow_on_every_release) {
    auto list = makeList(800);
    auto header = QVGlimRefreshTableHeaderView::create({0, -kListHeight, 320, kListHeight});
    footerOwner->qvHeader = header;
    header->setDelegate(footerOwner);
    list->setDelegate(footerOwner);
    list->addSubview(header);
    header->refreshLastUpdatedDate();
    EXPECT_EQ(header->lastUpdatedLabel()->text(), "最近更新: 24/03/01");
    EXPECT_EQ(lastRefreshSetting(), "最近更新: 24/03/01");
    EXPECT_EQ(header->statusLabel()->textColor(), ui::Color::redColor());

    // Too short to load, yet the release still hides the arrow; the next pull past the trigger
    // distance shows it again.
    ui::ScrollDriver::pull(list, -40);
    EXPECT_TRUE(header->arrowImage()->isHidden()) << "hidden at every release";
    EXPECT_TRUE(footerOwner->positions.empty());

    auto drag = ui::ScrollDriver::beginDrag(list);
    drag.moveTo({0, -70});
    EXPECT_EQ(header->statusLabel()->text(), "释放更新数据");
    EXPECT_FALSE(header->arrowImage()->isHidden());
    drag.release();
    EXPECT_EQ(footerOwner->positions, std::vector<std::int32_t>{glim_trigger::kHeader});
    EXPECT_EQ(header->statusLabel()->text(), "加载中...");
    EXPECT_FALSE(header->view()->isHidden());
    loop.advance(0.25);
    EXPECT_EQ(header->angle(), 100);
    header->glimRefreshScrollViewDataSourceDidFinishedLoading(*list);
    EXPECT_FALSE(header->isSpinning());
    EXPECT_TRUE(hasDuration(ui::AnimationRecord::Source::ViewBlock, 0.3));
}

// --- the grid header ------------------------------------------------------------

class GridHeaderOwner : public ui::ScrollViewDelegate, public VekTaNGridRefreshDelegate {
public:
    void scrollViewDidScroll(ui::ScrollView& s) override { header.lock()->vekTaRefreshScrollViewDidScroll(s); }
    void scrollViewDidEndDragging(ui::ScrollView& s, bool) override {
        header.lock()->vekTaRefreshScrollViewDidEndDragging(s);
    }
    void VekTaNGridRefreshDidTriggerRefresh(VekTaNGridRefreshView&) override { ++triggers; }
    std::weak_ptr<VekTaNGridRefreshView> header;
    int triggers = 0;
};

TEST_F(GlimRefreshTest, the_grid_header_numbers_its_own_states_and_shows_a_time_only_after_a_load) {
    auto list = makeList(800);
    auto header = VekTaNGridRefreshView::create({0, -kListHeight, 320, kListHeight});
    auto gridOwner = std::make_shared<GridHeaderOwner>();
    gridOwner->header = header;
    header->setDelegate(gridOwner);
    list->setDelegate(gridOwner);
    list->addSubview(header);
    EXPECT_EQ(header->state(), grid_refresh_state::kNormal);
    EXPECT_EQ(header->lastUpdatedLabel()->text(), "");

    auto drag = ui::ScrollDriver::beginDrag(list);
    // This view's distance is 55, not 65: 56 turns it to pulling, and a release at exactly 55
    // loads.
    drag.moveTo({0, -56});
    EXPECT_EQ(header->state(), grid_refresh_state::kPulling);
    EXPECT_EQ(header->statusLabel()->text(), "释放立即刷新");
    drag.moveTo({0, -20});
    EXPECT_EQ(header->state(), grid_refresh_state::kNormal);
    EXPECT_EQ(header->lastUpdatedLabel()->text(), "上次更新时间: 2024-03-01 09:00:00")
        << "the first change to normal after creation was the initialiser's";
    drag.moveTo({0, -55});
    drag.release();
    EXPECT_EQ(gridOwner->triggers, 1);
    EXPECT_EQ(header->statusLabel()->text(), "正在刷新");
    EXPECT_EQ(lastRefreshSetting(), std::nullopt) << "the grid header keeps nothing";
}

// --- the self-contained and passive headers -------------------------------------

class RefreshViewOwner : public ui::ScrollViewDelegate, public RefreshViewDelegate {
public:
    void scrollViewWillBeginDragging(ui::ScrollView& s) override { view.lock()->scrollViewWillBeginDragging(s); }
    void scrollViewDidScroll(ui::ScrollView& s) override {
        if (auto v = view.lock()) v->scrollViewDidScroll(s);
    }
    void scrollViewDidEndDragging(ui::ScrollView& s, bool d) override { view.lock()->scrollViewDidEndDragging(s, d); }
    // Just counts. The view does not load by itself; the owner has to answer with startLoading()
    // and later stopLoading().
    void refreshViewDidCallBack() override { ++callbacks; }
    std::weak_ptr<RefreshView> view;
    int callbacks = 0;
};

TEST_F(GlimRefreshTest, refresh_view_inserts_itself_and_loads_only_when_told) {
    auto list = makeList(800);
    auto refreshOwner = std::make_shared<RefreshViewOwner>();
    // The view adds itself to the list as its first subview and picks its own frame, so there is
    // no addSubview() call here.
    auto view = RefreshView::create(list, refreshOwner);
    refreshOwner->view = view;
    list->setDelegate(refreshOwner);
    EXPECT_EQ(list->subviews().front(), view);
    EXPECT_EQ(view->frame(), ui::Rect(0, -kListHeight, 320, kListHeight));
    EXPECT_EQ(view->refreshLastUpdatedTimeLabel()->text(), "最后更新: 刚刚");

    auto drag = ui::ScrollDriver::beginDrag(list);
    drag.moveTo({0, -61});
    EXPECT_EQ(view->refreshStatusLabel()->text(), "松开即刷新...");
    // The arrow turns by 3.14 and not by pi. In a rotation matrix b is the sine of the angle,
    // about 0.0016 here, and the tight tolerance would reject the 0 that pi gives.
    EXPECT_NEAR(view->refreshArrowImageView()->transform().b, std::sin(3.14), 1e-9);
    // At exactly 60 the text is back to its resting form, yet letting go there still calls back,
    // the same split between moving and releasing as in the Glim header.
    drag.moveTo({0, -60});
    EXPECT_EQ(view->refreshStatusLabel()->text(), "下拉可以刷新...");
    drag.release();
    EXPECT_EQ(refreshOwner->callbacks, 1);
    EXPECT_FALSE(view->isLoading()) << "the callback only asks";

    // Scrolls the list to the held-open position and sets the inset in one call, with no bounce to
    // wait for.
    view->startLoading();
    EXPECT_EQ(list->contentOffset().y, -60);
    EXPECT_EQ(list->contentInset().top, 60);
    EXPECT_TRUE(view->refreshIndicator()->isAnimating());
    const struct {
        double y;
        double inset;
    } cases[] = {{-30, 30}, {-80, 30}, {-60, 60}, {5, 0}};
    // The order of the cases matters, as each starts from the inset the one before left. At -80
    // the inset keeps the 30 from the first case: beyond -60 this view leaves it alone, where the
    // Glim header would set 60. At -60 it becomes 60, and below the top of the content it drops to
    // 0.
    for (const auto& c : cases) {
        list->setContentOffset({0, c.y});
        EXPECT_EQ(list->contentInset().top, c.inset) << "y = " << c.y;
    }

    // Moves the clock from 09:00 to 10:00 before the load ends, since stopLoading() stamps the
    // label with the current time.
    loop.setNow(testkit::MainLoop::kStartDate.dateByAddingTimeInterval(3600));
    view->stopLoading();
    EXPECT_EQ(view->refreshLastUpdatedTimeLabel()->text(), "最后更新: 03-01 10:00:00");
    EXPECT_EQ(view->refreshStatusLabel()->text(), "下拉可以刷新...");
    EXPECT_FALSE(view->refreshIndicator()->isAnimating());
}

TEST_F(GlimRefreshTest, every_refresh_views_labels_are_clear_and_centred_even_where_labels_start_white) {
    // Before system 7 a label starts with a white background.
    ui::ScopedDeviceProfile old(ui::DeviceProfile::iPhone4Inch().withSystemVersion("6.1"));
    const ui::Rect frame{0, -kListHeight, 320, kListHeight};
    // Built after the old profile is in force, because a label takes its starting background when
    // it is made.
    const std::pair<const char*, std::shared_ptr<ui::View>> views[] = {
        {"header", GlimRefreshTableHeaderView::create(frame, glim_position::kHeader)},
        {"footer", GlimRefreshTableFooterView::create(frame, "loading1", ui::Color::darkGrayColor())},
        {"qv header", QVGlimRefreshTableHeaderView::create(frame)},
        {"grid header", VekTaNGridRefreshView::create(frame)},
        {"passive header", RefreshUpTableView::initWithFrame({0, 0, 320, 100})},
    };
    for (const auto& [kind, view] : views) {
        int labels = 0;
        for (const auto& sub : view->subviews()) {
            if (auto label = std::dynamic_pointer_cast<ui::Label>(sub)) {
                ++labels;
                EXPECT_EQ(label->backgroundColor(), ui::Color::clearColor()) << kind << " " << label->text();
                EXPECT_EQ(label->textAlignment(), ui::TextAlignment::Center) << kind << " " << label->text();
            }
        }
        // Without this, a view whose labels were not found would pass with nothing checked.
        EXPECT_GT(labels, 0) << kind;
    }
}

TEST_F(GlimRefreshTest, the_passive_header_follows_the_angle_its_owner_passes) {
    auto view = RefreshUpTableView::initWithFrame({0, 0, 320, 100});
    // Each case gives the arguments, then the text and turn expected. Up to 3.14 the picture
    // follows the angle; beyond it the text changes and the turn stops at 3.14, so 3.2 gives 3.14.
    // With moving false the angle is ignored and the picture returns to 0.
    const struct {
        bool moving;
        float angle;
        const char* text;
        double turn;
    } cases[] = {
        {true, 1.0f, "下拉刷新", 1.0},
        {true, 3.14f, "下拉刷新", 3.14f},
        {true, 3.2f, "松开就可以刷新哦！", 3.14},
        {false, 3.2f, "下拉刷新", 0},
    };
    for (const auto& c : cases) {
        // The 3.14f case sits on the limit: as a double it is slightly above 3.14, so comparing it
        // with a double constant would already count it as past and change the text.
        view->startMovingAnimation(c.moving, c.angle);
        EXPECT_EQ(view->reportLabel()->text(), c.text) << c.angle;
        const ui::AffineTransform t = view->moveImage()->transform();
        // Reads the angle back from the matrix. 3.14 is just under pi, so atan2 returns it with
        // its sign unchanged.
        EXPECT_NEAR(std::atan2(t.b, t.a), c.turn, 1e-6) << c.angle;
    }
    view->startLoadingAnimation(true, nullptr);
    EXPECT_TRUE(view->moveImage()->isHidden());
    EXPECT_TRUE(view->indicator()->isAnimating());
    view->startLoadingAnimation(false, nullptr);
    EXPECT_FALSE(view->moveImage()->isHidden());
    EXPECT_TRUE(view->indicator()->isHidden());
}

}  // namespace
