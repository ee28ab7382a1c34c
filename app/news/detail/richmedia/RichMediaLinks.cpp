/*
 * Builds the web address of a rich-media news page, and reads a content link's kind, id and title
 * back out of an address.
 */
#include "app/news/detail/richmedia/RichMediaLinks.h"

#include "app/network/QueryString.h"
#include "app/storage/GlobalStatus.h"
#include "app/util/TextURLConversions.h"
#include "app/util/Util.h"
#include "platform/base/Format.h"

namespace richmedia {

// The id and the version are encoded because they go into the path and the query; the result ends
// in "<id>.html?appVersion=<version>&type=RichMedia".
std::string pageAddressOf(const std::string& newsId) {
    return base::format("%@/news/Clientview/%@.html?%@&type=%@", GlobalStatus::currentWSBaseAddress(),
                        QueryString::encodeComponent(newsId),
                        base::format("%@=%@", "appVersion", QueryString::encodeComponent(Util::appVersion())),
                        "RichMedia");
}

std::optional<ContentLink> contentLinkOf(const std::string& address) {
    if (address.find(kContentLinkMark) == std::string::npos) return std::nullopt;
    // The pairs of the whole address: a value is found after an "&" only, the
    // first one after "?" being keyed by everything before its "=".
    const base::Dictionary pairs = VekURLAdditions::parseURLQueryString(address);
    ContentLink link;
    if (const base::Value* type = pairs.find("type")) {
        // The range is checked before the cast, so a number outside News to Programme never
        // becomes a ContentKind; the link then keeps its default kind and is still returned, as it
        // is when the id or title is absent.
        const std::int64_t number = type->intValue();
        if (number >= static_cast<std::int64_t>(ContentKind::News) &&
            number <= static_cast<std::int64_t>(ContentKind::Programme)) {
            link.kind = static_cast<ContentKind>(number);
        }
    }
    if (const std::string* id = pairs.findString("id")) link.id = *id;
    if (const std::string* title = pairs.findString("title")) link.title = *title;
    return link;
}

}  // namespace richmedia
