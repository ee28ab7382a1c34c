#pragma once

#include <string>

// One of the user's private notices. So far the field the news row views
// read: its title.
struct PrivateInfo {
    std::string title;
};
