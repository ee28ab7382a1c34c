#pragma once

// The in-house kit's key-value cache on disk. Each key's bytes live in one
// file of the cache folder (<caches>/<process name>/VekTaCache), named by
// the lower-case MD5 of the key; an index file beside them maps each key to
// the moment it expires.
//
// - Reads run on the caller's thread; file writes and deletions are queued
//   on the cache's own operation queue, so right after a store the file may
//   not be there yet.
// - The in-memory index changes at once and is guarded by a lock: gallery
//   loading threads store pictures while the main thread saves the index.
// - The index file is written 0.3 s after the last store of a burst, on the
//   main loop (each store cancels the save still pending).
// - An entry is live while its expiry lies after now. Opening the cache
//   drops entries whose expiry is not later than now; clearCache() drops
//   only those strictly before now.

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "platform/base/Date.h"
#include "platform/base/Value.h"
#include "platform/ui/image/Image.h"

namespace rt {
class OperationQueue;
}

class VekTaCache : public std::enable_shared_from_this<VekTaCache> {
public:
    // The index's own name: refused as a key, since its entry file would be
    // the index file.
    static constexpr std::string_view kIndexKey = "VekTaCache.plist";
    static constexpr double kSharedDefaultTimeout = 604800;  // seven days
    static constexpr double kSaveDelay = 0.3;

    // The shared cache, made once under the class lock with a default
    // lifetime of seven days.
    static std::shared_ptr<VekTaCache> currentCache();
    // Forgets the shared cache (as a new process would); the next
    // currentCache() reads the index file again.
    static void releaseCurrentCache();

    // init: loads the index, makes the folder, drops expired entries.
    static std::shared_ptr<VekTaCache> create();
    ~VekTaCache();
    VekTaCache(const VekTaCache&) = delete;
    VekTaCache& operator=(const VekTaCache&) = delete;

    // The cache folder and the paths inside it.
    const std::string& cachePath() const { return cachePath_; }
    std::string pathForKey(std::string_view key) const;
    std::string indexPath() const { return pathForKey(kIndexKey); }

    bool hasCacheForKey(std::string_view key) const;
    std::optional<base::Data> dataForKey(std::string_view key) const;
    void setData(const base::Data& data, std::string_view key);
    void setData(const base::Data& data, std::string_view key, double timeoutInterval);

    // The entry's bytes decoded as UTF-8; nothing when there is no live
    // entry or the bytes are no UTF-8.
    std::optional<std::string> stringForKey(std::string_view key) const;
    void setString(std::string_view text, std::string_view key);
    void setString(std::string_view text, std::string_view key, double timeoutInterval);

    // The picture of the entry file, whatever the index says.
    ui::ImagePtr imageForKey(std::string_view key) const;
    void setImage(const ui::ImagePtr& image, std::string_view key);
    void setImage(const ui::ImagePtr& image, std::string_view key, double timeoutInterval);

    std::optional<base::Value> plistForKey(std::string_view key) const;
    void setPlist(const base::Value& plist, std::string_view key);
    void setPlist(const base::Value& plist, std::string_view key, double timeoutInterval);

    // Copies the file at once on the calling thread; an entry file that
    // already exists stays as it was (the copy fails), but the expiry is set.
    // The delayed save of the index is asked of the main thread, which the
    // copy does not wait for.
    void copyFilePath(std::string_view filePath, std::string_view key);
    void copyFilePath(std::string_view filePath, std::string_view key, double timeoutInterval);

    void removeCacheForKey(std::string_view key);
    // Queues the file's deletion and forgets the key; the index file is not
    // written here.
    void removeItemFromCache(std::string_view key);
    void clearCache();

    void saveAfterDelay();
    void saveCacheDictionary();

    // The queue's two operations.
    static void writeData(const base::Data& data, const std::string& path);
    static void deleteDataAtPath(const std::string& path);
    void performDiskWriteOperation(std::function<void()> operation);
    // Blocks until every queued write and deletion ran (tests, shutdown).
    void waitForDiskOperations();

    double defaultTimeoutInterval() const;
    void setDefaultTimeoutInterval(double seconds);
    bool useAutoClearCache() const;
    // Yes: clearCache() on the will-terminate notification and, where
    // multitasking is supported, on entering the background. No: stops
    // observing.
    void setUseAutoClearCache(bool use);

    // A copy of the index, key to expiry date, taken under its lock.
    base::Dictionary cacheDictionary() const;
    // Runs the entry files' writes and deletions.
    const std::shared_ptr<rt::OperationQueue>& diskOperationQueue() const { return diskOperationQueue_; }

    // The expiry the index holds for the key.
    std::optional<base::Date> expiryForKey(std::string_view key) const;

protected:
    VekTaCache();

private:
    void loadIndex();
    void dropEntriesExpiredAtOpen();
    void setExpiry(std::string_view key, double timeoutInterval);
    // A store whose value gave no bytes (a picture without PNG data, a
    // property list that cannot be written): no file is written, but the
    // key's expiry is set and the index saved as for any store.
    void setNothing(std::string_view key, double timeoutInterval);
    void saveAfterDelayOnMain();

    std::string cachePath_;
    std::shared_ptr<rt::OperationQueue> diskOperationQueue_;
    // Key → expiry date, guarded by indexMutex_.
    mutable std::mutex indexMutex_;
    base::Dictionary cacheDictionary_;
    double defaultTimeoutInterval_ = 0;
    bool useAutoClearCache_ = false;
    // Held while the index file is written.
    std::mutex saveMutex_;
};
