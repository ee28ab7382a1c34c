#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/news/imagenews/ImageNewModel.h"
#include "app/news/imagenews/ObserverList.h"
#include "app/storage/WSOperation.h"
#include "platform/base/Object.h"
#include "platform/foundation/KeyedArchiver.h"

// The pictures of one image news item and what the gallery shows with
// them: the item's id, title, list picture, share address, and the user
// who kept it as a favourite. Loading comes from the item's picture-list
// address (a GET of the address itself: "data" → "share_link" and "list" of
// "caption" and "imgurl"), from pictures already known (`getPics`), or, for
// an item known only by its id, from the old web service's
// "GetImageNewsById". `bReady` turns true once the first pictures are in;
// a list without pictures leaves it false.
//
// Observers of `bReady` hold the token observeReady() returns: the
// observation lasts as long as the token does.
//
// Main thread only. Archived (favourites store) under "news", "newsID",
// "title", "imageURL" and "userID".
class ImageNewsDetailModel : public base::Object,
                             public fnd::Coding,
                             public WSOperationDelegate,
                             public std::enable_shared_from_this<ImageNewsDetailModel> {
public:
    using ReadyObserver = ObserverList<bool>::Observer;
    using ObserverToken = ObserverList<bool>::Token;

    // The old web service's method "GetImageNewsById".
    static constexpr std::int32_t kGetImageNewsByIdMethod = 10;
    // The click statistics' type of an image news item.
    static constexpr std::int64_t kImageNewsClickType = 3;

    static std::shared_ptr<ImageNewsDetailModel> create() {
        return std::shared_ptr<ImageNewsDetailModel>(new ImageNewsDetailModel());
    }
    ~ImageNewsDetailModel() override;
    std::string className() const override { return "ImageNewsDetailModel"; }

    std::vector<std::shared_ptr<ImageNewModel>> news;
    std::string newsID;
    std::string title;
    // The item's list picture; unset until a caller or the old service gives one.
    std::optional<std::string> imageURL;
    std::string userID;
    std::string link;
    std::string shareLink;

    bool bReady() const { return bReady_; }
    // Calls `observer` on every change of bReady while the token lives.
    [[nodiscard]] ObserverToken observeReady(ReadyObserver observer);

    // Keeps both, reports the click (type 3) and asks for the picture list:
    // the address itself, or "GetImageNewsById" when there is no address.
    void getNewsByID(const std::string& newsId, const std::string& address);
    // Pictures already known: each element's "picstitle" and "picmsurl".
    void getPics(const base::Array& pictures);
    // The value's text, or "" when it is missing or null.
    static std::string saveObject(const base::Value* value);

    void wsopt(WSOperation& operation, const base::Value& info) override;

    void encodeWithCoder(fnd::KeyedArchiver& coder) const override;
    static std::shared_ptr<base::Object> initWithCoder(const fnd::KeyedUnarchiver& coder);
    static void registerArchivable();

private:
    ImageNewsDetailModel() = default;
    void pictureListReplied(const base::Value& reply);
    void appendPicture(std::string caption, std::string address, std::string id = {}, std::string thumb = {});
    void updateReady();
    void askOldServiceById();

    bool bReady_ = false;
    ObserverList<bool> readyObservers_;
};
