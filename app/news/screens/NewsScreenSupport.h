#pragma once

// Small pieces the news screens share.

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/base/Value.h"

namespace ui {
class Button;
class ImageView;
class Label;
class View;
class ViewController;
}  // namespace ui

namespace news_screens {

// The value's text form, or nothing when the key is missing or holds null.
std::optional<std::string> optionalText(const base::Dictionary& record, std::string_view key);

// The value when it is a text, or nothing: a number, list, object or null
// shown as a title, date or summary (or loaded as an address) reads as
// missing rather than as its digits or its JSON.
std::optional<std::string> optionalPlainText(const base::Dictionary& record, std::string_view key);

// From system 7 on the status bar lies over the screen: a news tab's view
// then starts its bounds 20 points higher, so its content begins below the
// bar. Returns the bounds' top (0 or -20).
double startBelowStatusBar(ui::View& view);

// Where a news tab's lists end, in its view's coordinates: at the top of
// the section's bottom bar when the tab shows in the section, else at the
// foot of the screen; a list reaching under the bar could never bring its
// last rows into sight.
double listsBottom(ui::ViewController& tab);

// A news tab's title bar: the bar picture from `top` (reaching up under the
// status bar) to 44, a bold white title of 44 × 44 on a clear ground in the
// middle and the back button at the left; the caller wires the button.
struct NewsTabTitleBar {
    std::shared_ptr<ui::ImageView> navBarImage;
    std::shared_ptr<ui::Label> titleLabel;
    std::shared_ptr<ui::Button> backButton;
};
NewsTabTitleBar addNewsTabTitleBar(ui::View& view, double top, const std::string& title);

}  // namespace news_screens
