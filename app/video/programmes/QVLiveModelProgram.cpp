/*
 * Turns one programme object of a reply into optional text fields and derives from them the texts
 * and dates that are shown or compared. Values are read in two ways: programmeText turns a value
 * of another kind into text, programmeShownText drops it. The flags set by noteShownKinds let
 * shownStartDate and timeRange leave out a value that did not come as text, while the full start
 * and end times are joined from the fields whatever their kind was.
 */
#include "app/video/programmes/QVLiveModelProgram.h"

#include "platform/base/Text.h"
#include "platform/foundation/DateFormatter.h"

namespace {

// Puts one space between the parts and "" for a missing one: "2014-05-01" and "20:00:00" give
// "2014-05-01 20:00:00", while a missing time gives "2014-05-01 ".
std::string joinedDayAndTime(const std::optional<std::string>& day, const std::optional<std::string>& time) {
    return day.value_or("") + " " + time.value_or("");
}

std::optional<base::Date> parsedFullTime(const std::string& text) {
    const fnd::DateFormatter formatter("yyyy-MM-dd HH:mm:ss");
    return formatter.dateFromString(text);
}

}  // namespace

// Every kind but text goes through description(), lists and objects included, so the number 42 is
// kept as "42".
std::optional<std::string> programmeText(const base::Dictionary& dic, std::string_view key) {
    const base::Value* value = dic.find(key);
    if (!value || value->isNull()) return std::nullopt;
    if (const std::string* text = value->asString()) return *text;
    return value->description();
}

std::optional<std::string> programmeShownText(const base::Dictionary& dic, std::string_view key) {
    const std::string* text = dic.findString(key);
    if (!text) return std::nullopt;
    return *text;
}

QVLiveModelProgram QVLiveModelProgram::initWithDic(const base::Dictionary& dic) {
    QVLiveModelProgram program;
    program.channelId = programmeText(dic, "channelId");
    program.channelName = programmeShownText(dic, "channelName");
    program.programId = programmeText(dic, "programId");
    // Only a reply without the key takes the column id; a null "programId"
    // leaves the id unset.
    if (!dic.find("programId")) program.programId = programmeText(dic, "columnId");
    if (const base::Dictionary* image = dic.findDictionary("image")) {
        program.imgSrc = programmeText(*image, "src");
        // An "image" without a link gives "", whereas a programme without "image" leaves linkUrl
        // unset.
        program.linkUrl = programmeText(*image, "linkUrl").value_or("");
    }
    program.title = programmeShownText(dic, "title");
    program.programScheduleId = programmeText(dic, "programScheduleId");
    program.startDate = programmeText(dic, "startDate");
    program.startTime = programmeText(dic, "startTime");
    program.endDate = programmeText(dic, "endDate");
    program.endTime = programmeText(dic, "endTime");
    program.noteShownKinds(dic);
    return program;
}

void QVLiveModelProgram::noteShownKinds(const base::Dictionary& dic) {
    // A missing or null value leaves its field unset, so only a value of
    // another kind counts as no text.
    const auto isText = [&dic](std::string_view key) {
        const base::Value* value = dic.find(key);
        return !value || value->isNull() || value->isString();
    };
    startDateIsText = isText("startDate");
    startTimeIsText = isText("startTime");
    endTimeIsText = isText("endTime");
}

std::optional<std::string> QVLiveModelProgram::shownStartDate() const {
    return startDateIsText ? startDate : std::nullopt;
}

std::string QVLiveModelProgram::getFullStartTime() const { return joinedDayAndTime(startDate, startTime); }
std::string QVLiveModelProgram::getFullEndTime() const { return joinedDayAndTime(endDate, endTime); }
std::optional<base::Date> QVLiveModelProgram::fullStartDate() const { return parsedFullTime(getFullStartTime()); }
std::optional<base::Date> QVLiveModelProgram::fullEndDate() const { return parsedFullTime(getFullEndTime()); }

// "20:05:00" gives "20:05", but "20:05" itself has only five characters and gives "". The length
// test also keeps the cut inside the text.
std::string QVLiveModelProgram::getTimeWithoutSecond(const std::optional<std::string>& time) {
    // Counted and cut in characters, not bytes.
    if (!time || base::text::utf16Length(*time) < 6) return {};
    return base::text::substringToIndex(*time, 5);
}

// With "-", "20:00:00" and "21:30:00" give "20:00-21:30". The separator stays when a side is
// empty, so a start that came as a number gives "-21:30".
std::string QVLiveModelProgram::timeRange(std::string_view separator) const {
    return getTimeWithoutSecond(startTimeIsText ? startTime : std::nullopt) + std::string(separator) +
           getTimeWithoutSecond(endTimeIsText ? endTime : std::nullopt);
}
