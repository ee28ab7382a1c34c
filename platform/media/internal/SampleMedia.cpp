/*
 * Builds the photo list, the video list and the viewfinder picture from the bundle's sample
 * folders, listing them anew on each call. Folder listings come back as full paths sorted by name,
 * which fixes the order of the samples and which photo the viewfinder tries first. Names are
 * filtered by extension, ignoring case; a video must also yield its movie header, since its length
 * comes from there.
 */
#include "platform/media/internal/SampleMedia.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <iterator>

#include "platform/foundation/Bundle.h"
#include "platform/foundation/FileManager.h"
#include "platform/media/PhotoAlbum.h"
#include "platform/media/internal/MediaFormats.h"

namespace media::internal {
namespace {

bool endsWith(const std::string& name, std::string_view suffix) {
    return name.size() >= suffix.size() && name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0;
}

std::string lowered(std::string text) {
    // std::tolower is undefined for negative values, so bytes above 127 must go through unsigned
    // char first.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

bool isPictureName(const std::string& name) {
    const std::string lower = lowered(name);
    return endsWith(lower, ".png") || endsWith(lower, ".jpg") || endsWith(lower, ".jpeg");
}

// The files of a bundle folder, by name; none when the folder is missing.
std::vector<std::string> bundleFolderFiles(const char* folder) {
    const std::string path = fnd::Bundle::mainBundle()->resourcePath() + "/" + folder;
    auto names = fnd::FileManager::defaultManager().contentsOfDirectoryAtPath(path).value_or(std::vector<std::string>{});
    // Names compare byte by byte: "10.png" comes before "2.png", and "B.png" before "a.png".
    std::sort(names.begin(), names.end());
    for (auto& name : names) name = path + "/" + name;
    return names;
}

std::string fileContents(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

std::vector<LibraryItem> libraryPhotos() {
    std::vector<LibraryItem> items;
    for (const auto& path : bundleFolderFiles(kSamplePhotosFolder)) {
        if (isPictureName(path)) items.push_back({path, {}, false, 0});
    }
    for (const auto& path : PhotoAlbum::savedFiles()) items.push_back({path, {}, false, 0});
    return items;
}

std::vector<LibraryItem> sampleVideos() {
    std::vector<LibraryItem> items;
    for (const auto& path : bundleFolderFiles(kSampleVideosFolder)) {
        if (!endsWith(lowered(path), ".mp4")) continue;
        const MovieHeaderScan header = readMovieHeader(fileContents(path), true);
        if (header.state != MovieHeaderScan::State::Found) continue;
        // The path keeps its own case: "clip.MP4" loses its last four characters and gets
        // "clip.png" as poster.
        items.push_back({path, path.substr(0, path.size() - 4) + ".png", true, header.duration});
    }
    return items;
}

ui::ImagePtr viewfinderPicture() {
    const auto photos = bundleFolderFiles(kSamplePhotosFolder);
    for (const auto& path : photos) {
        if (!isPictureName(path)) continue;
        // A photo that does not load is skipped and the next one tried.
        if (auto picture = ui::Image::imageWithContentsOfFile(path)) return picture;
    }
    return ui::Image::filled(640, 480, ui::Color::grey255(128));
}

}  // namespace media::internal
