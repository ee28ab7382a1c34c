#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/network/DicElement.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/image/Image.h"

// One news channel (a column of the news home), with its pictures carried
// in replies as Base64 text and stored as PNG in the database. A channel made
// through create() follows "NewsFavoriteStatChanged" for as long as it
// lives, so its copies of an item take the item's new favourite time.
class Channel : public ModelClass<Channel, DicElement> {
public:
    static constexpr std::string_view kFavoriteStatChangedNotification = "NewsFavoriteStatChanged";

    static std::shared_ptr<Channel> create();

    std::optional<std::string> channelId;
    std::optional<std::string> title;
    std::optional<std::string> updatedDate;
    ui::ImagePtr iconImage;
    ui::ImagePtr headerImage;
    bool isFavorite = false;
    // The channel's items (News) and adverts (Advertising), and both merged
    // for display.
    std::vector<std::shared_ptr<base::Object>> newsList;
    std::vector<std::shared_ptr<base::Object>> adList;
    std::vector<std::shared_ptr<base::Object>> newsWithAdList;

    static void describeFields(ModelFieldList<Channel>& f);
    // "iconImage" and "headerImage" are decoded from Base64 (text that does
    // not decode gives no picture); the other keys as usual.
    void fillFromReply(const base::Dictionary& reply) override;

    // Whether both lists hold the same channels (by title and id), in any
    // order: then a stored list's order, the user's, stands.
    static bool sameChannelSet(const std::vector<std::shared_ptr<Channel>>& stored,
                               const std::vector<std::shared_ptr<Channel>>& received);

    // The items in order, then each advert inserted at min(pos, length).
    void setupNewsWithAdList();

    // The notification's object is a News: when it is of this channel,
    // every other item of newsList with its id takes its favourite time.
    void checkFavoriteStat(const fnd::Notification& notification);
};
