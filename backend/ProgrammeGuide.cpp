/*
 * Answers programme-guide requests from fixed day tables, so that each date gets the same
 * programmes and only the stamps change. The two reply handlers take a date from the query, walk a
 * table of start minutes and write each slot with an end taken from its successor. The on-air
 * lookup walks the same tables with the current city time instead, choosing the table by the rule
 * the channel list uses. The tables are constant and nothing else is shared, so calls may come in
 * any order.
 */
#include "backend/ProgrammeGuide.h"

#include <array>
#include <cstdio>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "backend/Forms.h"
#include "backend/Server.h"
#include "backend/ServiceTime.h"

namespace backend {

namespace {

using GuideJson = nlohmann::ordered_json;

// Rows must stand in ascending order of start: the end times and the on-air search both rely on
// the next row being later.
struct GuideSlot {
    int startMinute;  // minutes after midnight; the next slot's start ends it
    const char* name;
};

// A day of each kind of channel, 06:00 to midnight.
constexpr GuideSlot kTelevisionDay[] = {{6 * 60, "早安宁波"},
                                        {7 * 60, "新闻早班车"},
                                        {8 * 60 + 30, "生活大参考"},
                                        {9 * 60 + 30, "电视剧：甬江人家"},
                                        {11 * 60 + 30, "午间新闻"},
                                        {12 * 60, "健康有约"},
                                        {13 * 60, "电视剧：海港往事"},
                                        {16 * 60, "少儿天地"},
                                        {17 * 60, "美食宁波"},
                                        {18 * 60, "宁波新闻"},
                                        {18 * 60 + 30, "看看看"},
                                        {19 * 60, "新闻联播"},
                                        {19 * 60 + 30, "天气预报"},
                                        {19 * 60 + 40, "黄金剧场"},
                                        {22 * 60, "晚间新闻"},
                                        {22 * 60 + 30, "纪录片：三江口"},
                                        {23 * 60 + 30, "重播：宁波新闻"}};
constexpr GuideSlot kCityDay[] = {
    {6 * 60, "都市晨报"},     {7 * 60 + 30, "阿拉讲新闻"},  {9 * 60, "电视剧：东海渔歌"},
    {12 * 60, "都市午报"},    {12 * 60 + 30, "消费面对面"}, {14 * 60, "电影：春风十里"},
    {16 * 60 + 30, "帮帮团"}, {18 * 60, "都市晚高峰"},      {19 * 60, "来发讲啥西"},
    {20 * 60, "都市剧场"},    {22 * 60, "都市夜新闻"},      {22 * 60 + 40, "电影：港城故事"}};
constexpr GuideSlot kNewsRadioDay[] = {{6 * 60, "新闻早班车"},  {8 * 60, "政风行风热线"}, {9 * 60, "新闻超市"},
                                       {11 * 60, "整点新闻"},   {12 * 60, "评书连播"},    {13 * 60, "财经观察"},
                                       {15 * 60, "健康直通车"}, {17 * 60, "新闻晚高峰"},  {19 * 60, "甬上夜读"},
                                       {21 * 60, "夜色温柔"}};
constexpr GuideSlot kRadioDay[] = {{6 * 60, "清晨音乐"},    {7 * 60, "早高峰路况直播"}, {9 * 60, "市民热线"},
                                   {10 * 60, "健康之声"},   {11 * 60, "午间资讯"},      {12 * 60, "戏曲天地"},
                                   {13 * 60, "午后音乐厅"}, {15 * 60, "车友俱乐部"},    {17 * 60, "晚高峰路况直播"},
                                   {19 * 60, "宁波故事会"}, {20 * 60, "音乐排行榜"},    {22 * 60, "夜话港城"}};

// "2026-3-05", "2026-03-05" → {2026, 3, 5}; nothing for a text that is no date.
std::optional<std::array<int, 3>> guideDate(const std::string& text) {
    // The numbers may be one digit or two. The `%c` takes one character after the day, so a count
    // of 3 is a bare date and 4 a date with more behind it, such as "2026-03-05 08:00:00"; both
    // are accepted and the rest is ignored.
    int year = 0, month = 0, day = 0;
    char tail = 0;
    if (std::sscanf(text.c_str(), "%4d-%2d-%2d%c", &year, &month, &day, &tail) < 3) return std::nullopt;
    if (month < 1 || month > 12 || day < 1 || day > 31 || year < 1970) return std::nullopt;
    return std::array<int, 3>{year, month, day};
}

// A minute of the day as a full stamp: 510 gives "08:30:00" on the date.
std::string guideStamp(const std::array<int, 3>& date, int minute) {
    char text[32];
    // Midnight at the end of the day is 1440, which would print as hour 24. It becomes the last
    // second of the same date, so no stamp moves to the next day.
    if (minute >= 24 * 60) {
        std::snprintf(text, sizeof text, "%04d-%02d-%02d 23:59:59", date[0], date[1], date[2]);
    } else {
        std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:00", date[0], date[1], date[2], minute / 60,
                      minute % 60);
    }
    return text;
}

// Taking the table by reference to an array lets the compiler supply its length N, which tells the
// last slot from the others.
template <std::size_t N>
GuideJson guideDayOf(const GuideSlot (&slots)[N], const std::array<int, 3>& date) {
    GuideJson list = GuideJson::array();
    for (std::size_t i = 0; i < N; ++i) {
        // The last slot has no successor and runs to 1440. In the television table, slot 0 ends at
        // 420, the start of slot 1.
        const int end = i + 1 < N ? slots[i + 1].startMinute : 24 * 60;
        list.push_back({{"name", slots[i].name},
                        {"start_time", guideStamp(date, slots[i].startMinute)},
                        {"end_time", guideStamp(date, end)}});
    }
    return list;
}

Reply channelDay(const RecordedRequest& request) {
    const std::string channel = formValue(request.queryPairs(), "channelid");
    const auto date = guideDate(formValue(request.queryPairs(), "time"));
    // A bare empty array, the same shape as a full answer, so the client parses both alike.
    if (!date) return Reply::json("[]");
    // Each live channel its own day; another channel a day of its kind.
    GuideJson day;
    if (channel == "tv00002") {
        day = guideDayOf(kCityDay, *date);
    } else if (channel == "fm00001") {
        // Must be tested before the "fm" prefix below, which this id also matches.
        day = guideDayOf(kNewsRadioDay, *date);
    } else if (channel.rfind("fm", 0) == 0) {
        // `rfind` with position 0 can match only at the very start, so this is a prefix test.
        day = guideDayOf(kRadioDay, *date);
    } else {
        day = guideDayOf(kTelevisionDay, *date);
    }
    return Reply::json(day.dump());
}

// The day a channel's guide lists, as channelDay chooses it.
struct GuideDay {
    // Points into one of the tables above, which last as long as the program; nothing is owned or
    // copied.
    const GuideSlot* slots;
    std::size_t count;
};
// Repeats the choice made in channelDay, in the same order. A change to one must be made in the
// other, or the programme on air would differ from the list the channel shows.
GuideDay guideDayFor(std::string_view channel) {
    if (channel == "tv00002") return {kCityDay, std::size(kCityDay)};
    if (channel == "fm00001") return {kNewsRadioDay, std::size(kNewsRadioDay)};
    if (channel.rfind("fm", 0) == 0) return {kRadioDay, std::size(kRadioDay)};
    return {kTelevisionDay, std::size(kTelevisionDay)};
}

// "HH:MM" of a minute of the day (midnight at the end as "24:00").
std::string minuteText(int minute) {
    char text[16];
    std::snprintf(text, sizeof text, "%02d:%02d", minute / 60, minute % 60);
    return text;
}

// The schedule tab's day: the live channels' programmes, dated that day.
Reply scheduleDay(const RecordedRequest& request) {
    const auto date = guideDate(formValue(request.queryPairs(), "startTime"));
    // Without a date the envelope stays the same and reports no error; only the list is empty.
    if (!date) return Reply::json(GuideJson{{"errorCode", 0}, {"errorMsg", ""}, {"list", GuideJson::array()}}.dump());
    char day[16];
    std::snprintf(day, sizeof day, "%04d-%02d-%02d", (*date)[0], (*date)[1], (*date)[2]);
    struct GuideChannel {
        const char* id;
        const char* name;
        const GuideSlot* slots;
        std::size_t count;
    };
    // "HH:MM:00" of a minute of the day.
    const auto clockText = [](int minute) {
        char text[32];
        std::snprintf(text, sizeof text, "%02d:%02d:00", minute / 60, minute % 60);
        return std::string(text);
    };
    const GuideChannel channels[] = {{"1", "综合频道", kTelevisionDay, std::size(kTelevisionDay)},
                                     {"2", "交通广播", kRadioDay, std::size(kRadioDay)}};
    GuideJson list = GuideJson::array();
    // Runs on across both channels, so ids do not repeat within a reply: television takes 301 to
    // 317 and radio 318 to 329. They follow from position alone, so they are equal on every date,
    // and a row inserted in a table shifts all ids after it.
    int serial = 0;
    for (const auto& channel : channels) {
        for (std::size_t i = 0; i < channel.count; ++i) {
            const int start = channel.slots[i].startMinute;
            // Stops at 1439, giving "23:59:00", because the end is sent with the same date as the
            // start and "24:00:00" is no time on that date.
            const int end = i + 1 < channel.count ? channel.slots[i + 1].startMinute : 24 * 60 - 1;
            const std::string startText = clockText(start);
            const std::string endText = clockText(end);
            ++serial;
            list.push_back({{"channelId", channel.id},
                            {"channelName", channel.name},
                            {"programId", std::to_string(300 + serial)},
                            {"programScheduleId", std::to_string(500 + serial)},
                            {"title", channel.slots[i].name},
                            {"image", {{"src", "http://hls.bcs.test/pictures/channel.png"}, {"linkUrl", nullptr}}},
                            {"startDate", day},
                            {"startTime", startText},
                            {"endDate", day},
                            {"endTime", endText}});
        }
    }
    return Reply::json(GuideJson{{"errorCode", 0}, {"errorMsg", ""}, {"list", std::move(list)}}.dump());
}

}  // namespace

ProgrammeGuide::OnAir ProgrammeGuide::onAir(std::string_view channel, std::chrono::system_clock::time_point now) {
    const CityTime time = cityTime(now);
    // Seconds are dropped, so a programme is on air from the first second of its start minute.
    const int minute = time.hour * 60 + time.minute;
    const GuideDay day = guideDayFor(channel);
    // The tables begin at 06:00, so minute 359 is still the break and 360 the first programme.
    // Past this check slot 0 has surely begun, which the search below needs.
    if (minute < day.slots[0].startMinute) {
        return {kOvernightName, minuteText(0), minuteText(day.slots[0].startMinute)};
    }
    // Advances while the next slot has already started. On the television table 19:35 is 1175: the
    // 19:30 slot (1170) has begun and the 19:40 one (1180) has not, so the answer is 19:30 to
    // 19:40.
    std::size_t slot = 0;
    while (slot + 1 < day.count && day.slots[slot + 1].startMinute <= minute) ++slot;
    const int end = slot + 1 < day.count ? day.slots[slot + 1].startMinute : 24 * 60;
    return {day.slots[slot].name, minuteText(day.slots[slot].startMinute), minuteText(end)};
}

// The handlers are plain functions without state, so no guide object has to be kept alive for the
// server.
void ProgrammeGuide::install(Server& server) {
    server.handle("host.guide", "GET", "/api/program_list.php", channelDay);
    server.handle("host.new", "GET", "/GuideJson?method=GetProgramList", scheduleDay);
}

}  // namespace backend
