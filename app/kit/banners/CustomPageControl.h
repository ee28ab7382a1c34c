#pragma once

#include <memory>
#include <string>

#include "platform/ui/controls/SmallControls.h"

// The platform page control with its dots replaced by two pictures of the
// application's resources: the current page's dot shows
// "inactive_page_image.png" and every other dot "active_page_image.png"
// (the names are swapped against their roles, and the screens' artwork is
// drawn for that).
class CustomPageControl : public ui::PageControl {
public:
    // initWithFrame:
    static std::shared_ptr<CustomPageControl> initWithFrame(const ui::Rect& frame = {});
    static std::shared_ptr<CustomPageControl> create(const ui::Rect& frame = {}) { return initWithFrame(frame); }
    std::string className() const override { return "CustomPageControl"; }

    // The platform's page change, then the pictures (a tap on the control
    // comes through here too).
    void setCurrentPage(long page) override;
    // Gives every image-view dot its picture.
    void updateDots();

    // Loaded from the resources on first use; kept while the control lives.
    const ui::ImagePtr& activeImage() const { return activeImage_; }
    const ui::ImagePtr& inactiveImage() const { return inactiveImage_; }

    static constexpr const char* kCurrentDotImage = "inactive_page_image.png";
    static constexpr const char* kOtherDotImage = "active_page_image.png";

protected:
    explicit CustomPageControl(const ui::Rect& frame) : ui::PageControl(frame) {}

private:
    ui::ImagePtr activeImage_;
    ui::ImagePtr inactiveImage_;
};
