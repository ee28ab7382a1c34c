#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace net {

// A URL (NSURL): an absolute or relative reference in its text form, split
// into parts once when made. Only texts that can stand in a URL are taken:
// ASCII letters, digits and the characters - . _ ~ : / ? # [ ] @ ! $ & ' ( )
// * + , ; = and "%" followed by two hex digits. A space, any other character
// (non-ASCII included), a lone "%" or a second "#" yields nothing, so callers
// can build "a request without URL".
class URL {
public:
    // URLWithString:. Nothing for an empty text or one that cannot be a URL.
    static std::optional<URL> withString(std::string_view text);
    // fileURLWithPath: an absolute path (a relative one is taken from the
    // current directory), percent-escaped, as "file://" + path.
    static URL fileURLWithPath(std::string_view path);

    // The text the URL was made from.
    const std::string& absoluteString() const { return text_; }
    // The scheme as written ("HTTP" stays "HTTP"); empty when there is none.
    const std::string& scheme() const { return scheme_; }
    // Whether the scheme is `scheme`, without regard to case.
    bool hasScheme(std::string_view scheme) const;
    bool isFileURL() const { return hasScheme("file"); }
    // The host without brackets or port; nothing when there is no authority.
    const std::optional<std::string>& host() const { return host_; }
    // The port when one is written.
    const std::optional<int>& port() const { return port_; }
    const std::optional<std::string>& user() const { return user_; }
    // The path percent-decoded, a trailing "/" removed unless it is the root
    // ("http://h/a/" → "/a", "http://h" → ""), as the platform answers.
    std::string path() const;
    // The path exactly as written (still percent-escaped).
    const std::string& rawPath() const { return path_; }
    // The text after "?" up to "#", as written; nothing without "?".
    const std::optional<std::string>& query() const { return query_; }
    // The text after "#"; nothing without "#".
    const std::optional<std::string>& fragment() const { return fragment_; }
    // "scheme://authority" for hierarchical URLs, else the scheme and ":".
    std::string schemeAndAuthority() const;

    // Two URLs are equal when their texts are (NSURL isEqual:).
    bool operator==(const URL& other) const { return text_ == other.text_; }

private:
    URL() = default;
    bool parse();

    std::string text_;
    std::string scheme_;
    std::optional<std::string> user_;
    std::optional<std::string> host_;
    std::optional<int> port_;
    std::string path_;
    std::optional<std::string> query_;
    std::optional<std::string> fragment_;
    bool hasAuthority_ = false;
};

// stringByAddingPercentEscapesUsingEncoding: with UTF-8, the platform's legacy
// whole-address escaping: ASCII letters, digits and ! # $ & ' ( ) * + , - . /
// : ; = ? @ _ ~ stay; everything else (space, "%", non-ASCII bytes, " < > [
// backslash ] ^ ` { | }, controls) becomes %XX of its UTF-8 bytes (upper-case hex). An
// address escaped twice has its "%" escaped again.
std::string addingPercentEscapes(std::string_view text);
// CFURLCreateStringByAddingPercentEscapes with UTF-8: the legacy rule, plus
// the ASCII characters of `alsoEscape` escaped, minus those of
// `leaveUnescaped` (which stay even when the rule would escape them).
std::string addingPercentEscapes(std::string_view text, std::string_view alsoEscape,
                                 std::string_view leaveUnescaped = {});
// stringByReplacingPercentEscapesUsingEncoding: with UTF-8: nothing when a
// "%" lacks two hex digits or the decoded bytes are not valid UTF-8.
std::optional<std::string> replacingPercentEscapes(std::string_view text);

}  // namespace net
