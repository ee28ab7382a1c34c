#pragma once

// The poll record of the vote module (a JSON object from the poll service,
// cached as it came) and the arithmetic of its results: readers for the
// fields the card and the panel show, the record a counted vote leaves in
// the vote cache, and the percentages of the result rows.

#include <string>
#include <vector>

#include "platform/base/Value.h"

enum class PollState { Unknown, Open = 1, Voted = 2, Ended = 3 };

struct PollOption {
    std::string id;  // the option's id text, sent as it is
    std::string name;
    int num = 0;  // votes so far
};

// "state" read as an integer; any value other than 1, 2 or 3 is Unknown.
PollState pollStateOf(const base::Value& record);
// The first element of "voteidlist": the poll's own id in a one-poll record,
// the first poll's in the all-polls record. Empty when there is none.
std::string pollIdOf(const base::Dictionary& record);
// Every id of "voteidlist", in page order, as text.
std::vector<std::string> pollIdsOf(const base::Dictionary& record);
// The options of "voteitem", in order.
std::vector<PollOption> pollOptionsOf(const base::Dictionary& record);
// The same of a record as it came: one of another kind has no ids and no
// options.
std::string pollIdOf(const base::Value& record);
std::vector<std::string> pollIdsOf(const base::Value& record);
std::vector<PollOption> pollOptionsOf(const base::Value& record);

// The record the cache keeps after a counted vote: a separate copy with
// "voteidlist" = [pollId], "state" = 2 and the chosen option's "num" raised
// by one (as text). Options whose id is not the chosen one are unchanged.
base::Value votedPollRecord(const base::Dictionary& record, const std::string& pollId, const std::string& optionId);
base::Value votedPollRecord(const base::Value& record, const std::string& pollId, const std::string& optionId);

// The counts of the result rows: each option's "num", the option whose id
// equals `votedOptionId` (the last one when ids repeat) one more.
std::vector<int> pollCountsWithVote(const std::vector<PollOption>& options, const std::string& votedOptionId);

// The whole percentages of two or three counts, truncated; the last is what
// the others leave of 100 when its own count is above 0, else 0; all 0 when
// no vote was cast. Empty for any other number of counts (no rows).
std::vector<int> pollPercentages(const std::vector<int>& counts);
