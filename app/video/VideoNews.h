#pragma once

#include <optional>
#include <string>

#include "app/network/DicElement.h"
#include "app/video/videonews/FlowCover.h"
#include "platform/base/Value.h"
#include "platform/foundation/KeyedArchiver.h"

// One video news item, filled key by key from replies (the keys are the
// field names) and archivable: the favourite video store keeps lists of
// these under the keys below, so the keys are a stored format. It is the
// item of the video tab's cover-flow banner.
class VideoNews : public ModelClass<VideoNews, DicElement>, public fnd::Coding, public FlowCover {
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

    // As a carousel cover: no ready picture, always the picture's address
    // (none included: the page then shows its placeholder).
    std::optional<std::string> flowCoverSummary() const override { return title; }
    bool flowCoverIsVideo() const override { return false; }
    std::optional<std::string> flowCoverVideoURL() const override { return videoIphoneURL; }
    bool respondsToFlowCoverCoverImageURLString() const override { return true; }
    std::optional<std::string> flowCoverCoverImageURLString() const override { return ImageRecIphone; }

    // Lets the keyed unarchiver make VideoNews records; done by the first
    // record made, and by a store before it decodes an archive.
    static void registerForArchiving();

    VideoNews() { registerForArchiving(); }
};
