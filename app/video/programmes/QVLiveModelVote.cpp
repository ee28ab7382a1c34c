/*
 * Builds a vote from a reply and sums its counters. initWithDic leaves totalCount at 0; the caller
 * has to ask countedTotal for the sum and store it.
 */
#include "app/video/programmes/QVLiveModelVote.h"

#include "app/video/programmes/QVLiveModelProgram.h"

std::shared_ptr<QVLiveModelVote> QVLiveModelVote::initWithDic(const base::Dictionary& dic) {
    auto vote = std::make_shared<QVLiveModelVote>();
    vote->voteID = programmeText(dic, "voteId");
    vote->title = programmeShownText(dic, "title");
    if (const base::Value* end = dic.find("isEnd")) vote->isEnd = end->boolValue();
    vote->desc = programmeShownText(dic, "description");
    if (const base::Array* options = dic.findArray("options")) {
        for (const auto& item : *options) {
            const base::Dictionary* option = item.asDictionary();
            // An entry that is not an object is dropped, so positions in options can differ from
            // those in the reply.
            if (!option) continue;
            QVLiveModelOption answer;
            answer.ID = programmeText(*option, "voteOptionId");
            if (const base::Value* counter = option->find("counter")) answer.counter = counter->floatValue();
            answer.content = programmeShownText(*option, "content");
            vote->options.push_back(std::move(answer));
        }
    }
    return vote;
}

std::int64_t QVLiveModelVote::countedTotal() const {
    std::int64_t total = 0;
    // Each counter loses its fraction before it is added: 2.9 and 1.9 add up to 3.
    for (const auto& option : options) total += static_cast<std::int64_t>(option.counter);
    return total;
}
