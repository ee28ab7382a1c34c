/*
 * Maps loosely typed comment records to the keys, report targets and row heights a list needs. A
 * type string picks a source, the source picks the keys, and textOf reads a record by such a key.
 * The height functions measure through textHeight and add fixed allowances around the result.
 */
#include "app/news/detail/comments/CommentRecords.h"

#include <algorithm>

#include "app/network/NullSafe.h"
#include "platform/ui/text/Font.h"
#include "platform/ui/text/TextMetrics.h"

namespace comments {

namespace {

constexpr double kMaximumTextHeight = 20000;
constexpr double kHeaderTextInset = 80;
constexpr double kHeaderExtra = 55;
constexpr double kRowTextInset = 50;
constexpr double kRowExtra = 45 + 20;
constexpr double kTopCap = 12;
constexpr double kBottomCapAndLine = 12 + 10;
constexpr double kDivider = 1;

}  // namespace

Source sourceOf(std::string_view superTypeId) {
    if (superTypeId == "22") return Source::Programme;
    if (superTypeId == "33") return Source::VideoActivity;
    return Source::News;
}

CommentKeys keysOf(Source source) {
    switch (source) {
    case Source::Programme:
        return {"userName", "comment", "createdDate"};
    case Source::VideoActivity:
        return {"uname", "message", "create_time"};
    case Source::News:
        // Leaves the switch for the return below, which also serves a value outside the
        // enumerators.
        break;
    }
    return {"uname", "message", "dateline"};
}

std::string textOf(const base::Value& record, std::string_view key) { return stringObjectForKey(record, key); }

const base::Array& repliesOf(const base::Value& record) {
    // Static, so the returned reference outlives the call; otherwise the reference points into
    // `record`, which must stay alive while the replies are used.
    static const base::Array kNone;
    const base::Value* child = record.isDictionary() ? record.find("child") : nullptr;
    if (!child || !child->isArray()) return kNone;
    return *child->asArray();
}

ReportTarget reportTargetOfComment(const base::Value& record, std::string_view superType) {
    if (superType == "2") {
        const std::string id = textOf(record, "commentId");
        return {id.empty() ? std::nullopt : std::optional<std::string>(id), 2};
    }
    if (superType != "1") return {};
    const std::string id = textOf(record, "id");
    return {id.empty() ? std::nullopt : std::optional<std::string>(id), 1};
}

ReportTarget reportTargetOfReply(const base::Value& reply) {
    const std::string id = textOf(reply, "id");
    return {id.empty() ? std::nullopt : std::optional<std::string>(id), 1};
}

double textHeight(std::string_view text, double width) {
    return ui::TextMetrics::sizeWithFont(text, ui::Font::systemFontOfSize(kTextFontSize),
                                         ui::Size(width, kMaximumTextHeight), ui::LineBreakMode::WordWrap)
        .height;
}

double headerHeight(std::string_view text, double screenWidth) {
    // On a 320-point screen the text wraps at 240; a text 20 points high is raised to 30 and gives
    // 85.
    return std::max(kMinimumTextHeight, textHeight(text, screenWidth - kHeaderTextInset)) + kHeaderExtra;
}

double replyRowHeight(std::string_view text, double screenWidth, std::size_t row, std::size_t count) {
    double height = std::max(kMinimumTextHeight, textHeight(text, screenWidth - kRowTextInset)) + kRowExtra;
    if (row == 0) height += kTopCap;
    // Written as row + 1 because count - 1 would wrap round for a count of zero. A lone reply is
    // both first and last: a one-line text gives 30 + 65 + 12 + 22 = 129.
    if (row + 1 == count) {
        height += kBottomCapAndLine;
    } else {
        height += kDivider;
    }
    return height;
}

}  // namespace comments
