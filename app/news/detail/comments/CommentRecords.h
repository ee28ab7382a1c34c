#pragma once

// What the comment list reads of its records, which are the comment
// services' reply dictionaries kept as they came. A top-level record holds
// its replies in "child"; a reply has the same keys. The keys of the author,
// text and time depend on the source the list was opened for.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/base/Value.h"

namespace comments {

// The comment source of a list: "22" programme comments of the old web
// service, "33" video-activity comments, anything else the news (or, for an
// activity, the activity) comment service.
enum class Source { Programme, VideoActivity, News };
Source sourceOf(std::string_view superTypeId);

struct CommentKeys {
    std::string_view author;
    std::string_view text;
    std::string_view time;
};
CommentKeys keysOf(Source source);

// A value of a record as text ("" when missing or null).
std::string textOf(const base::Value& record, std::string_view key);
// The record's replies ("child"); empty when it has none.
const base::Array& repliesOf(const base::Value& record);

// What a report of a comment sends: the comment's id and the module code.
struct ReportTarget {
    std::optional<std::string> id;
    std::int64_t module = 0;
};
// A top-level comment: items of kind "1" (news) report the comment's "id"
// with module 1, items of kind "2" (programmes) its "commentId" with module
// 2 (no id when it has none); any other kind ("3" activity news, …) names
// neither, so the report screen opens with no id and module 0 and sends
// nothing.
ReportTarget reportTargetOfComment(const base::Value& record, std::string_view superType);
// A reply: its "id", module 1.
ReportTarget reportTargetOfReply(const base::Value& reply);

// Layout of the list, in points, for a screen `width` wide.
inline constexpr double kTextFontSize = 15;
inline constexpr double kMinimumTextHeight = 30;
// The text's height in the 15-point system font, word-wrapped at `width`.
double textHeight(std::string_view text, double width);
double headerHeight(std::string_view text, double screenWidth);
// A reply row: H = max(30, text height at width − 50) + 65, plus 12 on the
// first reply (top cap), 22 on the last (bottom cap and separator) and 1 on
// every other (divider).
double replyRowHeight(std::string_view text, double screenWidth, std::size_t row, std::size_t count);

}  // namespace comments
