#pragma once

#include <string>

// An entry of a notice's thread: the heading shown above the text (its
// title) and the text.
struct PrivateEmail {
    std::string title;
    std::string content;
    std::string noticeId;
    std::string parentId;
    std::string passtime;
    std::string targetUserId;
    std::string type;
};
