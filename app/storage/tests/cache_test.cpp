/*
 * Exercises two on-disk caches on a virtual clock: one with an expiry index beside its entry
 * files, and one that keeps plain files named by a digest of the address. In the indexed cache a
 * store changes the index in memory at once, queues the entry file on a disk queue and puts off
 * saving the index file by 0.3 s. Tests therefore call waitForDiskOperations before looking at
 * entry files, and advance the loop before reading the index file after a store. The indexed cache
 * is one shared object that tests release to act out a new process. The second cache has static
 * functions only and needs neither step.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <mutex>

#include "app/storage/cache/RBCache.h"
#include "app/storage/cache/VekTaCache.h"
#include "platform/base/Digest.h"
#include "platform/foundation/FileManager.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/PropertyList.h"
#include "platform/foundation/SearchPaths.h"
#include "platform/runloop/Thread.h"
#include "platform/ui/app/Application.h"
#include "app/storage/tests/StorageFixture.h"

namespace {

base::Data bytes(std::string_view text) { return base::toData(text); }

class VekTaCacheTest : public StorageFixture {
protected:
    // The shared cache is released and the loop settled here because the base class's loop and
    // temporary root are still alive; they are destroyed only after this body has run.
    ~VekTaCacheTest() override {
        VekTaCache::releaseCurrentCache();
        loop.settle();
    }

    // Asks for the shared object on each call instead of keeping it, so after a release the next
    // call works on a newly opened cache.
    std::shared_ptr<VekTaCache> cache() { return VekTaCache::currentCache(); }

    // Stores and waits for the queued file write.
    void store(std::string_view key, std::string_view text, double lifetime) {
        cache()->setData(bytes(text), key, lifetime);
        // This covers the entry file alone. The index file still needs 0.3 s of virtual time.
        cache()->waitForDiskOperations();
    }

    // Looks at the disk only, so an expired entry whose file was not removed still counts as
    // there.
    bool fileExists(std::string_view key) {
        return fnd::FileManager::defaultManager().fileExistsAtPath(cache()->pathForKey(key));
    }

    // The keys the index file lists.
    std::vector<std::string> indexFileKeys() {
        auto index = fnd::dictionaryWithContentsOfFile(cache()->indexPath());
        // A file that gives no dictionary yields an empty list, so an empty result does not tell a
        // missing index from one without entries.
        return index ? index->keys() : std::vector<std::string>{};
    }
};

}  // namespace

TEST_F(VekTaCacheTest, EntriesLiveInTheProcessCacheFolderUnderLowerCaseMd5Names) {
    // In seconds: 7 days of 86400 s each.
    EXPECT_EQ(cache()->defaultTimeoutInterval(), 604800);
    EXPECT_TRUE(cache()->cachePath().starts_with(fnd::cachesDirectory()));
    EXPECT_TRUE(cache()->cachePath().ends_with("/VekTaCache"));
    EXPECT_EQ(fnd::lastPathComponent(cache()->pathForKey("photo")), base::digest::md5Hex("photo"));
    // The index file is named by the same digest rule as the entries, which is why its key has to
    // be refused as an entry key.
    EXPECT_EQ(fnd::lastPathComponent(cache()->indexPath()), base::digest::md5Hex("VekTaCache.plist"));
}

TEST_F(VekTaCacheTest, AnEntryIsLiveOnlyWhileItsExpiryLiesAfterNow) {
    store("zero", "z", 0);
    EXPECT_FALSE(cache()->hasCacheForKey("zero"));  // expiry equal to now
    EXPECT_FALSE(cache()->dataForKey("zero"));
    // Expiry hides the data but deletes nothing: asking for an expired key leaves its file in
    // place.
    EXPECT_TRUE(fileExists("zero"));

    store("ten", "t", 10);
    EXPECT_EQ(base::toString(*cache()->dataForKey("ten")), "t");
    // Of the 10 s, 9.5 leave the entry live. The next 0.5 makes the expiry equal to now, which
    // already counts as expired.
    loop.advance(9.5);
    EXPECT_TRUE(cache()->hasCacheForKey("ten"));
    loop.advance(0.5);
    EXPECT_FALSE(cache()->hasCacheForKey("ten"));
    EXPECT_FALSE(cache()->stringForKey("ten"));
    EXPECT_FALSE(cache()->hasCacheForKey("never stored"));
}

TEST_F(VekTaCacheTest, PicturesAreReadFromTheFileWithoutAskingTheIndex) {
    auto red = ui::Image::filled(2, 3, ui::Color(1, 0, 0, 1));
    // A lifetime of 0 expires the key at once, so the picture can come back below only if
    // imageForKey ignores the expiry.
    cache()->setImage(red, "pic", 0);
    cache()->waitForDiskOperations();
    EXPECT_FALSE(cache()->hasCacheForKey("pic"));
    auto back = cache()->imageForKey("pic");
    ASSERT_TRUE(back);
    EXPECT_EQ(back->size().width, 2);
    EXPECT_EQ(back->size().height, 3);
    EXPECT_FALSE(cache()->imageForKey("missing"));
}

TEST_F(VekTaCacheTest, TextsAndPropertyListsRoundTrip) {
    cache()->setString("城市", "text");
    // The bytes 0xFF and 0xFE never occur in UTF-8, so this entry reads back as data but gives no
    // string.
    cache()->setData(bytes("\xff\xfe bad"), "not text");
    base::Dictionary plist{{"a", 1}, {"b", base::Array{"x", 2.5}}};
    cache()->setPlist(base::Value(plist), "plist");
    cache()->waitForDiskOperations();
    EXPECT_EQ(cache()->stringForKey("text"), "城市");
    EXPECT_TRUE(cache()->dataForKey("not text"));
    EXPECT_FALSE(cache()->stringForKey("not text"));
    auto back = cache()->plistForKey("plist");
    ASSERT_TRUE(back && back->isDictionary());
    EXPECT_EQ(*back->asDictionary(), plist);
}

TEST_F(VekTaCacheTest, WritesWaitOnTheDiskQueueWhileTheIndexChangesAtOnce) {
    std::mutex mutex;
    std::condition_variable released;
    bool open = false;
    // Holds one of the disk queue's operations: setData returns without
    // waiting for the queue, and the index has the key at once. (The queue
    // runs its operations side by side, so whether the file is already
    // written at this point depends on the workers and is not asserted.)
    cache()->performDiskWriteOperation([&] {
        std::unique_lock lock(mutex);
        // The predicate makes the order harmless: if the gate opens before this operation starts
        // waiting, it passes straight through instead of missing the notification.
        released.wait(lock, [&] { return open; });
    });
    cache()->setData(bytes("queued"), "k", 60);
    EXPECT_TRUE(cache()->expiryForKey("k"));
    {
        // The gate must open before waitForDiskOperations below, which would otherwise wait
        // forever for the held operation. That wait also ends the operation's use of the local
        // mutex, condition and flag.
        std::lock_guard lock(mutex);
        open = true;
    }
    released.notify_all();
    cache()->waitForDiskOperations();
    EXPECT_EQ(base::toString(*cache()->dataForKey("k")), "queued");
}

TEST_F(VekTaCacheTest, ABurstOfStoresWritesTheIndexOnce03SecondsAfterTheLast) {
    cache()->setData(bytes("1"), "a", 60);
    loop.advance(0.2);
    cache()->setData(bytes("2"), "b", 60);
    loop.advance(0.2);
    cache()->setData(bytes("3"), "c", 60);
    // The stores fall at 0, 0.2 and 0.4 s, so the save is due at 0.7 s. Now is 0.69 s, well past
    // the 0.3 s at which the first store alone would have been saved.
    loop.advance(0.29);
    EXPECT_TRUE(indexFileKeys().empty());  // each store put the save off
    loop.advance(0.01);
    EXPECT_EQ(indexFileKeys(), (std::vector<std::string>{"a", "b", "c"}));
}

TEST_F(VekTaCacheTest, ANewProcessKeepsLiveEntriesAndDropsThoseExpiredMeanwhile) {
    const base::Date stored = loop.now();
    store("long", "L", 100);
    store("short", "S", 10);
    store("edge", "E", 50);
    loop.advance(0.3);
    // Checked before the release, so that the single key found at the end means two were dropped,
    // not that the index was never written.
    ASSERT_EQ(indexFileKeys().size(), 3u);
    const std::string shortFile = cache()->pathForKey("short");

    VekTaCache::releaseCurrentCache();
    // At second 50 the expiries are 100 (live), 10 (past) and 50 (equal to now). Opening the cache
    // keeps only the first.
    loop.setNow(stored + 50);
    EXPECT_EQ(base::toString(*cache()->dataForKey("long")), "L");
    EXPECT_FALSE(cache()->expiryForKey("short"));
    EXPECT_FALSE(cache()->expiryForKey("edge"));  // expiry equal to now at opening
    cache()->waitForDiskOperations();
    EXPECT_FALSE(fnd::FileManager::defaultManager().fileExistsAtPath(shortFile));
    // The clock has not moved since the reopening, so this save did not wait for the 0.3 s delay.
    EXPECT_EQ(indexFileKeys(), (std::vector<std::string>{"long"}));
}

TEST_F(VekTaCacheTest, ClearCacheRemovesOnlyExpiriesStrictlyBeforeNow) {
    store("now", "n", 10);
    store("later", "l", 20);
    store("gone", "g", 5);
    loop.advance(10);
    // At second 10 the expiries are 10, 20 and 5. Clearing drops only the 5, whereas opening a
    // cache also drops an expiry equal to now. The kept "now" entry is listed in the index, though
    // it no longer counts as live.
    cache()->clearCache();
    cache()->waitForDiskOperations();
    EXPECT_TRUE(cache()->expiryForKey("now"));  // equal to now: kept by clearCache
    EXPECT_TRUE(fileExists("now"));
    EXPECT_FALSE(cache()->expiryForKey("gone"));
    EXPECT_FALSE(fileExists("gone"));
    // The comparison is ordered: the keys come back in the order they were stored, not
    // alphabetically.
    EXPECT_EQ(indexFileKeys(), (std::vector<std::string>{"now", "later"}));
}

TEST_F(VekTaCacheTest, TheIndexKeyIsRefusedSoTheIndexFileCannotBeOverwritten) {
    store("a", "A", 60);
    // Puts a real index file on disk first, so the three refused calls below have something to
    // damage.
    cache()->saveCacheDictionary();
    cache()->setData(bytes("not a plist"), VekTaCache::kIndexKey, 60);
    cache()->removeCacheForKey(VekTaCache::kIndexKey);
    cache()->copyFilePath(cache()->pathForKey("a"), VekTaCache::kIndexKey);
    cache()->waitForDiskOperations();
    // Gives a delayed index save time to run, so a wrongly accepted key would show up in the file.
    loop.advance(0.3);
    EXPECT_FALSE(cache()->expiryForKey(VekTaCache::kIndexKey));
    EXPECT_EQ(indexFileKeys(), (std::vector<std::string>{"a"}));
}

TEST_F(VekTaCacheTest, CopyingAFileNeverReplacesAnExistingEntryFile) {
    const std::string source = fnd::stringByAppendingPathComponent(root.path(), "source.bin");
    ASSERT_TRUE(fnd::writeDataToFile(std::string_view("first"), source, fnd::Atomically::Yes));
    cache()->copyFilePath(source, "copied", 60);
    EXPECT_EQ(base::toString(*cache()->dataForKey("copied")), "first");  // copied at once
    ASSERT_TRUE(fnd::writeDataToFile(std::string_view("second"), source, fnd::Atomically::Yes));
    cache()->copyFilePath(source, "copied", 60);
    // The source holds "second" by now, so reading "first" shows that the entry's file was left
    // alone.
    EXPECT_EQ(base::toString(*cache()->dataForKey("copied")), "first");

    // From a loading thread too the copy is made at once, and the main
    // thread writes the index 0.3 s later.
    std::atomic<bool> copied{false};
    rt::Thread::detach([&] {
        cache()->copyFilePath(source, "from a thread", 60);
        copied = true;
    });
    // Also keeps the locals captured by reference alive until the thread has finished with them.
    ASSERT_TRUE(loop.runUntil([&] { return copied.load(); }));
    // This key had no file yet, so it takes the source's current text.
    EXPECT_EQ(base::toString(*cache()->dataForKey("from a thread")), "second");
    loop.advance(0.3);
    EXPECT_EQ(indexFileKeys(), (std::vector<std::string>{"copied", "from a thread"}));
}

TEST_F(VekTaCacheTest, StoresFromLoadingThreadsAndTheMainThreadShareTheIndexSafely) {
    constexpr int kThreads = 4;
    constexpr int kKeys = 40;
    std::atomic<int> finished{0};
    for (int t = 0; t < kThreads; ++t) {
        rt::Thread::detach([this, t, &finished] {
            for (int i = 0; i < kKeys; ++i) {
                // No two threads share a key (t0-0 to t3-39), so a store lost to a race shows as
                // fewer than 4 * 40 = 160 keys at the end.
                cache()->setData(bytes("x"), "t" + std::to_string(t) + "-" + std::to_string(i), 60);
            }
            ++finished;
        });
    }
    // Meanwhile the main thread reads and saves the index.
    ASSERT_TRUE(loop.runUntil([&] {
        // The answer is not used: the call is there to read the index while the threads change it.
        cache()->hasCacheForKey("t0-0");
        cache()->saveCacheDictionary();
        return finished.load() == kThreads;
    }));
    // Runs what the threads handed to the main loop before the clock moves, so the 0.3 s that
    // follow cover the last delayed save.
    loop.settle();
    loop.advance(0.3);
    EXPECT_EQ(indexFileKeys().size(), static_cast<std::size_t>(kThreads * kKeys));
}

TEST_F(VekTaCacheTest, AutoClearRunsOnEnteringTheBackgroundUntilItIsSwitchedOff) {
    store("old", "o", 1);
    loop.advance(2);
    cache()->setUseAutoClearCache(true);
    EXPECT_TRUE(cache()->useAutoClearCache());
    auto& center = fnd::NotificationCenter::defaultCenter();
    center.postNotificationName(ui::Application::kDidEnterBackgroundNotification);
    // Needs no wait for the disk queue, because the index in memory changes during the
    // notification.
    EXPECT_FALSE(cache()->expiryForKey("old"));

    // The first entry is gone, so a new expired one is needed to show that nothing is cleared once
    // the switch is off.
    store("older", "o", 1);
    loop.advance(2);
    cache()->setUseAutoClearCache(false);
    center.postNotificationName(ui::Application::kWillTerminateNotification);
    EXPECT_TRUE(cache()->expiryForKey("older"));
}

namespace {

class RBCacheTest : public StorageFixture {};

}  // namespace

TEST_F(RBCacheTest, FilesAreNamedByTheUpperCaseMd5OfTheAddress) {
    const std::string address = "http://img.quvimarsk.test/a.png";
    // Upper case here, while the indexed cache above uses the lower-case form of the same digest.
    const std::string expected = base::digest::md5HexUpper(address);
    EXPECT_EQ(RBCache::stringWithMD5(address), expected);
    EXPECT_EQ(RBCache::stringWithMD5(""), "D41D8CD98F00B204E9800998ECF8427E");
    EXPECT_EQ(RBCache::cacheFilenameForURL(address),
              fnd::stringByAppendingPathComponent(fnd::documentsDirectory(), "icon_cache") + "/" + expected);
    // The returned folder path ends in a slash, ready for a file name to be appended.
    EXPECT_EQ(RBCache::createIconCacheDirectory(), fnd::documentsDirectory() + "/icon_cache/");
}

TEST_F(RBCacheTest, AddressesDifferingInCaseKeepApartAndASecondWriteReplacesTheFirst) {
    // The digest is taken of the address as written, so "A.png" and "a.png" get different files.
    RBCache::writeAsCacheFileForURL("http://x.test/A.png", bytes("upper"));
    RBCache::writeAsCacheFileForURL("http://x.test/a.png", bytes("lower"));
    RBCache::writeAsCacheFileForURL("http://x.test/a.png", bytes("newer"));
    EXPECT_EQ(base::toString(*RBCache::readFromCacheFileForURL("http://x.test/A.png")), "upper");
    EXPECT_EQ(base::toString(*RBCache::readFromCacheFileForURL("http://x.test/a.png")), "newer");
    EXPECT_FALSE(RBCache::readFromCacheFileForURL("http://x.test/none.png"));
}

TEST_F(RBCacheTest, RemovingEverythingEmptiesTheFolderAndTheNextWriteMakesItAgain) {
    RBCache::writeAsCacheFileForURL("u1", bytes("1"));
    RBCache::removeAllCachedData();
    // The folder itself goes, not just its files, so the write below has to create it again.
    EXPECT_FALSE(fnd::FileManager::defaultManager().fileExistsAtPath(fnd::documentsDirectory() + "/icon_cache"));
    EXPECT_FALSE(RBCache::readFromCacheFileForURL("u1"));
    RBCache::writeAsCacheFileForURL("u2", bytes("2"));
    EXPECT_EQ(base::toString(*RBCache::readFromCacheFileForURL("u2")), "2");
}
