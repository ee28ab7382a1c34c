/*
 * Keeps the favourite video news in memory and mirrors them to an archive file. sharedModel()
 * makes the store on first use, and the constructor reads the file; addNews and deleteNews change
 * the list and then call saveNews. A list put in through setSavedNews reaches the file only with
 * the next save.
 */
#include "app/video/VideoNewsSavedFavoModel.h"

#include <algorithm>

#include "app/util/Util.h"
#include "platform/foundation/KeyedArchiver.h"

namespace {

std::shared_ptr<VideoNewsSavedFavoModel>& sharedSlot() {
    static std::shared_ptr<VideoNewsSavedFavoModel> shared;
    return shared;
}

// A record that lacks either id does not match, since a missing optional is unequal to any text.
bool matches(const VideoNews& news, std::string_view newsId, std::string_view userId) {
    return news.newsId == newsId && news.userID == userId;
}

}  // namespace

std::shared_ptr<VideoNewsSavedFavoModel> VideoNewsSavedFavoModel::sharedModel() {
    auto& shared = sharedSlot();
    if (!shared) shared = std::make_shared<VideoNewsSavedFavoModel>();
    return shared;
}

void VideoNewsSavedFavoModel::clearModel() {
    // Only the slot lets go: a caller still holding the old store keeps it alive with its own
    // list.
    sharedSlot().reset();
}

VideoNewsSavedFavoModel::VideoNewsSavedFavoModel() {
    // Comes before the decoding, as no VideoNews may have been made yet to register the class.
    VideoNews::registerForArchiving();
    auto stored = fnd::KeyedUnarchiver::unarchiveObjectWithFile(pathToSave());
    const base::Array* list = stored ? stored->asArray() : nullptr;
    if (!list) return;
    for (const auto& item : *list) {
        // Items that are not VideoNews records are skipped, so the next save leaves them out of
        // the file.
        if (auto news = item.asObject<VideoNews>()) savedNews_.push_back(std::move(news));
    }
}

std::string VideoNewsSavedFavoModel::pathToSave() const {
    return Util::documentFilePath(kFileName).value_or(std::string());
}

void VideoNewsSavedFavoModel::addNews(const std::shared_ptr<VideoNews>& news) {
    if (!news || !news->newsId) return;
    savedNews_.insert(savedNews_.begin(), news);
    saveNews();
}

void VideoNewsSavedFavoModel::deleteNews(std::string_view newsId, std::string_view userId) {
    auto found = std::find_if(savedNews_.begin(), savedNews_.end(),
                              [&](const auto& news) { return matches(*news, newsId, userId); });
    // Without a match the file is not rewritten.
    if (found == savedNews_.end()) return;
    savedNews_.erase(found);
    saveNews();
}

bool VideoNewsSavedFavoModel::isSavedNews(std::string_view newsId, std::string_view userId) const {
    return std::any_of(savedNews_.begin(), savedNews_.end(),
                       [&](const auto& news) { return matches(*news, newsId, userId); });
}

void VideoNewsSavedFavoModel::saveNews() const {
    base::Array list;
    for (const auto& news : savedNews_) list.emplace_back(std::static_pointer_cast<base::Object>(news));
    fnd::KeyedArchiver::archiveRootObject(base::Value(std::move(list)), pathToSave());
}
