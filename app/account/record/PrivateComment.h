#pragma once

#include <string>

// An entry of a comment thread: who wrote it (the heading) and what.
struct PrivateComment {
    std::string userName;
    std::string comment;
    std::string userId;
    std::string commentId;
    std::string passtime;
    std::string date;
    std::string updatedDate;
};
