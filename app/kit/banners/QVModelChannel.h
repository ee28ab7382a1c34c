#pragma once

#include <string>

// One tab of the tabbed pager: its text and the caller's identifier of the
// channel (the pager never reads the identifier).
struct QVModelChannel {
    std::string title;
    std::string channelId;
};
