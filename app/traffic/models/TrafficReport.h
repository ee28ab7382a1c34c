#pragma once

// One citizen's road report as the traffic server lists it. Every member is
// kept as text (a JSON number reads as its decimal text, null or a missing
// member as ""), so "id" compares as text wherever it is used; the members
// read as numbers have readers of their own.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/base/Value.h"

// Who sent a report ("user_level").
enum class TrafficReporterKind { Citizen, CitizenWithAvatar, TrafficPolice, Broadcaster };

struct TrafficReport {
    std::string id;
    std::string content;
    std::string audio;         // the recording's address; "" without one
    std::string audioSecond;   // whole seconds of the recording
    std::string voiceNum;      // "0" when the report has no voice
    std::string img1Thumb;
    std::string img1, img2, img3;
    std::string cate;          // the topic code
    bool cateGiven = false;    // "cate" came as a text or a number (not missing or null)
    std::string userName;
    std::string userLevel;
    std::string userLevelName;
    std::string avatar;
    std::string addTime;       // seconds since 1970-01-01 UTC
    std::string baiduLat, baiduLng;

    static TrafficReport fromDictionary(const base::Dictionary& record);
    // The elements of a report list that are objects, in order.
    static std::vector<TrafficReport> listFrom(const base::Value& list);

    bool hasRecording() const { return !audio.empty(); }
    // The leading integer of the text, 0 when there is none.
    std::int64_t audioSeconds() const;
    std::int64_t userLevelValue() const;
    std::int64_t addTimeSeconds() const;
    TrafficReporterKind reporterKind() const;
};
