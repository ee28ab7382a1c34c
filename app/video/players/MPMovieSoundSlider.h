#pragma once

#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "app/video/players/PlayerOperationDelegates.h"
#include "platform/ui/views/View.h"

namespace ui {
class ImageView;
class Label;
}

// The full-screen player's vertical volume slider (h high, w wide): a
// 10-point bar at x 20 from 10 below the top to 10 above the bottom, the
// part below the knob filled, and a 40-point knob. A touch at y strictly
// inside that band, at a y other than the last one recorded, moves the knob
// there and tells the delegate the volume (h − y − 10) / (h − 20); touches
// outside the band are ignored.
class MPMovieSoundSlider : public ui::View {
public:
    // The track, fill and knob for the given frame.
    static std::shared_ptr<MPMovieSoundSlider> initWithFrame(const ui::Rect& frame);
    std::string className() const override { return "MPMovieSoundSlider"; }

    float value() const { return value_; }
    // Draws the knob for the value, without telling the delegate.
    void setValue(float value);
    float minimumValue() const { return minimumValue_; }
    void setMinimumValue(float value) { minimumValue_ = value; }
    float maximumValue() const { return maximumValue_; }
    void setMaximumValue(float value) { maximumValue_ = value; }
    std::shared_ptr<ToChangeSoundOperationDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<ToChangeSoundOperationDelegate> delegate) { delegate_ = std::move(delegate); }

    const std::shared_ptr<ui::ImageView>& knob() const { return knob_; }
    const std::shared_ptr<ui::Label>& fill() const { return fill_; }

    void touchesBegan(const ui::TouchSet& touches, const ui::Event* event) override;
    void touchesMoved(const ui::TouchSet& touches, const ui::Event* event) override;
    std::string describeContent() const override;

protected:
    using ui::View::View;
    void didCreate() override;

private:
    void touchAt(double y);
    void drawAt(double y);

    float value_ = 0;
    float minimumValue_ = 0;
    float maximumValue_ = 1;
    std::weak_ptr<ToChangeSoundOperationDelegate> delegate_;
    std::optional<double> lastY_;
    std::shared_ptr<ui::Label> track_;
    std::shared_ptr<ui::Label> fill_;
    std::shared_ptr<ui::ImageView> knob_;
};
