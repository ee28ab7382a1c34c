/*
 * Builds a photo thumbnail with a delete button over its corner and reports taps on it. The
 * factory constructs the view around the picture, and didCreate then lays out the subviews. The
 * button calls back into this view, which passes the tap to its weakly held owner; removing the
 * thumbnail is left to that owner.
 */
#include "app/traffic/comment/TrafficUploadImage.h"

#include "app/traffic/list/TrafficRowParts.h"
#include "platform/ui/views/Button.h"
#include "platform/ui/views/ImageView.h"

namespace {

constexpr double kDeleteMarkSide = 15;
// The tap area is larger than the mark, for a finger.
constexpr double kDeleteTapSide = 30;

}  // namespace

std::shared_ptr<TrafficUploadImage> TrafficUploadImage::initWithFrame(const ui::Rect& frame, ui::ImagePtr image) {
    return adopt(new TrafficUploadImage(frame, std::move(image)));
}

TrafficUploadImage::TrafficUploadImage(const ui::Rect& frame, ui::ImagePtr image)
    : ui::View(frame), image_(std::move(image)) {}

// Thumbnails whose address was never set add an empty string, so the result matches the input in
// length and order.
std::vector<std::string> TrafficUploadImage::imagefilesOf(
    const std::vector<std::shared_ptr<TrafficUploadImage>>& thumbnails) {
    std::vector<std::string> addresses;
    for (const auto& thumbnail : thumbnails) addresses.push_back(thumbnail->imagefile());
    return addresses;
}

void TrafficUploadImage::didCreate() {
    ui::View::didCreate();
    const ui::Size size = bounds().size;
    uploadImage_ = traffic_row::picture(ui::Rect(0, 0, size.width, size.height), "", "uploadImage");
    uploadImage_->setImage(image_);
    addSubview(uploadImage_);
    addSubview(traffic_row::picture(ui::Rect(size.width - kDeleteMarkSide, 0, kDeleteMarkSide, kDeleteMarkSide),
                                    "Traffic_DPhotoDelete_Image.png", "deleteMark"));
    // Added last, so it lies above the picture and the mark. In a 60 point view it spans x 30 to
    // 60, the mark 45 to 60.
    deleteButton_ = ui::Button::create(ui::Rect(size.width - kDeleteTapSide, 0, kDeleteTapSide, kDeleteTapSide));
    deleteButton_->setName("deleteButton");
    deleteButton_->addTarget(sharedFromThis<TrafficUploadImage>(), &TrafficUploadImage::deleteButtonPressed,
                             ui::ControlEvent::TouchUpInside);
    addSubview(deleteButton_);
}

void TrafficUploadImage::deleteButtonPressed(ui::Button&) {
    // The owner usually removes this thumbnail from inside the call.
    auto keep = sharedFromThis<TrafficUploadImage>();
    if (auto owner = delegate()) owner->upload_deleteImage(*this);
}
