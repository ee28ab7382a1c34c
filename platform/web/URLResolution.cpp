/*
 * Turns the text of a reference into an absolute address and a form's pairs into a query. A
 * reference is escaped first, and each later test for a scheme, "#", "?" or "/" reads that escaped
 * text. What remains relative borrows the scheme, the authority or the path from the base, and
 * only merged paths have their dot segments folded. Form text takes its own stricter encoding
 * before it is joined to an action. Nothing here keeps state between calls.
 */
#include "platform/web/URLResolution.h"

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

#include "platform/base/Text.h"

namespace web {
namespace {

// The cast matters: bytes of non-ASCII text may be negative as char, which the ctype functions do
// not accept.
bool isHex(char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; }

// Escapes what a URL cannot hold, the way a browser fixes up an href: valid
// escapes stay, a lone "%" and a second "#" are escaped too.
std::string escapeForURL(std::string_view text) {
    static constexpr std::string_view kAllowed = "-._~:/?#[]@!$&'()*+,;=";
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    bool seenHash = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        bool keep = std::isalnum(c) || kAllowed.find(static_cast<char>(c)) != std::string_view::npos;
        // "%" is not in kAllowed, so this line alone decides it: "%41" stays, while "50%" becomes
        // "50%25". The length test comes first, so neither digit is read past the end.
        if (c == '%') keep = i + 2 < text.size() && isHex(text[i + 1]) && isHex(text[i + 2]);
        if (c == '#') {
            keep = !seenHash;
            seenHash = true;
        }
        if (keep) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 0xF];
        }
    }
    return out;
}

// A "/", "?", "#" or "%" before the first colon ends the search, so "a/b:c" counts as relative.
bool hasScheme(std::string_view text) {
    if (text.empty() || !std::isalpha(static_cast<unsigned char>(text[0]))) return false;
    for (char c : text.substr(1)) {
        if (c == ':') return true;
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '+' && c != '-' && c != '.') return false;
    }
    return false;
}

// RFC 3986 section 5.2.4.
std::string removeDotSegments(std::string_view path) {
    std::vector<std::string> segments;
    std::size_t i = 0;
    const bool absolute = !path.empty() && path.front() == '/';
    if (absolute) i = 1;
    bool trailingSlash = false;
    // "<=" lets a path ending in "/" yield one last empty segment, which keeps that slash: "/a/"
    // gives "a" and "", joined as "/a/". The step past the final segment sets i to size + 1 and
    // ends the loop.
    while (i <= path.size()) {
        std::size_t slash = path.find('/', i);
        if (slash == std::string_view::npos) slash = path.size();
        std::string_view segment = path.substr(i, slash - i);
        const bool last = slash == path.size();
        if (segment == ".") {
            trailingSlash = last;
        } else if (segment == "..") {
            // At the root there is nothing to drop, so "/../x" becomes "/x".
            if (!segments.empty()) segments.pop_back();
            trailingSlash = last;
        } else {
            segments.emplace_back(segment);
            trailingSlash = false;
        }
        i = slash + 1;
    }
    std::string out = absolute ? "/" : "";
    for (std::size_t k = 0; k < segments.size(); ++k) {
        if (k > 0) out += '/';
        out += segments[k];
    }
    // A final "." or ".." names a directory: "/a/b/.." becomes "/a/". For "/a/.." the result is
    // already "/", and no second slash is added.
    if (trailingSlash && (out.empty() || out.back() != '/')) out += '/';
    return out;
}

// The base without its query and fragment.
std::string withoutQuery(const net::URL& base) {
    const std::string& text = base.absoluteString();
    return text.substr(0, text.find_first_of("?#"));
}

}  // namespace

std::optional<net::URL> resolveURL(const std::optional<net::URL>& base, std::string_view reference) {
    std::string ref = escapeForURL(reference);
    // Tested before the base, so an absolute reference resolves even without one.
    if (hasScheme(ref)) return net::URL::withString(ref);
    if (!base) return std::nullopt;
    const std::string& baseText = base->absoluteString();
    if (ref.empty()) return net::URL::withString(baseText.substr(0, baseText.find('#')));
    if (ref.front() == '#') return net::URL::withString(baseText.substr(0, baseText.find('#')) + ref);
    // Relative references need a base with an authority ("http://h/…", "file:///…").
    const std::string origin = base->schemeAndAuthority();
    if (origin.size() < 3 || origin.find("://") == std::string::npos) return std::nullopt;
    if (ref.rfind("//", 0) == 0) return net::URL::withString(base->scheme() + ":" + ref);
    if (ref.front() == '?') return net::URL::withString(withoutQuery(*base) + ref);

    // The tail is set aside so that dots and slashes in a query or fragment are not folded. The
    // cases above leave refPath with at least one character, which front() below relies on.
    const std::size_t split = ref.find_first_of("?#");
    std::string refPath = ref.substr(0, split);
    const std::string tail = split == std::string::npos ? std::string() : ref.substr(split);
    std::string path;
    if (refPath.front() == '/') {
        path = refPath;
    } else {
        std::string basePath = base->rawPath();
        if (basePath.empty()) basePath = "/";
        // The base's last segment gives way to the reference: "/a/b" with "../c" makes "/a/../c",
        // folded to "/c".
        path = basePath.substr(0, basePath.rfind('/') + 1) + refPath;
    }
    return net::URL::withString(origin + removeDotSegments(path) + tail);
}

bool isLoadableScheme(const net::URL& url) {
    return url.hasScheme("http") || url.hasScheme("https") || url.hasScheme("file") || url.hasScheme("about");
}

// With no page known, a file target is refused.
bool mayOpenFromPage(const std::optional<net::URL>& page, const net::URL& target) {
    return !target.hasScheme("file") || (page && page->hasScheme("file"));
}

namespace {

std::string formComponent(std::string_view text) {
    // application/x-www-form-urlencoded: letters, digits and *-._ stay, a
    // space becomes "+", every other byte %XX (so "+", "&", "=" and "%" in a
    // value cannot end or add a pair).
    std::string out = base::text::percentEncode(text, [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '*' || c == '-' || c == '.' || c == '_' || c == ' ';
    });
    // Spaces pass through the encoding untouched and are swapped only now, when a typed "+" is
    // already "%2B": "a b+c" becomes "a+b%2Bc".
    std::replace(out.begin(), out.end(), ' ', '+');
    return out;
}

}  // namespace

std::string formURLEncoded(const std::vector<std::pair<std::string, std::string>>& values) {
    std::string out;
    for (const auto& [name, value] : values) {
        // Even a pair with empty name and value adds "=", so a non-empty out means a pair came
        // before.
        if (!out.empty()) out += '&';
        out += formComponent(name) + "=" + formComponent(value);
    }
    return out;
}

std::optional<net::URL> withFormQuery(const net::URL& action, const std::string& encoded) {
    std::string address = action.absoluteString();
    address = address.substr(0, address.find('#'));
    address = address.substr(0, address.find('?'));
    return net::URL::withString(encoded.empty() ? address : address + "?" + encoded);
}

}  // namespace web
