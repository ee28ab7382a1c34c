#include "platform/media/ImagePickerController.h"

#include <algorithm>
#include <array>
#include <mutex>

#include "platform/media/MediaLog.h"

namespace media {
namespace {

constexpr std::string_view kPickerFacility = "picker";

struct Availability {
    std::mutex mutex;
    std::array<bool, 3> available{true, true, true};
};

Availability& availability() {
    static Availability* a = new Availability();
    return *a;
}

}  // namespace

std::string_view sourceTypeName(ImagePickerSourceType type) {
    switch (type) {
        case ImagePickerSourceType::PhotoLibrary: return "photoLibrary";
        case ImagePickerSourceType::Camera: return "camera";
        case ImagePickerSourceType::SavedPhotosAlbum: return "savedPhotosAlbum";
    }
    return "unknown";
}

std::shared_ptr<ImagePickerController> ImagePickerController::create() {
    std::shared_ptr<ImagePickerController> picker(new ImagePickerController());
    // The panel's own screen: the album list or the camera.
    picker->setViewControllers({ui::ViewController::create()});
    return picker;
}

ImagePickerController::ImagePickerController() : NavigationController(nullptr) {}

bool ImagePickerController::isSourceTypeAvailable(ImagePickerSourceType type) {
    Availability& a = availability();
    std::lock_guard lock(a.mutex);
    return a.available[static_cast<std::size_t>(type)];
}

void ImagePickerController::setSourceTypeAvailable(ImagePickerSourceType type, bool available) {
    Availability& a = availability();
    std::lock_guard lock(a.mutex);
    a.available[static_cast<std::size_t>(type)] = available;
}

void ImagePickerController::resetForTesting() {
    Availability& a = availability();
    std::lock_guard lock(a.mutex);
    a.available = {true, true, true};
}

std::string ImagePickerController::describeSettings() const {
    std::string types;
    for (const auto& type : mediaTypes_) types += (types.empty() ? "" : ",") + type;
    return std::string(sourceTypeName(sourceType_)) + " " + types + (allowsEditing_ ? " editing" : "");
}

void ImagePickerController::viewWillAppear(bool animated) {
    NavigationController::viewWillAppear(animated);
    MediaLog::shared().record(std::string(kPickerFacility), "present", describeSettings());
}

bool ImagePickerDriver::usable(std::string_view mediaType) const {
    if (!ImagePickerController::isSourceTypeAvailable(picker_->sourceType())) {
        MediaLog::shared().record(std::string(kPickerFacility), "unavailableSource",
                                  std::string(sourceTypeName(picker_->sourceType())));
        return false;
    }
    const auto& types = picker_->mediaTypes();
    return std::find(types.begin(), types.end(), mediaType) != types.end();
}

bool ImagePickerDriver::pickImage(ui::ImagePtr original, ui::ImagePtr edited) {
    if (!original || !usable(kUTTypeImage)) return false;
    PickedMediaInfo info;
    info.mediaType = std::string(kUTTypeImage);
    info.originalImage = original;
    if (picker_->allowsEditing()) {
        info.editedImage = edited ? edited : original;
        const ui::Size size = info.editedImage->size();
        info.cropRect = ui::Rect(0, 0, size.width, size.height);
    }
    MediaLog::shared().record(std::string(kPickerFacility), "pickImage", picker_->allowsEditing() ? "edited" : "original");
    auto keepAlive = picker_;
    if (auto delegate = picker_->pickerDelegate()) delegate->didFinishPickingMediaWithInfo(*picker_, info);
    return true;
}

bool ImagePickerDriver::pickMovie(const std::string& path) {
    if (path.empty() || !usable(kUTTypeMovie)) return false;
    PickedMediaInfo info;
    info.mediaType = std::string(kUTTypeMovie);
    info.mediaURL = path.rfind("file://", 0) == 0 ? path : "file://" + path;
    MediaLog::shared().record(std::string(kPickerFacility), "pickMovie", info.mediaURL);
    auto keepAlive = picker_;
    if (auto delegate = picker_->pickerDelegate()) delegate->didFinishPickingMediaWithInfo(*picker_, info);
    return true;
}

bool ImagePickerDriver::cancel() {
    MediaLog::shared().record(std::string(kPickerFacility), "cancel");
    auto keepAlive = picker_;
    if (auto delegate = picker_->pickerDelegate()) delegate->imagePickerControllerDidCancel(*picker_);
    return true;
}

}  // namespace media
