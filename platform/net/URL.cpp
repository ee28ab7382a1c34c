/*
 * Splits a URL text into its parts and builds file URLs. withString() first checks the characters,
 * then parse() cuts the text up in a fixed order: fragment, scheme, query, authority, path. The
 * parts are stored as written, still escaped, and path() decodes on request. The text is kept as
 * well, and schemeAndAuthority() cuts its answer from it, so text and parts must stay in step. The
 * escaping functions pass their arguments on to base::text.
 */
#include "platform/net/URL.h"

#include <unistd.h>

#include <cctype>
#include <climits>
#include <string>

#include "platform/base/Text.h"

namespace net {

namespace {

// The cast matters: where char is signed, a non-ASCII byte is negative, and passing that to
// isxdigit is undefined.
bool isHex(char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; }

bool isAllowedInURL(char c) {
    if (std::isalnum(static_cast<unsigned char>(c))) return true;
    return std::string_view("-._~:/?#[]@!$&'()*+,;=%").find(c) != std::string_view::npos;
}

// Every character allowed, every "%" followed by two hex digits, at most one "#".
bool isValidURLText(std::string_view text) {
    bool seenHash = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (!isAllowedInURL(c)) return false;
        // Both digits must lie inside the text: in "a%4" the "%" is at 1 and 1 + 2 reaches the
        // size 3, so the text is refused before text[i + 2] is read.
        if (c == '%' && (i + 2 >= text.size() || !isHex(text[i + 1]) || !isHex(text[i + 2]))) return false;
        if (c == '#') {
            if (seenHash) return false;
            seenHash = true;
        }
    }
    return true;
}

// The scheme's length when the text starts with "scheme:", else 0.
std::size_t schemeLength(std::string_view text) {
    if (text.empty() || !std::isalpha(static_cast<unsigned char>(text[0]))) return 0;
    for (std::size_t i = 1; i < text.size(); ++i) {
        const char c = text[i];
        if (c == ':') return i;
        // A character that cannot be in a scheme ends the search: "a/b:c" has no scheme, while
        // "localhost:80/x" has the scheme "localhost".
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '+' && c != '-' && c != '.') return 0;
    }
    return 0;
}

std::optional<int> parsePort(std::string_view digits) {
    // At most five digits keep the sum below 100000, so it cannot overflow; "70000" passes here
    // and fails the range check.
    if (digits.empty() || digits.size() > 5) return std::nullopt;
    int port = 0;
    for (char c : digits) {
        if (!std::isdigit(static_cast<unsigned char>(c))) return std::nullopt;
        port = port * 10 + (c - '0');
    }
    if (port > 65535) return std::nullopt;
    return port;
}

}  // namespace

std::optional<URL> URL::withString(std::string_view text) {
    if (text.empty() || !isValidURLText(text)) return std::nullopt;
    URL url;
    url.text_ = std::string(text);
    if (!url.parse()) return std::nullopt;
    return url;
}

bool URL::parse() {
    std::string_view rest = text_;
    // The fragment goes first because it may itself hold "?", "/" or ":", which would mislead the
    // later cuts.
    if (const auto hash = rest.find('#'); hash != std::string_view::npos) {
        fragment_ = std::string(rest.substr(hash + 1));
        rest = rest.substr(0, hash);
    }
    if (const std::size_t length = schemeLength(rest); length > 0) {
        scheme_ = std::string(rest.substr(0, length));
        rest.remove_prefix(length + 1);
    }
    if (const auto question = rest.find('?'); question != std::string_view::npos) {
        query_ = std::string(rest.substr(question + 1));
        rest = rest.substr(0, question);
    }
    if (rest.starts_with("//")) {
        hasAuthority_ = true;
        rest.remove_prefix(2);
        const auto slash = rest.find('/');
        std::string_view authority = rest.substr(0, slash);
        rest = slash == std::string_view::npos ? std::string_view{} : rest.substr(slash);
        // The last "@" ends the user info: "u@v@h" gives the user "u@v" and the host "h". What
        // follows the first ":" in it is not stored as a part.
        if (const auto at = authority.rfind('@'); at != std::string_view::npos) {
            const std::string_view userInfo = authority.substr(0, at);
            user_ = std::string(userInfo.substr(0, userInfo.find(':')));
            authority.remove_prefix(at + 1);
        }
        std::string_view hostPart = authority;
        std::string_view portPart;
        bool hasPort = false;
        if (authority.starts_with('[')) {
            const auto close = authority.find(']');
            if (close == std::string_view::npos) return false;
            // In "[::1]:8080" the bracket closes at 4, which gives the host "::1" and leaves
            // ":8080" for the port.
            hostPart = authority.substr(1, close - 1);
            const std::string_view after = authority.substr(close + 1);
            if (!after.empty()) {
                if (after[0] != ':') return false;
                hasPort = true;
                portPart = after.substr(1);
            }
        } else if (const auto colon = authority.rfind(':'); colon != std::string_view::npos) {
            hostPart = authority.substr(0, colon);
            hasPort = true;
            portPart = authority.substr(colon + 1);
        }
        if (hostPart.find_first_of("[]") != std::string_view::npos) return false;
        host_ = std::string(hostPart);
        // "http://h:/" has an empty port, which the platform takes as none.
        if (hasPort && !portPart.empty()) {
            port_ = parsePort(portPart);
            if (!port_) return false;
        }
    } else if (rest.find_first_of("[]") != std::string_view::npos) {
        return false;
    }
    path_ = std::string(rest);
    return true;
}

URL URL::fileURLWithPath(std::string_view path) {
    std::string absolute(path);
    if (!absolute.starts_with('/')) {
        char buffer[PATH_MAX];
        if (::getcwd(buffer, sizeof buffer) != nullptr) absolute = std::string(buffer) + "/" + absolute;
    }
    // Escape what cannot stand in a path; "#", "?" and ";" are part of a file
    // name here, not URL syntax.
    URL url;
    url.text_ = "file://" + addingPercentEscapes(absolute, "#?;", {});
    url.parse();
    return url;
}

bool URL::hasScheme(std::string_view scheme) const { return base::text::equalsIgnoringCase(scheme_, scheme); }

std::string URL::path() const {
    // Escapes that do not decode to UTF-8, such as "%FF", leave the path as written. At most one
    // slash is dropped: "/a//" gives "/a/".
    std::string decoded = replacingPercentEscapes(path_).value_or(path_);
    if (decoded.size() > 1 && decoded.ends_with('/')) decoded.pop_back();
    return decoded;
}

std::string URL::schemeAndAuthority() const {
    if (!hasAuthority_) return scheme_ + ":";
    const std::size_t prefix = scheme_.empty() ? 0 : scheme_.size() + 1;
    const std::size_t authorityEnd = text_.find_first_of("/?#", prefix + 2);
    return text_.substr(0, authorityEnd);
}

std::string addingPercentEscapes(std::string_view text) { return base::text::addingPercentEscapes(text); }

std::string addingPercentEscapes(std::string_view text, std::string_view alsoEscape, std::string_view leaveUnescaped) {
    return base::text::addingPercentEscapes(text, alsoEscape, leaveUnescaped);
}

std::optional<std::string> replacingPercentEscapes(std::string_view text) {
    return base::text::replacingPercentEscapes(text);
}

}  // namespace net
