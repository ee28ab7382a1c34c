#pragma once

// The comment-count button of the live channel detail's and the on-demand
// list's title bars: "0 评论" to start with, then the count the comment
// service gives ("%@ 评论"), or, for a count of "0", a 50-by-44 button with
// no title and the empty-comment pictures. Its frame is worked out from the
// text's width, against the right edge of the screen.

#include <memory>
#include <optional>
#include <string>

#include "platform/base/Value.h"
#include "platform/ui/geometry/Color.h"

namespace ui {
class Button;
}

namespace video_comments {

inline constexpr const char* kInitialTitle = "0 评论";

// The button as first shown, at the top of the bar (`barTop`); its title
// takes `titleColour` when one is given, else the button's own.
std::shared_ptr<ui::Button> makeCommentCountButton(double barTop,
                                                   std::optional<ui::Color> titleColour = std::nullopt);
// Shows a count as the comment service gave it.
void showCommentCount(ui::Button& button, const std::string& count, double barTop);
// The count of a comment-count reply ("data" → "ct", as text), if any.
std::optional<std::string> countFromReply(const base::Value* reply);

}  // namespace video_comments
