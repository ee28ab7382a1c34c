/*
 * Keeps one picture in step between memory, the database row under imageId and the address in src.
 * Each way of getting a picture ends in setImage, which also settles loadState_; a downloaded one
 * is then written back with updateToDB. asyncLoadImage queues the download and returns, and one of
 * the two operation methods later takes the answer, while syncLoadImage does the work on the
 * calling thread and posts no notification.
 */
#include "app/news/ImageShow.h"

#include "app/news/LoadError.h"
#include "app/storage/DataBase.h"
#include "app/storage/DownloadManager.h"
#include "app/storage/Resource.h"
#include "app/util/TextURLConversions.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/net/URLConnection.h"
#include "platform/runloop/Thread.h"

void ImageShow::describeFields(ModelFieldList<ImageShow>& f) {
    f.field("imageId", &ImageShow::imageId)
        .field("imageTypeId", &ImageShow::imageTypeId)
        .field("itemId", &ImageShow::itemId)
        .field("caption", &ImageShow::caption)
        .field("src", &ImageShow::src)
        .field("alt", &ImageShow::alt)
        .field("linkUrl", &ImageShow::linkUrl)
        .field("createdDate", &ImageShow::createdDate)
        .field("modifiedDate", &ImageShow::modifiedDate)
        .field("width", &ImageShow::width)
        .field("height", &ImageShow::height);
}

void ImageShow::fillFromReply(const base::Dictionary& reply) {
    DicElement::fillFromReply(reply);
    queryImage(Reload::Yes);
    loadState_ = image_ ? LoadState::Loaded : LoadState::None;
    type = 0;
}

void ImageShow::setImage(ui::ImagePtr image) {
    image_ = std::move(image);
    // Tested before the state changes: a picture that arrives another way makes the queued
    // download pointless.
    if (image_ && loadState_ == LoadState::Loading) cancelLoad();
    // Clearing the picture during a load keeps Loading, so asyncLoadImage does not queue a second
    // download.
    if (image_) loadState_ = LoadState::Loaded;
    else if (loadState_ != LoadState::Loading) loadState_ = LoadState::None;
}

// Reload::Yes replaces the held picture even when the database has none, so the result can be
// null.
ui::ImagePtr ImageShow::queryImage(Reload reload) {
    if (image_ && reload == Reload::No) return image_;
    if (!hasImageId()) {
        setImage(nullptr);
        return nullptr;
    }
    setImage(Resource::sharedResource()->db()->UIImageByID(*imageId));
    return image_;
}

void ImageShow::saveToDB() const {
    Resource::sharedResource()->db()->saveImage(*this);
}

void ImageShow::updateToDB() const {
    Resource::sharedResource()->db()->updateImage(*this);
}

// ---- loading the picture ----

ImageShow::~ImageShow() {
    // Stops the download still queued; its answer could reach nobody anyway.
    if (loadState_ != LoadState::Loading || loadIndex_ == 0) return;
    // Matches by index, because weak pointers to this record have already expired by the time its
    // destructor runs.
    for (const auto& operation : DownloadManager::defaultManager()->pendingOperations()) {
        if (operation->optIndex() == loadIndex_) operation->cancel();
    }
}

void ImageShow::asyncLoadImage() {
    std::lock_guard lock(loadMutex_);
    if (loadState_ == LoadState::Loaded || loadState_ == LoadState::Loading) return;
    cancelLoad();
    loadIndex_ = DownloadManager::defaultManager()->addURLStr(src.value_or(std::string()), weak_from_this(), std::nullopt);
    loadState_ = LoadState::Loading;
}

void ImageShow::syncLoadImage() {
    // Reload::Yes passes over the picture in memory: only one stored in the database saves the
    // download.
    if (!src || queryImage(Reload::Yes)) return;
    auto reply = net::URLConnection::sendSynchronousRequest(ToNSURLRequest::toURLRequest(*src));
    auto picture = reply.data ? ui::Image::imageWithData(base::toString(*reply.data)) : nullptr;
    setImage(picture);
    if (!picture) return;
    updateToDB();
    loadState_ = LoadState::Loaded;
}

void ImageShow::cancelLoad() {
    DownloadOperation::cancelDownloadByDelegate(this);
}

void ImageShow::operation(DownloadOperation&, const base::Data& data) {
    auto picture = ui::Image::imageWithData(base::toString(data));
    if (!picture) {
        // Nothing to show and nothing announced, but a later load may try
        // again rather than wait for a download that has ended.
        loadState_ = LoadState::Failed;
        return;
    }
    setImage(std::move(picture));
    updateToDB();
    loadState_ = LoadState::Loaded;
    // Posted last, so observers find the picture and the Loaded state in place.
    postNotificationWithErr(std::nullopt);
}

bool ImageShow::operation(DownloadOperation&, const fnd::Error& error) {
    loadState_ = LoadState::Failed;
    postNotificationWithErr(error);
    return true;
}

void ImageShow::postNotificationWithErr(const std::optional<fnd::Error>& error) {
    postLoadNotification(kDidLoadNotification, shared_from_this(), kLoadErrorKey, error);
}
