#include "app/news/ImageShow.h"

#include "app/storage/DataBase.h"
#include "app/storage/Resource.h"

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
    if (image_) loadState_ = LoadState::Loaded;
    else if (loadState_ != LoadState::Loading) loadState_ = LoadState::None;
}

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
