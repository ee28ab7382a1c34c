/*
 * Declares two plain records of bus arrival data, one for a line at a station and one for a
 * station on a line. Each describeFields pairs a member with a key of the same spelling, so
 * changing a key such as "Distince" changes which entry is matched.
 */
#pragma once

#include <optional>
#include <string>

#include "app/network/DicElement.h"

// One line at a station with its arrival data, as the bus service replies.
class StationDetailInfo : public ModelClass<StationDetailInfo, DicElement> {
public:
    // All are text, InTime included, and an unset one differs from an empty one.
    std::optional<std::string> DBusCard, Distince, Guid, InTime, LDirection, LName, SName;

    static void describeFields(ModelFieldList<StationDetailInfo>& f) {
        f.field("DBusCard", &StationDetailInfo::DBusCard)
            .field("Distince", &StationDetailInfo::Distince)
            .field("Guid", &StationDetailInfo::Guid)
            .field("InTime", &StationDetailInfo::InTime)
            .field("LDirection", &StationDetailInfo::LDirection)
            .field("LName", &StationDetailInfo::LName)
            .field("SName", &StationDetailInfo::SName);
    }
};

// One station on a line with its times.
class RouteDetailInfo : public ModelClass<RouteDetailInfo, DicElement> {
public:
    // InTime and SName also occur in StationDetailInfo, but each type has its own.
    std::optional<std::string> BusInfo, InTime, OutTime, SCode, SGuid, SName;

    static void describeFields(ModelFieldList<RouteDetailInfo>& f) {
        f.field("BusInfo", &RouteDetailInfo::BusInfo)
            .field("InTime", &RouteDetailInfo::InTime)
            .field("OutTime", &RouteDetailInfo::OutTime)
            .field("SCode", &RouteDetailInfo::SCode)
            .field("SGuid", &RouteDetailInfo::SGuid)
            .field("SName", &RouteDetailInfo::SName);
    }
};
