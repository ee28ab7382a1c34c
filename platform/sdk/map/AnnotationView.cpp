/*
 * Builds and runs the views for map marks: an image or drawn pin, with a callout bubble that
 * exists only while it is open. Selecting a view or allowing its callout leads to updateCallout,
 * which creates the bubble, wires the accessories, fills it through show and has layoutSubviews
 * place it above the view. Touches return the other way: hitTest offers them to the bubble first,
 * and a tapped control passes itself to the map found as the view's superview. Reuse closes the
 * bubble before it clears the rest of the state.
 */
#include "platform/sdk/map/AnnotationView.h"

#include <algorithm>

#include "platform/base/Format.h"
#include "platform/sdk/map/Annotation.h"
#include "platform/sdk/map/MapView.h"
#include "platform/ui/canvas/Canvas.h"
#include "platform/ui/views/Control.h"
#include "platform/ui/views/ImageView.h"
#include "platform/ui/views/Label.h"
#include "platform/ui/views/Layer.h"

namespace sdk {

namespace {
// The padding serves both as the margin inside the bubble's edge and as the space between an
// accessory and the text; the gap lies between the bubble and the view below it.
constexpr double kCalloutPadding = 8;
constexpr double kCalloutGap = 4;
constexpr double kCalloutMaxTextWidth = 200;
constexpr double kCalloutTitleHeight = 18;
constexpr double kCalloutSubtitleHeight = 16;
// The name of the action that hands an accessory's tap to the map.
constexpr const char* kCalloutAccessoryAction = "calloutAccessoryTapped";

const char* pinColorName(PinColor color) {
    switch (color) {
        case PinColor::Green: return "green";
        case PinColor::Purple: return "purple";
        case PinColor::Red: break;
    }
    // Red leaves the switch to end up here, together with any value outside the enum; headColor
    // falls back in the same way.
    return "red";
}
}  // namespace

// --- CalloutView --------------------------------------------------------

std::shared_ptr<CalloutView> CalloutView::create() { return adopt(new CalloutView()); }

// The labels made here are used by show without a null check, so this has to run first.
void CalloutView::didCreate() {
    setBackgroundColor(ui::Color::whiteColor());
    layer().setCornerRadius(6);
    layer().setBorderWidth(0.5);
    layer().setBorderColor(ui::Color::grey255(170));
    title_ = ui::Label::create();
    title_->setFont(ui::Font::boldSystemFontOfSize(14));
    title_->setTextColor(ui::Color::blackColor());
    addSubview(title_);
    subtitle_ = ui::Label::create();
    subtitle_->setFont(ui::Font::systemFontOfSize(12));
    subtitle_->setTextColor(ui::Color::grey255(110));
    addSubview(subtitle_);
}

// Works out the size first, then places the parts from left to right. For a title 100 wide, no
// subtitle and a 30 by 30 left accessory, the height is max(18, 30) + 16 = 46 and the width 8 + 38
// + 100 + 0 + 8 = 154. The accessory then stands at 8,8 and the title at 46,14.
void CalloutView::show(const std::string& title, const std::string& subtitle, std::shared_ptr<ui::View> left,
                       std::shared_ptr<ui::View> right) {
    // The bubble may be open already and filled again. Old accessories have to leave it first, or
    // a replaced one would stay visible; one that is passed in again is added back below.
    for (auto* accessory : {&left_, &right_}) {
        if (*accessory) (*accessory)->removeFromSuperview();
    }
    left_ = std::move(left);
    right_ = std::move(right);
    title_->setText(title);
    subtitle_->setText(subtitle);
    subtitle_->setHidden(subtitle.empty());

    // Despite its name this is a limit: the labels are measured against 200 by 18, and the min
    // below holds the text to 200 whatever they answer. A longer title therefore gets a label 200
    // wide.
    const ui::Size unbounded{kCalloutMaxTextWidth, kCalloutTitleHeight};
    const double textWidth = std::min(kCalloutMaxTextWidth, std::max(title_->sizeThatFits(unbounded).width,
                                                                      subtitle_->sizeThatFits(unbounded).width));
    const double textHeight = kCalloutTitleHeight + (subtitle.empty() ? 0 : kCalloutSubtitleHeight);
    const double leftWidth = left_ ? left_->bounds().size.width + kCalloutPadding : 0;
    const double rightWidth = right_ ? right_->bounds().size.width + kCalloutPadding : 0;
    double height = textHeight;
    for (const auto& accessory : {left_, right_}) {
        if (accessory) height = std::max(height, accessory->bounds().size.height);
    }
    height += 2 * kCalloutPadding;
    const double width = kCalloutPadding + leftWidth + textWidth + rightWidth + kCalloutPadding;
    // Sets only the size; the owning AnnotationView reads it in layoutSubviews to position the
    // bubble.
    setBounds({0, 0, width, height});

    double x = kCalloutPadding;
    if (left_) {
        const ui::Size size = left_->bounds().size;
        left_->setFrame({x, (height - size.height) / 2, size.width, size.height});
        addSubview(left_);
        x += leftWidth;
    }
    // The text block is centred as a whole, so a title without a subtitle sits in the middle of
    // the height.
    const double textTop = (height - textHeight) / 2;
    title_->setFrame({x, textTop, textWidth, kCalloutTitleHeight});
    subtitle_->setFrame({x, textTop + kCalloutTitleHeight, textWidth, kCalloutSubtitleHeight});
    x += textWidth + kCalloutPadding;
    if (right_) {
        const ui::Size size = right_->bounds().size;
        right_->setFrame({x, (height - size.height) / 2, size.width, size.height});
        addSubview(right_);
    }
}

// --- AnnotationView -----------------------------------------------------

AnnotationView::AnnotationView(std::shared_ptr<Annotation> annotation, std::string reuseIdentifier)
    : ui::View(ui::Rect{}), annotation_(std::move(annotation)), reuseIdentifier_(std::move(reuseIdentifier)) {}

std::shared_ptr<AnnotationView> AnnotationView::create(std::shared_ptr<Annotation> annotation,
                                                       std::string reuseIdentifier) {
    return adopt(new AnnotationView(std::move(annotation), std::move(reuseIdentifier)));
}

// setImage and layoutSubviews use the image view unchecked, so it must exist before either is
// called.
void AnnotationView::didCreate() {
    imageView_ = ui::ImageView::create();
    addSubview(imageView_);
}

std::string AnnotationView::describeContent() const {
    return base::format("reuse=%s offset=%g,%g callout=%s", reuseIdentifier_.c_str(), centerOffset_.x,
                        centerOffset_.y, canShowCallout_ ? "yes" : "no");
}

void AnnotationView::setImage(ui::ImagePtr image) {
    image_ = std::move(image);
    imageView_->setImage(image_);
    if (image_) {
        // The centre is what ties the view to its place on the map, so it is saved and put back
        // around the change of size. Otherwise pictures of different sizes could shift the mark.
        const ui::Point centre = center();
        setBounds({0, 0, image_->size().width, image_->size().height});
        setCenter(centre);
    }
    setNeedsLayout();
}

void AnnotationView::setCanShowCallout(bool can) {
    canShowCallout_ = can;
    updateCallout();
}

// Selecting a view that is already selected is not a no-op: it fills the open callout again, which
// picks up a changed title or accessory. The accessory setters and setAnnotation do not refresh
// the callout themselves.
void AnnotationView::setSelected(bool selected) {
    selected_ = selected;
    updateCallout();
}

void AnnotationView::updateCallout() {
    // As on the platform, a mark without a title opens no (empty) bubble.
    const bool shows = selected_ && canShowCallout_ && annotation_ && !annotation_->title().empty();
    if (!shows) {
        if (callout_) callout_->removeFromSuperview();
        // A closed callout is dropped rather than hidden, so callout() is null exactly when none
        // is open, and the next opening starts with a fresh bubble.
        callout_.reset();
        return;
    }
    if (!callout_) callout_ = CalloutView::create();
    wireAccessory(leftAccessory_);
    wireAccessory(rightAccessory_);
    callout_->show(annotation_ ? annotation_->title() : std::string(),
                   annotation_ ? annotation_->subtitle() : std::string(), leftAccessory_, rightAccessory_);
    // Adding the bubble gives it no position. The layout is forced at once so that it stands in
    // its place when the call returns.
    addSubview(callout_);
    setNeedsLayout();
    layoutIfNeeded();
}

// Accessories that are not controls are shown but send nothing to the map.
void AnnotationView::wireAccessory(const std::shared_ptr<ui::View>& accessory) {
    auto control = std::dynamic_pointer_cast<ui::Control>(accessory);
    if (!control) return;
    // This runs each time the callout is filled. Without the removal, a control kept over several
    // selections would gather actions and report one tap several times.
    control->removeAction(kCalloutAccessoryAction, ui::ControlEvent::TouchUpInside);
    // The view owns the accessory and the accessory owns the action, so a strong pointer here
    // would form a cycle and neither would be freed.
    std::weak_ptr<AnnotationView> weak = sharedFromThis<AnnotationView>();
    control->addAction(
        kCalloutAccessoryAction,
        [weak](ui::Control& sender, const ui::Event*) {
            auto self = weak.lock();
            if (!self) return;
            // The map is looked up at the moment of the tap, and only as the direct superview; a
            // view standing anywhere else drops the tap.
            if (auto map = std::dynamic_pointer_cast<MapView>(self->superview())) {
                map->calloutAccessoryTapped(*self, sender);
            }
        },
        ui::ControlEvent::TouchUpInside);
}

// Deselecting comes first and closes the callout, so the fields after it can be cleared directly
// without another update. Both calls are virtual, which lets a subclass close its own callout. The
// annotation and the reuse identifier are kept, and so is the size, since a null image does not
// change it.
void AnnotationView::prepareForReuse() {
    setSelected(false);
    setImage(nullptr);
    centerOffset_ = {};
    canShowCallout_ = false;
    leftAccessory_.reset();
    rightAccessory_.reset();
    draggable_ = false;
    setTransform(ui::AffineTransform::identity());
    // A drop animation still under way would otherwise carry over to the next mark.
    layer().removeAllAnimations();
}

void AnnotationView::layoutSubviews() {
    const ui::Size size = bounds().size;
    imageView_->setFrame({0, 0, size.width, size.height});
    if (callout_) {
        const ui::Size callout = callout_->bounds().size;
        // Centred over the view and above its top edge, hence the negative y. A 154 by 46 callout
        // on a 16 by 32 view goes to x = (16 - 154) / 2 = -69 and y = -46 - 4 = -50, so its bottom
        // edge is at -4.
        callout_->setFrame({(size.width - callout.width) / 2, -callout.height - kCalloutGap, callout.width,
                            callout.height});
    }
}

// The callout is asked before the view's own test because it lies outside the bounds. That path
// bypasses the base class, so acceptsTouches is checked here; a miss falls through to the normal
// test.
std::shared_ptr<ui::View> AnnotationView::hitTest(ui::Point point, const ui::Event* event) {
    if (callout_ && acceptsTouches() && callout_->superview().get() == this) {
        if (auto hit = callout_->hitTest(callout_->convertPointFromView(point, this), event)) return hit;
    }
    return ui::View::hitTest(point, event);
}

// --- PinAnnotationView --------------------------------------------------

std::shared_ptr<PinAnnotationView> PinAnnotationView::create(std::shared_ptr<Annotation> annotation,
                                                             std::string reuseIdentifier) {
    auto pin = adopt(new PinAnnotationView(std::move(annotation), std::move(reuseIdentifier)));
    // The constructor starts with an empty rectangle and a pin has no image to take a size from,
    // so its size is set here.
    pin->setBounds({0, 0, kPinWidth, kPinHeight});
    return pin;
}

std::string PinAnnotationView::describeContent() const {
    return AnnotationView::describeContent() + base::format(" pin=%s drop=%s", pinColorName(pinColor_),
                                                            animatesDrop_ ? "yes" : "no");
}

void PinAnnotationView::setPinColor(PinColor color) {
    pinColor_ = color;
    // The colour is used only when drawRect runs, so the pin has to be drawn again to show it.
    setNeedsDisplay();
}

ui::Color PinAnnotationView::headColor(PinColor color) {
    switch (color) {
        case PinColor::Green: return ui::Color::rgb255(52, 168, 83);
        case PinColor::Purple: return ui::Color::rgb255(142, 68, 173);
        case PinColor::Red: break;
    }
    return ui::Color::rgb255(219, 50, 54);
}

void PinAnnotationView::prepareForReuse() {
    AnnotationView::prepareForReuse();
    // An image set during the earlier use may have changed the size, and the base class leaves it
    // so; the pin's own size is restored.
    setBounds({0, 0, kPinWidth, kPinHeight});
    setPinColor(PinColor::Red);
    animatesDrop_ = false;
}

void PinAnnotationView::drawRect(ui::Canvas& canvas, const ui::Rect&) {
    // A needle from the head down to the point, then a round head with a
    // light spot.
    const double w = bounds().size.width;
    // Apart from the needle's foot at the bottom edge, everything is measured from the width. At
    // 16 by 32 the needle runs from 8,8 to 8,32, the head is a 14 wide circle at 1,1 and the light
    // spot a 4 wide one at 4.8,4. The order matters: the head covers the needle's top and the spot
    // lies on the head.
    const double h = bounds().size.height;
    canvas.setStrokeColor(ui::Color::grey255(90));
    canvas.setLineWidth(2);
    canvas.beginPath();
    canvas.moveToPoint(w / 2, w / 2);
    canvas.addLineToPoint(w / 2, h);
    canvas.strokePath();
    canvas.setFillColor(headColor(pinColor_));
    canvas.beginPath();
    canvas.addEllipseInRect({1, 1, w - 2, w - 2});
    canvas.fillPath();
    canvas.setFillColor(ui::Color::colorWithWhite(1, 0.6));
    canvas.beginPath();
    canvas.addEllipseInRect({w * 0.3, w * 0.25, w * 0.25, w * 0.25});
    canvas.fillPath();
}

}  // namespace sdk
