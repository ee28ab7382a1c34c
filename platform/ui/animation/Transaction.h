#pragma once

#include <functional>

namespace ui {

// Layer transactions (CATransaction): begin … commit around layer changes.
// Layer changes apply at once (no implicit animations are simulated); a
// commit records the transaction in the animation log and runs its
// completion block after its duration on the virtual clock. Transactions
// nest; each commit closes the innermost.
class Transaction {
public:
    static constexpr double kDefaultDuration = 0.25;

    static void begin();
    static void commit();
    static void setAnimationDuration(double duration);
    static double animationDuration();
    static void setDisableActions(bool disable);
    static bool disableActions();
    static void setCompletionBlock(std::function<void()> block);
};

}  // namespace ui
