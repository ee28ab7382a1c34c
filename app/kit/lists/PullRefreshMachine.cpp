/*
 * Moves a pull header between its three states from a scroll view's offset. No state is kept here:
 * the header's number is read afresh, mapped through the rules, and a new number is handed back
 * through enter(). Scrolling only switches between normal and pulling, a release can start
 * loading, and didFinishLoading is the way out of it.
 */
#include "app/kit/lists/PullRefreshMachine.h"

#include <algorithm>

#include "app/kit/lists/RefreshSupport.h"
#include "platform/ui/scroll/ScrollView.h"

namespace refresh_support {

// With no match didScroll makes no state change, since it compares against the named states only.
std::optional<PullState> PullStateNumbers::stateOf(std::int32_t number) const {
    if (number == normal) return PullState::Normal;
    if (number == pulling) return PullState::Pulling;
    if (number == loading) return PullState::Loading;
    return std::nullopt;
}

std::int32_t PullStateNumbers::numberOf(PullState state) const {
    switch (state) {
        case PullState::Normal:
            return normal;
        case PullState::Pulling:
            return pulling;
        case PullState::Loading:
            return loading;
    }
    return normal;
}

void PullRefreshMachine::enter(PullState state) { header_.showPullStateNumber(rules_.numbers.numberOf(state)); }

double PullRefreshMachine::pulledDistance(const ui::ScrollView& scrollView) const {
    const double y = scrollView.contentOffset().y;
    if (rules_.edge == PullEdge::Top) return -y;
    // With offset 450, frame height 600 and content height 1000 the pull is 50; a value below 0
    // means the end is not reached.
    return y + scrollView.frame().size.height - scrollView.contentSize().height;
}

void PullRefreshMachine::didScroll(ui::ScrollView& scrollView) {
    const bool top = rules_.edge == PullEdge::Top;
    const double pulled = pulledDistance(scrollView);
    const std::optional<PullState> state = rules_.numbers.stateOf(header_.pullStateNumber());
    if (state == PullState::Loading) {
        // A loading header at the top follows the offset with its inset.
        if (top) scrollView.setContentInset(topInset(std::min(std::max(pulled, 0.0), rules_.heldInset)));
        return;
    }
    if (!scrollView.isDragging()) return;
    const bool loading = header_.pullDelegateIsLoading();
    // The two tests leave the exact distance out: with 65, a pull of 64 goes back to normal, 66
    // goes to pulling, and 65 changes nothing.
    if (state == PullState::Pulling && pulled < rules_.triggerDistance && pulled > 0 && !loading) {
        enter(PullState::Normal);
    } else if (state == PullState::Normal && pulled > rules_.triggerDistance && !loading) {
        enter(PullState::Pulling);
    }
    const ui::EdgeInsets inset = scrollView.contentInset();
    if ((top ? inset.top : inset.bottom) != 0) scrollView.setContentInset(ui::EdgeInsets::zero());
}

void PullRefreshMachine::didEndDragging(ui::ScrollView& scrollView) {
    // Without a delegate nobody would end the load: nothing starts, and a
    // header that said "release to refresh" turns back.
    if (!header_.pullDelegateAlive()) {
        if (rules_.numbers.stateOf(header_.pullStateNumber()) == PullState::Pulling) enter(PullState::Normal);
        return;
    }
    if (header_.pullDelegateIsLoading()) return;
    const bool top = rules_.edge == PullEdge::Top;
    const double pulled = pulledDistance(scrollView);
    if (top ? pulled < rules_.triggerDistance : pulled <= rules_.triggerDistance) return;
    // The delegate is asked first and loading entered after, so didFinishLoading has to come once
    // this method has run; otherwise loading would be entered last.
    header_.pullDelegateTriggerRefresh();
    enter(PullState::Loading);
    animateInset(scrollView, top ? topInset(rules_.heldInset) : bottomInset(rules_.heldInset),
                 rules_.releaseDuration);
}

void PullRefreshMachine::didFinishLoading(ui::ScrollView& scrollView) {
    animateInset(scrollView, ui::EdgeInsets::zero(), rules_.finishDuration);
    enter(PullState::Normal);
}

}  // namespace refresh_support
