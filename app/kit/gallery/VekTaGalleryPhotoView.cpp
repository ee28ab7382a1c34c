/*
 * Shows one picture in a scroll view, as a page that zooms under touch or as a tile covered by a
 * button. didCreate builds the subviews, and setFrame lays them out again for the present zoom. A
 * double tap switches between the minimum zoom and an enlarged area around the touch. A single tap
 * waits on tapTimer_ before it reaches the delegate, because the first tap of a double tap looks
 * the same until the second arrives. isZoomed_ holds which way the next double tap goes.
 */
#include "app/kit/gallery/VekTaGalleryPhotoView.h"

#include <algorithm>
#include <cmath>

#include "platform/base/Guard.h"
#include "platform/runloop/Timer.h"
#include "platform/ui/controls/SmallControls.h"
#include "platform/ui/views/Button.h"
#include "platform/ui/views/Event.h"
#include "platform/ui/views/ImageView.h"

VekTaGalleryPhotoView::VekTaGalleryPhotoView(const ui::Rect& frame, Variant variant, TileAction action)
    : ui::ScrollView(frame), variant_(variant), tileAction_(std::move(action)) {}

std::shared_ptr<VekTaGalleryPhotoView> VekTaGalleryPhotoView::initWithFrame(const ui::Rect& frame, Variant variant) {
    return adopt(new VekTaGalleryPhotoView(frame, variant, {}));
}

std::shared_ptr<VekTaGalleryPhotoView> VekTaGalleryPhotoView::create(const ui::Rect& frame, Variant variant) {
    return initWithFrame(frame, variant);
}

std::shared_ptr<VekTaGalleryPhotoView> VekTaGalleryPhotoView::initWithFrame(const ui::Rect& frame, TileAction action,
                                                                            Variant variant) {
    // Puts in an action that does nothing, so the button's handler has something to call.
    if (!action) action = [](ui::Button&) {};
    return adopt(new VekTaGalleryPhotoView(frame, variant, std::move(action)));
}

std::shared_ptr<VekTaGalleryPhotoView> VekTaGalleryPhotoView::createTile(const ui::Rect& frame, TileAction action,
                                                                         Variant variant) {
    return initWithFrame(frame, std::move(action), variant);
}

VekTaGalleryPhotoView::~VekTaGalleryPhotoView() { cancelPendingTap(); }

void VekTaGalleryPhotoView::didCreate() {
    ui::ScrollView::didCreate();
    const ui::Size size = frame().size;
    setUserInteractionEnabled(true);
    setClipsToBounds(true);
    // The view is its own scroll delegate, which brings the zoom callbacks to this class.
    // sharedFromThis needs a shared owner, which the constructor does not have yet, so this is
    // done here.
    setDelegate(std::static_pointer_cast<ui::ScrollViewDelegate>(sharedFromThis<VekTaGalleryPhotoView>()));
    setContentMode(variant_ == Variant::Film ? ui::ContentMode::Bottom : ui::ContentMode::Center);
    setMaximumZoomScale(kMaximumZoomScale);
    setMinimumZoomScale(1.0);
    setDecelerationRate(kTileDecelerationRate);
    setContentSize(size);

    imageView_ = ui::ImageView::create({0, 0, size.width, size.height});
    imageView_->setName("imageView");
    imageView_->setContentMode(ui::ContentMode::ScaleAspectFit);
    addSubview(imageView_);

    activity_ = ui::ActivityIndicatorView::create(ui::ActivityIndicatorViewStyle::White);
    activity_->setName("activity");
    activity_->setCenter({size.width / 2, size.height / 2});
    addSubview(activity_);

    // What follows is for tiles and overrides settings made above. Outside the film variant
    // minimum and maximum zoom are both 1.0, which pins the scale.
    if (!isTile()) return;
    imageView_->setContentMode(ui::ContentMode::ScaleAspectFill);
    setMinimumZoomScale(1.0);
    setMaximumZoomScale(variant_ == Variant::Film ? kMaximumZoomScale : 1.0);
    setScrollEnabled(false);

    button_ = ui::Button::buttonWithType(ui::ButtonType::Custom);
    button_->setName("tileButton");
    button_->setBackgroundColor(ui::Color::clearColor());
    button_->setFrame({0, 0, size.width, size.height});
    button_->setBackgroundImage(createHighlightImageWithFrame(frame()), ui::ControlState::Highlighted);
    button_->addAction("tile", [action = tileAction_](ui::Control& sender, const ui::Event*) {
        action(static_cast<ui::Button&>(sender));
    }, ui::ControlEvent::TouchUpInside);
    addSubview(button_);
    layer().setBorderWidth(1);
    layer().setBorderColor(ui::Color::colorWithWhite(0, 0.25));
}

void VekTaGalleryPhotoView::setFrame(const ui::Rect& frame) {
    // The image view keeps its origin through the change.
    const ui::Point imageOrigin = imageView_ ? imageView_->frame().origin : ui::Point{};
    ui::ScrollView::setFrame(frame);
    const ui::Size size = frame.size;
    const double scale = zoomScale();
    setContentSize({size.width * scale, size.height * scale});
    if (imageView_) {
        // The zoom is the image view's transform: its own size stays the
        // page's, so it shows at the page's size times the zoom.
        imageView_->setBounds({0, 0, size.width, size.height});
        // At zoom 2 a 320 by 480 page with its image origin at (0, 0) gets a content size of 640
        // by 960 and a centre of (320, 480), which puts the scaled picture's corner back at the
        // origin.
        imageView_->setCenter({imageOrigin.x + size.width * scale / 2, imageOrigin.y + size.height * scale / 2});
    }
    if (activity_) activity_->setCenter({size.width / 2, size.height / 2});
    if (button_) {
        button_->setFrame({0, 0, size.width, size.height});
        button_->setBackgroundImage(createHighlightImageWithFrame(frame), ui::ControlState::Highlighted);
    }
}

ui::ImagePtr VekTaGalleryPhotoView::createHighlightImageWithFrame(const ui::Rect& frame) {
    const int width = static_cast<int>(frame.size.width);
    const int height = static_cast<int>(frame.size.height);
    // The casts cut fractions, so 0.5 by 40 becomes 0 by 40 and yields no image.
    if (width <= 0 || height <= 0) return nullptr;
    return ui::Image::filled(width, height, ui::Color::colorWithWhite(0, 0.4));
}

void VekTaGalleryPhotoView::resetZoom() {
    isZoomed_ = false;
    cancelPendingTap();
    setZoomScale(minimumZoomScale(), ui::Animated::No);
    const ui::Size size = frame().size;
    zoomToRect({0, 0, size.width, size.height}, ui::Animated::No);
    const double scale = zoomScale();
    setContentSize({size.width * scale, size.height * scale});
}

void VekTaGalleryPhotoView::killActivityIndicator() {
    if (!activity_) return;
    activity_->stopAnimating();
    activity_->removeFromSuperview();
    activity_.reset();
}

// Gives the page area that fills the view at maximum zoom, centred on the point and pushed back
// inside the page. With a 320 by 480 page and a maximum of 2 the area is 160 by 240; the point
// (10, 400) gives x = -70, raised to 0, and y = 280, which would end at 520 and so becomes 240. A
// maximum below 1 would make the area larger than the page and the origin negative.
ui::Rect VekTaGalleryPhotoView::zoomRectForPoint(ui::Point point) const {
    const ui::Size size = frame().size;
    const double width = size.width / maximumZoomScale();
    const double height = size.height / maximumZoomScale();
    double x = std::max(0.0, point.x - width / 2);
    double y = std::max(0.0, point.y - height / 2);
    if (x + width > size.width) x = size.width - width;
    if (y + height > size.height) y = size.height - height;
    return {x, y, width, height};
}

void VekTaGalleryPhotoView::touchesBegan(const ui::TouchSet& touches, const ui::Event* event) {
    const ui::TouchSet& all = event ? event->allTouches() : touches;
    // Counts the touches that began in this one call, so two fingers reported in separate calls do
    // not qualify; the double-tap search below looks at the whole event.
    if (variant_ == Variant::Film && touches.size() == 2) {
        if (auto d = photoDelegate()) d->TowTouchPressed();
    }
    const auto doubleTap = std::find_if(all.begin(), all.end(), [](const auto& t) { return t->tapCount() == 2; });
    if (doubleTap == all.end()) return;
    cancelPendingTap();
    if (isZoomed_) {
        isZoomed_ = false;
        setZoomScale(minimumZoomScale(), ui::Animated::Yes);
        return;
    }
    isZoomed_ = true;
    // The point of the touch that tapped twice, in the unzoomed page.
    const ui::Point inContent = (*doubleTap)->locationInView(this);
    // At zoom 2 the content point (300, 500) is page point (150, 250). A scale of zero or less
    // counts as 1, which keeps the division valid.
    const double scale = zoomScale() > 0 ? zoomScale() : 1;
    zoomToRect(zoomRectForPoint({inContent.x / scale, inContent.y / scale}), ui::Animated::Yes);
}

void VekTaGalleryPhotoView::touchesEnded(const ui::TouchSet& touches, const ui::Event* event) {
    const ui::TouchSet& all = event ? event->allTouches() : touches;
    if (all.size() != 1 || all.front()->tapCount() != 1) return;
    cancelPendingTap();
    std::weak_ptr<VekTaGalleryPhotoView> weak = sharedFromThis<VekTaGalleryPhotoView>();
    tapTimer_ = rt::Timer::scheduledTimer(kSingleTapDelay, rt::Repeats::No,
                                          base::guard(weak, [](VekTaGalleryPhotoView& view, rt::Timer&) {
                                              // Cleared before the report, so a delegate that
                                              // calls resetZoom finds no timer to invalidate.
                                              view.tapTimer_.reset();
                                              view.handleTap();
                                          }));
}

void VekTaGalleryPhotoView::handleTap() {
    if (auto d = photoDelegate()) d->didTapPhotoView(*this);
}

void VekTaGalleryPhotoView::cancelPendingTap() {
    if (!tapTimer_) return;
    tapTimer_->invalidate();
    tapTimer_.reset();
}

std::shared_ptr<ui::View> VekTaGalleryPhotoView::viewForZoomingInScrollView(ui::ScrollView&) { return imageView_; }

void VekTaGalleryPhotoView::scrollViewDidEndZooming(ui::ScrollView&, ui::View*, double) {
    // A pinch changes the scale without the double-tap code, so the flag is taken from the result:
    // ending at 1.5 with a minimum of 1 makes the next double tap zoom out.
    isZoomed_ = zoomScale() != minimumZoomScale();
}
