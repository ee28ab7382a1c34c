#pragma once

// The thumbnail of a photo attached to a new report or reply on the sending
// screens, with a delete mark in its top right corner. The owner sets its
// position in the row (imageTage) and, once the upload succeeded, the
// address the server returned (imagefile), which the report's body sends.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/image/Image.h"
#include "platform/ui/views/View.h"

namespace ui {
class Button;
class ImageView;
}  // namespace ui

class TrafficUploadImage;

class TrafficUploadImageDelegate {
public:
    virtual ~TrafficUploadImageDelegate() = default;
    // The delete mark was tapped.
    virtual void upload_deleteImage(TrafficUploadImage& thumbnail) = 0;
};

class TrafficUploadImage : public ui::View {
public:
    // The sending screens make each thumbnail this size.
    static constexpr double kSide = 60;

    // initWithFrame:andImage: the thumbnail with its delete mark.
    static std::shared_ptr<TrafficUploadImage> initWithFrame(const ui::Rect& frame, ui::ImagePtr image);
    std::string className() const override { return "TrafficUploadImage"; }

    // The uploaded addresses of the thumbnails, in order: what a report's
    // "img1", "img2", … carry.
    static std::vector<std::string> imagefilesOf(const std::vector<std::shared_ptr<TrafficUploadImage>>& thumbnails);

    std::uint64_t imageTage() const { return imageTage_; }
    void setImageTage(std::uint64_t tag) { imageTage_ = tag; }
    const std::string& imagefile() const { return imagefile_; }
    void setImagefile(std::string address) { imagefile_ = std::move(address); }

    std::shared_ptr<TrafficUploadImageDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<TrafficUploadImageDelegate> delegate) { delegate_ = std::move(delegate); }

    const std::shared_ptr<ui::ImageView>& uploadImage() const { return uploadImage_; }
    const std::shared_ptr<ui::Button>& deleteButton() const { return deleteButton_; }
    void deleteButtonPressed(ui::Button& sender);

protected:
    TrafficUploadImage(const ui::Rect& frame, ui::ImagePtr image);
    void didCreate() override;

private:
    ui::ImagePtr image_;
    std::shared_ptr<ui::ImageView> uploadImage_;
    std::shared_ptr<ui::Button> deleteButton_;
    std::uint64_t imageTage_ = 0;
    std::string imagefile_;
    std::weak_ptr<TrafficUploadImageDelegate> delegate_;
};
