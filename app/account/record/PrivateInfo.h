#pragma once

#include <string>

// One of the user's private notices, as the notice list shows it. "status"
// "0" marks it unread; "noticeId" reads, deletes and answers it; "baseId"
// goes with the user's answer.
struct PrivateInfo {
    std::string title;
    std::string noticeId;
    std::string status;
    std::string content;
    std::string baseId;
    std::string targetUserId;
    std::string parentId;
    std::string date;
    std::string updatedDate;
};
