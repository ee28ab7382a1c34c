#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/base/Value.h"

// One answer of a programme's vote: its id (sent when the user picks it),
// the votes cast for it so far and its text.
struct QVLiveModelOption {
    std::optional<std::string> ID;
    // Read as a float number.
    double counter = 0;
    std::optional<std::string> content;
};

// The vote attached to a programme: the question, whether it is closed,
// its explanation and its answers in the reply's order. totalCount is the
// sum of the answers' counters; the screen that builds the vote sets it.
class QVLiveModelVote {
public:
    static std::shared_ptr<QVLiveModelVote> initWithDic(const base::Dictionary& dic);

    std::optional<std::string> voteID, title, desc;
    bool isEnd = false;
    std::vector<QVLiveModelOption> options;
    std::int64_t totalCount = 0;

    // The sum of the answers' counters, each taken as a whole number.
    std::int64_t countedTotal() const;
};
