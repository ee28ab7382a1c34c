#pragma once

#include <memory>
#include <string>

#include "platform/sdk/imagecache/ImageCache.h"
#include "platform/ui/views/ImageView.h"

namespace sdk {

// An image view with an address: it shows its placeholder, loads the
// picture through the image download service and shows it when it arrives.
// A new address cancels the load of the earlier one, whose picture never
// shows; an empty address shows the placeholder and loads nothing.
class RemoteImageView : public ui::ImageView {
public:
    static std::shared_ptr<RemoteImageView> create(const ui::Rect& frame = {}, ImagePtr placeholder = nullptr);
    std::string className() const override { return "RemoteImageView"; }

    const ImagePtr& placeholderImage() const { return placeholder_; }
    // Shown now when nothing has been loaded yet.
    void setPlaceholderImage(ImagePtr image);

    const std::string& imageURL() const { return url_; }
    void setImageURL(const std::string& url);
    // Stops the running load; the view keeps what it shows.
    void cancelImageLoad();
    // Whether the picture of the current address is showing.
    bool hasLoadedImage() const { return loaded_; }

    std::string describeContent() const override;

protected:
    RemoteImageView(const ui::Rect& frame, ImagePtr placeholder);
    void didCreate() override;

private:
    ImagePtr placeholder_;
    std::string url_;
    bool loaded_ = false;
};

}  // namespace sdk
