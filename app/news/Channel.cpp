/*
 * Fills a channel from a reply, merges its adverts into its news and brings copies of an item to
 * the same favourite time. The merged list holds the same objects as the two source lists, so a
 * new favourite time shows there at once. Items or adverts added later appear only after
 * setupNewsWithAdList is called again. It is create() that subscribes a channel to changed
 * favourites.
 */
#include "app/news/Channel.h"

#include <algorithm>

#include "app/news/Advertising.h"
#include "app/news/News.h"
#include "platform/base/Digest.h"

namespace {

ui::ImagePtr imageFromBase64(const base::Value& value) {
    const std::string* text = value.asString();
    if (!text) return nullptr;
    auto bytes = base::base64::decodeToString(*text);
    if (!bytes) return nullptr;
    return ui::Image::imageWithData(*bytes);
}

}  // namespace

void Channel::describeFields(ModelFieldList<Channel>& f) {
    f.field("channelId", &Channel::channelId)
        .field("title", &Channel::title)
        .field("updatedDate", &Channel::updatedDate)
        .field("isFavorite", &Channel::isFavorite);
}

void Channel::fillFromReply(const base::Dictionary& reply) {
    for (const auto& [key, value] : reply) {
        if (key == "iconImage") iconImage = imageFromBase64(value);
        else if (key == "headerImage") headerImage = imageFromBase64(value);
        else setValue(value.isNull() ? base::Value("") : value, key);
    }
}

void Channel::setupNewsWithAdList() {
    newsWithAdList = newsList;
    for (const auto& item : adList) {
        auto ad = std::dynamic_pointer_cast<Advertising>(item);
        if (!ad) continue;
        // Clamped at 0 before the cast, since a negative pos would become a huge size_t and land
        // at the end. Each position counts the adverts already inserted: items a, b with adverts X
        // and then Y, both at 1, give a, Y, X, b.
        auto at = static_cast<std::size_t>(std::max<std::int64_t>(ad->pos, 0));
        at = std::min(at, newsWithAdList.size());
        newsWithAdList.insert(newsWithAdList.begin() + static_cast<std::ptrdiff_t>(at), item);
    }
}

std::shared_ptr<Channel> Channel::create() {
    auto made = ModelClass<Channel, DicElement>::create();
    fnd::NotificationCenter::defaultCenter().addObserver(made, &Channel::checkFavoriteStat,
                                                         kFavoriteStatChangedNotification);
    return made;
}

void Channel::checkFavoriteStat(const fnd::Notification& notification) {
    auto changed = notification.objectAs<News>();
    // Two missing ids compare equal, so without the explicit check a channel without an id would
    // match such an item.
    if (!changed || !changed->channelId || changed->channelId != channelId) return;
    // An item without an id shares it with no other.
    if (!changed->newsId) return;
    for (const auto& item : newsList) {
        auto news = std::dynamic_pointer_cast<News>(item);
        if (!news || news == changed || news->newsId != changed->newsId) continue;
        news->favoriteDate = changed->favoriteDate;
    }
}

bool Channel::sameChannelSet(const std::vector<std::shared_ptr<Channel>>& stored,
                             const std::vector<std::shared_ptr<Channel>>& received) {
    if (stored.size() != received.size()) return false;
    // With equal sizes one direction of search is enough, as long as neither list repeats a
    // channel.
    return std::all_of(received.begin(), received.end(), [&](const auto& channel) {
        return std::any_of(stored.begin(), stored.end(), [&](const auto& kept) {
            return kept->title == channel->title && kept->channelId == channel->channelId;
        });
    });
}
