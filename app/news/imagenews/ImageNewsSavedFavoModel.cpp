/*
 * Keeps the favourites list in memory and mirrors it to one archive file. The constructor reads
 * the file, lookups use only memory, and addNews and deleteNews change the list and then rewrite
 * the file through saveNews.
 */
#include "app/news/imagenews/ImageNewsSavedFavoModel.h"

#include <algorithm>

#include "platform/foundation/SearchPaths.h"

namespace {

std::unique_ptr<ImageNewsSavedFavoModel>& sharedSlot() {
    static std::unique_ptr<ImageNewsSavedFavoModel> shared;
    return shared;
}

}  // namespace

// The reference is valid only until clearModel, which destroys the instance, so fetch it anew
// rather than storing it.
ImageNewsSavedFavoModel& ImageNewsSavedFavoModel::sharedModel() {
    auto& slot = sharedSlot();
    if (!slot) slot.reset(new ImageNewsSavedFavoModel());
    return *slot;
}

void ImageNewsSavedFavoModel::clearModel() { sharedSlot().reset(); }

std::string ImageNewsSavedFavoModel::pathToSave() {
    return fnd::searchPathForDirectoriesInDomains(fnd::SearchPathDirectory::Documents).front() + "/" + kFileName;
}

ImageNewsSavedFavoModel::ImageNewsSavedFavoModel() {
    // Must come before the file is read, since the unarchiver needs the classes registered to
    // rebuild the records.
    ImageNewsDetailModel::registerArchivable();
    const auto stored = fnd::KeyedUnarchiver::unarchiveObjectWithFile(pathToSave());
    const base::Array* records = stored ? stored->asArray() : nullptr;
    // With no stored array the list simply starts empty.
    if (!records) return;
    for (const auto& element : *records) {
        if (auto record = element.asObject<ImageNewsDetailModel>()) savedNews_.push_back(std::move(record));
    }
}

void ImageNewsSavedFavoModel::addNews(const std::shared_ptr<ImageNewsDetailModel>& record) {
    if (!record || record->newsID.empty()) return;
    // Duplicates are not checked: an item added twice is held twice, and one deleteNews leaves the
    // older record.
    savedNews_.insert(savedNews_.begin(), record);
    saveNews();
}

void ImageNewsSavedFavoModel::deleteNews(const std::string& newsId, const std::string& userId) {
    const auto at = std::find_if(savedNews_.begin(), savedNews_.end(), [&](const auto& record) {
        return record->newsID == newsId && record->userID == userId;
    });
    if (at == savedNews_.end()) return;
    savedNews_.erase(at);
    saveNews();
}

// Both ids must match: a record of item "5" for user "a" is not found for item "5" with user "".
bool ImageNewsSavedFavoModel::isSavedNews(const std::string& newsId, const std::string& userId) const {
    return std::any_of(savedNews_.begin(), savedNews_.end(), [&](const auto& record) {
        return record->newsID == newsId && record->userID == userId;
    });
}

void ImageNewsSavedFavoModel::saveNews() const {
    base::Array records;
    for (const auto& record : savedNews_) records.push_back(base::Value(std::static_pointer_cast<base::Object>(record)));
    fnd::KeyedArchiver::archiveRootObject(base::Value(std::move(records)), pathToSave());
}
