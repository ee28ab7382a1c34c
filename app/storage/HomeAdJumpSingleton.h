#pragma once

#include <cstdint>

// What the dispatcher leaves for the screens it opens: the tab the news
// tabs open on when they load (0 news, 1 video news, 2 image news,
// 3 subjects; 5 after a tip-off list advert and 9, the home default, leave
// the first tab) and the life-payment screen's advert stamp. The news tabs
// only read the jump type: it stays until the home page or an advert sets it
// again. It lives with the shared settings, below the shell, because the
// news tabs read it too.
// Main thread only.
class HomeAdJumpSingleton {
public:
    static constexpr std::int64_t kHomeDefaultJumpType = 9;

    static HomeAdJumpSingleton& getInstance();

    std::int64_t currentJumpType() const { return currentJumpType_; }
    void setCurrentJumpType(std::int64_t value) { currentJumpType_ = value; }
    std::int64_t liveAdTime() const { return liveAdTime_; }
    void setLiveAdTime(std::int64_t value) { liveAdTime_ = value; }

private:
    HomeAdJumpSingleton() = default;

    std::int64_t currentJumpType_ = 0;
    std::int64_t liveAdTime_ = 0;
};
