#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace render {

// Screens the snapshot tool can draw by name. A builder puts its windows on
// the screen and returns what must stay alive while the screen is drawn
// (the windows are held only weakly by the platform). The built-in "demo"
// screen is always there; the application registers its own screens.
using ScreenBuilder = std::function<std::shared_ptr<void>()>;

struct ScreenEntry {
    std::string name;
    std::string description;
    ScreenBuilder build;
};

// A later registration under the same name replaces the earlier one.
void registerScreen(std::string name, std::string description, ScreenBuilder build);
// Every screen, by name.
std::vector<ScreenEntry> registeredScreens();
std::optional<ScreenEntry> findScreen(const std::string& name);

// The built-in demo: a portal front page with a title bar, Chinese and
// English labels, buttons in the normal and highlighted states, and image
// placeholders for artwork the bundle does not have.
std::shared_ptr<void> buildDemoScreen();

}  // namespace render
