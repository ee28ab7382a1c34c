/*
 * Ties an image view to one address at a time. The loaded flag is cleared when the address changes
 * and set by the load's completion, and it decides whether a new placeholder may replace what is
 * showing.
 */
#include "platform/sdk/imagecache/RemoteImageView.h"

#include "platform/base/Guard.h"
#include "platform/sdk/imagecache/WebImageViews.h"

namespace sdk {

std::shared_ptr<RemoteImageView> RemoteImageView::create(const ui::Rect& frame, ImagePtr placeholder) {
    return adopt(new RemoteImageView(frame, std::move(placeholder)));
}

RemoteImageView::RemoteImageView(const ui::Rect& frame, ImagePtr placeholder)
    : ui::ImageView(frame), placeholder_(std::move(placeholder)) {}

void RemoteImageView::didCreate() {
    ImageView::didCreate();
    if (placeholder_) setImage(placeholder_);
}

void RemoteImageView::setPlaceholderImage(ImagePtr image) {
    placeholder_ = std::move(image);
    // Once a picture has loaded, the new placeholder is only kept for the next address.
    if (!loaded_) setImage(placeholder_);
}

void RemoteImageView::setImageURL(const std::string& url) {
    // Both fields are set before the load begins, because the manager can complete within the call
    // when memory holds the picture.
    url_ = url;
    loaded_ = false;
    if (url.empty()) {
        cancelCurrentImageLoad(*this);
        setImage(placeholder_);
        return;
    }
    std::weak_ptr<RemoteImageView> weak = sharedFromThis<RemoteImageView>();
    setImageWithURL(std::static_pointer_cast<ui::ImageView>(sharedFromThis<RemoteImageView>()), url, placeholder_,
                    base::guard(weak, [](RemoteImageView& self, ImagePtr image, const std::optional<fnd::Error>&,
                                         ImageCacheType, const std::string& address) {
                        // A failed load or a reply for an earlier address leaves the flag false.
                        if (image && address == self.url_) self.loaded_ = true;
                    }));
}

void RemoteImageView::cancelImageLoad() { cancelCurrentImageLoad(*this); }

std::string RemoteImageView::describeContent() const {
    std::string text = ImageView::describeContent();
    if (!url_.empty()) text += (text.empty() ? "" : " ") + std::string("url=") + url_;
    return text;
}

}  // namespace sdk
