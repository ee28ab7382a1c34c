#pragma once

#include <string>

// A comment on one of the user's private notices, as the notice views show
// it: who wrote it and what. So far the fields the news row views read.
struct PrivateComment {
    std::string userName;
    std::string comment;
};
