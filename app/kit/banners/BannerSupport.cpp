/*
 * Turns an advert value into a picture address, starts its download, and builds a positioned page
 * control. A missing or malformed picture entry becomes an empty address rather than an error, and
 * the load is still requested with the placeholder.
 */
#include "app/kit/banners/BannerSupport.h"

#include "platform/base/Value.h"
#include "platform/sdk/imagecache/WebImageViews.h"
#include "platform/ui/controls/SmallControls.h"
#include "platform/ui/image/Image.h"
#include "platform/ui/views/ImageView.h"

namespace banner_support {

std::string firstImageAddress(const base::Value& advert) {
    const base::Array* images = advert.findArray("img");
    if (!images || images->empty()) return {};
    const std::string* first = images->front().asString();
    // A first entry that is not a string also gives an empty address; later entries are not tried.
    return first ? *first : std::string();
}

void loadAdvertImage(const std::shared_ptr<ui::ImageView>& view, const base::Value& advert) {
    sdk::setImageWithURL(view, firstImageAddress(advert), ui::Image::imageNamed(kPlaceholderImage));
}

std::shared_ptr<ui::PageControl> makePageControl(std::uint32_t style, long pages, const ui::Rect& bannerBounds) {
    if (style == 0) return nullptr;
    auto control = ui::PageControl::create();
    control->setNumberOfPages(pages);
    const double w = bannerBounds.size.width;
    const double bottom = bannerBounds.origin.y + bannerBounds.size.height;
    // For 5 pages on a 320x164 banner the control is 100 wide: style 1 puts it at x = 10, style 2
    // centres it on x = 160, others start at x = 220.
    const double width = static_cast<double>(pages) * kPageDotWidth;
    if (style == 1) {
        control->setFrame({10, bottom - 20, width, 20});
    } else if (style == 2) {
        control->setFrame({0, 0, width, 20});
        control->setCenter({w * 0.5, bottom - 10});
    } else {
        control->setFrame({w - width, bottom - 20, width, 20});
    }
    control->setCurrentPage(0);
    control->setUserInteractionEnabled(false);
    return control;
}

}  // namespace banner_support
