#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/foundation/Error.h"
#include "platform/media/CaptureDevice.h"
#include "platform/ui/image/Image.h"

namespace media {

// The photo library's error domain and codes (ALAssetsLibrary…Error).
inline constexpr std::string_view kAssetsLibraryErrorDomain = "ALAssetsLibraryErrorDomain";
inline constexpr std::int64_t kAssetsLibraryWriteFailedError = -3300;
inline constexpr std::int64_t kAssetsLibraryWriteInvalidDataError = -3302;
inline constexpr std::int64_t kAssetsLibraryAccessUserDeniedError = -3311;

// The finish call of a save (image:didFinishSavingWithError:contextInfo:):
// the image and, on failure, the error. Whatever context the caller needs
// rides in the function; guard it when it points at a screen.
using SaveCompletion = std::function<void(const ui::ImagePtr& image, const std::optional<fnd::Error>& error)>;

// UIImageWriteToSavedPhotosAlbum: writes the image as a PNG file into the
// album folder under the application root and calls `completion` on the main
// loop on a later turn, with no error, or with the error a test scripted, the
// denied-access error, or a write error. Written to the media log ("album").
void imageWriteToSavedPhotosAlbum(ui::ImagePtr image, SaveCompletion completion = {});

// The saved photos album of the stand-in.
class PhotoAlbum {
public:
    // <application root>/Media/DCIM/100APPLE
    static std::string albumPath();
    // The album's picture files ("IMG_0001.PNG", …) in the order saved.
    static std::vector<std::string> savedFiles();

    // --- for tests -----------------------------------------------------------------
    // The next save fails with `error` (and writes nothing).
    static void failNextSave(fnd::Error error);
    // The photo library's access state (authorised by default); denied and
    // restricted saves fail with kAssetsLibraryAccessUserDeniedError.
    static void setAuthorizationStatus(AuthorizationStatus status);
    static AuthorizationStatus authorizationStatus();
    static void resetForTesting();
};

}  // namespace media
