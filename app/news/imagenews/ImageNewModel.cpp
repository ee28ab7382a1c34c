/*
 * Writes a picture item to an archive and reads it back, and turns reply fields into the text an
 * item keeps.
 */
#include "app/news/imagenews/ImageNewModel.h"

std::string ImageNewModel::decodedText(const fnd::KeyedUnarchiver& coder, std::string_view key) {
    const base::Value value = coder.decodeObjectForKey(key);
    const std::string* text = value.asString();
    return text ? *text : std::string();
}

std::string ImageNewModel::textOrEmpty(const base::Value* value) {
    if (value == nullptr || value->isNull()) return {};
    // A number is kept here through its description, which suits ids; plainTextOrEmpty() would
    // turn the same number into "".
    return value->description();
}

std::string ImageNewModel::plainTextOrEmpty(const base::Value* value) {
    const std::string* text = value ? value->asString() : nullptr;
    return text ? *text : std::string();
}

void ImageNewModel::encodeWithCoder(fnd::KeyedArchiver& coder) const {
    // These keys must match the ones initWithCoder() reads: a key that yields no text there
    // becomes an empty field without any error.
    coder.encodeObject(base::Value(newsID), "newsID");
    coder.encodeObject(base::Value(title), "title");
    coder.encodeObject(base::Value(imageURL), "imageURL");
    coder.encodeObject(base::Value(thumbURL), "thumbURL");
    coder.encodeObject(base::Value(link), "link");
}

std::shared_ptr<base::Object> ImageNewModel::initWithCoder(const fnd::KeyedUnarchiver& coder) {
    auto item = create();
    item->newsID = decodedText(coder, "newsID");
    item->title = decodedText(coder, "title");
    item->imageURL = decodedText(coder, "imageURL");
    item->thumbURL = decodedText(coder, "thumbURL");
    item->link = decodedText(coder, "link");
    return item;
}

void ImageNewModel::registerArchivable() {
    // The registered name is the one className() returns, tying archived items to initWithCoder().
    fnd::ArchivableClasses::registerClass("ImageNewModel", &ImageNewModel::initWithCoder);
}
