#pragma once

#include <optional>
#include <string>

#include <memory>

namespace net {
class URL;
}
namespace ui {
class Button;
class ImageView;
class View;
}  // namespace ui

// The local HTML pages of help and about: read from the bundle as UTF-8.
namespace help_pages {

// The bundle's "<name>.html"; nothing when it is missing.
std::optional<std::string> readPage(const std::string& name);
// The bundle folder as a base address for relative references.
std::optional<net::URL> bundleBaseURL();
// Whether the screen is 568 points high (to a tolerance of 2^-52).
bool isTallScreen();
// The title bar of the screens laid out like the old layout resources:
// "headBg" from the top of what the view shows down to 44 (64 points high
// when the view reaches under the status bar), the title and the back button
// on its lower 44 points. Gives the bar for the screen to keep and the back
// button for its action.
struct HeadBar {
    std::shared_ptr<ui::ImageView> headBg;
    std::shared_ptr<ui::Button> back;
};
HeadBar buildHeadBg(ui::View& root, const std::string& title, double width);

}  // namespace help_pages
