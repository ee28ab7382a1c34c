/*
 * Turns a user's choice in a photo or camera panel into a log entry and one delegate call. Screen
 * taps, the shutter and the test driver meet in the finishing methods, which check the source and
 * media types before building the record of what was picked. Source availability is shared by all
 * pickers behind a mutex, while the other settings belong to each picker. The picker must be owned
 * by a shared_ptr, because it holds itself alive during delegate calls.
 */
#include "platform/media/ImagePickerController.h"

#include <algorithm>
#include <array>
#include <mutex>

#include "platform/media/MediaLog.h"
#include "platform/media/internal/ImagePickerScreens.h"
#include "platform/media/internal/SampleMedia.h"

namespace media {
namespace {

constexpr std::string_view kPickerFacility = "picker";

struct Availability {
    std::mutex mutex;
    // Indexed by the numeric value of the source type, so the enum has to stay within 0 to 2 and a
    // new source needs a new slot.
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
    // Reached only by a value cast from outside the enum.
    return "unknown";
}

std::shared_ptr<ImagePickerController> ImagePickerController::create() {
    std::shared_ptr<ImagePickerController> picker(new ImagePickerController());
    // The constructor leaves the navigation stack without a screen; this call installs the first
    // one, so a picker should come from here.
    picker->setSourceType(ImagePickerSourceType::PhotoLibrary);
    return picker;
}

// Builds a new screen on each call, even for the source already set, so whatever the previous
// screen held is replaced.
void ImagePickerController::setSourceType(ImagePickerSourceType type) {
    sourceType_ = type;
    const bool camera = type == ImagePickerSourceType::Camera;
    setViewControllers({camera ? internal::makeCameraScreen() : internal::makeLibraryScreen()});
    // The camera fills the screen; the library has its bar with "取消".
    setNavigationBarHidden(camera);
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

// Gives, for example, "photoLibrary public.image,public.movie editing".
std::string ImagePickerController::describeSettings() const {
    std::string types;
    for (const auto& type : mediaTypes_) types += (types.empty() ? "" : ",") + type;
    return std::string(sourceTypeName(sourceType_)) + " " + types + (allowsEditing_ ? " editing" : "");
}

void ImagePickerController::viewWillAppear(bool animated) {
    NavigationController::viewWillAppear(animated);
    // Settings are read as the picker appears, so changes made after creation are included, and
    // each further appearance logs again.
    MediaLog::shared().record(std::string(kPickerFacility), "present", describeSettings());
}

// An unavailable source leaves a log entry, while an excluded media type is refused silently.
bool ImagePickerController::offers(std::string_view mediaType) const {
    if (!isSourceTypeAvailable(sourceType_)) {
        MediaLog::shared().record(std::string(kPickerFacility), "unavailableSource", std::string(sourceTypeName(sourceType_)));
        return false;
    }
    return std::find(mediaTypes_.begin(), mediaTypes_.end(), mediaType) != mediaTypes_.end();
}

bool ImagePickerController::finishPickingImage(ui::ImagePtr original, ui::ImagePtr edited) {
    // The null test comes first, so a missing picture returns without logging an unavailable
    // source.
    if (!original || !offers(kUTTypeImage)) return false;
    PickedMediaInfo info;
    info.mediaType = std::string(kUTTypeImage);
    info.originalImage = original;
    if (allowsEditing_) {
        // Without an edited picture the original stands in for it, and the crop rectangle covers
        // the whole of whichever is used: a 300 by 200 picture gives (0, 0, 300, 200).
        info.editedImage = edited ? edited : original;
        const ui::Size size = info.editedImage->size();
        info.cropRect = ui::Rect(0, 0, size.width, size.height);
    }
    MediaLog::shared().record(std::string(kPickerFacility), "pickImage", allowsEditing_ ? "edited" : "original");
    // The delegate may dismiss the picker and drop its last owner inside the call; this reference
    // keeps `*this` valid until the call returns.
    auto keepAlive = sharedFromThis<ImagePickerController>();
    // The delegate is held weakly, so it may be gone by now; the pick then still counts and
    // returns true.
    if (auto delegate = pickerDelegate()) delegate->didFinishPickingMediaWithInfo(*this, info);
    return true;
}

bool ImagePickerController::finishPickingMovie(const std::string& path) {
    if (path.empty() || !offers(kUTTypeMovie)) return false;
    PickedMediaInfo info;
    info.mediaType = std::string(kUTTypeMovie);
    info.mediaURL = path.rfind("file://", 0) == 0 ? path : "file://" + path;
    MediaLog::shared().record(std::string(kPickerFacility), "pickMovie", info.mediaURL);
    auto keepAlive = sharedFromThis<ImagePickerController>();
    if (auto delegate = pickerDelegate()) delegate->didFinishPickingMediaWithInfo(*this, info);
    return true;
}

// Cancelling skips the source and media type checks, so it reaches the delegate even when nothing
// could be picked.
void ImagePickerController::cancelPicking() {
    MediaLog::shared().record(std::string(kPickerFacility), "cancel");
    auto keepAlive = sharedFromThis<ImagePickerController>();
    if (auto delegate = pickerDelegate()) delegate->imagePickerControllerDidCancel(*this);
}

bool ImagePickerController::takePicture() {
    if (sourceType_ != ImagePickerSourceType::Camera) return false;
    // Pictures win when both kinds are allowed. With neither allowed the video branch runs, and
    // finishPickingMovie refuses.
    const bool photos = std::find(mediaTypes_.begin(), mediaTypes_.end(), kUTTypeImage) != mediaTypes_.end();
    if (!photos) {
        const auto videos = internal::sampleVideos();
        return !videos.empty() && finishPickingMovie(videos.front().path);
    }
    return finishPickingImage(internal::viewfinderPicture());
}

bool ImagePickerDriver::pickImage(ui::ImagePtr original, ui::ImagePtr edited) {
    return picker_->finishPickingImage(std::move(original), std::move(edited));
}

// The driver dereferences its picker unchecked, so it must be built with a non-null one.
bool ImagePickerDriver::pickMovie(const std::string& path) { return picker_->finishPickingMovie(path); }

bool ImagePickerDriver::cancel() {
    picker_->cancelPicking();
    return true;
}

}  // namespace media
