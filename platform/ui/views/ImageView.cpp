/*
 * Chooses which image to show and draws it where the content mode places it. The frame is not
 * stored: it is worked out from the clock and the start time whenever it is asked for. The
 * repeating timer only marks the view for display, so a late tick skips frames but does not slow
 * the animation.
 */
#include "platform/ui/views/ImageView.h"

#include <cmath>
#include <sstream>

#include "platform/runloop/Clock.h"
#include "platform/runloop/RunLoop.h"
#include "platform/runloop/Timer.h"
#include "platform/ui/canvas/Canvas.h"

namespace ui {

ImageView::ImageView(const Rect& frame) : View(frame) { setUserInteractionEnabled(false); }

ImageView::~ImageView() { stopFrameTimer(); }

std::shared_ptr<ImageView> ImageView::create(const Rect& frame) { return adopt(new ImageView(frame)); }

std::shared_ptr<ImageView> ImageView::createWithImage(ImagePtr image, ImagePtr highlighted) {
    // Only the normal image sets the size; the highlighted one has no say, and a null image gives
    // an empty frame.
    Size s = image ? image->size() : Size();
    auto view = create(Rect(0, 0, s.width, s.height));
    view->setImage(std::move(image));
    view->setHighlightedImage(std::move(highlighted));
    return view;
}

void ImageView::setImage(ImagePtr image) {
    if (image == image_) return;
    image_ = std::move(image);
    setNeedsDisplay();
}

void ImageView::setHighlightedImage(ImagePtr image) {
    highlightedImage_ = std::move(image);
    setNeedsDisplay();
}

void ImageView::setHighlighted(bool h) {
    highlighted_ = h;
    setNeedsDisplay();
}

double ImageView::cycleDuration() const {
    // 15 images with no duration set take 15 / 30 = 0.5 seconds a cycle.
    return animationDuration_ > 0 ? animationDuration_ : animationImages_.size() / 30.0;
}

void ImageView::startAnimating() {
    if (animationImages_.empty()) return;
    animating_ = true;
    animationStart_ = rt::now();
    setNeedsDisplay();
    // A restart drops the earlier timer first, or two would tick for one view.
    stopFrameTimer();
    const double frameInterval = cycleDuration() / static_cast<double>(animationImages_.size());
    if (frameInterval <= 0) return;
    // A weak pointer, so that the timer does not keep the view alive.
    std::weak_ptr<ImageView> weak = sharedFromThis<ImageView>();
    frameTimer_ = rt::Timer::timer(frameInterval, rt::Repeats::Yes, [weak](rt::Timer& timer) {
        auto self = weak.lock();
        // When the last repeat is over the timer ends itself here, yet the view is marked once
        // more below so that the still image replaces the last frame.
        if (!self || !self->isAnimating()) timer.invalidate();
        if (self) self->setNeedsDisplay();
    });
    rt::RunLoop::main().addTimer(frameTimer_, rt::kCommonModes);
}

void ImageView::stopAnimating() {
    if (!animating_) return;
    animating_ = false;
    stopFrameTimer();
    setNeedsDisplay();
}

void ImageView::stopFrameTimer() {
    if (frameTimer_) frameTimer_->invalidate();
    frameTimer_.reset();
}

bool ImageView::isAnimating() const {
    if (!animating_) return false;
    if (repeatCount_ <= 0) return true;
    // Two repeats of a 0.5 second cycle end 1 second after the start, with no call to
    // stopAnimating().
    return rt::now() - animationStart_ < cycleDuration() * repeatCount_;
}

std::size_t ImageView::currentAnimationFrame() const {
    if (!isAnimating() || animationImages_.empty()) return 0;
    double cycle = cycleDuration();
    if (cycle <= 0) return 0;
    double elapsed = std::fmod(rt::now() - animationStart_, cycle);
    // With 4 images in a 2 second cycle, 1.5 seconds gives 1.5 / 2 * 4 = 3, the last image. The
    // tiny addition keeps a rounding error at a frame boundary from showing the previous image
    // again.
    auto frame = static_cast<std::size_t>(std::floor(elapsed / cycle * animationImages_.size() + 1e-9));
    // At the very end of a cycle that addition could reach the image count, one past the last
    // index.
    return std::min(frame, animationImages_.size() - 1);
}

ImagePtr ImageView::displayedImage() const {
    if (isAnimating()) return animationImages_[currentAnimationFrame()];
    if (highlighted_ && highlightedImage_) return highlightedImage_;
    return image_;
}

Rect ImageView::imageRect() const {
    ImagePtr image = displayedImage();
    return image ? contentModeRect(contentMode(), image->size(), bounds()) : Rect();
}

Size ImageView::sizeThatFits(Size) const { return image_ ? image_->size() : Size(); }

void ImageView::drawRect(Canvas& canvas, const Rect&) {
    if (ImagePtr image = displayedImage()) {
        canvas.drawImage(*image, imageRect());
    }
}

std::string ImageView::describeContent() const {
    std::ostringstream out;
    ImagePtr image = displayedImage();
    if (image) {
        out << "image=" << (image->name().empty() ? "<unnamed>" : image->name()) << " " << toString(image->size());
    } else {
        out << "image=none";
    }
    if (isAnimating()) out << " animating";
    return out.str();
}

}  // namespace ui
