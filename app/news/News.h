#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <atomic>
#include <mutex>

#include "app/network/DicElement.h"
#include "app/news/ImageShow.h"
#include "app/storage/WSOperation.h"
#include "platform/net/URL.h"

// One news item as the lists, details, favourites and the application
// database carry it. Texts are missing (not empty) when a stored column was
// NULL.
//
// The body loads from the old web service (asyncLoadContent); the reply or
// the failure arrives on the main thread and is announced with
// "NewsDidLoadContentNotification" (object: the record). A record that goes
// away cancels its load.
class News : public ModelClass<News, DicElement>,
             public WSOperationDelegate,
             public std::enable_shared_from_this<News> {
public:
    static constexpr std::string_view kDidLoadContentNotification = "NewsDidLoadContentNotification";
    static constexpr std::string_view kLoadContentErrorKey = "kNewsLoadContentError";
    // The old web service's method "GetNewsById".
    static constexpr std::int32_t kGetNewsByIdMethod = 8;

    enum class LoadState : std::int32_t { NotLoaded = 0, Loaded = 1, Loading = 2, Failed = 3 };

    std::optional<std::string> newsId;
    std::optional<std::string> title;
    std::optional<std::string> subhead;
    std::optional<std::string> summary;
    // The body (or, in lists, the digest). didGetDetail() tells whether one
    // was set.
    std::optional<std::string> content;
    std::optional<std::string> linkUrl;
    std::optional<std::string> author;
    std::optional<std::string> source;
    // The read mark: "1" once the item was opened.
    std::optional<std::string> address;
    std::optional<std::string> date;
    // Replaced by the time of storing (whole seconds since 1970) when the
    // item is first stored.
    std::optional<std::string> updatedDate;
    std::optional<std::string> photo, photo1, photo2;
    std::optional<std::string> isImgeNews;
    base::Array pics;
    std::shared_ptr<ImageShow> bigImage_Image;
    std::shared_ptr<ImageShow> contentImage_Image;
    std::shared_ptr<ImageShow> image_Image;
    // −1 until a count is set.
    std::int64_t commentCount = -1;
    std::optional<std::string> channelId;
    std::optional<std::string> subjectId;
    // Read and written from any thread.
    std::atomic<LoadState> loadState{LoadState::NotLoaded};
    // Position in its list page.
    std::int64_t index = 0;
    // Seconds since 1970 at which it became a favourite; 0: none.
    std::int64_t favoriteDate = 0;
    std::optional<std::string> videoIphoneURL;
    std::optional<std::string> zhiduoxingId;
    // Owner of the favourite: the signed-in user's id, or "0000".
    std::optional<std::string> userID;
    std::optional<std::string> snId;
    std::int64_t type = 0;
    std::optional<std::string> link;
    std::optional<std::string> sharedImageURL;

    static void describeFields(ModelFieldList<News>& f);

    // Fills from the reply; a dictionary under a key holding "image" becomes
    // the picture record of that key followed by "_Image" ("image" fills
    // image_Image), one under "zhiduoxingListImage" fills image_Image.
    void fillFromReply(const base::Dictionary& reply) override;

    void setContent(std::optional<std::string> text) { content = std::move(text); }
    bool didGetDetail() const { return content.has_value(); }
    bool isBigNews() const { return bigImage_Image != nullptr; }

    // The read mark and favourites, through the shared database.
    bool isRead() const;
    void addToRead();
    bool isFavorite();
    void addToFavorite();
    void removeFromFavorite();
    // Writes the body, the content picture's id and the comment count into
    // the stored row, then that picture's stored image.
    void updateToDB() const;

    // The owner of favourites: the signed-in user's id, or "0000" when
    // nobody (or an unusable id) is signed in.
    static std::string favouriteOwnerId();

    ~News() override;

    // Loads the body unless it is loaded or loading: asks "GetNewsById" for
    // the item (its id as a number, plain text off) and marks it loading.
    // Made through create(), so the call can hold the record weakly.
    void asyncLoadContent();
    // The old web service's answers.
    void wsopt(WSOperation& operation, const base::Value& info) override;
    bool wsopt(WSOperation& operation, const fnd::Error& error) override;
    // Posts "NewsDidLoadContentNotification" on the main thread, with the
    // error under "kNewsLoadContentError" when there is one.
    void postNotificationWithErr(const std::optional<fnd::Error>& error);

    // The item as a stand-alone HTML page; nothing without content.
    std::optional<std::string> toHtml() const;
    // The file address of the bundle's "article.html", the page's base.
    static const net::URL& baseUrl();
    // "data:image/png;base64,…" of the picture; nothing without PNG data.
    static std::optional<std::string> base64SrcFrom(const ui::ImagePtr& image);
    // The picture body images show until theirs is loaded.
    static constexpr std::string_view kContentImagePlaceholder = "news_content_image_default.png";

private:
    // Guards the load's state test and start.
    std::mutex loadMutex_;
    std::weak_ptr<WSOperation> loading_;
};
