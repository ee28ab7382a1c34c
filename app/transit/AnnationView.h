#pragma once

#include <optional>
#include <string>

// A map annotation record: a point with a title and the free text shown as
// its subtitle.
class AnnationView {
public:
    struct Coordinate {
        double latitude = 0;
        double longitude = 0;
    };

    AnnationView(Coordinate coord, std::optional<std::string> title) : coord_(coord), title_(std::move(title)) {}

    Coordinate coordinate() const { return coord_; }
    const std::optional<std::string>& title() const { return title_; }
    const std::optional<std::string>& subtitle() const { return contents_; }

    int type() const { return type_; }
    void setType(int value) { type_ = value; }
    const std::optional<std::string>& information() const { return information_; }
    void setInformation(std::optional<std::string> value) { information_ = std::move(value); }
    int Row() const { return row_; }
    void setRow(int value) { row_ = value; }
    const std::optional<std::string>& contents() const { return contents_; }
    void setContents(std::optional<std::string> value) { contents_ = std::move(value); }

private:
    Coordinate coord_;
    std::optional<std::string> title_;
    int type_ = 0;
    std::optional<std::string> information_;
    int row_ = 0;
    std::optional<std::string> contents_;
};
