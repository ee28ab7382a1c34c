#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/geometry/Color.h"
#include "platform/ui/text/Font.h"
#include "platform/ui/views/Control.h"

namespace sdk {

// The ready-made tab row: equal-width segments with centred titles, the
// chosen one marked by a stripe the full width of its segment along the
// bottom edge. A tap on another segment chooses it, runs the index-change
// block and sends value-changed; a tap on the chosen segment does nothing.
// Setting the index in code runs neither, so a screen that follows a swipe
// by moving the stripe does not re-enter its own tap handling.
class StripeSegmentedControl : public ui::Control {
public:
    static constexpr long kNoSegment = -1;
    static constexpr double kDefaultStripeHeight = 3;
    using IndexChangeBlock = std::function<void(long index)>;

    static std::shared_ptr<StripeSegmentedControl> create(std::vector<std::string> sectionTitles,
                                                          const ui::Rect& frame = {});
    std::string className() const override { return "StripeSegmentedControl"; }

    const std::vector<std::string>& sectionTitles() const { return titles_; }
    void setSectionTitles(std::vector<std::string> titles);
    long numberOfSegments() const { return static_cast<long>(titles_.size()); }

    long selectedSegmentIndex() const { return selected_; }
    // Moves the stripe; runs no block and sends no event.
    void setSelectedSegmentIndex(long index);
    void setIndexChangeBlock(IndexChangeBlock block) { indexChange_ = std::move(block); }

    const ui::Color& selectionIndicatorColor() const { return stripeColor_; }
    void setSelectionIndicatorColor(const ui::Color& c) { stripeColor_ = c; setNeedsDisplay(); }
    double selectionIndicatorHeight() const { return stripeHeight_; }
    void setSelectionIndicatorHeight(double h) { stripeHeight_ = h; setNeedsDisplay(); }
    void setFont(const ui::Font& f) { font_ = f; setNeedsDisplay(); }
    void setTextColor(const ui::Color& c) { textColor_ = c; setNeedsDisplay(); }
    void setSelectedTextColor(const ui::Color& c) { selectedTextColor_ = c; setNeedsDisplay(); }

    ui::Rect rectForSegment(long index) const;
    ui::Rect selectionIndicatorRect() const;
    // What a tap on the segment does.
    void userSelectSegment(long index);

    void endTracking(const ui::Touch* touch, const ui::Event* event) override;
    bool drawsContent() const override { return true; }
    void drawRect(ui::Canvas& canvas, const ui::Rect& rect) override;
    std::string describeContent() const override;

protected:
    StripeSegmentedControl(std::vector<std::string> titles, const ui::Rect& frame);

private:
    std::vector<std::string> titles_;
    long selected_ = 0;
    IndexChangeBlock indexChange_;
    ui::Color stripeColor_;
    double stripeHeight_ = kDefaultStripeHeight;
    ui::Font font_;
    ui::Color textColor_;
    ui::Color selectedTextColor_;
};

}  // namespace sdk
