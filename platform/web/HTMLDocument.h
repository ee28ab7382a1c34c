#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace web {

// What the web view reads of a page beside its layout: the title, links,
// refresh, body text and elements by id that answer scripts and drive
// navigation, read by a tolerant tag scanner (unclosed tags, stray "<",
// upper-case names and unquoted attributes are all taken as a browser would
// take them). Scripts and styles are skipped; PageLayout lays the page out.
class HTMLDocument {
public:
    struct Link {
        std::string href;  // as written, entities decoded
        std::string text;  // the link's visible text, blanks collapsed
        std::string id;
        // Where the text begins in bodyText(); npos when it is not there
        // (a link outside the body, or one with no text).
        std::size_t textOffset = std::string::npos;
    };
    struct Element {
        std::string id;
        std::string tag;  // lower case
        std::string innerHTML;
        std::string innerText;
    };
    // <meta http-equiv="refresh" content="DELAY; url=URL">
    struct Refresh {
        double delaySeconds = 0;
        std::string url;  // empty: the page itself
    };

    static HTMLDocument parse(std::string_view html);

    // The first <title>'s text, blanks collapsed and trimmed.
    const std::string& title() const { return title_; }
    const std::vector<Link>& links() const { return links_; }
    const std::optional<Refresh>& refresh() const { return refresh_; }
    // The body's visible text: blocks and <br> on lines of their own.
    const std::string& bodyText() const { return bodyText_; }
    // Everything between <html …> and </html> (the whole text without them).
    const std::string& htmlInnerHTML() const { return htmlInner_; }
    // Elements that carry an id, in document order.
    const std::vector<Element>& elements() const { return elements_; }
    const Element* elementById(std::string_view id) const;
    // The charset a <meta> names, if any ("gbk", "utf-8").
    const std::optional<std::string>& declaredCharset() const { return charset_; }

    // The visible text of an HTML fragment (what innerText gives).
    static std::string textOf(std::string_view html);
    // Character references (&amp; &#21834; &#x4E2D; …) replaced.
    static std::string decodeEntities(std::string_view text);

private:
    static void placeLinks(HTMLDocument& doc, std::string_view html, std::size_t bodyBegin, std::size_t bodyEnd,
                           const std::vector<std::size_t>& linkStarts);

    std::string title_;
    std::vector<Link> links_;
    std::optional<Refresh> refresh_;
    std::string bodyText_;
    std::string htmlInner_;
    std::vector<Element> elements_;
    std::optional<std::string> charset_;
};

}  // namespace web
