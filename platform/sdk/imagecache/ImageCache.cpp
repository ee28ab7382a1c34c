/*
 * Keeps decoded pictures in a map and their original bytes in files. The map, the recency list and
 * the byte total change together under one mutex, and each entry points at its own place in the
 * list. Disk lookups with a completion, writes and removals are queued on io_ and take the mutex
 * only when they come back to the main loop to store a picture. Paths are worked out on the
 * caller's thread before the work is queued, so a queued job keeps the folder that was current
 * when it was asked for.
 */
#include "platform/sdk/imagecache/ImageCache.h"

#include <chrono>
#include <filesystem>
#include <system_error>

#include "platform/base/Digest.h"
#include "platform/foundation/FileManager.h"
#include "platform/foundation/SearchPaths.h"
#include "platform/runloop/Dispatch.h"

namespace sdk {

namespace {

// Between an address and the pixel size of its smaller form; no address
// holds it.
constexpr const char* kSizedMark = " @pixels=";

// A missing or an empty file both give null, as do bytes the image class can't decode, so callers
// test only the result.
ImagePtr decodeFile(const std::string& path, double scale) {
    auto bytes = fnd::dataWithContentsOfFile(path);
    if (!bytes || bytes->empty()) return nullptr;
    return ui::Image::imageWithData(
        std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()), scale);
}

}  // namespace

ImageCache& ImageCache::sharedImageCache() {
    static ImageCache* instance = new ImageCache();  // never destroyed: disk work may run during exit
    return *instance;
}

ImageCache::ImageCache() : io_(rt::DispatchQueue::createSerial("ImageCache.io")) {}

double ImageCache::scaleForKey(std::string_view key) {
    if (key.find("@3x.") != std::string_view::npos) return 3;
    if (key.find("@2x.") != std::string_view::npos) return 2;
    return 1;
}

// For "a.png" at 100 by 50 the result is "a.png @pixels=100x50". removeImageForKey relies on the
// address and the mark coming first, since it finds the smaller forms by that prefix.
std::string ImageCache::sizedKey(const std::string& key, int pixelWidth, int pixelHeight) {
    return key + kSizedMark + std::to_string(pixelWidth) + "x" + std::to_string(pixelHeight);
}

std::string ImageCache::diskCachePath() const {
    return fnd::stringByAppendingPathComponent(fnd::cachesDirectory(), kFolderName);
}

std::string ImageCache::cachePathForKey(const std::string& key) const {
    return fnd::stringByAppendingPathComponent(diskCachePath(), base::digest::md5Hex(key));
}

// --- memory ------------------------------------------------------------------

ImagePtr ImageCache::imageFromMemoryCacheForKey(const std::string& key) {
    std::lock_guard lock(mutex_);
    const auto it = memory_.find(key);
    if (it == memory_.end()) return nullptr;
    // splice moves the list node without copying it, so the iterator kept in the entry stays
    // valid.
    order_.splice(order_.begin(), order_, it->second.order);
    return it->second.image;
}

// Four bytes a pixel plus whatever is held ready for drawing: 100 by 50 pixels cost 20,000 bytes
// before that addition. The product is taken in size_t so that large sides don't overflow an int.
std::size_t ImageCache::costOf(const ui::Image& image) {
    return static_cast<std::size_t>(image.pixelWidth()) * static_cast<std::size_t>(image.pixelHeight()) *
               sizeof(std::uint32_t) +
           image.preparedDrawingBytes();
}

void ImageCache::storeImageInMemory(ImagePtr image, const std::string& key) {
    if (!image || key.empty()) return;
    const std::size_t cost = costOf(*image);
    std::lock_guard lock(mutex_);
    // The earlier entry goes before the size test, so a replacement too large to keep doesn't
    // leave the old picture under the key.
    if (auto it = memory_.find(key); it != memory_.end()) eraseEntry(it);
    // A cost equal to the limit still fits: 4096 by 4096 pixels with nothing prepared is exactly
    // 64 MiB. Since no single entry exceeds the limit, the trimming loop below ends at the latest
    // with the new entry alone.
    if (cost > kMemoryByteLimit) return;
    order_.push_front(key);
    memory_.emplace(key, Entry{std::move(image), cost, order_.begin()});
    memoryBytes_ += cost;
    while (memory_.size() > kMemoryCountLimit || memoryBytes_ > kMemoryByteLimit) dropLeastRecentlyUsed();
}

// The caller holds mutex_ and the list must not be empty. Every key in order_ has its entry in
// memory_, so the lookup finds one.
void ImageCache::dropLeastRecentlyUsed() { eraseEntry(memory_.find(order_.back())); }

// The caller holds mutex_. The map entry goes last because the cost and the list position are read
// from it.
void ImageCache::eraseEntry(std::map<std::string, Entry, std::less<>>::iterator it) {
    memoryBytes_ -= it->second.cost;
    order_.erase(it->second.order);
    memory_.erase(it);
}

void ImageCache::clearMemory() {
    std::lock_guard lock(mutex_);
    memory_.clear();
    order_.clear();
    memoryBytes_ = 0;
}

std::size_t ImageCache::memoryCount() const {
    std::lock_guard lock(mutex_);
    return memory_.size();
}

std::size_t ImageCache::memoryBytes() const {
    std::lock_guard lock(mutex_);
    return memoryBytes_;
}

// --- disk --------------------------------------------------------------------

ImagePtr ImageCache::imageFromDiskCacheForKey(const std::string& key) {
    // The file is read on the calling thread and not on io_, so this call blocks for the read and
    // the decoding.
    if (auto image = imageFromMemoryCacheForKey(key)) return image;
    auto image = decodeFile(cachePathForKey(key), scaleForKey(key));
    if (image) storeImageInMemory(image, key);
    return image;
}

void ImageCache::queryDiskCacheForKey(const std::string& key, std::function<void(ImagePtr)> done) {
    const std::string path = cachePathForKey(key);
    const double scale = scaleForKey(key);
    io_->async([this, key, path, scale, done = std::move(done)]() mutable {
        ImagePtr image = decodeFile(path, scale);
        // The existence test tells a file that can't be decoded from one that was never there;
        // both reach the completion as null.
        if (!image && fnd::FileManager::defaultManager().fileExistsAtPath(path)) {
            // Bytes that no longer decode are of no use: load afresh next time.
            fnd::FileManager::defaultManager().removeItemAtPath(path);
        }
        rt::DispatchQueue::main()->async([this, key, image, done = std::move(done)] {
            // Stored before the completion runs, so a memory lookup made inside it finds the
            // picture. The completion is called without a test and must not be empty.
            if (image) storeImageInMemory(image, key);
            done(image);
        });
    });
}

void ImageCache::storeImage(ImagePtr image, std::string bytes, const std::string& key) {
    if (key.empty()) return;
    storeImageInMemory(image, key);
    // Without bytes the picture lives in memory only. The reverse also holds: bytes with a null
    // picture skip memory and are still written.
    if (bytes.empty()) return;
    const std::string folder = diskCachePath();
    const std::string path = cachePathForKey(key);
    io_->async([folder, path, bytes = std::move(bytes)] {
        // Done for every write, because clearDisk removes the folder itself.
        fnd::FileManager::defaultManager().createDirectoryAtPath(folder, fnd::Intermediates::Yes);
        fnd::writeDataToFile(bytes, path, fnd::Atomically::Yes);
    });
}

void ImageCache::removeImageForKey(const std::string& key) {
    {
        std::lock_guard lock(mutex_);
        if (auto it = memory_.find(key); it != memory_.end()) eraseEntry(it);
        const std::string sized = key + kSizedMark;
        // The map is sorted, so keys sharing the prefix are neighbours from lower_bound on.
        // Removing "a.png" takes "a.png @pixels=100x50" and leaves "a.png2". The step it++ moves
        // on before the erase makes the old iterator invalid.
        for (auto it = memory_.lower_bound(sized); it != memory_.end() && it->first.starts_with(sized);) {
            eraseEntry(it++);
        }
    }
    const std::string path = cachePathForKey(key);
    io_->async([path] { fnd::FileManager::defaultManager().removeItemAtPath(path); });
}

void ImageCache::clearDisk(std::function<void()> done) {
    const std::string folder = diskCachePath();
    io_->async([this, folder, done = std::move(done)]() mutable {
        fnd::FileManager::defaultManager().removeItemAtPath(folder);
        finishOnMain(std::move(done));
    });
}

void ImageCache::cleanDisk(std::function<void()> done) {
    const std::string folder = diskCachePath();
    // Read here on the caller's thread, so a later setMaxCacheAge doesn't change a clean-up
    // already queued.
    const auto maxAge = std::chrono::duration_cast<std::filesystem::file_time_type::duration>(
        std::chrono::duration<double>(maxCacheAge_));
    io_->async([this, folder, maxAge, done = std::move(done)]() mutable {
        namespace fs = std::filesystem;
        std::error_code error;
        const auto expiry = fs::file_time_type::clock::now() - maxAge;
        // With the default week, a file written eight days ago goes and one written six days ago
        // stays. Subfolders are neither entered nor removed. A missing folder sets the error, the
        // loop doesn't run, and the completion is still called.
        for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
            std::error_code ignored;
            if (it->is_regular_file(ignored) && it->last_write_time(ignored) < expiry) fs::remove(it->path(), ignored);
        }
        finishOnMain(std::move(done));
    });
}

void ImageCache::finishOnMain(std::function<void()> done) {
    if (done) rt::DispatchQueue::main()->async(std::move(done));
}

bool ImageCache::diskImageExistsWithKey(const std::string& key) const {
    return fnd::FileManager::defaultManager().fileExistsAtPath(cachePathForKey(key));
}

// Counts whatever names the folder holds at this moment, without waiting for work queued on io_; a
// folder that can't be listed counts as 0.
std::size_t ImageCache::diskFileCount() const {
    auto names = fnd::FileManager::defaultManager().contentsOfDirectoryAtPath(diskCachePath());
    return names ? names->size() : 0;
}

}  // namespace sdk
