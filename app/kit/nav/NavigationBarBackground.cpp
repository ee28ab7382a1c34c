/*
 * Gives navigation bars a background in two independent ways: a drawing hook set for the whole
 * class of bars, and an image view placed behind the content of one bar. The second way shares a
 * single weak reference, through which setting, clearing and inserting subviews all find the view
 * again.
 */
#include "app/kit/nav/NavigationBarBackground.h"

#include "platform/ui/canvas/Canvas.h"
#include "platform/ui/controllers/Bars.h"
#include "platform/ui/views/ImageView.h"

namespace {

std::weak_ptr<ui::ImageView>& remembered() {
    static std::weak_ptr<ui::ImageView> view;
    return view;
}

// The view may have gone with its bar, so it is locked first; the reference is reset either way.
void forgetRemembered() {
    if (auto view = remembered().lock()) view->removeFromSuperview();
    remembered().reset();
}

}  // namespace

void NavigationBarBackground::install() {
    ui::NavigationBar::setDrawHook(
        [](ui::NavigationBar& bar, ui::Canvas& canvas, const ui::Rect&) { drawRect(bar, canvas); });
}

void NavigationBarBackground::drawRect(ui::NavigationBar& bar, ui::Canvas& canvas) {
    const ui::Rect whole(0, 0, bar.bounds().size.width, bar.bounds().size.height);
    // Without the image the hook draws nothing.
    if (auto image = ui::Image::imageNamed(kImageName)) canvas.drawImage(*image, whole);
}

void NavigationBarBackground::uninstall() { ui::NavigationBar::setDrawHook({}); }

void NavigationBarCategory::setBackgroundImage(ui::NavigationBar& bar, ui::ImagePtr image) {
    if (!image) {
        forgetRemembered();
        return;
    }
    const ui::Size size = bar.bounds().size;
    auto view = ui::ImageView::create(ui::Rect(0, 0, size.width, size.height));
    view->setImage(std::move(image));
    view->setTag(kBackgroundTag);
    view->setAutoresizingMask(ui::AutoresizingMask::FlexibleWidth | ui::AutoresizingMask::FlexibleHeight);
    bar.addSubview(view);
    bar.sendSubviewToBack(view);
    remembered() = view;
}

void NavigationBarCategory::setSubWayBackgroundImage(ui::NavigationBar&) { forgetRemembered(); }

void NavigationBarCategory::insertSubview(ui::NavigationBar& bar, const std::shared_ptr<ui::View>& view,
                                          std::size_t index) {
    // The index is applied before the background is sent back, so a view inserted at 0 ends at 1,
    // just in front of the background.
    bar.insertSubviewAtIndex(view, index);
    auto background = remembered().lock();
    // The remembered view may sit in another bar, whose order must not be touched from here.
    if (background && background->superview().get() == &bar) bar.sendSubviewToBack(background);
}

std::shared_ptr<ui::ImageView> NavigationBarCategory::rememberedBackgroundView() { return remembered().lock(); }
