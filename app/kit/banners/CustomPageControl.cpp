/*
 * Repaints the page control's dots with two pictures after each page change, relying on the dots
 * being image-view subviews in page order.
 */
#include "app/kit/banners/CustomPageControl.h"

#include "platform/ui/image/Image.h"

std::shared_ptr<CustomPageControl> CustomPageControl::initWithFrame(const ui::Rect& frame) {
    return adopt(new CustomPageControl(frame));
}

void CustomPageControl::setCurrentPage(long page) {
    // The base class goes first because updateDots reads the page back through currentPage().
    ui::PageControl::setCurrentPage(page);
    updateDots();
}

void CustomPageControl::updateDots() {
    if (!activeImage_) activeImage_ = ui::Image::imageNamed(kCurrentDotImage);
    if (!inactiveImage_) inactiveImage_ = ui::Image::imageNamed(kOtherDotImage);
    const auto& views = subviews();
    for (const auto& view : views) {
        if (auto dot = std::dynamic_pointer_cast<ui::ImageView>(view)) dot->setImage(inactiveImage_);
    }
    const long page = currentPage();
    // A page outside the subviews leaves all dots with the ordinary picture.
    if (page >= 0 && page < static_cast<long>(views.size())) {
        if (auto dot = std::dynamic_pointer_cast<ui::ImageView>(views[static_cast<std::size_t>(page)])) {
            dot->setImage(activeImage_);
        }
    }
}
