#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/sdk/map/Annotation.h"

// A map mark record: a point with a title and the free text shown as its
// subtitle.
class AnnationView : public sdk::Annotation {
public:
    AnnationView(sdk::LocationCoordinate2D coord, std::optional<std::string> title)
        : coord(coord), title_(std::move(title)) {}
    // initWithCoord:andTitle:
    static std::shared_ptr<AnnationView> initWithCoord(sdk::LocationCoordinate2D coord,
                                                       std::optional<std::string> title) {
        return std::make_shared<AnnationView>(coord, std::move(title));
    }

    std::string className() const override { return "AnnationView"; }

    // The point, answered as the annotation's coordinate.
    sdk::LocationCoordinate2D coord;
    // The kind of mark.
    int type = 0;
    std::optional<std::string> information;
    // A row index for the caller's use.
    int Row = 0;
    // Free text, answered as the annotation's subtitle.
    std::optional<std::string> contents;

    sdk::LocationCoordinate2D coordinate() const override { return coord; }
    // The title is set once, at creation, and read through the annotation's
    // own title().
    std::string title() const override { return title_.value_or(""); }
    std::string subtitle() const override { return contents.value_or(""); }

private:
    std::optional<std::string> title_;
};
