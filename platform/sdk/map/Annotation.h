#pragma once

// What a map shows as a mark (the MKAnnotation protocol), and the plain
// point mark (MKPointAnnotation). Screens subclass Annotation for their own
// marks; maps hold them by shared pointer, as the platform retains them.

#include <string>

#include "platform/base/Object.h"
#include "platform/sdk/location/Location.h"

namespace sdk {

class Annotation : public base::Object {
public:
    virtual LocationCoordinate2D coordinate() const = 0;
    // Optional parts of the protocol: empty when the mark has none.
    virtual std::string title() const { return {}; }
    virtual std::string subtitle() const { return {}; }
    // Marks that can move answer true and take the new coordinate.
    virtual bool respondsToSetCoordinate() const { return false; }
    virtual void setCoordinate(LocationCoordinate2D coordinate) {}
};

class PointAnnotation : public Annotation {
public:
    PointAnnotation() = default;
    explicit PointAnnotation(LocationCoordinate2D coordinate, std::string title = {}, std::string subtitle = {})
        : coordinate_(coordinate), title_(std::move(title)), subtitle_(std::move(subtitle)) {}

    std::string className() const override { return "PointAnnotation"; }
    LocationCoordinate2D coordinate() const override { return coordinate_; }
    bool respondsToSetCoordinate() const override { return true; }
    void setCoordinate(LocationCoordinate2D coordinate) override { coordinate_ = coordinate; }
    std::string title() const override { return title_; }
    void setTitle(std::string title) { title_ = std::move(title); }
    std::string subtitle() const override { return subtitle_; }
    void setSubtitle(std::string subtitle) { subtitle_ = std::move(subtitle); }

private:
    LocationCoordinate2D coordinate_;
    std::string title_;
    std::string subtitle_;
};

}  // namespace sdk
