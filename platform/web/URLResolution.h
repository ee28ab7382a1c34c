#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/net/URL.h"

namespace web {

// The address a link, redirect or refresh on a page at `base` points to
// (RFC 3986 reference resolution: "//host/x", "/x", "x", "../x", "?q", "#f").
// Characters a URL cannot hold (blanks, non-ASCII) are percent-escaped as a
// browser does; escapes already present stay. Nothing when the result is not
// a URL, or a relative reference has no hierarchical base to stand on.
std::optional<net::URL> resolveURL(const std::optional<net::URL>& base, std::string_view reference);

// Whether the web view loads the scheme itself (http, https, file, about);
// anything else ("tel", "mailto", an application's scheme) is handed to the
// system.
bool isLoadableScheme(const net::URL& url);

// Whether a page at `page` may lead to `target` (a link, a refresh, a
// script's location change, a server's redirect): a local file only from a
// page that is itself a local file, as a browser rules; everything else may
// be led to. The application's own loadRequest and loadHTMLString are not
// asked: they may open local files.
bool mayOpenFromPage(const std::optional<net::URL>& page, const net::URL& target);

}  // namespace web
