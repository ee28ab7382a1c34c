#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/ui/controllers/ViewController.h"
#include "platform/ui/views/ImageView.h"
#include "platform/ui/views/Layer.h"

// The scanning overlay laid over the camera picture: a mask, a top strip,
// four corner marks around the scanning window and a scan line that moves
// up and down inside it. One overlay serves every scan of a scanner.
class ScanViewController : public ui::ViewController {
public:
    static constexpr double kLineDuration = 1.5;

    static std::shared_ptr<ScanViewController> init();
    std::string className() const override { return "ScanViewController"; }

    // Starts the scan line, running up and down without end.
    void scanAnimate();
    // Stops it.
    void stopAnimate();

    const std::shared_ptr<ui::ImageView>& lineImage() const { return lineImage_; }
    // The running line animation; none while the line stands still.
    const std::optional<ui::LayerAnimation>& anim() const { return anim_; }
    // 20 from system 7 on, else 0.
    float iosVerFloat() const { return iosVerFloat_; }

    void viewDidLoad() override;

protected:
    ScanViewController() = default;

private:
    std::shared_ptr<ui::ImageView> addPicture(const std::string& name, const ui::Rect& frame);

    std::shared_ptr<ui::ImageView> lineImage_;
    std::optional<ui::LayerAnimation> anim_;
    float iosVerFloat_ = 0;
};
