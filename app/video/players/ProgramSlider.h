#pragma once

#include <memory>
#include <string>

#include "platform/ui/views/Control.h"

namespace ui {
class ImageView;
}

// The full-screen player's progress slider: a track, a filled track up to
// the thumb and a 40-point thumb. A touch is tracked only when it goes down
// on the thumb; the thumb then follows the touch's x between the two ends.
// While moving (continuous and not stepped) and when the touch ends (stepped:
// after snapping to the nearest fifth) the value follows the thumb and the
// value-changed event is sent. setValue ignores values outside the range.
class ProgramSlider : public ui::Control {
public:
    // The track, filled track and thumb images (commonInit), 0...1, continuous.
    static std::shared_ptr<ProgramSlider> initWithFrame(const ui::Rect& frame);
    // initWithCoder: the same commonInit as initWithFrame:. The platform
    // builds interface files in code, so the frame stands for the coder.
    static std::shared_ptr<ProgramSlider> initWithCoder(const ui::Rect& frame);
    std::string className() const override { return "ProgramSlider"; }

    float value() const { return value_; }
    void setValue(float value);
    float minimumValue() const { return minimumValue_; }
    void setMinimumValue(float value) { minimumValue_ = value; }
    float maximumValue() const { return maximumValue_; }
    void setMaximumValue(float value) { maximumValue_ = value; }
    bool continuous() const { return continuous_; }
    void setContinuous(bool continuous) { continuous_ = continuous; }
    bool stepped() const { return stepped_; }
    void setStepped(bool stepped) { stepped_ = stepped; }
    int decimalPlaces() const { return decimalPlaces_; }
    void setDecimalPlaces(int places) { decimalPlaces_ = places; }
    bool thumbOn() const { return thumbOn_; }
    void setThumbOn(bool on) { thumbOn_ = on; }

    float xForValue(float value) const;
    float valueForX(float x) const;
    // The nearest of 0, 0.2, … 1 of the width (halves going up).
    float stepMarkerXCloseToX(float x) const;
    // The number format of the slider's value: "%.<decimalPlaces>f".
    std::string valueStringFormat() const;

    const std::shared_ptr<ui::ImageView>& thumb() const { return thumb_; }
    // The part of the filled track that shows.
    const std::shared_ptr<ui::View>& fillMask() const { return fillMask_; }

    bool beginTracking(const ui::Touch& touch, const ui::Event* event) override;
    bool continueTracking(const ui::Touch& touch, const ui::Event* event) override;
    void endTracking(const ui::Touch* touch, const ui::Event* event) override;
    void layoutSubviews() override;
    std::string describeContent() const override;

protected:
    using ui::Control::Control;
    void didCreate() override;

private:
    void commonInit();
    void updateTrackHighlight();
    void placeThumbAt(float x);

    float value_ = 0;
    float minimumValue_ = 0;
    float maximumValue_ = 1;
    bool continuous_ = true;
    bool stepped_ = false;
    int decimalPlaces_ = 0;
    bool thumbOn_ = false;
    std::shared_ptr<ui::ImageView> track_;
    std::shared_ptr<ui::View> fillMask_;
    std::shared_ptr<ui::ImageView> filledTrack_;
    std::shared_ptr<ui::ImageView> thumb_;
};
