#pragma once

// The poll requests of the vote module on the old application host: the
// current polls ("PollNewsList"), one poll's record (the same path with its
// "voteid") and a vote ("vote/mobileVote"). Form posts through
// HttpConnectModath whose replies are parsed as JSON; every form value is
// percent-encoded on its own, so an id cannot add or change fields.
// Blocking: worker threads only; one object serves one thread at a time.
// Nothing when no reply came (status other than 200, failed exchange) or the
// reply is not JSON.

#include <memory>
#include <optional>
#include <string_view>

#include "app/requests/HttpConnectModath.h"
#include "platform/base/Value.h"

class MoreDataGetSubWayNetWork {
public:
    MoreDataGetSubWayNetWork();

    // All current polls: a record whose "voteidlist" lists their ids in page
    // order, its other keys describing the first poll.
    std::optional<base::Value> getListVoteid();
    // One poll's record; its "voteidlist" begins with the poll's own id.
    std::optional<base::Value> getVoteid(std::string_view voteId);
    // A vote for one option; the reply's "result" is "success" when counted.
    std::optional<base::Value> mobileVote(std::string_view voteId, std::string_view voteItemId);

    const std::shared_ptr<HttpConnectModath>& httpConnectModath() const { return httpConnectModath_; }

private:
    std::optional<base::Value> post(const std::string& address, const std::string& form);

    std::shared_ptr<HttpConnectModath> httpConnectModath_;
};
