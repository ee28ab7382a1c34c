#pragma once

// A mark of the transfer plan map: a point with a title, its kind (the
// plan's start, its end or a step) and the turn of a direction arrow, which
// the plan map leaves at 0.

#include "platform/sdk/map/Annotation.h"

class RouteAnnotation : public sdk::PointAnnotation {
public:
    enum Kind : int { kStart = 0, kEnd = 1, kStep = 3 };

    using sdk::PointAnnotation::PointAnnotation;
    std::string className() const override { return "RouteAnnotation"; }

    int type() const { return type_; }
    void setType(int type) { type_ = type; }
    int degree() const { return degree_; }
    void setDegree(int degree) { degree_ = degree; }

private:
    int type_ = kStep;
    int degree_ = 0;
};
