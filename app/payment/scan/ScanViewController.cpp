/*
 * Builds a fixed 320-point-wide overlay from pictures and moves a line over it with a repeating
 * layer animation. viewDidLoad places the pictures and keeps the line, which scanAnimate and
 * stopAnimate then work on. Positions come in two sets, one for screens 568 points high and one
 * for other heights.
 */
#include "app/payment/scan/ScanViewController.h"

#include "app/kit/frame/FrameMetrics.h"
#include "platform/ui/image/Image.h"
#include "platform/ui/views/Layer.h"

namespace {

// A tall screen is exactly 568 points high.
bool isTallScreen() { return kit::screenHeight() == 568; }

}  // namespace

std::shared_ptr<ScanViewController> ScanViewController::init() {
    return std::shared_ptr<ScanViewController>(new ScanViewController());
}

std::shared_ptr<ui::ImageView> ScanViewController::addPicture(const std::string& name, const ui::Rect& frame) {
    auto picture = ui::ImageView::createWithImage(ui::Image::imageNamed(name));
    picture->setFrame(frame);
    picture->setName(name);
    view()->addSubview(picture);
    return picture;
}

void ScanViewController::viewDidLoad() {
    ui::ViewController::viewDidLoad();
    iosVerFloat_ = static_cast<float>(kit::statusBarOffset());
    // The offset shifts the mask, strip and corners together: with 20 on a tall screen the mask
    // starts at 0 and the upper corners at 152.
    const double t = iosVerFloat_;
    const double h = view()->bounds().size.height;
    const bool tall = isTallScreen();
    addPicture(tall ? "scan-all-image5.png" : "scan-all-image.png", ui::Rect(0, t - 20, 320, tall ? 523 : 432));
    addPicture("scan-Up-image.png", ui::Rect(0, t - 20, 320, 59));
    const double top = t + (tall ? 132 : 105);
    const double bottom = t + (tall ? 343 : 315);
    addPicture("scan-left-up.png", ui::Rect(45, top, 23, 23));
    addPicture("scan-left-down.png", ui::Rect(45, bottom, 23, 23));
    addPicture("scan-right-up.png", ui::Rect(257, top, 23, 23));
    addPicture("scan-right-down.png", ui::Rect(257, bottom, 23, 23));
    lineImage_ = addPicture("scanLine-image.png", ui::Rect(0, h - (tall ? 67 : 40), 320, 1.5));
}

void ScanViewController::scanAnimate() {
    view();  // loads the overlay when it has not been shown yet
    const double h = view()->bounds().size.height;
    const bool tall = isTallScreen();
    lineImage_->setFrame(ui::Rect(0, h - 40, 320, 1.5));
    auto animation = ui::LayerAnimation::basic("position.y");
    // With a view 568 points high the line runs from 388 up to 130, then back, taking 1.5 seconds
    // each way.
    animation.fromValue = tall ? h - 180 : h - 120;
    animation.toValue = tall ? 130.0 : 102.0;
    animation.duration = kLineDuration;
    animation.autoreverses = true;
    animation.repeatCount = ui::kRepeatForever;
    // Copied before the move below, which gives the animation away.
    anim_ = animation;
    // Without a key: every scan stops the line (stopAnimate) before the next starts it.
    lineImage_->layer().addAnimation(std::move(animation), "");
}

void ScanViewController::stopAnimate() {
    // The line does not exist until the view has loaded, so stopping before that must be harmless.
    if (lineImage_) lineImage_->layer().removeAllAnimations();
    anim_.reset();
}
