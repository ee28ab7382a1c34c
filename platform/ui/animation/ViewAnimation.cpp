/*
 * Keeps a stack of open animation frames and turns a committed one into a log record and a later
 * completion. Block calls push a frame, run the closure and pop the frame in one go, while
 * beginAnimations leaves its frame open for the setters until commitAnimations. Views that change
 * meanwhile join the innermost frame through noteChange. On commit they are told that the
 * animation started, and finish, posted or run by a timer, tells them that it ended before it
 * calls the callbacks. Nothing is interpolated here; only the bookkeeping and the timing are done.
 */
#include "platform/ui/animation/ViewAnimation.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "platform/runloop/Clock.h"
#include "platform/runloop/RunLoop.h"
#include "platform/runloop/Timer.h"
#include "platform/ui/animation/AnimationLog.h"
#include "platform/ui/views/View.h"

namespace ui {

namespace {

// One open animation block (a begin/commit pair or a block call).
struct Frame {
    AnimationRecord::Source source = AnimationRecord::Source::ViewBlock;
    std::string name;
    std::any context;
    double duration = View::kDefaultAnimationDuration;
    double delay = 0;
    AnimationOptions options = 0;
    double repeatCount = 0;
    bool autoreverses = false;
    std::string transition;
    std::weak_ptr<View> transitionView;
    // Tells a frame that never had a delegate from one whose delegate has died, since an expired
    // weak pointer looks the same in both cases.
    bool hasDelegate = false;
    std::weak_ptr<void> delegate;
    std::function<void(const std::string&, const std::any&)> willStart;
    View::DidStop didStop;
    View::Completion completion;
    // Weak, so a running animation does not keep a removed view alive; views that are gone are
    // skipped at start and end.
    std::vector<std::weak_ptr<View>> views;
};

struct State {
    std::vector<Frame> open;
    bool enabled = true;
};

State& state() {
    static State s;
    return s;
}

// The pointer goes into the vector, so it must not be kept across a push or pop of a frame.
Frame* top() { return state().open.empty() ? nullptr : &state().open.back(); }

// Total running time; infinity when it repeats for ever.
double activeTime(const Frame& f) {
    // The repeat option wins over the duration and any repeat count, even when the duration is
    // zero.
    if (f.options & animation_option::kRepeat) {
        return std::numeric_limits<double>::infinity();
    }
    double d = std::max(0.0, f.duration);
    // A repeat count of zero or less means one run. For example, 0.5 seconds, 3 repeats and
    // autoreverse give 0.5 * 3 * 2 = 3 seconds.
    double repeats = f.repeatCount > 0 ? f.repeatCount : 1;
    bool reverse = f.autoreverses || (f.options & animation_option::kAutoreverse);
    return d * repeats * (reverse ? 2 : 1);
}

void finish(const std::shared_ptr<Frame>& f) {
    // The views are released from the animation first, so the callbacks below already find it
    // ended.
    for (auto& weak : f->views) {
        if (auto v = weak.lock()) v->animationEnded();
    }
    if (f->completion) {
        f->completion(true);
    }
    if (f->didStop) {
        bool delegateAlive = !f->hasDelegate || !f->delegate.expired();
        // Holds the delegate for the length of the callback, which may drop the last other
        // reference to it.
        auto keep = f->delegate.lock();
        if (delegateAlive) f->didStop(f->name, true, f->context);
    }
}

void commit(Frame frame) {
    AnimationRecord record;
    record.source = frame.source;
    record.name = frame.name;
    record.duration = frame.duration;
    record.delay = frame.delay;
    record.options = frame.options;
    record.transition = frame.transition;
    record.view = frame.transitionView;
    record.started = rt::now();
    AnimationLog::shared().add(std::move(record));

    // Comes after the logging on purpose: the record keeps the duration and delay that were asked
    // for, while the run itself takes no time.
    if (!state().enabled) {
        frame.duration = 0;
        frame.delay = 0;
    }
    for (auto& weak : frame.views) {
        if (auto v = weak.lock()) v->animationStarted();
    }
    // Moved to shared ownership because the frame must outlive this call, until the posted task or
    // the timer runs finish.
    auto shared = std::make_shared<Frame>(std::move(frame));
    // Runs at once, inside the commit and before any delay has passed. It is skipped when a
    // delegate was set and has since died.
    if (shared->willStart && (!shared->hasDelegate || !shared->delegate.expired())) {
        shared->willStart(shared->name, shared->context);
    }
    double total = shared->delay + activeTime(*shared);
    if (std::isinf(total)) {
        return;  // repeats for ever: never completes
    }
    // Even an animation of no length finishes through the run loop, so its completion is posted
    // rather than called from within the commit. A negative delay that outweighs the running time
    // ends up here too.
    if (total <= 0) {
        rt::RunLoop::main().post([shared] { finish(shared); });
        return;
    }
    rt::Timer::scheduledTimer(total, rt::Repeats::No, [shared](rt::Timer&) { finish(shared); });
}

Frame blockFrame(double duration, double delay, AnimationOptions options, View::Completion completion) {
    Frame f;
    f.source = AnimationRecord::Source::ViewBlock;
    f.duration = duration;
    f.delay = delay;
    f.options = options;
    f.completion = std::move(completion);
    return f;
}

void runBlock(Frame frame, const View::Animations& animations) {
    // The frame has to be on the stack while the closure runs, because that is where noteChange
    // and the setters look for it.
    state().open.push_back(std::move(frame));
    if (animations) animations();
    // Takes whatever frame is on top, so a closure that calls beginAnimations must also commit
    // before it returns. Block calls nested in the closure balance themselves.
    Frame f = std::move(state().open.back());
    state().open.pop_back();
    commit(std::move(f));
}

}  // namespace

namespace animation {
void noteChange(View& view) {
    Frame* f = top();
    // Changes made outside a block or with animations disabled do not count as animated. With
    // nested blocks only the innermost one takes the view.
    if (!f || !state().enabled) return;
    // A view joins a frame once however many of its properties change, which keeps its started and
    // ended calls paired.
    for (auto& weak : f->views) {
        if (weak.lock().get() == &view) return;
    }
    f->views.push_back(view.sharedFromThis<View>());
}
}  // namespace animation

std::string transitionName(AnimationOptions options) {
    // The transition is a number in bits 20 to 22 of the options, not a set of flags: 0x500000
    // shifted right by 20 is 5, a cross dissolve. Zero means no transition.
    switch ((options >> 20) & 0x7) {
        case 1: return "flipFromLeft";
        case 2: return "flipFromRight";
        case 3: return "curlUp";
        case 4: return "curlDown";
        case 5: return "crossDissolve";
        case 6: return "flipFromTop";
        case 7: return "flipFromBottom";
        default: return "";
    }
}

std::string transitionName(AnimationTransition t) {
    switch (t) {
        case AnimationTransition::FlipFromLeft: return "flipFromLeft";
        case AnimationTransition::FlipFromRight: return "flipFromRight";
        case AnimationTransition::CurlUp: return "curlUp";
        case AnimationTransition::CurlDown: return "curlDown";
        case AnimationTransition::None: break;
    }
    return "";
}

void View::animateWithDuration(double duration, Animations animations, Completion completion) {
    runBlock(blockFrame(duration, 0, 0, std::move(completion)), animations);
}

void View::animateWithDuration(double duration, double delay, AnimationOptions options, Animations animations,
                               Completion completion) {
    runBlock(blockFrame(duration, delay, options, std::move(completion)), animations);
}

void View::transitionWithView(const std::shared_ptr<View>& view, double duration, AnimationOptions options,
                              Animations animations, Completion completion) {
    Frame f = blockFrame(duration, 0, options, std::move(completion));
    f.source = AnimationRecord::Source::ViewTransition;
    f.transition = transitionName(options);
    f.transitionView = view;
    // The container joins before the closure runs, so it counts as animating even if none of its
    // own properties change. If the closure does change it, noteChange finds it already listed.
    if (view) f.views.push_back(view);
    runBlock(std::move(f), animations);
}

void View::transitionFromView(const std::shared_ptr<View>& from, const std::shared_ptr<View>& to, double duration,
                              AnimationOptions options, Completion completion) {
    // Read before the closure runs, since the closure may take the old view out of its parent.
    // Without a parent, the new view itself carries the transition.
    auto parent = from ? from->superview() : nullptr;
    // Capturing by reference is enough because runBlock calls the closure before this function
    // returns; only the completion lives on.
    transitionWithView(parent ? parent : to, duration, options, [&] {
        if (options & animation_option::kShowHideTransitionViews) {
            if (from) from->setHidden(true);
            if (to) to->setHidden(false);
            return;
        }
        // The new view goes in at the old view's index before the old one leaves, so it takes over
        // the same place in the stacking order. With siblings a, from, b the index is 1, which
        // gives a, to, from, b and then a, to, b. A parent implies that the old view is not null.
        if (parent && to) {
            const auto& siblings = parent->subviews();
            auto it = std::find(siblings.begin(), siblings.end(), from);
            parent->insertSubviewAtIndex(to, static_cast<std::size_t>(it - siblings.begin()));
        }
        if (from) from->removeFromSuperview();
    }, std::move(completion));
}

void View::beginAnimations(std::string name, std::any context) {
    Frame f;
    f.source = AnimationRecord::Source::ViewCommit;
    f.name = std::move(name);
    f.context = std::move(context);
    // The frame stays open after this returns; the setters below edit it until the matching
    // commitAnimations.
    state().open.push_back(std::move(f));
}

void View::setAnimationDuration(double duration) {
    if (Frame* f = top()) f->duration = duration;
}
void View::setAnimationDelay(double delay) {
    if (Frame* f = top()) f->delay = delay;
}
void View::setAnimationCurve(AnimationCurve curve) {
    // The curve sits in bits 16 and 17. They are cleared first so that a second call replaces the
    // curve instead of mixing with it: a curve of 2 after one of 1 gives 2, not 3.
    if (Frame* f = top()) f->options = (f->options & ~(3u << 16)) | (static_cast<unsigned>(curve) << 16);
}
void View::setAnimationRepeatCount(double count) {
    if (Frame* f = top()) f->repeatCount = count;
}
void View::setAnimationRepeatAutoreverses(bool autoreverses) {
    if (Frame* f = top()) f->autoreverses = autoreverses;
}
void View::setAnimationBeginsFromCurrentState(bool fromCurrent) {
    if (Frame* f = top()) {
        f->options = fromCurrent ? (f->options | animation_option::kBeginFromCurrentState)
                                 : (f->options & ~animation_option::kBeginFromCurrentState);
    }
}
void View::setAnimationTransition(AnimationTransition transition, const std::shared_ptr<View>& view, bool) {
    if (Frame* f = top()) {
        f->transition = transitionName(transition);
        // Noted for the log record only. Unlike in transitionWithView, the view does not join the
        // frame unless it changes inside it.
        f->transitionView = view;
    }
}
void View::setAnimationDelegate(std::weak_ptr<void> delegate) {
    if (Frame* f = top()) {
        // Set even when the pointer is already empty; such a frame then runs neither its start nor
        // its stop callback.
        f->hasDelegate = true;
        f->delegate = std::move(delegate);
    }
}
void View::setAnimationWillStartCallback(std::function<void(const std::string&, const std::any&)> callback) {
    if (Frame* f = top()) f->willStart = std::move(callback);
}
void View::setAnimationDidStopCallback(DidStop callback) {
    if (Frame* f = top()) f->didStop = std::move(callback);
}

void View::commitAnimations() {
    if (state().open.empty()) return;
    Frame f = std::move(state().open.back());
    // Popped before the commit, because the start callback runs inside it and may open or edit
    // blocks of its own.
    state().open.pop_back();
    commit(std::move(f));
}

void View::setAnimationsEnabled(bool enabled) { state().enabled = enabled; }
bool View::areAnimationsEnabled() { return state().enabled; }

void View::performWithoutAnimation(const Animations& changes) {
    // The old value is put back rather than true, so nested calls and a caller that had already
    // disabled animations keep their setting. A block committed inside still completes, in no
    // time; an outer block committed later keeps its duration, but views changed here do not join
    // it.
    bool was = state().enabled;
    state().enabled = false;
    if (changes) changes();
    state().enabled = was;
}

}  // namespace ui
