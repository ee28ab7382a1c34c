/*
 * Reads poll records of uncertain shape and works out what a vote changes in them. Apart from
 * pollStateOf, which checks the kind itself, the base::Value overloads replace a record of another
 * kind with an empty dictionary and pass it to the base::Dictionary overloads. No state is kept: a
 * vote yields a new record or a new list of counts, and those counts can go on to pollPercentages.
 */
#include "app/share/votes/PollRecord.h"

#include <numeric>

#include "app/network/NullSafe.h"
#include "platform/base/Format.h"

PollState pollStateOf(const base::Value& record) {
    const auto* dictionary = record.asDictionary();
    if (dictionary == nullptr) return PollState::Unknown;
    switch (dictionary->get("state").intValue()) {
    case 1: return PollState::Open;
    case 2: return PollState::Voted;
    case 3: return PollState::Ended;
    default: return PollState::Unknown;
    }
}

std::vector<std::string> pollIdsOf(const base::Dictionary& record) {
    std::vector<std::string> ids;
    for (const auto& id : arrayObjectForKey(record, "voteidlist")) ids.push_back(base::format("%@", id));
    return ids;
}

std::vector<std::string> pollIdsOf(const base::Value& record) { return pollIdsOf(dictionaryOrEmpty(record)); }

std::string pollIdOf(const base::Dictionary& record) {
    const auto ids = pollIdsOf(record);
    return ids.empty() ? std::string() : ids.front();
}

std::string pollIdOf(const base::Value& record) { return pollIdOf(dictionaryOrEmpty(record)); }

std::vector<PollOption> pollOptionsOf(const base::Value& record) { return pollOptionsOf(dictionaryOrEmpty(record)); }

std::vector<PollOption> pollOptionsOf(const base::Dictionary& record) {
    std::vector<PollOption> options;
    for (const auto& item : arrayObjectForKey(record, "voteitem")) {
        // An item that is not a dictionary still takes its place in the list, with 0 votes, so
        // positions match "voteitem".
        options.push_back({stringObjectForKey(item, "id"), stringObjectForKey(item, "name"),
                           static_cast<int>(item.isDictionary() ? item.asDictionary()->get("num").intValue() : 0)});
    }
    return options;
}

base::Value votedPollRecord(const base::Value& record, const std::string& pollId, const std::string& optionId) {
    return votedPollRecord(dictionaryOrEmpty(record), pollId, optionId);
}

base::Value votedPollRecord(const base::Dictionary& record, const std::string& pollId, const std::string& optionId) {
    base::Dictionary copy = record;
    copy.set("voteidlist", base::Value(base::Array{base::Value(pollId)}));
    copy.set("state", base::Value(2));
    base::Array items = arrayObjectForKey(record, "voteitem");
    // `items` is a separate array changed in place, so it must be put back into the copy
    // afterwards. Each option with the chosen id is raised: a "num" of "41" becomes "42".
    for (auto& item : items) {
        auto* option = item.asDictionary();
        if (option == nullptr || stringObjectForKey(*option, "id") != optionId) continue;
        option->set("num", base::Value(base::format("%d", option->get("num").intValue() + 1)));
    }
    copy.set("voteitem", base::Value(std::move(items)));
    return base::Value(std::move(copy));
}

std::vector<int> pollCountsWithVote(const std::vector<PollOption>& options, const std::string& votedOptionId) {
    std::vector<int> counts;
    // The size serves as "no option voted", since no index reaches it. A later match overwrites an
    // earlier one.
    std::size_t voted = options.size();
    for (std::size_t i = 0; i < options.size(); ++i) {
        counts.push_back(options[i].num);
        if (!votedOptionId.empty() && options[i].id == votedOptionId) voted = i;
    }
    if (voted < counts.size()) ++counts[voted];
    return counts;
}

std::vector<int> pollPercentages(const std::vector<int>& counts) {
    if (counts.size() != 2 && counts.size() != 3) return {};
    const int total = std::accumulate(counts.begin(), counts.end(), 0);
    std::vector<int> percentages;
    int given = 0;
    for (std::size_t i = 0; i + 1 < counts.size(); ++i) {
        // Stops before the last count, which takes the remainder: 1, 1, 1 gives 33, 33, 34. With
        // 2, 1, 0 the last stays 0 and the rows add up to 99.
        percentages.push_back(total == 0 ? 0 : counts[i] * 100 / total);
        given += percentages.back();
    }
    percentages.push_back(counts.back() > 0 ? 100 - given : 0);
    return percentages;
}
