/*
 * Builds an overlay from four stacked views and shows one picture centred in it, scaled up from a
 * tenth. Creation fills the view tree in didCreate; showImage then fits, places and animates a
 * picture, and can be called again for another. A tap on the full-size button leads to
 * fullBtnPressed, which detaches the overlay from its superview.
 */
#include "app/kit/gallery/ModalImageView.h"

#include <cmath>

#include "platform/base/Guard.h"
#include "platform/ui/animation/AnimationTypes.h"
#include "platform/ui/views/Button.h"
#include "platform/ui/views/ImageView.h"

std::shared_ptr<ModalImageView> ModalImageView::initWithFrame(const ui::Rect& frame) {
    return adopt(new ModalImageView(frame));
}

std::shared_ptr<ModalImageView> ModalImageView::create(const ui::Rect& frame) { return initWithFrame(frame); }

void ModalImageView::didCreate() {
    ui::View::didCreate();
    const ui::Size size = bounds().size;
    bottonImageView_ = ui::ImageView::create({0, 0, size.width, size.height});
    bottonImageView_->setName("bottonImageView");
    bottonImageView_->setImage(ui::Image::imageNamed("bg_dark.png"));
    addSubview(bottonImageView_);

    fullButton_ = ui::Button::buttonWithType(ui::ButtonType::Custom);
    fullButton_->setName("fullButton");
    fullButton_->setFrame({0, 0, size.width, size.height});
    fullButton_->addTarget(sharedFromThis<ModalImageView>(), &ModalImageView::fullBtnPressed,
                           ui::ControlEvent::TouchUpInside);
    // Subviews are added from back to front, so the frame and the picture draw over the background
    // and this button.
    addSubview(fullButton_);

    // This local hides the bounds() method for the rest of the function, so the view's size is
    // read before it.
    ui::ImagePtr bounds = ui::Image::imageNamed("full_screen_bounds.png");
    if (bounds) bounds = bounds->stretchableImage(70, 70);
    const ui::Size boundsSize = bounds ? bounds->size() : ui::Size{};
    boundImageView_ = ui::ImageView::create({0, 0, boundsSize.width, boundsSize.height});
    boundImageView_->setName("boundImageView");
    boundImageView_->setImage(bounds);
    addSubview(boundImageView_);

    upImageView_ = ui::ImageView::create();
    upImageView_->setName("upImageView");
    upImageView_->setContentMode(ui::ContentMode::ScaleAspectFit);
    addSubview(upImageView_);
}

// The width limit is applied first, then the height limit, which can only narrow the picture
// further. 1000 × 1500 becomes 260 × 390 and then 240 × 360; 100 × 80 stays as it is, since
// nothing is enlarged.
ui::Size ModalImageView::fittedSize(ui::Size size) {
    double w = std::trunc(size.width);
    double h = std::trunc(size.height);
    if (w > kMaxWidth) {
        h = std::trunc(h * kMaxWidth / w);
        w = kMaxWidth;
    }
    if (h > kMaxHeight) {
        w = std::trunc(w * kMaxHeight / h);
        h = kMaxHeight;
    }
    return {w, h};
}

void ModalImageView::showImage(const ui::ImagePtr& image) {
    if (!image) return;
    const ui::Size fitted = fittedSize(image->size());
    const ui::Size size = bounds().size;
    const ui::Rect picture{(size.width - fitted.width) / 2, (size.height - fitted.height) / 2, fitted.width,
                           fitted.height};
    upImageView_->setFrame(picture);
    upImageView_->setImage(image);
    // In a 320 × 480 view a 240 × 360 picture sits at (40, 60), so its frame is 300 × 420 at (10,
    // 30).
    boundImageView_->setFrame({picture.origin.x - kFrameMargin, picture.origin.y - kFrameMargin,
                               picture.size.width + 2 * kFrameMargin, picture.size.height + 2 * kFrameMargin});
    upImageView_->setTransform(ui::AffineTransform::makeScale(0.1, 0.1));
    boundImageView_->setTransform(ui::AffineTransform::makeScale(0.1, 0.1));
    // Weak, so that the animation block does not keep a dismissed overlay alive.
    std::weak_ptr<ModalImageView> weak = sharedFromThis<ModalImageView>();
    ui::View::animateWithDuration(kGrowDuration, 0, ui::animation_option::kCurveEaseInOut,
                                  base::guard(weak, [](ModalImageView& view) {
                                      view.upImageView_->setTransform(ui::AffineTransform::identity());
                                      view.boundImageView_->setTransform(ui::AffineTransform::identity());
                                  }));
}

void ModalImageView::fullBtnPressed() { removeFromSuperview(); }
