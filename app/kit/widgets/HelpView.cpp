/*
 * Builds the help overlay and runs its two zoom animations. Loading creates a screen-sized view
 * with an image view inside; setImage then fills that image view, puts the overlay in the key
 * window and grows it from almost nothing. A finished touch starts the shrinking, and the overlay
 * leaves its superview only once that animation reports its stop.
 */
#include "app/kit/widgets/HelpView.h"

#include "platform/base/Guard.h"
#include "platform/ui/app/Application.h"
#include "platform/ui/app/Screen.h"
#include "platform/ui/views/ImageView.h"
#include "platform/ui/views/Window.h"

namespace {

std::vector<std::shared_ptr<ui::View>> buildHelpView(ui::Responder*) {
    const ui::Rect screen = ui::Screen::mainScreen().bounds();
    auto help = HelpView::create(screen);
    help->setBackgroundColor(ui::Color::whiteColor());
    auto image = ui::ImageView::create(help->bounds());
    // The whole image stays visible in its own proportions, so strips beside it can remain empty.
    image->setContentMode(ui::ContentMode::ScaleAspectFit);
    // Lets the image view follow when setImage gives the overlay a height 64 points less than the
    // screen's.
    image->setAutoresizingMask(ui::AutoresizingMask::FlexibleWidth | ui::AutoresizingMask::FlexibleHeight);
    image->setName("help.image");
    help->addSubview(image);
    // setImage passes the image on through this pointer; without it the overlay would zoom in
    // empty.
    help->setIm(image);
    return {help};
}

}  // namespace

std::shared_ptr<HelpView> HelpView::create(const ui::Rect& frame) { return adopt(new HelpView(frame)); }

void HelpView::registerInterfaceFileIfNeeded() {
    if (!ui::NibRegistry::contains(kInterfaceFileName)) ui::NibRegistry::add(kInterfaceFileName, buildHelpView);
}

std::shared_ptr<HelpView> HelpView::loadFromInterfaceFile() {
    registerInterfaceFileIfNeeded();
    return ui::NibRegistry::loadFirst<HelpView>(kInterfaceFileName);
}

// Replaces the white set by the builder, so what lies behind shows around the fitted image.
void HelpView::awakeFromNib() { setBackgroundColor(ui::Color::clearColor()); }

void HelpView::setImage(ui::ImagePtr image) {
    // Stored before the move below, which may leave the parameter empty.
    image_ = image;
    if (im_) im_->setImage(std::move(image));
    // Set before the overlay joins the window, so it is never shown there at full size first. The
    // scale is tiny but not zero, which keeps the transform invertible.
    setTransform(ui::AffineTransform::makeScale(kHiddenScale, kHiddenScale));
    if (auto window = ui::Application::shared().keyWindow()) window->addSubview(sharedFromThis<HelpView>());
    const ui::Rect screen = ui::Screen::mainScreen().bounds();
    auto self = sharedFromThis<HelpView>();
    ui::View::animateWithDuration(kDuration, 0, ui::animation_option::kCurveLinear, [self, screen] {
        // The identity comes before the frame, because a frame set under the 0.001 scale would
        // describe the shrunken view. On a 320 by 568 screen the result is (0, 0, 320, 504).
        self->setTransform(ui::AffineTransform::identity());
        self->setFrame({0, 0, screen.size.width, screen.size.height - 64});
    });
}

// The settings and the change of transform must all stand between begin and commit to belong to
// the same animation.
void HelpView::dismissView() {
    ui::View::beginAnimations(kDismissAnimationName);
    ui::View::setAnimationDuration(kDuration);
    ui::View::setAnimationCurve(ui::AnimationCurve::Linear);
    ui::View::setAnimationDelegate(std::weak_ptr<void>(sharedFromThis<HelpView>()));
    // The callback holds the overlay weakly, so waiting for the stop does not keep it alive.
    std::weak_ptr<HelpView> weak = sharedFromThis<HelpView>();
    ui::View::setAnimationDidStopCallback(
        base::guard(weak, [](HelpView& view, const std::string& id, bool finished, const std::any&) {
            view.animationDidStop(id, finished);
        }));
    setTransform(ui::AffineTransform::makeScale(kHiddenScale, kHiddenScale));
    ui::View::commitAnimations();
}

// Whether the animation finished is ignored, so an interrupted zoom-out removes the overlay as
// well.
void HelpView::animationDidStop(const std::string&, bool) { removeFromSuperview(); }

// A touch that only begins changes nothing (and goes no further).
void HelpView::touchesBegan(const ui::TouchSet&, const ui::Event*) {}

void HelpView::touchesEnded(const ui::TouchSet&, const ui::Event*) { dismissView(); }
