#pragma once

// One picture of a gallery: a thumbnail and a full-size image, each loaded
// on demand from a network address (looked up first in the picture cache,
// else downloaded and then stored there) or from a file inside the
// application bundle, with every step reported to the delegate.
//
// Threads: the cache look-up and the reading of a bundle file run on one new
// background thread per load; the result is handed to the main thread, which
// alone writes the images and flags and sends the reports. Downloads run on
// the main thread's loop. A load is marked under way before its thread
// starts, so a second request sees it; an unload forgets the load, and a
// result that arrives for a forgotten load is dropped.
//
// A download that fails clears the loading flag and reports "loaded" with no
// image, so a waiting page stops its spinner; the image stays not loaded, so
// a later load tries again.

#include <cstdint>
#include <memory>
#include <string>

#include "platform/base/Value.h"
#include "platform/ui/image/Image.h"

namespace net {
class URLConnection;
class URLResponse;
}  // namespace net
namespace fnd {
struct Error;
}

class VekTaGalleryPhoto;
class VekTaGalleryCacheProtocal;

class VekTaGalleryPhotoDelegate {
public:
    virtual ~VekTaGalleryPhotoDelegate() = default;
    // The image may be none (bytes that did not decode, a missing file, a
    // failed download).
    virtual void galleryPhotoDidLoadThumbnail(VekTaGalleryPhoto& photo, const ui::ImagePtr& image) = 0;
    virtual void galleryPhotoDidLoadFullsize(VekTaGalleryPhoto& photo, const ui::ImagePtr& image) = 0;
    virtual void galleryPhotoWillLoadThumbnailFromUrl(VekTaGalleryPhoto& photo, const std::string& url) {}
    virtual void galleryPhotoWillLoadFullsizeFromUrl(VekTaGalleryPhoto& photo, const std::string& url) {}
    virtual void galleryPhotoWillLoadThumbnailFromPath(VekTaGalleryPhoto& photo, const std::string& path) {}
    virtual void galleryPhotoWillLoadFullsizeFromPath(VekTaGalleryPhoto& photo, const std::string& path) {}
};

class VekTaGalleryPhoto : public std::enable_shared_from_this<VekTaGalleryPhoto> {
public:
    enum class Size { Thumbnail = 0, Fullsize = 1 };

    // A network photo (two addresses).
    static std::shared_ptr<VekTaGalleryPhoto> initWithThumbnailUrl(std::string thumbnailUrl, std::string fullsizeUrl,
                                                                   std::weak_ptr<VekTaGalleryPhotoDelegate> delegate);
    // A file photo (two paths relative to the application bundle).
    static std::shared_ptr<VekTaGalleryPhoto> initWithThumbnailPath(std::string thumbnailPath,
                                                                    std::string fullsizePath,
                                                                    std::weak_ptr<VekTaGalleryPhotoDelegate> delegate);
    ~VekTaGalleryPhoto();
    VekTaGalleryPhoto(const VekTaGalleryPhoto&) = delete;
    VekTaGalleryPhoto& operator=(const VekTaGalleryPhoto&) = delete;

    // Nothing when that image is loading or loaded already.
    void loadThumbnail() { load(Size::Thumbnail); }
    void loadFullsize() { load(Size::Fullsize); }
    // Cancels a running download, clears both flags and releases the image.
    void unloadThumbnail() { unload(Size::Thumbnail); }
    void unloadFullsize() { unload(Size::Fullsize); }

    bool useNetwork() const { return useNetwork_; }
    bool isThumbLoading() const { return thumb_.loading; }
    bool hasThumbLoaded() const { return thumb_.loaded; }
    bool isFullsizeLoading() const { return full_.loading; }
    bool hasFullsizeLoaded() const { return full_.loaded; }
    const ui::ImagePtr& thumbnail() const { return thumb_.image; }
    const ui::ImagePtr& fullsize() const { return full_.image; }
    const std::string& thumbUrl() const { return thumb_.url; }
    const std::string& fullsizeUrl() const { return full_.url; }

    std::uint64_t tag() const { return tag_; }
    void setTag(std::uint64_t tag) { tag_ = tag; }
    std::shared_ptr<VekTaGalleryPhotoDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<VekTaGalleryPhotoDelegate> delegate) { delegate_ = std::move(delegate); }
    // None: the kit's shared disk cache serves.
    const std::shared_ptr<VekTaGalleryCacheProtocal>& cache() const { return cache_; }
    void setCache(std::shared_ptr<VekTaGalleryCacheProtocal> cache) { cache_ = std::move(cache); }
    // Off: network images are always downloaded, the download starting at
    // once on the calling (main) thread (the film viewer's photos).
    bool usesCache() const { return usesCache_; }
    void setUsesCache(bool uses) { usesCache_ = uses; }

    // The running download of that image, or none, and the bytes it has
    // brought so far.
    const std::shared_ptr<net::URLConnection>& connection(Size size) const { return slot(size).connection; }
    const std::shared_ptr<net::URLConnection>& thumbConnection() const { return thumb_.connection; }
    const std::shared_ptr<net::URLConnection>& fullsizeConnection() const { return full_.connection; }
    const base::Data& thumbData() const { return thumb_.data; }
    const base::Data& fullsizeData() const { return full_.data; }

    // The download callbacks; a connection that serves neither image
    // changes nothing.
    void connectionDidReceiveResponse(net::URLConnection& connection,
                                      const std::shared_ptr<const net::URLResponse>& response);
    void connectionDidReceiveData(net::URLConnection& connection, const base::Data& data);
    void connectionDidFinishLoading(net::URLConnection& connection);
    void connectionDidFailWithError(net::URLConnection& connection, const fnd::Error& error);

private:
    struct Slot {
        bool loading = false;
        bool loaded = false;
        std::string url;
        ui::ImagePtr image;
        base::Data data;
        std::shared_ptr<net::URLConnection> connection;
        // Counts loads and unloads; a background result carries the value
        // of its load and is dropped when it no longer matches.
        std::uint64_t generation = 0;
    };

    VekTaGalleryPhoto(bool useNetwork, std::string thumb, std::string full,
                      std::weak_ptr<VekTaGalleryPhotoDelegate> delegate);
    Slot& slot(Size size) { return size == Size::Thumbnail ? thumb_ : full_; }
    const Slot& slot(Size size) const { return size == Size::Thumbnail ? thumb_ : full_; }
    Slot* slotFor(const net::URLConnection& connection);
    Size sizeOf(const Slot& s) const { return &s == &thumb_ ? Size::Thumbnail : Size::Fullsize; }

    void load(Size size);
    void unload(Size size);
    void lookUpInBackground(Size size);
    void readFileInBackground(Size size);
    void finishBackgroundLoad(Size size, std::uint64_t generation, ui::ImagePtr image, bool foundOrRead);
    void startDownload(Size size);
    void dropDownload(Slot& s);
    void finish(Size size, ui::ImagePtr image, bool loaded);
    void reportWillLoad(Size size);
    void report(Size size);
    void updateActivityIndicator();
    std::shared_ptr<VekTaGalleryCacheProtocal> effectiveCache() const;

    bool useNetwork_;
    bool usesCache_ = true;
    Slot thumb_;
    Slot full_;
    std::weak_ptr<VekTaGalleryPhotoDelegate> delegate_;
    std::uint64_t tag_ = 0;
    std::shared_ptr<VekTaGalleryCacheProtocal> cache_;
};
