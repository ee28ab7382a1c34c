/*
 * Loads the two images of a photo through one set of steps, each image having its own slot of
 * flags, bytes and connection. load picks the source: a bundle file, a cache look-up that goes on
 * to a download when it finds nothing, or a download straight away. finish ends each path by
 * setting the slot's state and then telling the delegate. Late results are sorted out in two ways:
 * background work carries the slot's generation, and connection callbacks are matched to a slot by
 * the connection's identity.
 */
#include "app/kit/gallery/VekTaGalleryPhoto.h"

#include "app/kit/gallery/VekTaGalleryCacheProtocal.h"
#include "app/kit/gallery/WeakConnectionDelegate.h"
#include "platform/base/Format.h"
#include "platform/base/Guard.h"
#include "platform/foundation/Bundle.h"
#include "platform/net/NetworkActivity.h"
#include "platform/net/URL.h"
#include "platform/net/URLConnection.h"
#include "platform/net/URLRequest.h"
#include "platform/runloop/Thread.h"

VekTaGalleryPhoto::VekTaGalleryPhoto(bool useNetwork, std::string thumb, std::string full,
                                     std::weak_ptr<VekTaGalleryPhotoDelegate> delegate)
    : useNetwork_(useNetwork), delegate_(std::move(delegate)) {
    thumb_.url = std::move(thumb);
    full_.url = std::move(full);
}

std::shared_ptr<VekTaGalleryPhoto> VekTaGalleryPhoto::initWithThumbnailUrl(
    std::string thumbnailUrl, std::string fullsizeUrl, std::weak_ptr<VekTaGalleryPhotoDelegate> delegate) {
    return std::shared_ptr<VekTaGalleryPhoto>(
        new VekTaGalleryPhoto(true, std::move(thumbnailUrl), std::move(fullsizeUrl), std::move(delegate)));
}

std::shared_ptr<VekTaGalleryPhoto> VekTaGalleryPhoto::initWithThumbnailPath(
    std::string thumbnailPath, std::string fullsizePath, std::weak_ptr<VekTaGalleryPhotoDelegate> delegate) {
    return std::shared_ptr<VekTaGalleryPhoto>(
        new VekTaGalleryPhoto(false, std::move(thumbnailPath), std::move(fullsizePath), std::move(delegate)));
}

VekTaGalleryPhoto::~VekTaGalleryPhoto() {
    delegate_.reset();
    // Read before dropDownload empties both connections. A photo with no download leaves the
    // shared indicator as it is.
    const bool downloading = thumb_.connection || full_.connection;
    dropDownload(thumb_);
    dropDownload(full_);
    if (downloading) net::NetworkActivity::setIndicatorVisible(net::Visible::No);
}

// Finds the slot by the connection object's identity. A connection already dropped from its slot
// matches neither, and the callbacks then return without effect.
VekTaGalleryPhoto::Slot* VekTaGalleryPhoto::slotFor(const net::URLConnection& connection) {
    if (thumb_.connection.get() == &connection) return &thumb_;
    if (full_.connection.get() == &connection) return &full_;
    return nullptr;
}

void VekTaGalleryPhoto::load(Size size) {
    Slot& s = slot(size);
    // loaded can be true with no image, after a missing file or bytes that did not decode; such a
    // slot is tried again only after an unload.
    if (s.loading || s.loaded) return;
    s.loading = true;
    // A first load makes this 1, an unload 2 and a second load 3, so a look-up from the first
    // load, carrying 1, is dropped although the slot is loading again.
    ++s.generation;
    reportWillLoad(size);
    if (!useNetwork_) {
        readFileInBackground(size);
    } else if (usesCache_) {
        lookUpInBackground(size);
    } else {
        startDownload(size);
    }
}

void VekTaGalleryPhoto::unload(Size size) {
    Slot& s = slot(size);
    // Noted before the drop clears it. The indicator is updated last because that step reads the
    // loading flags.
    const bool downloading = s.connection != nullptr;
    dropDownload(s);
    s.loading = false;
    s.loaded = false;
    s.image.reset();
    ++s.generation;  // a look-up still on its way is dropped
    if (downloading) updateActivityIndicator();
}

void VekTaGalleryPhoto::lookUpInBackground(Size size) {
    const Slot& s = slot(size);
    auto cache = effectiveCache();
    // Key and generation are copied here on the calling thread, so the new thread does not read
    // the slot. The weak pointer lets the photo go while the look-up runs.
    rt::Thread::detach([weak = weak_from_this(), cache, key = s.url, size, generation = s.generation] {
        ui::ImagePtr image = cache ? cache->imageForKey(key) : nullptr;
        rt::performOnMainThread(base::guard(weak, [size, generation, image](VekTaGalleryPhoto& photo) {
            photo.finishBackgroundLoad(size, generation, image, image != nullptr);
        }));
    });
}

void VekTaGalleryPhoto::readFileInBackground(Size size) {
    const std::string path = base::format("%@/%@", fnd::Bundle::mainBundle()->bundlePath(), slot(size).url);
    rt::Thread::detach([weak = weak_from_this(), path, size, generation = slot(size).generation] {
        ui::ImagePtr image = ui::Image::imageWithContentsOfFile(path);
        rt::performOnMainThread(base::guard(weak, [size, generation, image](VekTaGalleryPhoto& photo) {
            // Passes true even when the read gave no image: a bundle file has no download to fall
            // back on, so the load ends here.
            photo.finishBackgroundLoad(size, generation, image, true);
        }));
    });
}

// Main thread: the look-up or file read of a load that is still wanted.
void VekTaGalleryPhoto::finishBackgroundLoad(Size size, std::uint64_t generation, ui::ImagePtr image,
                                             bool foundOrRead) {
    Slot& s = slot(size);
    if (s.generation != generation || !s.loading) return;
    if (foundOrRead) {
        finish(size, std::move(image), true);
        return;
    }
    startDownload(size);
}

void VekTaGalleryPhoto::startDownload(Size size) {
    Slot& s = slot(size);
    dropDownload(s);
    s.data.clear();
    auto forwarder = std::make_shared<WeakConnectionDelegate<VekTaGalleryPhoto>>(weak_from_this());
    s.connection = net::URLConnection::create(net::URLRequest(net::URL::withString(s.url)), forwarder);
}

void VekTaGalleryPhoto::dropDownload(Slot& s) {
    // Cancelled before release, because connection() hands out shared pointers and another owner
    // could keep it running.
    if (s.connection) s.connection->cancel();
    s.connection.reset();
    s.data.clear();
}

void VekTaGalleryPhoto::connectionDidReceiveResponse(net::URLConnection& connection,
                                                     const std::shared_ptr<const net::URLResponse>&) {
    Slot* s = slotFor(connection);
    if (!s) return;
    // Each reply starts the bytes afresh, so when a redirect's reply comes first only the last
    // body gets decoded.
    s->data.clear();
    net::NetworkActivity::setIndicatorVisible(net::Visible::Yes);
}

void VekTaGalleryPhoto::connectionDidReceiveData(net::URLConnection& connection, const base::Data& data) {
    Slot* s = slotFor(connection);
    if (!s) return;
    s->data.insert(s->data.end(), data.begin(), data.end());
    net::NetworkActivity::setIndicatorVisible(net::Visible::Yes);
}

void VekTaGalleryPhoto::connectionDidFinishLoading(net::URLConnection& connection) {
    Slot* s = slotFor(connection);
    if (!s) return;
    const Size size = sizeOf(*s);
    ui::ImagePtr image = ui::Image::imageWithData(base::toString(s->data));
    // What the bytes gave, a picture or none, is offered to the cache under
    // the address; the cache decides what it keeps of none.
    if (usesCache_) {
        if (auto cache = effectiveCache()) cache->setImage(image, s->url);
    }
    // The delegate may let go of the last reference to this photo during finish, and
    // updateActivityIndicator still needs it afterwards. The connection is released before the
    // report, so an unload made by the delegate finds nothing to cancel.
    auto keepAlive = shared_from_this();
    s->connection.reset();
    s->data.clear();
    finish(size, std::move(image), true);
    updateActivityIndicator();
}

void VekTaGalleryPhoto::connectionDidFailWithError(net::URLConnection& connection, const fnd::Error&) {
    Slot* s = slotFor(connection);
    if (!s) return;
    const Size size = sizeOf(*s);
    auto keepAlive = shared_from_this();
    s->connection.reset();
    s->data.clear();
    // Not loaded: a later load asks again. The report lets the page stop
    // its spinner.
    finish(size, nullptr, false);
    updateActivityIndicator();
}

void VekTaGalleryPhoto::finish(Size size, ui::ImagePtr image, bool loaded) {
    Slot& s = slot(size);
    s.image = std::move(image);
    s.loaded = loaded;
    s.loading = false;
    report(size);
}

void VekTaGalleryPhoto::reportWillLoad(Size size) {
    // Locked for the length of the call. With no delegate left the report is skipped and the load
    // still runs.
    auto d = delegate();
    if (!d) return;
    const std::string& url = slot(size).url;
    if (useNetwork_) {
        if (size == Size::Thumbnail) d->galleryPhotoWillLoadThumbnailFromUrl(*this, url);
        else d->galleryPhotoWillLoadFullsizeFromUrl(*this, url);
    } else {
        if (size == Size::Thumbnail) d->galleryPhotoWillLoadThumbnailFromPath(*this, url);
        else d->galleryPhotoWillLoadFullsizeFromPath(*this, url);
    }
}

void VekTaGalleryPhoto::report(Size size) {
    auto d = delegate();
    if (!d) return;
    // A copy: the delegate may unload the image while it is told of it.
    const ui::ImagePtr image = slot(size).image;
    if (size == Size::Thumbnail) d->galleryPhotoDidLoadThumbnail(*this, image);
    else d->galleryPhotoDidLoadFullsize(*this, image);
}

// The indicator goes off once neither image of this photo is loading.
void VekTaGalleryPhoto::updateActivityIndicator() {
    // Needs finish or unload to have cleared the flag first. A thumbnail done while the full-size
    // image still loads leaves the indicator on.
    if (!thumb_.loading && !full_.loading) net::NetworkActivity::setIndicatorVisible(net::Visible::No);
}

std::shared_ptr<VekTaGalleryCacheProtocal> VekTaGalleryPhoto::effectiveCache() const {
    return cache_ ? cache_ : vekTaSharedGalleryCache();
}
