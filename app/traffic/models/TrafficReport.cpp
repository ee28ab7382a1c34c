/*
 * Turns the server's dictionaries into TrafficReport values and reads numbers out of their texts
 * on demand. listFrom passes each usable element to fromDictionary, which copies the members as
 * text. The numeric readers parse at each call, so they follow later changes to the text.
 */
#include "app/traffic/models/TrafficReport.h"

#include "app/network/NullSafe.h"

namespace {

// The platform's lenient reading of a text as a number.
std::int64_t leadingInteger(const std::string& text) { return base::Value(text).integerValue(); }

}  // namespace

TrafficReport TrafficReport::fromDictionary(const base::Dictionary& record) {
    TrafficReport report;
    const auto text = [&record](std::string_view key) { return stringObjectForKey(record, key); };
    report.id = text("id");
    report.content = text("content");
    report.audio = text("audio");
    report.audioSecond = text("audio_second");
    report.voiceNum = text("voiceNum");
    report.img1Thumb = text("img1_thumb");
    report.img1 = text("img1");
    report.img2 = text("img2");
    report.img3 = text("img3");
    report.cate = text("cate");
    const base::Value* cate = record.find("cate");
    // The text alone cannot tell an empty topic from a missing one. A "cate" of "" sets this flag
    // and null does not, though both leave cate as "".
    report.cateGiven = cate && (cate->asString() || cate->isNumber());
    report.userName = text("user_name");
    report.userLevel = text("user_level");
    report.userLevelName = text("user_level_name");
    report.avatar = text("avatar");
    report.addTime = text("add_time");
    report.baiduLat = text("baidu_lat");
    report.baiduLng = text("baidu_lng");
    return report;
}

std::vector<TrafficReport> TrafficReport::listFrom(const base::Value& list) {
    std::vector<TrafficReport> reports;
    const base::Array* items = list.asArray();
    if (!items) return reports;
    for (const auto& item : *items) {
        // Elements that are not objects are skipped, so the result can be shorter than the list
        // and positions need not match.
        if (const base::Dictionary* record = item.asDictionary()) reports.push_back(fromDictionary(*record));
    }
    return reports;
}

std::int64_t TrafficReport::audioSeconds() const { return leadingInteger(audioSecond); }
std::int64_t TrafficReport::userLevelValue() const { return leadingInteger(userLevel); }
std::int64_t TrafficReport::addTimeSeconds() const { return leadingInteger(addTime); }

TrafficReporterKind TrafficReport::reporterKind() const {
    // A level of "2" gives TrafficPolice; an empty text reads as 0 and, like "7", falls to
    // Citizen.
    switch (userLevelValue()) {
        case 1: return TrafficReporterKind::CitizenWithAvatar;
        case 2: return TrafficReporterKind::TrafficPolice;
        case 3: return TrafficReporterKind::Broadcaster;
        default: return TrafficReporterKind::Citizen;
    }
}
