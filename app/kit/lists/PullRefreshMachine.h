#pragma once

#include <cstdint>
#include <optional>

namespace ui {
class ScrollView;
}

// The one state machine of the kit's pull-to-refresh headers
// (GlimRefreshTableHeaderView and its twin, QVGlimRefreshTableHeaderView,
// VekTaNGridRefreshView). Each header keeps its own state number, texts and
// pictures and tells the machine its state, its delegate's answers and how
// to show a new state; the machine decides the moves from the scroll
// view's offset.
//
// A header pulls at the top of the content (pulled distance -y) or, for
// GlimRefreshTableHeaderView's footer style, at its bottom (y + height -
// content height). While the user drags, a pull past the trigger distance
// turns normal into pulling, and one between nothing and the distance
// turns pulling back into normal; neither while the delegate is loading.
// Letting go past the distance (at the top also exactly at it) with a
// delegate that is not loading asks it to refresh, enters loading and
// holds an inset open; the end of the load closes it and returns to normal.
namespace refresh_support {

enum class PullState { Normal, Pulling, Loading };
enum class PullEdge { Top, Bottom };

// The numbers a header family gives its three states.
struct PullStateNumbers {
    std::int32_t normal;
    std::int32_t pulling;
    std::int32_t loading;

    // Nothing for a number outside the three.
    std::optional<PullState> stateOf(std::int32_t number) const;
    std::int32_t numberOf(PullState state) const;
};

struct PullRules {
    PullStateNumbers numbers;
    PullEdge edge = PullEdge::Top;
    double triggerDistance = 0;
    // The inset held open while loading.
    double heldInset = 0;
    double releaseDuration = 0;  // opening the held inset
    double finishDuration = 0;   // closing it when loading ends
};

// What the machine asks of the header it drives.
class PullRefreshHeader {
public:
    // The header's state number, and showing a new one.
    virtual std::int32_t pullStateNumber() const = 0;
    virtual void showPullStateNumber(std::int32_t number) = 0;
    // Whether there is a delegate to end a load.
    virtual bool pullDelegateAlive() const = 0;
    virtual bool pullDelegateIsLoading() = 0;
    virtual void pullDelegateTriggerRefresh() = 0;

protected:
    ~PullRefreshHeader() = default;
};

class PullRefreshMachine {
public:
    PullRefreshMachine(PullRefreshHeader& header, PullRules rules) : header_(header), rules_(rules) {}

    const PullRules& rules() const { return rules_; }

    // The owner forwards its scroll view's did-scroll and did-end-dragging,
    // and reports the end of the load.
    void didScroll(ui::ScrollView& scrollView);
    void didEndDragging(ui::ScrollView& scrollView);
    void didFinishLoading(ui::ScrollView& scrollView);

private:
    double pulledDistance(const ui::ScrollView& scrollView) const;
    void enter(PullState state);

    PullRefreshHeader& header_;
    const PullRules rules_;
};

}  // namespace refresh_support
