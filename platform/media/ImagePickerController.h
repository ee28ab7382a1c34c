#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/controllers/NavigationController.h"
#include "platform/ui/image/Image.h"

namespace media {

class ImagePickerController;
class ImagePickerDriver;

// UIImagePickerControllerSourceType.
enum class ImagePickerSourceType { PhotoLibrary = 0, Camera = 1, SavedPhotosAlbum = 2 };

inline constexpr std::string_view kUTTypeImage = "public.image";
inline constexpr std::string_view kUTTypeMovie = "public.movie";

// The keys of the platform's info dictionary, for code that names them.
inline constexpr std::string_view kImagePickerControllerMediaType = "UIImagePickerControllerMediaType";
inline constexpr std::string_view kImagePickerControllerOriginalImage = "UIImagePickerControllerOriginalImage";
inline constexpr std::string_view kImagePickerControllerEditedImage = "UIImagePickerControllerEditedImage";
inline constexpr std::string_view kImagePickerControllerMediaURL = "UIImagePickerControllerMediaURL";

// What was picked (the info dictionary of the platform, as a typed record).
struct PickedMediaInfo {
    std::string mediaType;             // kUTTypeImage or kUTTypeMovie
    ui::ImagePtr originalImage;        // images
    ui::ImagePtr editedImage;          // images, only when editing is allowed
    std::optional<ui::Rect> cropRect;  // with the edited image
    std::string mediaURL;              // movies: "file://…"
};

// UIImagePickerControllerDelegate. Both calls come on the main thread while
// the picker is still presented; the delegate dismisses it.
class ImagePickerControllerDelegate {
public:
    virtual ~ImagePickerControllerDelegate() = default;
    virtual void didFinishPickingMediaWithInfo(ImagePickerController&, const PickedMediaInfo&) {}
    virtual void imagePickerControllerDidCancel(ImagePickerController&) {}
};

// The system's photo and camera panel (UIImagePickerController): a
// navigation controller the app presents. Its screen follows the source:
//   photo library, saved photos album: a grid of the library's pictures
//     (the sample photos shipped in the bundle's "SamplePhotos" folder, then
//     the pictures saved to the album) and, when the caller asks for movies,
//     the sample videos ("SampleVideos": each MP4 with a poster of the same
//     name); "取消" on the bar; a tap on a picture picks it; an empty library
//     says so;
//   camera: a viewfinder showing the first sample photo under the caller's
//     overlay, with a shutter (takePicture: the viewfinder's picture, or a
//     sample video when only movies are asked for) and "取消", unless the
//     caller hides the camera controls.
// Tests pick directly through ImagePickerDriver; both reach the delegate
// through the same calls. Which sources the device has is a setting.
// Presenting and picking are written to the media log ("picker" facility).
class ImagePickerController : public ui::NavigationController {
public:
    static std::shared_ptr<ImagePickerController> create();
    std::string className() const override { return "UIImagePickerController"; }

    // +isSourceTypeAvailable: — all three by default; tests switch them.
    static bool isSourceTypeAvailable(ImagePickerSourceType type);
    static void setSourceTypeAvailable(ImagePickerSourceType type, bool available);
    static void resetForTesting();

    ImagePickerSourceType sourceType() const { return sourceType_; }
    // The panel's screen follows the source (see above).
    void setSourceType(ImagePickerSourceType type);
    // Default: images only.
    const std::vector<std::string>& mediaTypes() const { return mediaTypes_; }
    void setMediaTypes(std::vector<std::string> types) { mediaTypes_ = std::move(types); }
    bool allowsEditing() const { return allowsEditing_; }
    void setAllowsEditing(bool a) { allowsEditing_ = a; }
    double videoMaximumDuration() const { return videoMaximumDuration_; }
    void setVideoMaximumDuration(double seconds) { videoMaximumDuration_ = seconds; }
    int videoQuality() const { return videoQuality_; }
    void setVideoQuality(int quality) { videoQuality_ = quality; }
    const std::shared_ptr<ui::View>& cameraOverlayView() const { return overlay_; }
    void setCameraOverlayView(std::shared_ptr<ui::View> view) { overlay_ = std::move(view); }
    bool showsCameraControls() const { return showsCameraControls_; }
    void setShowsCameraControls(bool s) { showsCameraControls_ = s; }

    // The picker's delegate (held weakly); the navigation delegate stays
    // reachable under its own overload.
    using ui::NavigationController::delegate;
    using ui::NavigationController::setDelegate;
    std::shared_ptr<ImagePickerControllerDelegate> pickerDelegate() const { return pickerDelegate_.lock(); }
    void setDelegate(std::weak_ptr<ImagePickerControllerDelegate> d) { pickerDelegate_ = std::move(d); }

    void viewWillAppear(bool animated) override;

    // The camera's shutter (takePicture), also for a caller's own controls
    // over the viewfinder: the viewfinder's picture goes to the delegate, or
    // a sample video when the caller asks for movies only. False when the
    // source is not the camera or the camera cannot offer it.
    bool takePicture();

    // What the user's choice does, from the panel's screens and the driver.
    // Each returns false and tells the delegate nothing when the picker cannot
    // offer it: its source is not available on the device, or its media types
    // exclude the kind.
    bool finishPickingImage(ui::ImagePtr original, ui::ImagePtr edited = nullptr);
    bool finishPickingMovie(const std::string& path);
    void cancelPicking();
    bool offers(std::string_view mediaType) const;

protected:
    ImagePickerController();

private:
    std::string describeSettings() const;

    ImagePickerSourceType sourceType_ = ImagePickerSourceType::PhotoLibrary;
    std::vector<std::string> mediaTypes_{std::string(kUTTypeImage)};
    bool allowsEditing_ = false;
    double videoMaximumDuration_ = 600;
    int videoQuality_ = 1;
    std::shared_ptr<ui::View> overlay_;
    bool showsCameraControls_ = true;
    std::weak_ptr<ImagePickerControllerDelegate> pickerDelegate_;
};

// The user's side of a presented picker, for tests. Each call returns false
// (and tells the delegate nothing) when the picker could not offer it: its
// source is not available on the device, or its media types exclude the kind.
class ImagePickerDriver {
public:
    explicit ImagePickerDriver(std::shared_ptr<ImagePickerController> picker) : picker_(std::move(picker)) {}

    // The user picks a picture; with editing allowed the edited one is
    // `edited` (the original when not given).
    bool pickImage(ui::ImagePtr original, ui::ImagePtr edited = nullptr);
    // The user picks or records a movie stored at `path`.
    bool pickMovie(const std::string& path);
    bool cancel();

private:
    std::shared_ptr<ImagePickerController> picker_;
};

std::string_view sourceTypeName(ImagePickerSourceType type);

}  // namespace media
