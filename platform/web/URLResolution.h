#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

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

// A form's names and values as application/x-www-form-urlencoded text
// ("name=value&…"), as a browser sends a form: ASCII letters, digits and
// "*-._" stay, a space becomes "+", every other byte of the UTF-8 text
// (also "&", "=", "+", "%", line breaks) becomes %XX. Values are the
// person's text: they never end a pair or add one.
std::string formURLEncoded(const std::vector<std::pair<std::string, std::string>>& values);

// The address a GET form submits to: the action with its query replaced by
// the encoded values (and its fragment dropped), as a browser builds it; no
// query when the form sends nothing.
std::optional<net::URL> withFormQuery(const net::URL& action, const std::string& encoded);

}  // namespace web
