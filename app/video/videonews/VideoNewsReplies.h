#pragma once

// How the video news screens read the new host's replies into records: the
// video channels, the banner and list items of a channel's page, and an
// item's detail.

#include <memory>
#include <vector>

#include "platform/base/Value.h"

class Channel;
class VideoNews;

namespace videonews {

// The reply's "data" elements as channels ("channel_id", "channel_name");
// elements that are no records are skipped.
std::vector<std::shared_ptr<Channel>> channelsOf(const base::Value& reply);
// A banner element: the picture stands for both the banner and the row.
std::shared_ptr<VideoNews> bannerItemOf(const base::Value& element);
// A list element.
std::shared_ptr<VideoNews> listItemOf(const base::Value& element);
// The detail reply's "data"; the link and the row picture come from the
// item that was opened.
std::shared_ptr<VideoNews> detailItemOf(const base::Value& reply, const VideoNews& opened);

}  // namespace videonews
