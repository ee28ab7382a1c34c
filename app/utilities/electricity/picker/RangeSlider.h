#pragma once

#include <memory>
#include <string>
#include <utility>

#include "platform/ui/nib/NibRegistry.h"
#include "platform/ui/views/Control.h"
#include "platform/ui/views/ImageView.h"

// The two-thumb slider of the period picker: a value range, a chosen
// sub-range between the minimum and the maximum thumb, and a highlighted
// track between them. Dragging a thumb moves it to whole values, never onto
// or past the other thumb (the two chosen values stay at least one apart).
// The slider reports a change as its value-changed event: on every move, or,
// with needUnitCheck, only when the finger lifts.
//
// Each thumb answers touches in its frame widened by 15 points left and
// right and 25 points above and below. Main thread only.
class RangeSlider : public ui::Control, public ui::NibAwakable {
public:
    static constexpr double kDefaultPadding = 10;
    static constexpr double kHitSlopX = 15;
    static constexpr double kHitSlopY = 25;
    static constexpr double kThumbSize = 22;
    static constexpr double kTrackCentreY = 14;

    // initWithFrame: the track, the highlight and the two thumbs, after
    // initInternal.
    static std::shared_ptr<RangeSlider> initWithFrame(const ui::Rect& frame = {});
    // A slider of an interface file starts over as initWithFrame does.
    void awakeFromNib() override { initInternal(); }
    std::string className() const override { return "RangeSlider"; }

    float minimumValue() const { return minimumValue_; }
    void setMinimumValue(float value) { minimumValue_ = value; }
    float maximumValue() const { return maximumValue_; }
    void setMaximumValue(float value) { maximumValue_ = value; }
    float selectedMinimumValue() const { return selectedMinimumValue_; }
    void setSelectedMinimumValue(float value) { selectedMinimumValue_ = value; }
    float selectedMaximumValue() const { return selectedMaximumValue_; }
    void setSelectedMaximumValue(float value) { selectedMaximumValue_ = value; }
    float padding() const { return padding_; }
    void setPadding(float padding) { padding_ = padding; }
    bool needUnitCheck() const { return needUnitCheck_; }
    void setNeedUnitCheck(bool check) { needUnitCheck_ = check; }

    // The view setters replace the stored pointer only; the next layout
    // places what is stored.
    const std::shared_ptr<ui::ImageView>& minThumb() const { return minThumb_; }
    void setMinThumb(std::shared_ptr<ui::ImageView> value) { minThumb_ = std::move(value); }
    const std::shared_ptr<ui::ImageView>& maxThumb() const { return maxThumb_; }
    void setMaxThumb(std::shared_ptr<ui::ImageView> value) { maxThumb_ = std::move(value); }
    const std::shared_ptr<ui::ImageView>& track() const { return track_; }
    void setTrack(std::shared_ptr<ui::ImageView> value) { track_ = std::move(value); }
    const std::shared_ptr<ui::ImageView>& trackBackground() const { return trackBackground_; }
    void setTrackBackground(std::shared_ptr<ui::ImageView> value) { trackBackground_ = std::move(value); }
    bool minThumbOn() const { return minThumbOn_; }
    void setMinThumbOn(bool on) { minThumbOn_ = on; }
    bool maxThumbOn() const { return maxThumbOn_; }
    void setMaxThumbOn(bool on) { maxThumbOn_ = on; }
    // The held thumb's centre to the finger when the drag began, and where
    // it began.
    float distanceFromCenter() const { return distanceFromCenter_; }
    void setDistanceFromCenter(float distance) { distanceFromCenter_ = distance; }
    ui::Point beginPoint() const { return beginPoint_; }
    void setBeginPoint(ui::Point point) { beginPoint_ = point; }

    // The linear scale between values and x positions in the slider.
    double xForValue(double value) const;
    double valueForX(double x) const;

    bool beginTracking(const ui::Touch& touch, const ui::Event* event) override;
    bool continueTracking(const ui::Touch& touch, const ui::Event* event) override;
    void endTracking(const ui::Touch* touch, const ui::Event* event) override;
    void layoutSubviews() override;
    // The highlighted track spans the two thumbs' centres.
    void updateTrackHighlight();
    std::string describeContent() const override;

protected:
    explicit RangeSlider(const ui::Rect& frame);
    void didCreate() override;

private:
    // The slider's starting state: no thumb held, the default padding.
    void initInternal();
    bool touchHolds(const ui::ImageView& thumb, ui::Point point) const;
    void moveHeldThumb(double x);
    void placeThumb(ui::ImageView& thumb, double x);

    float minimumValue_ = 0;
    float maximumValue_ = 1;
    float selectedMinimumValue_ = 0;
    float selectedMaximumValue_ = 1;
    float padding_ = kDefaultPadding;
    bool needUnitCheck_ = false;
    bool minThumbOn_ = false;
    bool maxThumbOn_ = false;
    bool firstMove_ = false;
    float distanceFromCenter_ = 0;
    ui::Point beginPoint_;
    std::shared_ptr<ui::ImageView> minThumb_;
    std::shared_ptr<ui::ImageView> maxThumb_;
    std::shared_ptr<ui::ImageView> track_;
    std::shared_ptr<ui::ImageView> trackBackground_;
};
