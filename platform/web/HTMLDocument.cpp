/*
 * Reads a page in one forward pass into a title, links, refresh, charset, elements with ids and
 * visible text. Scanner cuts the source into tokens; parse walks them with a stack of open
 * elements and fills in an element's inner HTML and text when it closes. textOf runs its own
 * Scanner over a slice and feeds a TextBuilder, so title, link, element and body texts follow the
 * same blank and line rules. Tokens point into the caller's source, which must outlive the call,
 * while the finished document owns its strings. Links are placed last because that needs the
 * finished body text.
 */
#include "platform/web/HTMLDocument.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <utility>

#include "platform/base/Text.h"

namespace web {
namespace {

// --- the tag scanner ---------------------------------------------------------

struct Token {
    // End is the default kind, so a token returned untouched tells the caller that the source is
    // used up.
    enum class Kind { Text, StartTag, EndTag, End };
    Kind kind = Kind::End;
    std::string name;  // lower case
    std::vector<std::pair<std::string, std::string>> attributes;
    bool selfClosing = false;
    // A view into the source with entities still encoded; TextBuilder decodes them later.
    std::string_view text;     // Text: the raw characters
    std::size_t begin = 0;     // where the token starts in the source
    std::size_t end = 0;       // one past its last character
};

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f'; }
// The cast matters: isalpha is undefined for negative values, which bytes of non-ASCII text can be
// where char is signed.
bool isNameStart(char c) { return std::isalpha(static_cast<unsigned char>(c)) != 0; }

std::string lower(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// Only the text is lowered, so the prefix must already be lower case. A prefix that would run past
// the end of the text does not match.
bool startsWithNoCase(std::string_view text, std::size_t at, std::string_view prefix) {
    if (at + prefix.size() > text.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(text[at + i])) != prefix[i]) return false;
    }
    return true;
}

// Elements whose content is text up to their own end tag, never markup.
bool isRawText(std::string_view name) {
    return name == "script" || name == "style" || name == "title" || name == "textarea";
}

// Elements that never have content or an end tag.
bool isVoid(std::string_view name) {
    static constexpr std::array<std::string_view, 14> kVoid = {"area", "base", "br",    "col",   "embed", "hr",   "img",
                                                               "input", "link", "meta", "param", "source", "track", "wbr"};
    return std::find(kVoid.begin(), kVoid.end(), name) != kVoid.end();
}

// Elements that stand on lines of their own in the visible text.
bool isBlock(std::string_view name) {
    static constexpr std::array<std::string_view, 24> kBlock = {
        "address", "article", "aside", "blockquote", "dd",   "div", "dl",     "dt",      "fieldset", "figure", "footer", "form",
        "h1",      "h2",      "h3",    "h4",         "h5",   "h6",  "header", "li",      "ol",       "p",      "pre",    "section"};
    return name == "table" || name == "tr" || name == "ul" || name == "nav" || name == "main" ||
           std::find(kBlock.begin(), kBlock.end(), name) != kBlock.end();
}

// Content the visible text leaves out.
bool isInvisible(std::string_view name) {
    return name == "script" || name == "style" || name == "head" || name == "title" || name == "noscript" ||
           name == "template";
}

// A forward-only reader over the source. Between calls pos_ stands at the first unread character,
// and rawEnd_ is non-empty just after the start tag of a raw text element, which makes the next
// call read plain content instead of markup.
class Scanner {
public:
    explicit Scanner(std::string_view source) : s_(source) {}

    Token next() {
        Token token;
        token.begin = pos_;
        if (pos_ >= s_.size()) return token;
        if (!rawEnd_.empty()) return rawText();
        // Only comments and declarations go round this loop again; every other branch returns a
        // token. The order of the tests matters, from the most specific opening to the bare "<".
        while (pos_ < s_.size()) {
            if (s_[pos_] != '<') {
                std::size_t lt = s_.find('<', pos_);
                if (lt == std::string_view::npos) lt = s_.size();
                token.kind = Token::Kind::Text;
                token.text = s_.substr(pos_, lt - pos_);
                pos_ = lt;
                token.end = pos_;
                return token;
            }
            // Tested before the general "<!" case, because a comment may contain ">" and has to
            // run to "-->". An unclosed comment swallows the rest of the source.
            if (s_.compare(pos_, 4, "<!--") == 0) {
                std::size_t close = s_.find("-->", pos_ + 4);
                pos_ = close == std::string_view::npos ? s_.size() : close + 3;
                // The skipped part belongs to no token, so the start moves along with the
                // position.
                token.begin = pos_;
                continue;
            }
            // Doctype and "<?xml" style declarations yield nothing and end at the first ">".
            if (pos_ + 1 < s_.size() && (s_[pos_ + 1] == '!' || s_[pos_ + 1] == '?')) {
                std::size_t close = s_.find('>', pos_);
                pos_ = close == std::string_view::npos ? s_.size() : close + 1;
                token.begin = pos_;
                continue;
            }
            if (pos_ + 1 < s_.size() && s_[pos_ + 1] == '/' && pos_ + 2 < s_.size() && isNameStart(s_[pos_ + 2])) {
                return endTag(token);
            }
            if (pos_ + 1 < s_.size() && isNameStart(s_[pos_ + 1])) return startTag(token);
            // A "<" that opens no tag is text.
            token.kind = Token::Kind::Text;
            // The search starts one past the current "<"; starting on it would give an empty text
            // and no progress. "a < b" comes out as the two texts "a " and "< b".
            std::size_t lt = s_.find('<', pos_ + 1);
            if (lt == std::string_view::npos) lt = s_.size();
            token.text = s_.substr(pos_, lt - pos_);
            pos_ = lt;
            token.end = pos_;
            return token;
        }
        token.begin = pos_;
        return token;
    }

private:
    std::string readName() {
        std::size_t start = pos_;
        while (pos_ < s_.size() && !isSpace(s_[pos_]) && s_[pos_] != '>' && s_[pos_] != '/') ++pos_;
        return lower(s_.substr(start, pos_ - start));
    }

    void skipSpaces() {
        while (pos_ < s_.size() && isSpace(s_[pos_])) ++pos_;
    }

    // Reads the name and then the attributes up to ">". Each round of the loop must move pos_
    // forward, or a malformed tag would spin forever; a tag cut off by the end of the source still
    // yields a token.
    Token startTag(Token& token) {
        ++pos_;  // "<"
        token.kind = Token::Kind::StartTag;
        token.name = readName();
        while (pos_ < s_.size() && s_[pos_] != '>') {
            skipSpaces();
            if (pos_ >= s_.size() || s_[pos_] == '>') break;
            if (s_[pos_] == '/') {
                ++pos_;
                skipSpaces();
                // A slash counts as self-closing only when ">" follows it, blanks aside; elsewhere
                // it is skipped as a separator.
                if (pos_ < s_.size() && s_[pos_] == '>') token.selfClosing = true;
                continue;
            }
            std::size_t start = pos_;
            // A slash inside a name is kept unless ">" comes right after it, so "<input checked/>"
            // gives the name "checked" and still ends as self-closing.
            while (pos_ < s_.size() && !isSpace(s_[pos_]) && s_[pos_] != '>' && s_[pos_] != '=' &&
                   !(s_[pos_] == '/' && pos_ + 1 < s_.size() && s_[pos_ + 1] == '>')) {
                ++pos_;
            }
            std::string name = lower(s_.substr(start, pos_ - start));
            if (name.empty()) {
                ++pos_;  // a stray "=" or the like: step over it
                continue;
            }
            skipSpaces();
            std::string value;
            if (pos_ < s_.size() && s_[pos_] == '=') {
                ++pos_;
                skipSpaces();
                value = readValue();
            }
            // An attribute without "=" is stored with an empty value. Repeated names are all
            // stored in source order, and attribute() returns the first.
            token.attributes.emplace_back(std::move(name), HTMLDocument::decodeEntities(value));
        }
        if (pos_ < s_.size()) ++pos_;  // ">"
        token.end = pos_;
        // Switches the next call to rawText(). A self-closing tag has no content to read, so it
        // leaves the mode off.
        if (isRawText(token.name) && !token.selfClosing) rawEnd_ = "</" + token.name;
        return token;
    }

    // A quoted value may hold blanks and ">", and without its closing quote it runs to the end of
    // the source. An unquoted one stops at a blank or ">" only, so in "<a href=x/>" the value is
    // "x/" and the tag is not self-closing.
    std::string readValue() {
        if (pos_ >= s_.size()) return {};
        char quote = s_[pos_];
        if (quote == '"' || quote == '\'') {
            std::size_t close = s_.find(quote, pos_ + 1);
            if (close == std::string_view::npos) close = s_.size();
            std::string value(s_.substr(pos_ + 1, close - pos_ - 1));
            pos_ = std::min(close + 1, s_.size());
            return value;
        }
        std::size_t start = pos_;
        while (pos_ < s_.size() && !isSpace(s_[pos_]) && s_[pos_] != '>') ++pos_;
        return std::string(s_.substr(start, pos_ - start));
    }

    Token endTag(Token& token) {
        pos_ += 2;  // "</"
        token.kind = Token::Kind::EndTag;
        token.name = readName();
        // Whatever stands between the name and ">" is dropped; end tags carry no attributes here.
        std::size_t close = s_.find('>', pos_);
        pos_ = close == std::string_view::npos ? s_.size() : close + 1;
        token.end = pos_;
        return token;
    }

    // The content of a script, style, title or text area: up to its end tag.
    Token rawText() {
        Token token;
        token.begin = pos_;
        std::size_t close = pos_;
        // Steps over each "</" that does not begin the awaited end tag, so "</b>" in a script
        // string stays content. Without an end tag the content runs to the end of the source.
        while (true) {
            close = s_.find("</", close);
            if (close == std::string_view::npos || startsWithNoCase(s_, close, rawEnd_)) break;
            close += 2;
        }
        if (close == std::string_view::npos) close = s_.size();
        // Cleared before the call to next() below, which would otherwise come straight back here
        // for an empty element such as "<title></title>". The end tag itself is left unread and is
        // scanned as an ordinary one.
        rawEnd_.clear();
        if (close == pos_) return next();
        token.kind = Token::Kind::Text;
        token.text = s_.substr(pos_, close - pos_);
        pos_ = close;
        token.end = pos_;
        return token;
    }

    std::string_view s_;
    std::size_t pos_ = 0;
    std::string rawEnd_;  // "</script" while inside raw text
};

// Names were lowered by the scanner, so the lookup needs a lower-case name. Null means the
// attribute is absent, which differs from present but empty.
const std::string* attribute(const Token& token, std::string_view name) {
    for (const auto& [key, value] : token.attributes) {
        if (key == name) return &value;
    }
    return nullptr;
}

// --- text ----------------------------------------------------------------------

std::string trim(std::string_view text) {
    std::size_t a = 0;
    std::size_t b = text.size();
    while (a < b && isSpace(text[a])) ++a;
    while (b > a && isSpace(text[b - 1])) --b;
    return std::string(text.substr(a, b - a));
}

// Builds visible text: runs of blanks become one space, lines are trimmed and
// empty lines dropped.
class TextBuilder {
public:
    // Entities are decoded first so that a decoded "&nbsp;" collapses like any other blank. The
    // state carries over between calls, so a blank at the end of one piece still separates it from
    // the next, even with an inline tag between them.
    void addText(std::string_view raw) {
        std::string text = HTMLDocument::decodeEntities(raw);
        for (char c : text) {
            if (isSpace(c)) {
                // A blank is only remembered, and written when a visible character follows. That
                // drops blanks at both ends of a line and turns "a  b" into "a b".
                pendingSpace_ = !line_.empty();
            } else {
                if (pendingSpace_) line_ += ' ';
                pendingSpace_ = false;
                line_ += c;
            }
        }
    }
    void breakLine() {
        // Empty lines are not stored, so several block tags in a row make a single break. The
        // clear() below is needed because a moved-from string has unspecified contents.
        if (!line_.empty()) lines_.push_back(std::move(line_));
        line_.clear();
        pendingSpace_ = false;
    }
    std::string finish() {
        breakLine();
        std::string out;
        for (const auto& line : lines_) {
            if (!out.empty()) out += '\n';
            out += line;
        }
        return out;
    }

private:
    std::vector<std::string> lines_;
    std::string line_;
    bool pendingSpace_ = false;
};

// Splits a refresh value into delay and address: "5; url='next.html'" gives 5 and next.html. The
// "url=" part is optional, so "3; next.html" works too, and a bare "5" leaves the address empty.
// Content that does not start with a number gives nothing, and a negative delay becomes 0.
std::optional<HTMLDocument::Refresh> parseRefresh(std::string_view content) {
    std::string text = trim(content);
    if (text.empty()) return std::nullopt;
    char* end = nullptr;
    double delay = std::strtod(text.c_str(), &end);
    if (end == text.c_str()) return std::nullopt;
    HTMLDocument::Refresh refresh;
    refresh.delaySeconds = std::max(0.0, delay);
    // Views the characters after the number inside text, so text must stay unchanged while rest is
    // in use.
    std::string_view rest(end);
    while (!rest.empty() && (isSpace(rest.front()) || rest.front() == ';' || rest.front() == ',')) rest.remove_prefix(1);
    if (startsWithNoCase(rest, 0, "url")) {
        rest.remove_prefix(3);
        while (!rest.empty() && isSpace(rest.front())) rest.remove_prefix(1);
        if (!rest.empty() && rest.front() == '=') rest.remove_prefix(1);
    }
    std::string url = trim(rest);
    // Quotes come off only as a matching pair; the size check keeps a lone quote from counting as
    // both ends.
    if (url.size() >= 2 && (url.front() == '\'' || url.front() == '"') && url.back() == url.front()) {
        url = url.substr(1, url.size() - 2);
    }
    refresh.url = url;
    return refresh;
}

// Takes the charset out of a content type, in lower case: "text/html; charset=GBK" gives "gbk".
// The value ends at a semicolon, blank or quote, and an empty one counts as none.
std::optional<std::string> charsetOfContentType(std::string_view value) {
    std::string text = lower(value);
    std::size_t at = text.find("charset=");
    if (at == std::string::npos) return std::nullopt;
    std::string charset = trim(std::string_view(text).substr(at + 8));
    std::size_t stop = charset.find_first_of("; \"'");
    if (stop != std::string::npos) charset.resize(stop);
    if (charset.empty()) return std::nullopt;
    return charset;
}

}  // namespace

// Makes a single pass and never rereads its own output, so "&amp;lt;" becomes "&lt;" and not "<".
// References it does not know are copied through as they stand.
std::string HTMLDocument::decodeEntities(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        if (text[i] != '&') {
            out += text[i++];
            continue;
        }
        std::size_t semi = text.find(';', i);
        // With the semicolon missing or more than 10 characters on, the "&" is plain text. This
        // keeps "a & b" intact and bounds the length of the names tried below.
        if (semi == std::string_view::npos || semi - i > 10) {
            out += text[i++];
            continue;
        }
        std::string_view name = text.substr(i + 1, semi - i - 1);
        std::optional<std::uint32_t> cp;
        if (!name.empty() && name.front() == '#') {
            bool hex = name.size() > 1 && (name[1] == 'x' || name[1] == 'X');
            std::string digits(name.substr(hex ? 2 : 1));
            char* end = nullptr;
            unsigned long value = digits.empty() ? 0 : std::strtoul(digits.c_str(), &end, hex ? 16 : 10);
            // The whole rest must be digits of the chosen base, so "&#12x;" is left as written.
            // Clamping before the cast keeps a huge number from wrapping round to some other
            // character in 32 bits.
            if (!digits.empty() && end != nullptr && *end == '\0') cp = static_cast<std::uint32_t>(std::min(value, 0x110000UL));
        } else if (name == "amp") {
            cp = '&';
        } else if (name == "lt") {
            cp = '<';
        } else if (name == "gt") {
            cp = '>';
        } else if (name == "quot") {
            cp = '"';
        } else if (name == "apos") {
            cp = '\'';
        } else if (name == "nbsp") {
            cp = ' ';  // visible text treats it as a blank
        } else if (name == "copy") {
            cp = 0xA9;
        } else if (name == "middot") {
            cp = 0xB7;
        } else if (name == "ldquo") {
            cp = 0x201C;
        } else if (name == "rdquo") {
            cp = 0x201D;
        } else if (name == "hellip") {
            cp = 0x2026;
        }
        if (!cp) {
            // Only the "&" is copied; the characters after it go through the loop as usual.
            out += text[i++];
            continue;
        }
        // A character reference to NUL stands for the replacement character.
        out += base::text::fromCodePoint(*cp == 0 ? 0xFFFD : *cp);
        i = semi + 1;
    }
    return out;
}

// Drops the tags and keeps the text outside invisible elements. It also serves slices cut from the
// middle of a page, so it relies on no enclosing tags.
std::string HTMLDocument::textOf(std::string_view html) {
    Scanner scanner(html);
    TextBuilder text;
    int hidden = 0;
    // Names of the open invisible elements, innermost last; hidden always equals its size. Only an
    // end tag matching the last name pops it, so a stray end tag inside hidden content does not
    // reveal the rest.
    std::vector<std::string> hiddenStack;
    for (Token t = scanner.next(); t.kind != Token::Kind::End; t = scanner.next()) {
        switch (t.kind) {
            case Token::Kind::Text:
                if (hidden == 0) text.addText(t.text);
                break;
            case Token::Kind::StartTag:
                if (isInvisible(t.name) && !t.selfClosing) {
                    ++hidden;
                    hiddenStack.push_back(t.name);
                } else if (t.name == "br" || isBlock(t.name)) {
                    text.breakLine();
                } else if (t.name == "td" || t.name == "th") {
                    // Keeps neighbouring cells apart: "<td>a</td><td>b</td>" reads "a b". Rows get
                    // lines of their own because "tr" is a block.
                    text.addText(" ");
                }
                break;
            case Token::Kind::EndTag:
                if (!hiddenStack.empty() && hiddenStack.back() == t.name) {
                    hiddenStack.pop_back();
                    --hidden;
                } else if (isBlock(t.name)) {
                    text.breakLine();
                }
                break;
            case Token::Kind::End: break;
        }
    }
    return text.finish();
}

// Each link's place in the body text: the text before its <a> gives where
// to look (blank collapsing may make that a little short), so a link whose
// words also appear earlier on the page is found at its own place.
void HTMLDocument::placeLinks(HTMLDocument& doc, std::string_view html, std::size_t bodyBegin, std::size_t bodyEnd,
                              const std::vector<std::size_t>& linkStarts) {
    constexpr std::size_t kSlack = 2;
    // linkStarts runs parallel to links_: parse appends to both together, so one index serves
    // both.
    for (std::size_t i = 0; i < doc.links_.size() && i < linkStarts.size(); ++i) {
        auto& link = doc.links_[i];
        // Skipped links keep npos. The test for empty text is needed because find() would report a
        // match for an empty string.
        if (link.text.empty() || linkStarts[i] < bodyBegin || linkStarts[i] >= bodyEnd) continue;
        // For a body of "Home <a href=x>Home</a>" the text before the link is "Home", 4 bytes, so
        // the search starts at 2. It misses the first word at 0 and finds the link's own at 5.
        const std::size_t before = textOf(html.substr(bodyBegin, linkStarts[i] - bodyBegin)).size();
        link.textOffset = doc.bodyText_.find(link.text, before > kSlack ? before - kSlack : 0);
    }
}

// Records an element or link at its start tag, which keeps both lists in document order, and
// completes it through close() at its end. Malformed nesting does not fail; whatever stays open is
// closed at the end of the source.
HTMLDocument HTMLDocument::parse(std::string_view html) {
    HTMLDocument doc;
    struct Open {
        std::string tag;
        std::size_t contentBegin;
        // Indexes rather than pointers, because the vectors may reallocate while the element is
        // still open.
        int elementIndex;  // into doc.elements_, or -1
        int linkIndex;     // into doc.links_, or -1
    };
    std::vector<Open> open;
    std::vector<std::size_t> linkStarts;  // where each link's <a> begins in the html
    std::optional<std::size_t> htmlBegin, htmlEnd, bodyBegin, bodyEnd;
    bool inTitle = false;
    bool titleSeen = false;

    // Fills in the recorded entries of an element whose content ends at contentEnd. Elements with
    // neither an id nor an href have both indexes at -1 and need nothing.
    auto close = [&](const Open& element, std::size_t contentEnd) {
        std::string_view inner = html.substr(element.contentBegin, contentEnd - element.contentBegin);
        if (element.elementIndex >= 0) {
            auto& e = doc.elements_[static_cast<std::size_t>(element.elementIndex)];
            e.innerHTML = std::string(inner);
            e.innerText = textOf(inner);
        }
        if (element.linkIndex >= 0) {
            std::string text = textOf(inner);
            std::replace(text.begin(), text.end(), '\n', ' ');
            doc.links_[static_cast<std::size_t>(element.linkIndex)].text = text;
        }
    };

    Scanner scanner(html);
    for (Token t = scanner.next(); t.kind != Token::Kind::End; t = scanner.next()) {
        if (t.kind == Token::Kind::Text) {
            // Only the first title counts: titleSeen is set at its end tag, even if it was empty,
            // and later ones are ignored.
            if (inTitle && !titleSeen) {
                doc.title_ = trim(textOf(t.text));
                std::replace(doc.title_.begin(), doc.title_.end(), '\n', ' ');
            }
            continue;
        }
        if (t.kind == Token::Kind::StartTag) {
            if (t.name == "html" && !htmlBegin) htmlBegin = t.end;
            if (t.name == "body" && !bodyBegin) bodyBegin = t.end;
            if (t.name == "title") inTitle = !t.selfClosing;
            if (t.name == "meta") {
                const std::string* equiv = attribute(t, "http-equiv");
                const std::string* content = attribute(t, "content");
                // The first refresh that parses wins; an unreadable one leaves refresh_ empty, so
                // a later tag can still supply it.
                if (equiv && content && lower(*equiv) == "refresh" && !doc.refresh_) doc.refresh_ = parseRefresh(*content);
                if (equiv && content && lower(*equiv) == "content-type" && !doc.charset_) {
                    doc.charset_ = charsetOfContentType(*content);
                }
                if (const std::string* charset = attribute(t, "charset"); charset && !doc.charset_) doc.charset_ = lower(trim(*charset));
            }
            Open element{t.name, t.end, -1, -1};
            if (const std::string* id = attribute(t, "id"); id && !id->empty()) {
                // Stored before the void check below, so an "<img id=x>" is found by its id with
                // empty inner HTML and text.
                doc.elements_.push_back({*id, t.name, {}, {}});
                element.elementIndex = static_cast<int>(doc.elements_.size()) - 1;
            }
            if (t.name == "a") {
                if (const std::string* href = attribute(t, "href")) {
                    const std::string* id = attribute(t, "id");
                    doc.links_.push_back({trim(*href), {}, id ? *id : std::string()});
                    linkStarts.push_back(t.begin);
                    element.linkIndex = static_cast<int>(doc.links_.size()) - 1;
                }
                // An <a> inside an open <a> closes the first, as browsers do.
                for (std::size_t i = open.size(); i > 0; --i) {
                    // The new link is not on the stack yet, so this can only find an earlier one.
                    // Its content ends where the new tag begins.
                    if (open[i - 1].tag == "a") {
                        for (std::size_t j = open.size(); j >= i; --j) close(open[j - 1], t.begin);
                        open.resize(i - 1);
                        break;
                    }
                }
            }
            // Void and self-closing elements get no end tag; on the stack they would take in
            // everything that follows.
            if (!isVoid(t.name) && !t.selfClosing) open.push_back(std::move(element));
            continue;
        }
        // An end tag closes the nearest open element of its name and every
        // element opened inside it; one with no open match is ignored.
        if (t.name == "title" && inTitle) {
            inTitle = false;
            titleSeen = true;
        }
        if (t.name == "html" && !htmlEnd) htmlEnd = t.begin;
        if (t.name == "body" && !bodyEnd) bodyEnd = t.begin;
        for (std::size_t i = open.size(); i > 0; --i) {
            if (open[i - 1].tag != t.name) continue;
            // Closes from the innermost outwards. In "<div><b>x</div>" the end of the div also
            // ends the b, and both contents stop at the same place.
            for (std::size_t j = open.size(); j >= i; --j) close(open[j - 1], t.begin);
            open.resize(i - 1);
            break;
        }
    }
    // Whatever is still open ends with the document.
    for (std::size_t j = open.size(); j > 0; --j) close(open[j - 1], html.size());

    std::size_t hb = htmlBegin.value_or(0);
    // An end tag that comes before the start tag is not used; the content then runs to the end of
    // the source. The body below follows the same rule.
    std::size_t he = htmlEnd && *htmlEnd >= hb ? *htmlEnd : html.size();
    doc.htmlInner_ = std::string(html.substr(hb, he - hb));
    if (bodyBegin) {
        std::size_t be = bodyEnd && *bodyEnd >= *bodyBegin ? *bodyEnd : html.size();
        doc.bodyText_ = textOf(html.substr(*bodyBegin, be - *bodyBegin));
        placeLinks(doc, html, *bodyBegin, be, linkStarts);
    } else {
        // Without a body tag the whole source stands in for the body, so fragments still give text
        // and link places.
        doc.bodyText_ = textOf(html);
        placeLinks(doc, html, 0, html.size(), linkStarts);
    }
    return doc;
}

// With duplicate ids the first in document order wins. The pointer leads into elements_, so it
// must not outlive the document; null means no match.
const HTMLDocument::Element* HTMLDocument::elementById(std::string_view id) const {
    for (const auto& element : elements_) {
        if (element.id == id) return &element;
    }
    return nullptr;
}

}  // namespace web
