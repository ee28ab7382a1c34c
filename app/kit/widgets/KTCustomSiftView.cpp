/*
 * A drop-down menu of titled buttons over a full-size clear backdrop. Creation builds all views
 * once, with the panel still unsized; showInView places the panel under the depend view and fades
 * it in. A touched button reports its index to the delegate and then hides the menu. Tags tie it
 * together: they carry each button's index for reporting and for switching single entries on and
 * off.
 */
#include "app/kit/widgets/KTCustomSiftView.h"

#include "app/kit/frame/FrameMetrics.h"
#include "app/kit/frame/KTGeneralControl.h"
#include "platform/ui/app/Screen.h"
#include "platform/ui/gestures/GestureRecognizer.h"
#include "platform/ui/image/Image.h"
#include "platform/ui/views/Button.h"
#include "platform/ui/views/ImageView.h"

namespace {

// Hairlines are a little thicker on the 1242 × 2208 screen mode.
double separatorHeight() {
    const ui::Size mode = ui::Screen::mainScreen().currentModeSize();
    return mode == ui::Size(1242, 2208) ? 0.75 : 0.5;
}

}  // namespace

std::shared_ptr<KTCustomSiftView> KTCustomSiftView::initWithTitle(const std::vector<std::string>& titles,
                                                                  const std::vector<std::string>& images,
                                                                  const std::shared_ptr<ui::View>& dependView) {
    // The object needs its shared owner before build asks for one, and the titles must be stored
    // first because build loops over them. The height stays 0 until the menu is shown.
    auto menu = adopt(new KTCustomSiftView({0, 0, kit::screenWidth(), 0}));
    menu->titleArr_ = titles;
    menu->dependView_ = dependView;
    menu->build(images);
    return menu;
}

std::shared_ptr<KTCustomSiftView> KTCustomSiftView::create(const std::vector<std::string>& titles,
                                                           const std::vector<std::string>& images,
                                                           const std::shared_ptr<ui::View>& dependView) {
    return initWithTitle(titles, images, dependView);
}

void KTCustomSiftView::build(const std::vector<std::string>& images) {
    auto self = sharedFromThis<KTCustomSiftView>();
    clearView_ = KTGeneralControl::createView(ui::Screen::mainScreen().bounds());
    clearView_->setBackgroundColor(ui::Color::clearColor());
    clearView_->setUserInteractionEnabled(true);
    clearView_->setName("sift.backdrop");
    clearView_->addGestureRecognizer(ui::TapGestureRecognizer::create(
        self, static_cast<void (KTCustomSiftView::*)(ui::GestureRecognizer&)>(&KTCustomSiftView::hideView)));
    // Added before the panel, so it lies underneath and the entries get their touches first.
    addSubview(clearView_);

    backView_ = KTGeneralControl::createView({});
    // Cuts off the separators, which start at 10 with the full panel width and so reach 10 points
    // past the right edge.
    backView_->setClipsToBounds(true);
    backView_->setName("sift.panel");
    addSubview(backView_);
    backImageView_ = KTGeneralControl::createImageView({}, "");
    // If the image is not found, the menu still works with an empty background. The insets mark
    // the borders that keep their size when the image is stretched to the panel.
    if (auto image = ui::Image::imageNamed(kBackgroundImageName)) {
        backImageView_->setImage(image->resizableImage(ui::EdgeInsets(14, 5, 5, 10)));
    }
    backView_->addSubview(backImageView_);

    const ui::Color titleGrey = ui::Color::colorWithWhite(0.4, 1);
    for (std::size_t i = 0; i < titleArr_.size(); ++i) {
        const ui::Rect frame(0, static_cast<double>(i) * kEntryHeight + kTopInset, kPanelWidth, kEntryHeight);
        std::optional<std::string> image;
        // The image list may be shorter than the titles: entries past its end get no image, and
        // surplus images are ignored.
        if (i < images.size()) image = images[i];
        auto button = KTGeneralControl::createButton(frame, 15, titleGrey, image, std::nullopt, titleArr_[i]);
        button->titleLabel()->setFont(ui::Font::systemFontOfSize(15));
        // Opposite left insets push image and title apart without changing the button's frame.
        button->setImageEdgeInsets(ui::EdgeInsets(0, -10, 0, 0));
        button->setTitleEdgeInsets(ui::EdgeInsets(0, 10, 0, 0));
        // toClickButton subtracts the same base to get the index back, and buttonAtIndex searches
        // for this sum.
        button->setTag(kFirstTag + static_cast<long>(i));
        button->addTarget(self, &KTCustomSiftView::toClickButton, ui::ControlEvent::TouchUpInside);
        backView_->addSubview(button);
        // Lines go between entries only, so three titles get two lines and a single title none.
        if (i + 1 < titleArr_.size()) {
            auto line = KTGeneralControl::createView({10, frame.maxY(), kPanelWidth, separatorHeight()});
            line->setBackgroundColor(ui::Color::colorWithWhite(0.8, 1));
            line->setName("sift.separator");
            backView_->addSubview(line);
        }
    }
}

// The panel also holds its background and the separators, so a matching tag alone is not enough
// and the cast picks out buttons. An index with no entry gives null, which the two setters below
// take as nothing to do.
std::shared_ptr<ui::Button> KTCustomSiftView::buttonAtIndex(long index) const {
    for (const auto& view : backView_->subviews()) {
        if (view->tag() != kFirstTag + index) continue;
        if (auto button = std::dynamic_pointer_cast<ui::Button>(view)) return button;
    }
    return nullptr;
}

void KTCustomSiftView::showInView(const std::shared_ptr<ui::View>& view) {
    if (!view) return;
    // Comes before the width is read further down, so the panel lines up with the right edge of
    // the given view and not with the screen's.
    setFrame(view->bounds());
    view->addSubview(sharedFromThis<KTCustomSiftView>());
    double y = 0;
    double dependHeight = 0;
    if (auto depend = dependView()) {
        // A frame's origin is in its superview's coordinates, so the conversion starts from the
        // superview.
        y = view->convertPointFromView(depend->frame().origin, depend->superview().get()).y;
        dependHeight = depend->frame().size.height;
    }
    const double width = frame().size.width;
    // Matches the rows laid out in build: with three titles the last begins at two entry heights
    // plus the inset and ends at three plus the inset.
    const double height = static_cast<double>(titleArr_.size()) * kEntryHeight + kTopInset;
    // The panel reaches 15 points up into the depend view: one at y 64 with height 40 puts the top
    // at 64 + 40 − 15 = 89. Without a depend view the top is at −15.
    backView_->setFrame({width - kPanelWidth, y + dependHeight - 15, kPanelWidth, height});
    backView_->setBackgroundColor(ui::Color::clearColor());
    backImageView_->setFrame({0, 0, kPanelWidth, height});
    clearView_->setFrame(view->bounds());
    // Set outside the animation, so the fade starts from invisible each time the menu is shown.
    backView_->setAlpha(0);
    auto panel = backView_;
    ui::View::animateWithDuration(kFadeDuration, [panel] { panel->setAlpha(1); });
}

// Fades the panel and returns the menu to the zero height it was created with; showInView sets the
// frames again, so the same menu can be reused. Both blocks own the menu, which keeps it alive
// until it has left its superview.
void KTCustomSiftView::hideList() {
    auto self = sharedFromThis<KTCustomSiftView>();
    const double width = kit::screenWidth();
    ui::View::animateWithDuration(
        kFadeDuration,
        [self, width] {
            self->setFrame({0, 0, width, 0});
            self->backView_->setAlpha(0);
        },
        [self, width](bool) {
            self->clearView_->setFrame({0, 0, width, 0});
            self->removeFromSuperview();
        });
}

// The delegate is told before the menu hides. It may drop its last reference in that call, and the
// local owner keeps the object valid for hideList.
void KTCustomSiftView::toClickButton(ui::Button& button) {
    auto keep = sharedFromThis<KTCustomSiftView>();
    if (auto d = delegate()) d->siftView(*this, button.tag() - kFirstTag);
    hideList();
}

// Dims the entry and stops its touches. Buttons are built once, so this lasts through hiding and
// showing until setActiveButtonIndex undoes it.
void KTCustomSiftView::setInactiveButtonIndex(long index) {
    if (auto button = buttonAtIndex(index)) {
        button->setUserInteractionEnabled(false);
        button->setAlpha(0.5);
    }
}

void KTCustomSiftView::setActiveButtonIndex(long index) {
    if (auto button = buttonAtIndex(index)) {
        button->setUserInteractionEnabled(true);
        button->setAlpha(1);
    }
}

// Clears the row's highlight only; the delegate hears nothing from here.
void KTCustomSiftView::didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) {
    table.deselectRowAtIndexPath(ip, ui::Animated::Yes);
}
