#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include <mutex>

#include "app/network/DicElement.h"
#include "app/storage/DownloadOperation.h"
#include "platform/ui/image/Image.h"

// One picture of a news item, subject, advert or weather icon, with the
// image once it is downloaded or read from the application database (table
// Image, keyed by imageId).
//
// The picture downloads from src through the shared download queue
// (asyncLoadImage); the outcome arrives on the main thread and is announced
// with "ImageDidLoadNotification" (object: the record). A record that goes
// away cancels its download.
class ImageShow : public ModelClass<ImageShow, DicElement>,
                  public DownloadOperationDelegate,
                  public std::enable_shared_from_this<ImageShow> {
public:
    static constexpr std::string_view kDidLoadNotification = "ImageDidLoadNotification";
    static constexpr std::string_view kLoadErrorKey = "kImageLoadError";

    enum class LoadState : std::int32_t { None = 0, Loaded = 1, Loading = 2, Failed = 3 };
    enum class Reload { No, Yes };

    std::optional<std::string> imageId;
    std::optional<std::string> imageTypeId;
    std::optional<std::string> itemId;
    std::optional<std::string> caption;
    std::optional<std::string> src;
    std::optional<std::string> alt;
    std::optional<std::string> linkUrl;
    std::optional<std::string> createdDate;
    std::optional<std::string> modifiedDate;
    double width = 0;
    double height = 0;
    // The picture kind kept in the database (1: weather icon); a reply never
    // sets it.
    std::int32_t type = 0;

    static void describeFields(ModelFieldList<ImageShow>& f);

    // Fills from the reply, then looks the picture up in the database; the
    // type is 0 whatever the reply held.
    void fillFromReply(const base::Dictionary& reply) override;

    const ui::ImagePtr& image() const { return image_; }
    // A picture marks the record loaded; taking it away marks it not loaded,
    // unless a download is under way.
    void setImage(ui::ImagePtr image);
    LoadState loadState() const { return loadState_; }
    void setLoadState(LoadState state) { loadState_ = state; }

    // The held picture, or (when none is held or Reload::Yes) the one the
    // database keeps under imageId.
    ui::ImagePtr queryImage(Reload reload);

    // Writes the whole row (nothing without an imageId).
    void saveToDB() const;
    // Replaces the stored picture of the row (nothing without an imageId).
    void updateToDB() const;

    bool hasImageId() const { return imageId && !imageId->empty(); }

    ~ImageShow() override;

    // Queues a download of src unless the picture is loaded or loading.
    // Made through create(), so the download can hold the record weakly.
    void asyncLoadImage();
    // Downloads src on the calling thread (a worker) unless the database
    // already holds the picture.
    void syncLoadImage();
    // Cancels the downloads this record waits for.
    void cancelLoad();
    // The download's answers.
    void operation(DownloadOperation& operation, const base::Data& data) override;
    bool operation(DownloadOperation& operation, const fnd::Error& error) override;
    // Posts "ImageDidLoadNotification" on the main thread, with the error
    // under "kImageLoadError" when there is one.
    void postNotificationWithErr(const std::optional<fnd::Error>& error);

private:
    // Guards the load's state test and start.
    std::mutex loadMutex_;
    std::uint64_t loadIndex_ = 0;

    ui::ImagePtr image_;
    std::atomic<LoadState> loadState_{LoadState::None};
};
