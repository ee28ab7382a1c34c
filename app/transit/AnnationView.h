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
        : coord_(coord), title_(std::move(title)) {}
    // initWithCoord:andTitle:
    static std::shared_ptr<AnnationView> initWithCoord(sdk::LocationCoordinate2D coord,
                                                       std::optional<std::string> title) {
        return std::make_shared<AnnationView>(coord, std::move(title));
    }

    std::string className() const override { return "AnnationView"; }
    // The point, held as coord and answered to the map as coordinate.
    sdk::LocationCoordinate2D coord() const { return coord_; }
    sdk::LocationCoordinate2D coordinate() const override { return coord_; }
    std::string title() const override { return title_.value_or(""); }
    std::string subtitle() const override { return contents_.value_or(""); }

    int type() const { return type_; }
    void setType(int value) { type_ = value; }
    const std::optional<std::string>& information() const { return information_; }
    void setInformation(std::optional<std::string> value) { information_ = std::move(value); }
    int Row() const { return row_; }
    void setRow(int value) { row_ = value; }
    const std::optional<std::string>& contents() const { return contents_; }
    void setContents(std::optional<std::string> value) { contents_ = std::move(value); }

private:
    sdk::LocationCoordinate2D coord_;
    std::optional<std::string> title_;
    int type_ = 0;
    std::optional<std::string> information_;
    int row_ = 0;
    std::optional<std::string> contents_;
};
