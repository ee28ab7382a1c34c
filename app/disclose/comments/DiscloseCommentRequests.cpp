/*
 * Fills a caller's request sender with post fields and starts it. sendParameters builds the
 * ordered list for a comment or a reply, sendComment moves that list into the sender, and
 * requestCommentCount adds its one field directly. In both requests the fields come first, then
 * the address, and the typed post call comes last because it starts the request.
 */
#include "app/disclose/comments/DiscloseCommentRequests.h"

#include "app/account/record/PersonalInfo.h"
#include "app/disclose/models/Disclose_listCellModel.h"
#include "app/network/ServerSettings.h"
#include "app/requests/SendPublicNetworkRequest.h"
#include "app/util/Utility.h"

namespace disclose_comments {

Parameters sendParameters(const PersonalInfo& user, const std::string& text, const CommentTarget& target) {
    Parameters parameters{{"uid", user.userId}, {"uname", user.nickname.value_or(std::string())}, {"message", text}};
    if (const Disclose_CommentRecord* comment = target.repliedTo) {
        parameters.emplace_back("topid", comment->threadId());
        parameters.emplace_back("fid", comment->cid);
        // A reply carries the same uid twice: as fuid, which a comment on the tip-off lacks, and
        // as touid, which both kinds send.
        parameters.emplace_back("fuid", comment->uid);
        parameters.emplace_back("touid", comment->uid);
        parameters.emplace_back("touname", comment->uname);
        parameters.emplace_back("tomessage", comment->message);
    } else {
        parameters.emplace_back("touid", target.tipOff.uid);
        parameters.emplace_back("touname", target.tipOff.uname);
        parameters.emplace_back("tomessage", target.tipOff.title);
    }
    // Derived from the same user id that goes out as uid, so the two have to change together.
    parameters.emplace_back("sign", Utility::settingSign(base::Value(user.userId)));
    parameters.emplace_back("disclose_id", target.tipOff.disclose_id);
    return parameters;
}

void sendComment(SendPublicNetworkRequest& sender, const PersonalInfo& user, const std::string& text,
                 const CommentTarget& target) {
    // The returned list lives until the loop ends, so references into it hold. add_PostData takes
    // the value before the key, the reverse of the pair.
    for (auto& [key, value] : sendParameters(user, text, target)) sender.add_PostData(base::Value(value), key);
    sender.setHttpIP(ServerSettings::value(ServerSettings::kNewHost), kSendPath);
    sender.doPostAsyncConnnect_RequestWithType(kSendRequestType);
}

void requestCommentCount(SendPublicNetworkRequest& sender, const std::string& discloseId) {
    sender.add_PostData(base::Value(discloseId), "disclose_id");
    sender.setHttpIP(ServerSettings::value(ServerSettings::kNewHost), kCountPath);
    sender.doPostAsyncConnnect_RequestWithType(kCountRequestType);
}

}  // namespace disclose_comments
