#pragma once

// A mark of the bus line map: a point with a title, its kind and, for a
// route node, the turn of its direction arrow. The line map places only
// bus stops.

#include <string>

#include "platform/sdk/map/Annotation.h"

class BusLineAnnotation : public sdk::PointAnnotation {
public:
    enum Kind : int { kStart = 0, kEnd = 1, kBusStop = 2, kRailStop = 3, kRouteNode = 4 };

    using sdk::PointAnnotation::PointAnnotation;
    std::string className() const override { return "BusLineAnnotation"; }

    int type() const { return type_; }
    void setType(int type) { type_ = type; }
    int degree() const { return degree_; }
    void setDegree(int degree) { degree_ = degree; }

private:
    int type_ = kBusStop;
    int degree_ = 0;
};
