/*
 * Saves images as numbered PNG files in an album folder and reports each result through the media
 * log and an optional completion. A save first consults the shared state, which holds a scripted
 * failure and the access status, then checks and encodes the image, makes the folder, picks the
 * next name and writes. Numbering comes from the files on disk, not from a counter in memory.
 */
#include "platform/media/PhotoAlbum.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <mutex>
#include <utility>

#include "platform/foundation/FileManager.h"
#include "platform/foundation/SearchPaths.h"
#include "platform/media/MediaLog.h"
#include "platform/runloop/RunLoop.h"

namespace media {
namespace {

constexpr std::string_view kAlbumFacility = "album";

struct AlbumState {
    std::mutex mutex;
    std::optional<fnd::Error> nextFailure;
    AuthorizationStatus status = AuthorizationStatus::Authorized;
};

AlbumState& albumState() {
    // Allocated once and not deleted, so it stays usable while other statics are destroyed at
    // exit.
    static AlbumState* s = new AlbumState();
    return *s;
}

fnd::Error albumError(std::int64_t code, std::string description) {
    return fnd::Error::withDescription(kAssetsLibraryErrorDomain, code, std::move(description));
}

// "IMG_0001.PNG", … after the highest number already in the album, so a
// restarted process never overwrites a picture.
std::string nextFileName(const std::vector<std::string>& existing) {
    // Files 1 and 7 give "IMG_0008.PNG": gaps are not filled. An empty album starts at
    // "IMG_0001.PNG".
    int highest = 0;
    for (const auto& path : existing) {
        int number = 0;
        if (std::sscanf(std::filesystem::path(path).filename().c_str(), "IMG_%d.PNG", &number) == 1) {
            highest = std::max(highest, number);
        }
    }
    char name[32];
    std::snprintf(name, sizeof name, "IMG_%04d.PNG", highest + 1);
    return name;
}

// Saves the picture; the error when it cannot.
std::optional<fnd::Error> save(const ui::ImagePtr& image, std::string& savedName) {
    {
        AlbumState& s = albumState();
        std::lock_guard lock(s.mutex);
        // A scripted failure is used up by one save and wins over the access status. Moving from
        // the optional leaves it engaged, so the reset is what clears it.
        if (s.nextFailure) {
            auto failure = std::move(s.nextFailure);
            s.nextFailure.reset();
            return failure;
        }
        if (s.status == AuthorizationStatus::Denied || s.status == AuthorizationStatus::Restricted) {
            return albumError(kAssetsLibraryAccessUserDeniedError, "User denied access");
        }
    }
    // Checked after the lock is released, as are encoding and disk work, so a slow save does not
    // block the state's other users.
    if (!image || image->pixelWidth() == 0 || image->pixelHeight() == 0) {
        return albumError(kAssetsLibraryWriteInvalidDataError, "Invalid image data");
    }
    const auto png = image->pngRepresentation();
    if (!png) return albumError(kAssetsLibraryWriteInvalidDataError, "Invalid image data");
    const std::string folder = PhotoAlbum::albumPath();
    fnd::Error error;
    if (!fnd::FileManager::defaultManager().createDirectoryAtPath(folder, fnd::Intermediates::Yes, &error)) {
        return albumError(kAssetsLibraryWriteFailedError, "Write failed: " + error.localizedDescription());
    }
    savedName = nextFileName(PhotoAlbum::savedFiles());
    if (!fnd::writeDataToFile(*png, folder + "/" + savedName, fnd::Atomically::Yes, &error)) {
        return albumError(kAssetsLibraryWriteFailedError, "Write failed: " + error.localizedDescription());
    }
    return std::nullopt;
}

}  // namespace

void imageWriteToSavedPhotosAlbum(ui::ImagePtr image, SaveCompletion completion) {
    std::string savedName;
    std::optional<fnd::Error> error = save(image, savedName);
    // The log gets the error code on failure and the file name on success.
    MediaLog::shared().record(std::string(kAlbumFacility), error ? "saveFailed" : "save",
                              error ? std::to_string(error->code) : savedName);
    if (!completion) return;
    // Posted even on failure, so the caller gets one path for both results; the task owns the
    // image and error until it runs.
    rt::RunLoop::main().post([completion = std::move(completion), image = std::move(image), error = std::move(error)] {
        completion(image, error);
    });
}

std::string PhotoAlbum::albumPath() { return fnd::homeDirectory() + "/Media/DCIM/100APPLE"; }

std::vector<std::string> PhotoAlbum::savedFiles() {
    std::vector<std::string> files;
    // With an error code, a missing folder gives an empty list instead of an exception, as before
    // the first save.
    std::error_code ignored;
    for (const auto& entry : std::filesystem::directory_iterator(albumPath(), ignored)) {
        const std::string name = entry.path().filename().string();
        // Case-sensitive, and no digits are required: "IMG_A.PNG" is listed, though nextFileName
        // ignores it.
        if (name.rfind("IMG_", 0) == 0 && name.size() > 4 && name.substr(name.size() - 4) == ".PNG") {
            files.push_back(entry.path().string());
        }
    }
    std::sort(files.begin(), files.end());  // zero-padded numbers: name order is save order
    return files;
}

void PhotoAlbum::failNextSave(fnd::Error error) {
    AlbumState& s = albumState();
    std::lock_guard lock(s.mutex);
    s.nextFailure = std::move(error);
}

void PhotoAlbum::setAuthorizationStatus(AuthorizationStatus status) {
    AlbumState& s = albumState();
    std::lock_guard lock(s.mutex);
    s.status = status;
}

AuthorizationStatus PhotoAlbum::authorizationStatus() {
    AlbumState& s = albumState();
    std::lock_guard lock(s.mutex);
    return s.status;
}

// Clears only the scripted state; saved pictures stay on disk.
void PhotoAlbum::resetForTesting() {
    AlbumState& s = albumState();
    std::lock_guard lock(s.mutex);
    s.nextFailure.reset();
    s.status = AuthorizationStatus::Authorized;
}

}  // namespace media
