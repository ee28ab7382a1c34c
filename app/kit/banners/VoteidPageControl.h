#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/views/Control.h"

// A page control that draws its own dots, in four styles with free colours,
// dot size and gap:
//
//   type  current dot  other dots
//   0     filled       outlined
//   1     filled       filled
//   2     outlined     outlined
//   3     outlined     filled        (any other type: both outlined)
//
// Any count and page are accepted: counts below 0 count as 0 and pages are
// kept within 0 … count − 1 (so −1 while there are no pages). Its size
// always follows the page count; the origin is the caller's. A tap on the
// left half goes a page back, on the right half a page on, and always sends
// value-changed, also when the page stayed.
class VoteidPageControl : public ui::Control {
public:
    // A control of type 0 (`init`) or of the type given.
    static std::shared_ptr<VoteidPageControl> create() { return initWithType(0); }
    static std::shared_ptr<VoteidPageControl> initWithType(std::int32_t type);
    // The rectangle is not used: the control starts empty and takes its size
    // from the page count once the caller sets the frame.
    static std::shared_ptr<VoteidPageControl> initWithFrame(const ui::Rect&) { return create(); }
    std::string className() const override { return "VoteidPageControl"; }

    std::int64_t numberOfPages() const { return numberOfPages_; }
    void setNumberOfPages(std::int64_t count);
    std::int64_t currentPage() const { return currentPage_; }
    void setCurrentPage(std::int64_t page);
    bool hidesForSinglePage() const { return hidesForSinglePage_; }
    void setHidesForSinglePage(bool hides);
    bool defersCurrentPageDisplay() const { return defersCurrentPageDisplay_; }
    void setDefersCurrentPageDisplay(bool defers) { defersCurrentPageDisplay_ = defers; }
    // Draws a deferred page change.
    void updateCurrentPageDisplay();
    std::int32_t type() const { return type_; }
    void setType(std::int32_t type);
    const std::optional<ui::Color>& onColor() const { return onColor_; }
    void setOnColor(std::optional<ui::Color> color);
    const std::optional<ui::Color>& offColor() const { return offColor_; }
    void setOffColor(std::optional<ui::Color> color);
    double indicatorDiameter() const { return indicatorDiameter_; }
    void setIndicatorDiameter(double diameter);
    double indicatorSpace() const { return indicatorSpace_; }
    void setIndicatorSpace(double space);

    ui::Size sizeForNumberOfPages(std::int64_t count) const;
    void setFrame(const ui::Rect& frame) override;
    void setBounds(const ui::Rect& bounds) override;

    // How one dot is drawn: its square in the bounds, whether it is the
    // current page's dot and whether it is filled (else outlined).
    struct Dot {
        ui::Rect square;
        bool current = false;
        bool filled = false;
    };
    std::vector<Dot> dots() const;

    // A tap on the left half goes one page back, on the right half one page
    // on (within the pages); value-changed is sent either way.
    void touchesEnded(const ui::TouchSet& touches, const ui::Event* event) override;
    bool drawsContent() const override { return true; }
    void drawRect(ui::Canvas& canvas, const ui::Rect& rect) override;
    std::string describeContent() const override;

    static constexpr double kDefaultDiameter = 4;
    static constexpr double kDefaultSpace = 12;

protected:
    VoteidPageControl() : ui::Control({}) {}
    void didCreate() override;

private:
    double diameter() const { return indicatorDiameter_ > 0 ? indicatorDiameter_ : kDefaultDiameter; }
    double space() const { return indicatorSpace_ > 0 ? indicatorSpace_ : kDefaultSpace; }
    void refitSize();

    std::int64_t numberOfPages_ = 0;
    std::int64_t currentPage_ = 0;
    bool hidesForSinglePage_ = false;
    bool defersCurrentPageDisplay_ = false;
    std::int32_t type_ = 0;
    std::optional<ui::Color> onColor_, offColor_;
    double indicatorDiameter_ = 0;
    double indicatorSpace_ = 0;
};
