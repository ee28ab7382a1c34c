#pragma once

// The geometry of a tip-off's comments, for a table `width` points wide
// (the screen's width in the detail, 320 on the comments screen): a
// top-level comment is a section header, its replies are rows in a card
// with a top and a bottom cap.
//
// Text heights are those of the 15-point system font wrapped by words:
// h(t, w) at most 20000 high, m(t, w) = the greater of 30 and h(t, w).

#include <memory>
#include <optional>
#include <string>

#include "platform/ui/geometry/Color.h"
#include "platform/ui/geometry/Geometry.h"

namespace ui {
class Label;
}

namespace disclose_comments {

inline constexpr double kTextFontSize = 15;
inline constexpr double kMinimumTextHeight = 30;

// h(t, w): the wrapped height of the text.
double textHeight(const std::string& text, double width);
// m(t, w): at least one 30-point line.
double shownTextHeight(const std::string& text, double width);

// A comment's section header.
struct HeaderGeometry {
    // The measured height e of the message (width − 80 wide).
    double measured = 0;
    ui::Rect content;
    // The y of the reply and report buttons: 48, moved down by e − 30 when
    // the message measures more than 30.
    double buttonsY = 48;
    // The line under a comment without replies.
    std::optional<ui::Rect> separator;
    double height = 0;
};
HeaderGeometry headerGeometry(const std::string& message, bool hasReplies, double width);

// A reply's row; `first` and `last` within its comment's replies.
struct RowGeometry {
    ui::Rect content;
    // The reply view, v = m(message, width − 50) + 65 high.
    ui::Rect replyView;
    std::optional<ui::Rect> topCap;
    std::optional<ui::Rect> bottomCap;
    // The line under the last reply's card.
    std::optional<ui::Rect> separator;
    // The one-point divider under a reply that is not the last.
    std::optional<ui::Rect> divider;
    double height = 0;
};
RowGeometry rowGeometry(const std::string& message, bool first, bool last, double width);

// A clear label of the comment views, in the label's default font.
std::shared_ptr<ui::Label> makeCommentLabel(const char* name, const ui::Rect& frame, const ui::Color& colour);

}  // namespace disclose_comments
