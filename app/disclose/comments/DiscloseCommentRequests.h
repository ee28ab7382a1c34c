#pragma once

// The comment requests of the tip-off detail and the comments screen, which
// send them with the same parameters: the comment page, the comment count
// and a comment on the tip-off or a reply to one of its comments.

#include <string>
#include <utility>
#include <vector>

#include "app/disclose/models/Disclose_CommentRecord.h"

class Disclose_listCellModel;
class PersonalInfo;
class SendPublicNetworkRequest;

namespace disclose_comments {

inline constexpr const char* kListPath = "/disclosure/main/getcomment";
inline constexpr const char* kCountPath = "/disclosure/main/getcommentnum";
inline constexpr const char* kSendPath = "/disclosure/main/comment";
inline constexpr const char* kListRequestType = "GetComments";
inline constexpr const char* kCountRequestType = "Disxlose_getCommentsNum";
inline constexpr const char* kSendRequestType = "SendComments";

inline constexpr const char* kSentToast = "评论成功。";
inline constexpr const char* kSendFailedToast = "评论失败！";
inline constexpr const char* kEmptyTextMessage = "请输入评论内容";

// What the typed text answers: the tip-off itself, or one of its comments.
struct CommentTarget {
    const Disclose_listCellModel& tipOff;
    // The comment replied to; nullptr for a comment on the tip-off.
    const Disclose_CommentRecord* repliedTo = nullptr;
};

using Parameters = std::vector<std::pair<std::string, std::string>>;

// The send request's parameters in the order they are sent. A reply sends
// the thread ("topid"), the comment replied to ("fid", "fuid") and its
// writer and text as the addressee; a comment on the tip-off addresses the
// poster with the tip-off's title. Empty values are left out by the sender.
Parameters sendParameters(const PersonalInfo& user, const std::string& text, const CommentTarget& target);

// Queues the send request on the sender, tagged kSendRequestType.
void sendComment(SendPublicNetworkRequest& sender, const PersonalInfo& user, const std::string& text,
                 const CommentTarget& target);
// Queues the comment-count request for the tip-off, tagged kCountRequestType.
void requestCommentCount(SendPublicNetworkRequest& sender, const std::string& discloseId);

}  // namespace disclose_comments
