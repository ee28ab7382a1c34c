/*
 * Turns reply elements into records key by key. pageItemOf reads the fields that banner and list
 * elements share, and bannerItemOf and listItemOf add their own; detailItemOf builds a new record
 * from the reply and two fields of the opened item. Nothing is kept between calls.
 */
#include "app/video/videonews/VideoNewsReplies.h"

#include <optional>
#include <string>
#include <string_view>

#include "app/network/NullSafe.h"
#include "app/news/Channel.h"
#include "app/video/VideoNews.h"

namespace videonews {

namespace {

// The key's text, or nothing when the element lacks it (or holds null):
// an item without a detail link plays directly, one with an empty link
// still opens its detail.
std::optional<std::string> presentText(const base::Value& element, std::string_view key) {
    const base::Value* value = element.find(key);
    if (!value || value->isNull()) return std::nullopt;
    return stringObjectForKey(element, key);
}

}  // namespace

// Channels come out in the reply's order, and two elements with the same id give two channels.
std::vector<std::shared_ptr<Channel>> channelsOf(const base::Value& reply) {
    std::vector<std::shared_ptr<Channel>> channels;
    for (const base::Value& element : arrayObjectForKey(reply, "data")) {
        if (!element.asDictionary()) continue;
        auto channel = Channel::create();
        channel->channelId = stringObjectForKey(element, "channel_id");
        channel->title = stringObjectForKey(element, "channel_name");
        channels.push_back(std::move(channel));
    }
    return channels;
}

namespace {

// What banner and list elements share: id, title, detail link, play address.
std::shared_ptr<VideoNews> pageItemOf(const base::Value& element) {
    // An element is not rejected for a missing key; it still gives a record.
    auto news = VideoNews::create();
    news->newsId = stringObjectForKey(element, "videonews_id");
    news->title = stringObjectForKey(element, "title");
    news->link = presentText(element, "link");
    news->videoIphoneURL = stringObjectForKey(element, "play_url_iphone");
    return news;
}

}  // namespace

std::shared_ptr<VideoNews> bannerItemOf(const base::Value& element) {
    auto news = pageItemOf(element);
    news->ImageRecIphone = stringObjectForKey(element, "img_url");
    news->imageIphoneVertical = news->ImageRecIphone;
    return news;
}

std::shared_ptr<VideoNews> listItemOf(const base::Value& element) {
    auto news = pageItemOf(element);
    // The picture's key depends on the element: imgurl_iphone here, img_url for a banner, imgurl
    // in a detail.
    news->imageIphoneVertical = stringObjectForKey(element, "imgurl_iphone");
    news->date = stringObjectForKey(element, "date");
    news->vedioTimeSP = stringObjectForKey(element, "duration");
    // The same field holds the digest here and the reply's own content in detailItemOf, so a
    // record's origin decides what its text is.
    news->content = stringObjectForKey(element, "digest");
    return news;
}

std::shared_ptr<VideoNews> detailItemOf(const base::Value& reply, const VideoNews& opened) {
    const base::Dictionary data = dictionaryObjectForKey(reply, "data");
    // A new record, so the opened one stays unchanged for whoever shares it. Only the link and the
    // row picture are carried over; a key the reply lacks is not filled from the opened item.
    auto news = VideoNews::create();
    news->newsId = stringObjectForKey(data, "videonews_id");
    news->title = stringObjectForKey(data, "title");
    news->content = stringObjectForKey(data, "content");
    news->videoIphoneURL = stringObjectForKey(data, "play_url_iphone");
    news->source = stringObjectForKey(data, "src");
    news->VedioDetailImage = stringObjectForKey(data, "imgurl");
    news->date = stringObjectForKey(data, "date");
    news->vedioTimeSP = stringObjectForKey(data, "duration");
    news->commentnum = stringObjectForKey(data, "commentnum");
    // The related items stay raw reply values; no VideoNews is made from them here.
    news->relationVedio = base::Value(arrayObjectForKey(data, "related"));
    news->shareurl = stringObjectForKey(data, "share_link");
    news->link = opened.link;
    news->imageIphoneVertical = opened.imageIphoneVertical;
    return news;
}

}  // namespace videonews
