#pragma once

#include <string_view>
#include <vector>

// A screen of the screen table that no control of the application opens:
// only its name reaches it (`quvimarsk --open NAME`, or another screen that
// is itself reached only by name).
struct NamedOnlyScreen {
    std::string_view className;
    // One line: what the screen shows and the properties it takes.
    std::string_view note;
};

// The screens reachable only by name, in the order `quvimarsk --list`
// prints them (grouped by feature).
const std::vector<NamedOnlyScreen>& screensReachableOnlyByName();
