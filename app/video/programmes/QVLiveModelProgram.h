#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/base/Date.h"
#include "platform/base/Value.h"

// One programme of a channel's day, or one column of the hot list, as the
// programme service's "/Json" replies carry it. Every field is text, absent
// until a reply sets it; a number in the reply is kept as its text form.
class QVLiveModelProgram {
public:
    QVLiveModelProgram() = default;
    // Reads a programme object: "programId" (or "columnId" when the reply has
    // no "programId" key at all), the channel, the picture and page address under
    // "image", the title, the schedule id and the start and end day and time.
    static QVLiveModelProgram initWithDic(const base::Dictionary& dic);

    std::optional<std::string> channelId, channelName, programId, imgSrc, linkUrl, title, programScheduleId,
        startDate, startTime, endDate, endTime;

    // Whether the start day and the start and end times came as texts. A
    // number keeps its digits in the fields above (they go back to the
    // programme service and into the date arithmetic), but only a text is
    // shown: `shownStartDate` and `timeRange` read any other kind as missing.
    bool startDateIsText = true, startTimeIsText = true, endTimeIsText = true;
    // Notes those three kinds from a programme object.
    void noteShownKinds(const base::Dictionary& dic);
    // The start day as it is shown.
    std::optional<std::string> shownStartDate() const;

    // "yyyy-MM-dd HH:mm:ss" of the start (or end) day and time; a missing
    // part leaves a text that does not parse as a date. The read-only
    // fullStartTime and fullEndTime are read through these getters.
    std::string getFullStartTime() const;
    std::string getFullEndTime() const;
    std::string fullStartTime() const { return getFullStartTime(); }
    std::string fullEndTime() const { return getFullEndTime(); }
    // The start and end as dates in the device's time zone; nothing when
    // they do not parse.
    std::optional<base::Date> fullStartDate() const;
    std::optional<base::Date> fullEndDate() const;

    // "HH:mm" of a "HH:mm:ss" text: its first five characters; "" for
    // nothing or a text shorter than six characters.
    static std::string getTimeWithoutSecond(const std::optional<std::string>& time);
    // The start and end without seconds joined by the separator ("-" on the
    // detail, " - " on the schedule's pages); a time that came as no text
    // shows as "".
    std::string timeRange(std::string_view separator) const;
};

// The text of a reply value: a string as itself, a number or bool as its
// text form; nothing for null or a missing key.
std::optional<std::string> programmeText(const base::Dictionary& dic, std::string_view key);

// A reply value shown as it is (a title, a channel's name): only a text
// counts; a number, list, object or null reads as missing.
std::optional<std::string> programmeShownText(const base::Dictionary& dic, std::string_view key);
