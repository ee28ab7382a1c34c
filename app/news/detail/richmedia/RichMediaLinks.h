#pragma once

// The addresses of the rich-media pages: the page of an item, rendered by
// the old host for its id, and the content links inside such a page
// ("news/viewRichMedia" with "type", "id" and "title"), which open the
// application's own screens instead of loading.

#include <cstdint>
#include <optional>
#include <string>

namespace richmedia {

inline constexpr const char* kContentLinkMark = "news/viewRichMedia";

// What a content link opens, by its "type".
enum class ContentKind : std::int64_t { News = 1, ImageNews = 2, VideoNews = 3, Subject = 4, Programme = 5 };

struct ContentLink {
    // Nothing for a type outside 1 to 5.
    std::optional<ContentKind> kind;
    // Nothing when the link names none.
    std::optional<std::string> id;
    std::string title;
};

// The page of an item: "/news/Clientview/<id>.html?appVersion=<version>&type=RichMedia"
// on the web service's current host with its configured scheme, the id one
// percent-encoded path segment.
std::string pageAddressOf(const std::string& newsId);

// The content link an address carries; nothing when it holds no
// "news/viewRichMedia". Its pairs are those of the whole text split at "&",
// so "type", "id" and "title" count only after an "&": the first pair after
// "?" is keyed by everything before its "=".
std::optional<ContentLink> contentLinkOf(const std::string& address);

}  // namespace richmedia
