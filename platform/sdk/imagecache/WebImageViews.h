#pragma once

// Loading a picture from an address straight into a view: an image view, a
// button's image or a button's background image (the image download
// service's view extensions).
//
// Each call shows the placeholder at once (nothing clears the slot), cancels
// the load the same slot had running, and shows the picture when it arrives;
// a failure leaves the placeholder. A view that has gone, or whose slot has
// been given another address (a reused cell), drops a late result without a
// word. The completion, when given, runs on the main loop after the view was
// updated (at once, inside the call, for a picture already in memory); a
// load that was replaced or cancelled calls nothing.
//
// An image view gets its picture ready to draw: its bounds at the screen's
// scale, when the load starts, are the drawn size of the load (see
// WebImageManager::downloadImageWithURL), so a picture much larger than the
// view comes just large enough to cover it; that is what the view shows and
// the completion gets.

#include <memory>
#include <string>

#include "platform/sdk/imagecache/WebImageManager.h"
#include "platform/ui/views/Control.h"

namespace ui {
class Button;
class ImageView;
class View;
}  // namespace ui

namespace sdk {

void setImageWithURL(const std::shared_ptr<ui::ImageView>& view, const std::string& url,
                     ImagePtr placeholder = nullptr, WebImageCompletion completion = {});
void setImageWithURL(const std::shared_ptr<ui::Button>& button, const std::string& url, ui::ControlState state,
                     ImagePtr placeholder = nullptr, WebImageCompletion completion = {});
void setBackgroundImageWithURL(const std::shared_ptr<ui::Button>& button, const std::string& url,
                               ui::ControlState state, ImagePtr placeholder = nullptr,
                               WebImageCompletion completion = {});

// Stops every load of the view's slots (the view keeps what it shows).
void cancelCurrentImageLoad(ui::View& view);
// The address last given to the view's image slot (an image view's, or a
// button's normal-state image); empty when none.
std::string imageURLOf(const ui::View& view);

}  // namespace sdk
