/*
 * Fills one item's picture list from one of three sources and tells observers when there is
 * something to show. getNewsByID picks between a GET of the item's address and the old service;
 * getPics takes pictures the caller already has. The replies arrive in pictureListReplied and
 * wsopt, and all three routes append through appendPicture and end in updateReady. Nothing here
 * empties the list, so a second load adds to the first. The last part writes the model to a keyed
 * archive and reads it back.
 */
#include "app/news/imagenews/ImageNewsDetailModel.h"

#include "app/network/NullSafe.h"
#include "app/network/QVHTTPRequestEngine.h"
#include "app/storage/DownloadOperation.h"
#include "platform/base/Guard.h"

// The plain pointer names the delegate here because weak pointers to the model have already
// expired once its destructor runs.
ImageNewsDetailModel::~ImageNewsDetailModel() { DownloadOperation::cancelDownloadByDelegate(this); }

ImageNewsDetailModel::ObserverToken ImageNewsDetailModel::observeReady(ReadyObserver observer) {
    return readyObservers_.add(std::move(observer));
}

// Every load that leaves pictures sets bReady again and tells the
// observers, so pictures added by a later load reach the gallery too.
void ImageNewsDetailModel::updateReady() {
    // A load that brought nothing tells nobody and leaves bReady as it was.
    if (news.empty()) return;
    bReady_ = true;
    readyObservers_.tell(bReady_);
}

// ---- loading ----

void ImageNewsDetailModel::getNewsByID(const std::string& newsId, const std::string& address) {
    newsID = newsId;
    link = address;
    auto engine = QVHTTPRequestEngine::getInstance();
    // The click is counted before the source is chosen, so it is reported even when nothing can be
    // loaded. An empty id is sent as no id.
    engine->clickCount(kImageNewsClickType, newsId.empty() ? std::nullopt : std::optional<std::string>(newsId));
    // Without an address the id alone decides: "12" goes to the old service, while an empty id
    // ends here with no request.
    if (address.empty()) {
        if (!newsId.empty()) askOldServiceById();
        return;
    }
    // The pending request holds the model only weakly, so it does not keep a closed item alive.
    std::weak_ptr<ImageNewsDetailModel> weak = weak_from_this();
    engine->getImageNewsDetailList(address,
                                   base::guard(weak, [](ImageNewsDetailModel& model, const QVHTTPRequestOperation::Pointer&,
                                                        const QVHTTPRequestOperation::ResponseObject& reply) {
                                       if (reply) model.pictureListReplied(*reply);
                                   }),
                                   {});
}

void ImageNewsDetailModel::askOldServiceById() {
    auto operation = WSOperation::operationWithType(kGetImageNewsByIdMethod, weak_from_this());
    operation->addPostData("newsId", base::Value(newsID));
    operation->doAsyncConnnect();
}

void ImageNewsDetailModel::pictureListReplied(const base::Value& reply) {
    if (!reply.isDictionary()) return;
    const base::Dictionary data = dictionaryObjectForKey(reply, "data");
    shareLink = stringObjectForKey(data, "share_link");
    for (const auto& picture : arrayObjectForKey(data, "list")) {
        appendPicture(ImageNewModel::plainTextOrEmpty(picture.find("caption")),
                      ImageNewModel::plainTextOrEmpty(picture.find("imgurl")));
    }
    updateReady();
}

// Works without a request: observers are told before this returns, so they must be registered
// before the call.
void ImageNewsDetailModel::getPics(const base::Array& pictures) {
    for (const auto& picture : pictures) {
        appendPicture(ImageNewModel::plainTextOrEmpty(picture.find("picstitle")),
                      ImageNewModel::plainTextOrEmpty(picture.find("picmsurl")));
    }
    updateReady();
}

void ImageNewsDetailModel::wsopt(WSOperation& operation, const base::Value& info) {
    if (operation.optType() == kGetImageNewsByIdMethod) {
        // Only an unset list picture is filled in. One set by the opener stays, even if it is an
        // empty string.
        if (!imageURL) {
            const base::Dictionary image = dictionaryObjectForKey(dictionaryObjectForKey(info, "list"), "image");
            imageURL = ImageNewModel::plainTextOrEmpty(image.find("src"));
        }
        // This is the only route that gives pictures an id and a thumbnail address; the other two
        // leave both empty.
        for (const auto& picture : arrayObjectForKey(info, "list2")) {
            appendPicture(ImageNewModel::plainTextOrEmpty(picture.find("description")),
                          ImageNewModel::plainTextOrEmpty(picture.find("src")), saveObject(picture.find("imagenewsListId")),
                          ImageNewModel::plainTextOrEmpty(picture.find("smallsrc")));
        }
    }
    updateReady();
}

std::string ImageNewsDetailModel::saveObject(const base::Value* value) { return ImageNewModel::textOrEmpty(value); }

void ImageNewsDetailModel::appendPicture(std::string caption, std::string address, std::string id, std::string thumb) {
    auto picture = ImageNewModel::create();
    picture->title = std::move(caption);
    picture->imageURL = std::move(address);
    picture->newsID = std::move(id);
    picture->thumbURL = std::move(thumb);
    news.push_back(std::move(picture));
}

// ---- archiving ----

void ImageNewsDetailModel::encodeWithCoder(fnd::KeyedArchiver& coder) const {
    base::Array pictures;
    for (const auto& picture : news) pictures.push_back(base::Value(std::static_pointer_cast<base::Object>(picture)));
    coder.encodeObject(base::Value(std::move(pictures)), "news");
    coder.encodeObject(base::Value(newsID), "newsID");
    coder.encodeObject(base::Value(title), "title");
    // An unset picture is written as no key at all, which lets initWithCoder tell it from an empty
    // address.
    if (imageURL) coder.encodeObject(base::Value(*imageURL), "imageURL");
    coder.encodeObject(base::Value(userID), "userID");
}

std::shared_ptr<base::Object> ImageNewsDetailModel::initWithCoder(const fnd::KeyedUnarchiver& coder) {
    auto model = create();
    const auto text = [&coder](std::string_view key) { return ImageNewModel::decodedText(coder, key); };
    model->newsID = text("newsID");
    model->title = text("title");
    if (coder.containsValueForKey("imageURL")) model->imageURL = text("imageURL");
    model->userID = text("userID");
    const base::Value pictures = coder.decodeObjectForKey("news");
    if (const base::Array* list = pictures.asArray()) {
        // Elements of another class are skipped. The pictures go straight into the list without
        // updateReady, so a restored model has its pictures while bReady is still false.
        for (const auto& element : *list) {
            if (auto picture = element.asObject<ImageNewModel>()) model->news.push_back(std::move(picture));
        }
    }
    return model;
}

void ImageNewsDetailModel::registerArchivable() {
    // Records contain pictures, so both classes have to be registered before an archive is read.
    ImageNewModel::registerArchivable();
    fnd::ArchivableClasses::registerClass("ImageNewsDetailModel", &ImageNewsDetailModel::initWithCoder);
}
