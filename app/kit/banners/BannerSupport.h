#pragma once

// Small pieces the advert banners share: reading an advert's picture
// address, loading it with the banner placeholder, and making the page
// control that sits over a banner's bottom edge.

#include <cstdint>
#include <memory>
#include <string>

#include "platform/ui/geometry/Geometry.h"

namespace base {
class Value;
}
namespace ui {
class ImageView;
class PageControl;
}  // namespace ui

namespace banner_support {

// Shown while an advert's picture loads, and kept when it fails.
inline constexpr const char* kPlaceholderImage = "default_640_328.png";
// Width of one dot's slot in the banner page control.
inline constexpr double kPageDotWidth = 20;

// The first entry of the advert's "img" list; empty when the advert is not
// a dictionary, has no such list, or the list is empty.
std::string firstImageAddress(const base::Value& advert);

// Shows the placeholder in `view` and loads the advert's first picture
// into it through the image download service.
void loadAdvertImage(const std::shared_ptr<ui::ImageView>& view, const base::Value& advert);

// A page control of `pages` dots placed by `style` against the banner's
// bounds: 1 bottom left, 2 bottom centre, anything else bottom right.
// Style 0 makes none. Touches are off: the banner alone moves the pages.
std::shared_ptr<ui::PageControl> makePageControl(std::uint32_t style, long pages, const ui::Rect& bannerBounds);

}  // namespace banner_support
