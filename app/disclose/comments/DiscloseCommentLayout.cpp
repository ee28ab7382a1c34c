/*
 * Works out the frames of comment headers and reply rows from the message text and the table
 * width. Both geometry functions measure the wrapped text first, raise it to the minimum height
 * and derive the other positions from the result. They keep no state and create no views, so the
 * same input gives the same frames.
 */
#include "app/disclose/comments/DiscloseCommentLayout.h"

#include <algorithm>

#include "platform/ui/text/TextMetrics.h"
#include "platform/ui/views/Label.h"

namespace disclose_comments {

namespace {

constexpr double kLongestText = 20000;
constexpr double kHeaderContentTop = 35;
constexpr double kHeaderButtonsTop = 48;
constexpr double kReplyInset = 15;
constexpr double kTopCapHeight = 12;
constexpr double kBottomCapHeight = 4;

}  // namespace

double textHeight(const std::string& text, double width) {
    return ui::TextMetrics::sizeWithFont(text, ui::Font::systemFontOfSize(kTextFontSize), ui::Size(width, kLongestText),
                                         ui::LineBreakMode::WordWrap)
        .height;
}

double shownTextHeight(const std::string& text, double width) {
    return std::max(kMinimumTextHeight, textHeight(text, width));
}

HeaderGeometry headerGeometry(const std::string& message, bool hasReplies, double width) {
    HeaderGeometry g;
    const double textWidth = width - 80;
    g.measured = textHeight(message, textWidth);
    // Takes the maximum here instead of calling `shownTextHeight`, because the unraised height is
    // needed as well.
    const double shown = std::max(kMinimumTextHeight, g.measured);
    g.content = ui::Rect(10, kHeaderContentTop, textWidth, shown);
    // A message measuring 50 puts the buttons at 50 − 30 + 48 = 68 and makes the header 105 high.
    // One measuring 18 is shown at 30, with the buttons at 48 and a height of 85.
    g.buttonsY = g.measured > kMinimumTextHeight ? g.measured - kMinimumTextHeight + kHeaderButtonsTop
                                                 : kHeaderButtonsTop;
    if (!hasReplies) g.separator = ui::Rect(10, shown + 49, width - 20, 1);
    g.height = shown + 55;
    return g;
}

RowGeometry rowGeometry(const std::string& message, bool first, bool last, double width) {
    RowGeometry g;
    const double textWidth = width - 50;
    const double shown = shownTextHeight(message, textWidth);
    const double v = shown + 65;
    // The top cap pushes the reply view down by its own height. The content's y stays 42 with or
    // without the cap.
    const double top = first ? kTopCapHeight : 0;
    g.content = ui::Rect(20, 42, textWidth, shown);
    g.replyView = ui::Rect(kReplyInset, top, width - 2 * kReplyInset, v);
    if (first) g.topCap = ui::Rect(kReplyInset, 0, width - 2 * kReplyInset, kTopCapHeight);
    // At width 320, a sole reply with 30 points of text has v = 95 and top = 12, so the bottom cap
    // starts at 107, the separator at 128 and the row is 129 high. A middle reply of the same text
    // has its divider at 95 and is 96 high. The row's height must cover the lowest line in either
    // case.
    if (last) {
        g.bottomCap = ui::Rect(kReplyInset, top + v, width - 2 * kReplyInset, kBottomCapHeight);
        g.separator = ui::Rect(10, top + v + 21, width - 20, 1);
        g.height = top + v + 22;
    } else {
        g.divider = ui::Rect(kReplyInset, top + v, width - 2 * kReplyInset, 1);
        g.height = top + v + 1;
    }
    return g;
}

std::shared_ptr<ui::Label> makeCommentLabel(const char* name, const ui::Rect& frame, const ui::Color& colour) {
    auto label = ui::Label::create(frame);
    label->setName(name);
    label->setBackgroundColor(ui::Color::clearColor());
    label->setTextColor(colour);
    return label;
}

}  // namespace disclose_comments
