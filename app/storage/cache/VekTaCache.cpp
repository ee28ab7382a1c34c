/*
 * Keeps values on disk under string keys, with an in-memory index of expiry dates deciding which
 * of them count as live. The typed setters turn their value into bytes and end in setData(), which
 * queues the file write, records the expiry and schedules a save of the index; a value that gives
 * no bytes takes the setNothing() path instead. Most typed getters go back through dataForKey(),
 * and so through the expiry check. indexMutex_ guards the index and the settings, while saveMutex_
 * puts writers of the index file in line.
 */
#include "app/storage/cache/VekTaCache.h"

#include <vector>

#include "platform/base/Digest.h"
#include "platform/base/Guard.h"
#include "platform/base/Text.h"
#include "platform/foundation/FileManager.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/ProcessInfo.h"
#include "platform/foundation/PropertyList.h"
#include "platform/foundation/SearchPaths.h"
#include "platform/runloop/Clock.h"
#include "platform/runloop/Lock.h"
#include "platform/runloop/OperationQueue.h"
#include "platform/runloop/Perform.h"
#include "platform/runloop/Thread.h"
#include "platform/ui/app/Application.h"
#include "platform/ui/app/Screen.h"

namespace {

// Scheduling and cancelling must use the same name, or a new store would not find the save still
// pending.
constexpr std::string_view kSaveSelector = "saveCacheDictionary";

std::string folderPath() {
    std::string path = fnd::stringByAppendingPathComponent(fnd::cachesDirectory(),
                                                           fnd::ProcessInfo::processInfo().processName());
    return fnd::stringByAppendingPathComponent(path, "VekTaCache");
}

}  // namespace

std::shared_ptr<VekTaCache> VekTaCache::currentCache() {
    return rt::SharedInstance<VekTaCache>::get([] {
        auto made = create();
        // Set before the cache is handed out: a fresh instance has a default of 0 seconds, with
        // which entries would expire as soon as they are stored.
        made->setDefaultTimeoutInterval(kSharedDefaultTimeout);
        return made;
    });
}

void VekTaCache::releaseCurrentCache() {
    // Lets the queued writes and deletions finish first, so a cache opened afterwards finds the
    // files as the old one left them.
    if (auto current = rt::SharedInstance<VekTaCache>::current()) current->waitForDiskOperations();
    rt::SharedInstance<VekTaCache>::release();
}

std::shared_ptr<VekTaCache> VekTaCache::create() {
    auto made = std::shared_ptr<VekTaCache>(new VekTaCache());
    made->dropEntriesExpiredAtOpen();
    return made;
}

VekTaCache::VekTaCache() : cachePath_(folderPath()), diskOperationQueue_(rt::OperationQueue::create()) {
    diskOperationQueue_->setName("VekTaCache");
    // Needs cachePath_, which the initializer list has already set. On a first run the folder does
    // not exist yet; no index is found and the cache starts empty.
    loadIndex();
    fnd::FileManager::defaultManager().createDirectoryAtPath(cachePath_, fnd::Intermediates::Yes);
}

VekTaCache::~VekTaCache() = default;

void VekTaCache::loadIndex() {
    auto stored = fnd::dictionaryWithContentsOfFile(indexPath());
    if (!stored) return;
    // Only dates are expiries; anything else in a damaged index is dropped.
    for (const auto& [key, value] : *stored) {
        if (value.isDate()) cacheDictionary_.set(key, value);
    }
}

void VekTaCache::dropEntriesExpiredAtOpen() {
    const base::Date now = rt::now();
    // The keys are collected first because removal erases from the dictionary being walked and
    // takes indexMutex_ again, which is not recursive: removing inside the loop would deadlock.
    std::vector<std::string> expired;
    {
        std::lock_guard lock(indexMutex_);
        for (const auto& [key, value] : cacheDictionary_) {
            if (value.asDate().value_or(base::Date()) <= now) expired.push_back(key);
        }
    }
    for (const auto& key : expired) removeCacheForKey(key);
}

std::string VekTaCache::pathForKey(std::string_view key) const {
    // The digest gives a name of fixed length in hexadecimal digits, so a key containing slashes,
    // such as a web address, still names one file directly inside the folder.
    return fnd::stringByAppendingPathComponent(cachePath_, base::digest::md5Hex(key));
}

std::optional<base::Date> VekTaCache::expiryForKey(std::string_view key) const {
    std::lock_guard lock(indexMutex_);
    return cacheDictionary_.findDate(key);
}

bool VekTaCache::hasCacheForKey(std::string_view key) const {
    auto expiry = expiryForKey(key);
    // The expiry moment itself no longer counts as live: an entry stored at second 1000 for 60
    // seconds is found at 1059 but not at 1060.
    if (!expiry || *expiry <= rt::now()) return false;
    // The index alone is not enough: a queued write may not have run yet, and setNothing() records
    // an expiry without writing a file.
    return fnd::FileManager::defaultManager().fileExistsAtPath(pathForKey(key));
}

std::optional<base::Data> VekTaCache::dataForKey(std::string_view key) const {
    if (!hasCacheForKey(key)) return std::nullopt;
    return fnd::dataWithContentsOfFile(pathForKey(key));
}

void VekTaCache::setData(const base::Data& data, std::string_view key) {
    setData(data, key, defaultTimeoutInterval());
}

void VekTaCache::setData(const base::Data& data, std::string_view key, double timeoutInterval) {
    if (key == kIndexKey) return;
    std::string path = pathForKey(key);
    // The operation runs later on the queue, so it holds its own copies of the bytes and the path
    // and does not refer to the cache object.
    performDiskWriteOperation([data, path] { writeData(data, path); });
    setExpiry(key, timeoutInterval);
    saveAfterDelayOnMain();
}

std::optional<std::string> VekTaCache::stringForKey(std::string_view key) const {
    auto data = dataForKey(key);
    if (!data) return std::nullopt;
    // Bytes that are no UTF-8 give no text.
    return base::text::decodeUtf8(base::toString(*data));
}

void VekTaCache::setString(std::string_view text, std::string_view key) {
    setString(text, key, defaultTimeoutInterval());
}

void VekTaCache::setString(std::string_view text, std::string_view key, double timeoutInterval) {
    setData(base::toData(text), key, timeoutInterval);
}

ui::ImagePtr VekTaCache::imageForKey(std::string_view key) const {
    return ui::Image::imageWithContentsOfFile(pathForKey(key));
}

void VekTaCache::setImage(const ui::ImagePtr& image, std::string_view key) {
    setImage(image, key, defaultTimeoutInterval());
}

void VekTaCache::setImage(const ui::ImagePtr& image, std::string_view key, double timeoutInterval) {
    auto png = image ? image->pngRepresentation() : std::nullopt;
    // A null image and one without PNG data end up here alike.
    if (!png) {
        setNothing(key, timeoutInterval);
        return;
    }
    setData(base::toData(*png), key, timeoutInterval);
}

std::optional<base::Value> VekTaCache::plistForKey(std::string_view key) const {
    auto data = dataForKey(key);
    if (!data) return std::nullopt;
    return fnd::PropertyListSerialization::propertyListWithData(*data);
}

void VekTaCache::setPlist(const base::Value& plist, std::string_view key) {
    setPlist(plist, key, defaultTimeoutInterval());
}

void VekTaCache::setPlist(const base::Value& plist, std::string_view key, double timeoutInterval) {
    auto data = fnd::PropertyListSerialization::dataWithPropertyList(plist, fnd::PropertyListFormat::Binary);
    if (data) setData(*data, key, timeoutInterval);
    else setNothing(key, timeoutInterval);
}

void VekTaCache::setNothing(std::string_view key, double timeoutInterval) {
    if (key == kIndexKey) return;
    setExpiry(key, timeoutInterval);
    saveAfterDelayOnMain();
}

void VekTaCache::copyFilePath(std::string_view filePath, std::string_view key) {
    copyFilePath(filePath, key, defaultTimeoutInterval());
}

void VekTaCache::copyFilePath(std::string_view filePath, std::string_view key, double timeoutInterval) {
    if (key == kIndexKey) return;
    fnd::FileManager::defaultManager().copyItemAtPath(filePath, pathForKey(key));
    setExpiry(key, timeoutInterval);
    // Unlike a store, a copy hands the delayed save to the main thread
    // without waiting for it.
    auto self = shared_from_this();
    rt::performOnMainThread([self] { self->saveAfterDelay(); });
}

void VekTaCache::removeCacheForKey(std::string_view key) {
    if (key == kIndexKey) return;
    // Unlike a store, a removal writes the index file before returning instead of after the delay.
    removeItemFromCache(key);
    saveCacheDictionary();
}

void VekTaCache::removeItemFromCache(std::string_view key) {
    std::string path = pathForKey(key);
    performDiskWriteOperation([path] { deleteDataAtPath(path); });
    std::lock_guard lock(indexMutex_);
    cacheDictionary_.erase(key);
}

void VekTaCache::clearCache() {
    const base::Date now = rt::now();
    std::vector<std::string> expired;
    {
        std::lock_guard lock(indexMutex_);
        for (const auto& [key, value] : cacheDictionary_) {
            if (value.asDate().value_or(base::Date()) < now) expired.push_back(key);
        }
    }
    // removeItemFromCache() leaves the index file alone, so dropping 20 keys costs one index
    // write, made after the loop.
    for (const auto& key : expired) removeItemFromCache(key);
    saveCacheDictionary();
}

void VekTaCache::setExpiry(std::string_view key, double timeoutInterval) {
    std::lock_guard lock(indexMutex_);
    // Stores an absolute moment, so storing a key again restarts its lifetime, and an interval of
    // 0 gives an entry that is already expired when next looked up.
    cacheDictionary_.set(std::string(key), base::Value(rt::now() + timeoutInterval));
}

void VekTaCache::saveAfterDelayOnMain() {
    if (rt::isMainThread()) {
        saveAfterDelay();
        return;
    }
    auto self = shared_from_this();
    // A store from another thread blocks until the main thread has scheduled the save, though not
    // until the save has run. The caller must therefore hold no lock the main thread may be
    // waiting for.
    rt::performOnMainThread([self] { self->saveAfterDelay(); }, rt::WaitUntilDone::Yes);
}

void VekTaCache::saveAfterDelay() {
    // Restarts the countdown: stores at 0, 0.1 and 0.2 seconds lead to a single save at about 0.5
    // seconds.
    rt::cancelPreviousPerformRequests(static_cast<const void*>(this), kSaveSelector);
    rt::performAfterDelay(shared_from_this(), std::string(kSaveSelector),
                          [](VekTaCache& self) { self.saveCacheDictionary(); }, kSaveDelay);
}

void VekTaCache::saveCacheDictionary() {
    // Taken before the snapshot, not just around the write; otherwise a slower save could put an
    // older snapshot over a newer one. The order is saveMutex_ first, then indexMutex_.
    std::lock_guard saving(saveMutex_);
    base::Dictionary snapshot;
    {
        std::lock_guard lock(indexMutex_);
        // Copying under the lock and writing outside it keeps stores and lookups from waiting on
        // the disk.
        snapshot = cacheDictionary_;
    }
    fnd::writePropertyListToFile(base::Value(std::move(snapshot)), indexPath(), fnd::Atomically::Yes);
}

void VekTaCache::writeData(const base::Data& data, const std::string& path) {
    // An atomic write replaces the file as a whole, so a read on another thread does not meet a
    // half-written entry.
    fnd::writeDataToFile(data, path, fnd::Atomically::Yes);
}

void VekTaCache::deleteDataAtPath(const std::string& path) {
    fnd::FileManager::defaultManager().removeItemAtPath(path);
}

void VekTaCache::performDiskWriteOperation(std::function<void()> operation) {
    diskOperationQueue_->addOperationWithBlock(std::move(operation));
}

void VekTaCache::waitForDiskOperations() {
    diskOperationQueue_->waitUntilAllOperationsAreFinished();
}

base::Dictionary VekTaCache::cacheDictionary() const {
    std::lock_guard lock(indexMutex_);
    return cacheDictionary_;
}

double VekTaCache::defaultTimeoutInterval() const {
    std::lock_guard lock(indexMutex_);
    return defaultTimeoutInterval_;
}

void VekTaCache::setDefaultTimeoutInterval(double seconds) {
    std::lock_guard lock(indexMutex_);
    // Applies to later stores only; expiries already in the index stay as they are.
    defaultTimeoutInterval_ = seconds;
}

bool VekTaCache::useAutoClearCache() const {
    std::lock_guard lock(indexMutex_);
    return useAutoClearCache_;
}

void VekTaCache::setUseAutoClearCache(bool use) {
    {
        std::lock_guard lock(indexMutex_);
        useAutoClearCache_ = use;
    }
    auto& center = fnd::NotificationCenter::defaultCenter();
    auto self = shared_from_this();
    // Removing first keeps a second call with true from registering twice, which would clear the
    // cache twice per notification.
    center.removeObserver(std::weak_ptr<void>(self));
    if (!use) return;
    auto clear = [](VekTaCache& cache, const fnd::Notification&) { cache.clearCache(); };
    center.addObserver(std::weak_ptr<void>(self), base::guard(weak_from_this(), clear),
                       ui::Application::kWillTerminateNotification);
    if (ui::Device::currentDevice().isMultitaskingSupported()) {
        center.addObserver(std::weak_ptr<void>(self), base::guard(weak_from_this(), clear),
                           ui::Application::kDidEnterBackgroundNotification);
    }
}
