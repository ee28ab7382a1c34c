#pragma once

#include <memory>
#include <optional>
#include <string>

namespace ui {
class Image;
}

// What an item of the cover-flow carousel answers. The first three answers
// every item gives; the picture itself and its address are optional, and an
// item that gives one says so (respondsTo…), as the carousel shows a ready
// picture first, else loads the address, else leaves the page's picture as
// it is.
class FlowCover {
public:
    virtual ~FlowCover() = default;

    // The title text (none gives an empty title).
    virtual std::optional<std::string> flowCoverSummary() const = 0;
    virtual bool flowCoverIsVideo() const = 0;
    virtual std::optional<std::string> flowCoverVideoURL() const = 0;

    virtual bool respondsToFlowCoverCoverImage() const { return false; }
    virtual std::shared_ptr<const ui::Image> flowCoverCoverImage() const { return nullptr; }
    virtual bool respondsToFlowCoverCoverImageURLString() const { return false; }
    virtual std::optional<std::string> flowCoverCoverImageURLString() const { return std::nullopt; }

protected:
    FlowCover() = default;
    FlowCover(const FlowCover&) = default;
    FlowCover& operator=(const FlowCover&) = default;
};
