#include "app/requests/MoreDataGetSubWayNetWork.h"

#include "app/network/ServerSettings.h"
#include "app/requests/MoreDataGetNetWork.h"
#include "app/requests/SynchronousPost.h"
#include "platform/base/Format.h"
#include "platform/base/Json.h"

namespace {

// The poll calls send the density as "0".
constexpr std::string_view kPollDensity = "0";

std::string pollNewsBase() { return ServerSettings::value(ServerSettings::kOldHost) + "/news/main"; }
std::string pollListAddress() { return base::format("%@/%@", pollNewsBase(), "PollNewsList"); }
std::string pollVoteAddress() { return base::format("%@/vote/%@", pollNewsBase(), "mobileVote"); }

}  // namespace

MoreDataGetSubWayNetWork::MoreDataGetSubWayNetWork() : httpConnectModath_(std::make_shared<HttpConnectModath>()) {}

std::optional<base::Value> MoreDataGetSubWayNetWork::post(const std::string& address, const std::string& form) {
    const auto text = httpConnectModath_->sendHttpPostRequestWithURL(address, form);
    if (!text) return std::nullopt;
    return base::json::parse(*text);
}

std::optional<base::Value> MoreDataGetSubWayNetWork::getListVoteid() {
    const std::string device = MoreDataGetNetWork::installIdentifier();
    return post(pollListAddress(), SynchronousPost::formFields({{"deviceid", device}, {"density", kPollDensity}}));
}

std::optional<base::Value> MoreDataGetSubWayNetWork::getVoteid(std::string_view voteId) {
    const std::string device = MoreDataGetNetWork::installIdentifier();
    return post(pollListAddress(),
                SynchronousPost::formFields({{"deviceid", device}, {"density", kPollDensity}, {"voteid", voteId}}));
}

std::optional<base::Value> MoreDataGetSubWayNetWork::mobileVote(std::string_view voteId,
                                                                std::string_view voteItemId) {
    const std::string device = MoreDataGetNetWork::installIdentifier();
    return post(pollVoteAddress(),
                SynchronousPost::formFields({{"voteid", voteId}, {"voteitemid", voteItemId}, {"deviceid", device}}));
}
