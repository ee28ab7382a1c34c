#pragma once

#include <cstdint>
#include <string>

#include "platform/sdk/map/Annotation.h"

// A mark of the transit map view: a point mark that says what it stands
// for. Model marks carry the index of their model in the view's model
// array; the walking route's marks carry their kind, and route nodes the
// angle of their arrow.
class BikeAnnotation : public sdk::PointAnnotation {
public:
    enum Type : std::int32_t { kModelMark = 0, kWalkStart = 2, kWalkEnd = 3, kRouteNode = 4 };

    using sdk::PointAnnotation::PointAnnotation;
    std::string className() const override { return "BikeAnnotation"; }

    std::int32_t tag() const { return tag_; }
    void setTag(std::int32_t value) { tag_ = value; }
    std::int32_t type() const { return type_; }
    void setType(std::int32_t value) { type_ = value; }
    std::int32_t degree() const { return degree_; }
    void setDegree(std::int32_t value) { degree_ = value; }

private:
    std::int32_t tag_ = 0;
    std::int32_t type_ = kModelMark;
    std::int32_t degree_ = 0;
};
