#pragma once

#include <optional>
#include <string>

#include "app/network/DicElement.h"
#include "platform/base/Value.h"
#include "platform/foundation/KeyedArchiver.h"

// One video news item, filled key by key from replies (the keys are the
// field names) and archivable: the favourite video store keeps lists of
// these under the keys below, so the keys are a stored format.
class VideoNews : public ModelClass<VideoNews, DicElement>, public fnd::Coding {
public:
    std::optional<std::string> newsId, title, summary, content, userID, videoIphoneURL, imageIphoneHorizontal,
        imageIphoneVertical, ImageRecIphone, VedioDetailImage, shareurl, src, vedioTimeSP, source, author;
    // Related items: dictionaries with "title" and "play_url_iphone".
    base::Value relationVedio;
    std::optional<std::string> date, modifiedDate, commentnum, channelId, link;

    static void describeFields(ModelFieldList<VideoNews>& f);

    // Every field but modifiedDate, in the stored order.
    void encodeWithCoder(fnd::KeyedArchiver& coder) const override;
    void initWithCoder(const fnd::KeyedUnarchiver& coder);

    // As a carousel cover.
    const std::optional<std::string>& flowCoverSummary() const { return title; }
    bool flowCoverIsVideo() const { return false; }
    const std::optional<std::string>& flowCoverVideoURL() const { return videoIphoneURL; }
    const std::optional<std::string>& flowCoverCoverImageURLString() const { return ImageRecIphone; }

    // Lets the keyed unarchiver make VideoNews records; done by the first
    // record made, and by a store before it decodes an archive.
    static void registerForArchiving();

    VideoNews() { registerForArchiving(); }
};
