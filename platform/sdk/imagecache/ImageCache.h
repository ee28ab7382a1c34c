#pragma once

#include <cstddef>
#include <functional>
#include <list>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

#include "platform/ui/image/Image.h"

namespace rt {
class DispatchQueue;
}

namespace sdk {

using ImagePtr = std::shared_ptr<const ui::Image>;

// Where a picture came from.
enum class ImageCacheType { None = 0, Disk = 1, Memory = 2 };

// The picture cache of the image download service: decoded images in memory
// (least recently used dropped past kMemoryCountLimit pictures or
// kMemoryByteLimit bytes of pixels; a picture larger than the byte limit on
// its own is not kept) and the downloaded
// bytes on disk under <Caches>/ImageCache, one file per address named by the
// MD5 of the address. Disk reads, writes and clean-ups run on one serial
// queue, so a read asked after a write sees it; their completions come back
// on the main loop. Memory lookups are synchronous and safe from any thread.
class ImageCache {
public:
    static constexpr std::size_t kMemoryCountLimit = 200;
    static constexpr std::size_t kMemoryByteLimit = std::size_t{64} << 20;
    static constexpr double kDefaultMaxCacheAge = 60 * 60 * 24 * 7;  // one week
    static constexpr const char* kFolderName = "ImageCache";

    static ImageCache& sharedImageCache();

    // The picture for an address, from memory only.
    ImagePtr imageFromMemoryCacheForKey(const std::string& key);
    // From memory, else from disk now (the picture then joins memory).
    ImagePtr imageFromDiskCacheForKey(const std::string& key);
    // Disk lookup on the cache's queue; `done` runs on the main loop with the
    // picture or nothing (also for a damaged file, which is then removed).
    void queryDiskCacheForKey(const std::string& key, std::function<void(ImagePtr)> done);

    // Keeps the picture in memory and, with bytes, writes them to disk.
    void storeImage(ImagePtr image, std::string bytes, const std::string& key);
    void storeImageInMemory(ImagePtr image, const std::string& key);
    // Forgets the address's picture, in memory (its smaller forms too) and
    // on disk.
    void removeImageForKey(const std::string& key);

    void clearMemory();
    // Removes every file; `done` (optional) runs on the main loop afterwards.
    void clearDisk(std::function<void()> done = {});
    // Removes the files older than maxCacheAge (by modification time).
    void cleanDisk(std::function<void()> done = {});
    double maxCacheAge() const { return maxCacheAge_; }
    void setMaxCacheAge(double seconds) { maxCacheAge_ = seconds; }

    // The folder (under the current application root) and a key's file.
    std::string diskCachePath() const;
    std::string cachePathForKey(const std::string& key) const;
    bool diskImageExistsWithKey(const std::string& key) const;
    std::size_t diskFileCount() const;
    std::size_t memoryCount() const;
    // The pixel bytes of the pictures in memory.
    std::size_t memoryBytes() const;
    // The pixel bytes a picture takes in memory.
    static std::size_t costOf(const ui::Image& image);

    // The scale an address implies: 2 or 3 for "@2x."/"@3x." in it, else 1.
    static double scaleForKey(std::string_view key);
    // The memory key of an address's picture made smaller for views of one
    // pixel size (kept in memory only; removing the address removes it).
    static std::string sizedKey(const std::string& key, int pixelWidth, int pixelHeight);

private:
    ImageCache();
    void finishOnMain(std::function<void()> done);

    mutable std::mutex mutex_;
    std::list<std::string> order_;  // most recently used first
    struct Entry {
        ImagePtr image;
        std::size_t cost = 0;
        std::list<std::string>::iterator order;
    };
    void dropLeastRecentlyUsed();
    void eraseEntry(std::map<std::string, Entry, std::less<>>::iterator it);

    std::map<std::string, Entry, std::less<>> memory_;
    std::size_t memoryBytes_ = 0;
    double maxCacheAge_ = kDefaultMaxCacheAge;
    std::shared_ptr<rt::DispatchQueue> io_;
};

}  // namespace sdk
