#include "app/news/News.h"


#include "app/account/InforResource.h"
#include "app/storage/DataBase.h"
#include "app/storage/Resource.h"
#include "platform/runloop/Clock.h"

void News::describeFields(ModelFieldList<News>& f) {
    f.field("newsId", &News::newsId)
        .field("title", &News::title)
        .field("subhead", &News::subhead)
        .field("summary", &News::summary)
        .field("content", &News::content)
        .field("linkUrl", &News::linkUrl)
        .field("author", &News::author)
        .field("source", &News::source)
        .field("address", &News::address)
        .field("date", &News::date)
        .field("updatedDate", &News::updatedDate)
        .field("photo", &News::photo)
        .field("photo1", &News::photo1)
        .field("photo2", &News::photo2)
        .field("isImgeNews", &News::isImgeNews)
        .field("pics", &News::pics)
        .field("commentCount", &News::commentCount)
        .field("channelId", &News::channelId)
        .field("subjectId", &News::subjectId)
        .field("index", &News::index)
        .field("favoriteDate", &News::favoriteDate)
        .field("videoIphoneURL", &News::videoIphoneURL)
        .field("zhiduoxingId", &News::zhiduoxingId)
        .field("userID", &News::userID)
        .field("snId", &News::snId)
        .field("type", &News::type)
        .field("link", &News::link)
        .field("sharedImageURL", &News::sharedImageURL);
}

void News::fillFromReply(const base::Dictionary& reply) {
    for (const auto& [key, value] : reply) {
        const base::Value* nested = value.isDictionary() ? &value : nullptr;
        if (nested && key.find("zhiduoxingListImage") != std::string::npos) {
            image_Image = DicElement::elementWithDic<ImageShow>(nested);
        } else if (nested && key.find("image") != std::string::npos) {
            // The test is case-sensitive, so only "image" itself names one of
            // the three picture fields.
            if (key == "image") image_Image = DicElement::elementWithDic<ImageShow>(nested);
        } else {
            setValue(value.isNull() ? base::Value("") : value, key);
        }
    }
}

std::string News::favouriteOwnerId() {
    auto user = InforResource::getPersonalInfo();
    if (user && user->hasUsableUserId()) return user->userId();
    return "0000";
}

bool News::isRead() const {
    return Resource::sharedResource()->db()->isRead(*this);
}

void News::addToRead() {
    address = "1";
    Resource::sharedResource()->db()->addNewsToRead(*this);
}

bool News::isFavorite() {
    userID = favouriteOwnerId();
    return Resource::sharedResource()->db()->isFavorite(*this, *userID);
}

void News::addToFavorite() {
    favoriteDate = static_cast<std::int64_t>(rt::now().timeIntervalSince1970());
    userID = favouriteOwnerId();
    Resource::sharedResource()->db()->addNewsToFavorite(*this);
}

void News::removeFromFavorite() {
    favoriteDate = 0;
    Resource::sharedResource()->db()->removeNewsFromFavorite(*this);
}

void News::updateToDB() const {
    Resource::sharedResource()->db()->updateNewsContentToDB(*this);
}
