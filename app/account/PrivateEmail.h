#pragma once

#include <string>

// A message among the user's private notices: its title and its text. So
// far the fields the news row views read.
struct PrivateEmail {
    std::string title;
    std::string content;
};
