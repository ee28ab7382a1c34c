/*
 * Turns HTML text into a laid-out page that can be drawn, searched by point and asked what its
 * forms would send. The markup is cut to fixed limits and kept as text; a layout copies that text
 * and what has been gathered so far into an input record, builds a fresh document from it, and
 * adopt() shows the result if its generation number is still the newest. adopt() also starts
 * fetches for the sheets and pictures the document wanted, and their arrival can schedule another
 * layout, so a page fills in over several rounds. Typed values and focus are kept outside the
 * document, by position in controls(), because a new round replaces the document. Nothing is shown
 * until layout() or layOutNow() has supplied a width.
 */
#include "platform/web/PageLayout.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <utility>

#include "platform/base/Guard.h"
#include "platform/base/Text.h"
#include "platform/net/URLConnection.h"
#include "platform/net/URLRequest.h"
#include "platform/net/URLResponse.h"
#include "platform/runloop/RunLoop.h"
#include "platform/sdk/imagecache/WebImageManager.h"
#include "platform/web/internal/PageContainer.h"
#include "platform/web/internal/PageWork.h"
#include "platform/web/URLResolution.h"

namespace web {

namespace {

// What a browser shows an element as when the page says nothing: the user
// agent's style sheet, with form controls drawn as boxes.
constexpr const char* kUserAgentStyle = R"css(
html, address, blockquote, body, dd, div, dl, dt, fieldset, form, frame, frameset, h1, h2, h3, h4, h5, h6,
noframes, ol, p, ul, center, dir, hr, menu, pre, header, footer, section, article, nav, aside, main, figure,
figcaption, hgroup, details, summary { display: block }
head, script, style, title, meta, link, noscript, template, [hidden], area, param { display: none }
html { color: #000 }
body { margin: 8px; line-height: 1.4; font-size: 16px }
h1 { font-size: 2em; margin: .67em 0 }
h2 { font-size: 1.5em; margin: .75em 0 }
h3 { font-size: 1.17em; margin: .83em 0 }
h4, p, blockquote, ul, fieldset, form, ol, dl, dir, menu, figure { margin: 1em 0 }
h5 { font-size: .83em; margin: 1.5em 0 }
h6 { font-size: .75em; margin: 1.67em 0 }
h1, h2, h3, h4, h5, h6, b, strong, th { font-weight: bold }
blockquote, figure { margin-left: 40px; margin-right: 40px }
i, cite, em, var, address { font-style: italic }
pre, tt, code, kbd, samp { white-space: pre }
pre { margin: 1em 0 }
big { font-size: 1.17em }
small, sub, sup { font-size: .83em }
sub { vertical-align: sub }
sup { vertical-align: super }
s, strike, del { text-decoration: line-through }
u, ins { text-decoration: underline }
hr { border: 1px inset; margin: .5em 0; height: 0 }
ol, ul, dir, menu, dd { margin-left: 0; padding-left: 40px }
ul { list-style-type: disc }
ol { list-style-type: decimal }
ul ul, ol ul { list-style-type: circle }
ol ol, ol ul, ul ol, ul ul { margin-top: 0; margin-bottom: 0 }
li { display: list-item }
center { text-align: center }
a:link, a:visited, a { color: #0066cc; text-decoration: none }
img { display: inline-block }
br { display: block }
table { display: table; border-collapse: separate; border-spacing: 2px; border-color: gray }
/* A table's header and footer rows are row groups in source order: the engine
   wraps a header or footer group in a table of its own, which is never
   placed, so its cells would all be drawn on one spot at the table's corner. */
thead, tbody, tfoot { display: table-row-group; vertical-align: middle }
tr { display: table-row; vertical-align: inherit }
td, th { display: table-cell; vertical-align: inherit; padding: 1px }
th { text-align: center }
caption { display: table-caption; text-align: center }
col { display: table-column }
colgroup { display: table-column-group }
input, button, select, textarea { display: inline-block; border: 1px solid #b5b5b5; border-radius: 4px;
  padding: 4px 8px; background-color: #fff; color: #333; font-size: 14px; line-height: 18px;
  white-space: nowrap; overflow: hidden; vertical-align: middle }
input { width: 160px }
input[type="submit"], input[type="button"], input[type="reset"], button { width: auto; background-color: #ececec;
  color: #222; text-align: center }
input[type="checkbox"], input[type="radio"] { width: 10px; height: 10px; padding: 0 }
input[type="hidden"] { display: none }
textarea { display: block; white-space: pre-wrap; width: 240px; height: 60px }
)css";

// These tags have no closing tag, so cutToLimits counts them as elements but never puts them on
// its stack of open ones. "!doctype" can be matched because lowerName keeps the "!".
bool isVoidElement(std::string_view tag) {
    static constexpr std::string_view kVoid[] = {"area", "base", "br", "col", "embed", "hr", "img", "input",
                                                 "link", "meta", "param", "source", "track", "wbr", "!doctype"};
    return std::find(std::begin(kVoid), std::end(kVoid), tag) != std::end(kVoid);
}

// Elements a new one of the same kind closes (a <p> after an open <p>, …),
// so a page of unclosed paragraphs does not count as deep.
bool closesItsLike(std::string_view tag) {
    // The caller compares only with the innermost open element, so 1000 unclosed <p> in a row stay
    // at depth one, while a <p> inside a <b> inside a <p> adds a level.
    static constexpr std::string_view kSelfClosing[] = {"p", "li", "dt", "dd", "tr", "td", "th", "option"};
    return std::find(std::begin(kSelfClosing), std::end(kSelfClosing), tag) != std::end(kSelfClosing);
}

// Reads the tag name starting at begin, lower-cased, up to the first character that cannot belong
// to it: "TABLE border=1" gives "table". An empty result tells the caller that the "<" was plain
// text, as in "a < b". Names are cut at 16 characters, in opening and closing tags alike, so a
// long name still matches its own closing tag.
std::string lowerName(std::string_view html, std::size_t begin) {
    std::string name;
    for (std::size_t i = begin; i < html.size() && name.size() < 16; ++i) {
        const char c = html[i];
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '!' && c != '-') break;
        name += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return name;
}

// Skips a <script>, <style> or comment's content: its "<" are not tags.
std::size_t skipRawText(std::string_view html, std::size_t from, std::string_view tag) {
    // Only the page's characters are lower-cased in the comparison, so tag must come in lower case
    // already. The result is the position of the "</" itself, not past it, so the caller's scan
    // still meets the closing tag; without one, it is the end of the text.
    const std::string close = "</" + std::string(tag);
    for (std::size_t i = from; i + close.size() <= html.size(); ++i) {
        if (html[i] == '<' && html[i + 1] == '/' &&
            std::equal(close.begin(), close.end(), html.begin() + static_cast<std::ptrdiff_t>(i),
                       [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) == b; })) {
            return i;
        }
    }
    return html.size();
}

// A table cell spans at most this many columns or rows: litehtml makes a
// grid cell for each, so colspan=100000000 would ask for that many.
constexpr long kMaxCellSpan = 100;

// Every colspan and rowspan over the limit written down to it.
void clampCellSpans(std::string& html) {
    // The two names are handled in separate passes over the whole text. Positions are kept as
    // indexes, not iterators, because replace() may move the string's storage.
    for (const std::string_view name : {"colspan", "rowspan"}) {
        std::size_t at = 0;
        while (true) {
            auto it = std::search(html.begin() + static_cast<std::ptrdiff_t>(at), html.end(), name.begin(), name.end(),
                                  [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) == b; });
            if (it == html.end()) break;
            std::size_t i = static_cast<std::size_t>(it - html.begin()) + name.size();
            // Moved past the name before anything else is decided, so the next search makes
            // progress even when no number follows.
            at = i;
            while (i < html.size() && (html[i] == ' ' || html[i] == '=' || html[i] == '"' || html[i] == '\'')) ++i;
            std::size_t end = i;
            while (end < html.size() && std::isdigit(static_cast<unsigned char>(html[end]))) ++end;
            if (end == i) continue;
            // The digit count is tested first, so std::stol sees at most three digits and cannot
            // overflow. For example "100" stays, "250" is over by value, and "100000000" is over
            // by length; both of the latter become "100".
            if (end - i > 3 || std::stol(html.substr(i, end - i)) > kMaxCellSpan) {
                html.replace(i, end - i, std::to_string(kMaxCellSpan));
            }
        }
    }
}

}  // namespace

const char* userAgentStyleSheet() { return kUserAgentStyle; }

// One context serves the whole program. C++ runs the initialiser once even if two threads make the
// first call together, and the object is never deleted, so the reference stays valid until the
// process ends.
litehtml::context& detail::sharedContext() {
    static litehtml::context* context = [] {
        auto* made = new litehtml::context();
        made->load_master_stylesheet(kUserAgentStyle);
        return made;
    }();
    return *context;
}

// A tolerant count of elements and of how deep they open inside one
// another; the markup is cut before the tag that passes a limit (the parser
// closes what is left open).
CutMarkup cutToLimits(std::string_view html) {
    CutMarkup out;
    // The byte limit comes first and only narrows the view, with no copy. The scan below then runs
    // on the shortened text, and if it meets another limit, that limit's name replaces this one as
    // the reason.
    if (html.size() > PageLimits::kMaxPageBytes) {
        html = html.substr(0, PageLimits::kMaxPageBytes);
        out.cutReason = "page bytes";
    }
    // The names of the elements now open, outermost first. cells must have the same length at all
    // times, so each push, pop or erase here is matched by one there.
    std::vector<std::string> open;
    std::vector<std::size_t> cells;  // beside each open element: the cells of a table
    std::size_t elements = 0;
    std::size_t i = 0;
    while ((i = html.find('<', i)) != std::string_view::npos) {
        // A comment's content is passed over whole, since a "<" in it opens nothing. An unclosed
        // comment moves i to the end of the text, where the next find() ends the loop.
        if (html.compare(i, 4, "<!--") == 0) {
            const std::size_t end = html.find("-->", i + 4);
            i = end == std::string_view::npos ? html.size() : end + 3;
            continue;
        }
        const bool closing = i + 1 < html.size() && html[i + 1] == '/';
        const std::string name = lowerName(html, i + (closing ? 2 : 1));
        const std::size_t tagEnd = html.find('>', i);
        // A "<" without a name, or with no ">" anywhere after it, is text. Stepping one character
        // on keeps the loop moving without losing a real tag that follows closely.
        if (name.empty() || tagEnd == std::string_view::npos) {
            ++i;
            continue;
        }
        if (closing) {
            // A closing tag closes the innermost element of its name and everything opened inside
            // it: with div, p, b open, </p> leaves only div. std::next(it).base() is the forward
            // iterator to the matched element itself, where it.base() would point one past it. A
            // closing tag that matches nothing open is ignored.
            auto it = std::find(open.rbegin(), open.rend(), name);
            if (it != open.rend()) {
                open.erase(std::next(it).base(), open.end());
                cells.resize(open.size());
            }
            i = tagEnd + 1;
            continue;
        }
        // A table's cells, counted against its innermost open <table>: the
        // parser sets up a table's grid (quadratic in its rows) before the
        // layout bounds can cut it.
        if (name == "td" || name == "th") {
            const auto table = std::find(open.rbegin(), open.rend(), "table");
            // Turns the reverse iterator into an index from the front. With html, body, table, tr
            // open, rend() - table is 3, and less one gives 2, the table's place in cells. A
            // nested table has its own count, and a cell outside any table is not counted here.
            if (table != open.rend() &&
                ++cells[static_cast<std::size_t>(open.rend() - table) - 1] > PageLimits::kMaxTableCells) {
                out.cutReason = "table cells";
                out.html = std::string(html.substr(0, i));
                clampCellSpans(out.html);
                return out;
            }
        }
        // Void and self-closed elements count too, because this comes before the test for them.
        // The element that passes the limit is left out together with everything after it.
        if (++elements > PageLimits::kMaxElements) {
            out.cutReason = "element count";
            out.html = std::string(html.substr(0, i));
            clampCellSpans(out.html);
            return out;
        }
        // The name is not empty, so at least one character lies between "<" and ">" and tagEnd - 1
        // stays inside the tag.
        const bool selfClosed = html[tagEnd - 1] == '/';
        if (!isVoidElement(name) && !selfClosed) {
            // The earlier sibling is taken off before the new one goes on, so the depth stays as
            // it was. Its cell count goes with it.
            if (closesItsLike(name) && !open.empty() && open.back() == name) {
                open.pop_back();
                cells.pop_back();
            }
            open.push_back(name);
            cells.push_back(0);
            if (open.size() > PageLimits::kMaxDepth) {
                out.cutReason = "nesting depth";
                out.html = std::string(html.substr(0, i));
                clampCellSpans(out.html);
                return out;
            }
        }
        i = tagEnd + 1;
        // The content of these elements is text, where something like "a<b" in a script must not
        // count as a tag. The skip stops on the closing tag, which the next turn of the loop uses
        // to take the name off the stack again.
        if (name == "script" || name == "style" || name == "textarea" || name == "title") {
            i = skipRawText(html, i, name);
        }
    }
    out.html = std::string(html);
    clampCellSpans(out.html);
    return out;
}

// Length is in UTF-16 units, and the cut falls only between composed characters. With a length of
// 3, "ab" followed by an emoji of two units gives "ab": the emoji would end at 4. The test next <=
// i ends the loop if a range does not move forward.
std::string cutToFieldLength(const std::string& text, std::size_t length) {
    std::size_t end = 0;
    for (std::size_t i = 0, n = base::text::utf16Length(text); i < n;) {
        const std::size_t next = base::text::rangeOfComposedCharacterSequenceAtIndex(text, i).end();
        if (next <= i || next > length) break;
        end = i = next;
    }
    return base::text::substringToIndex(text, end);
}

// --- loading a style sheet ---------------------------------------------------------

class PageLayout::SheetClient : public net::URLConnectionDelegate {
public:
    // Collects one style sheet's bytes and hands them to the page a single time, whatever way the
    // load ends. The page is held weakly, so a slow fetch does not keep it alive.
    SheetClient(std::weak_ptr<PageLayout> page, std::string url) : page_(std::move(page)), url_(std::move(url)) {}

    void didReceiveResponse(net::URLConnection&, const std::shared_ptr<const net::URLResponse>& response) override {
        // Status 0 passes along with 200 to 299. With any other status the body may still come in,
        // but finish() delivers empty text in its place, so an error page is never read as style.
        const int status = net::statusCodeOf(response.get());
        ok_ = status == 0 || (status >= 200 && status < 300);
    }
    void didReceiveData(net::URLConnection& connection, const base::Data& data) override {
        // Tested before the append, so body_ never grows past the limit.
        if (body_.size() + data.size() > PageLimits::kMaxStyleSheetBytes) {
            // Too long to be a page's style: refused whole, never half applied.
            connection.cancel();
            ok_ = false;
            body_.clear();
            finish();
            return;
        }
        body_.append(reinterpret_cast<const char*>(data.data()), data.size());
    }
    void didFinishLoading(net::URLConnection&) override { finish(); }
    void didFailWithError(net::URLConnection&, const fnd::Error&) override {
        // A failure is delivered as well: the page has to mark the sheet as done, or it would wait
        // for it and never count as complete.
        ok_ = false;
        finish();
    }

private:
    void finish() {
        // Refusing an oversized sheet and a later end or failure of the same connection can both
        // lead here; only the first call reaches the page.
        if (std::exchange(finished_, true)) return;
        if (auto page = page_.lock()) page->styleSheetArrived(url_, ok_ ? std::move(body_) : std::string(), ok_);
    }
    std::weak_ptr<PageLayout> page_;
    std::string url_;
    std::string body_;
    bool ok_ = true;
    bool finished_ = false;
};

// A NUL in the markup is a character the page cannot mean: U+FFFD in its
// place, as a browser reads it, and the rest of the page still shows.
std::string withNulReplaced(std::string text) {
    // The usual page has no NUL and is passed through without a second copy being built. Otherwise
    // each NUL becomes the three UTF-8 bytes of U+FFFD, so the text grows by two bytes for each.
    if (text.find('\0') == std::string::npos) return text;
    std::string out;
    out.reserve(text.size() + 16);
    for (char c : text) {
        if (c == '\0') {
            out += "\xEF\xBF\xBD";
        } else {
            out += c;
        }
    }
    return out;
}

namespace {

// The page's own <style> sheets read as the fetched ones are (quoted
// @import addresses made readable).
std::string withReadableStyleImports(std::string html) {
    // A page with no "@import" anywhere skips the search for style elements.
    if (html.find("@import") == std::string::npos) return html;
    std::string out;
    std::size_t at = 0;
    while (true) {
        const auto open = std::search(html.begin() + static_cast<std::ptrdiff_t>(at), html.end(), "<style", "<style" + 6,
                                      [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) == b; });
        if (open == html.end()) break;
        const std::size_t tagEnd = html.find('>', static_cast<std::size_t>(open - html.begin()));
        if (tagEnd == std::string::npos) break;
        const std::size_t close = skipRawText(html, tagEnd + 1, "style");
        // Text up to and including the style tag is copied as it stands, and only the content
        // after it is rewritten. The next search starts at "</style", which does not match
        // "<style" because of the slash. For an unclosed element, close is the end of the text, so
        // the final append adds nothing.
        out.append(html, at, tagEnd + 1 - at);
        out += detail::withReadableImports(std::string_view(html).substr(tagEnd + 1, close - tagEnd - 1));
        at = close;
    }
    out.append(html, at, std::string::npos);
    return out;
}

}  // namespace

// --- the page ----------------------------------------------------------------------------

std::shared_ptr<PageLayout> PageLayout::create(std::string html, std::string baseURL) {
    // A page has to be owned by a shared_ptr: scheduleLayout, requestPicture and fetchStyleSheet
    // hand out weak_from_this(), which would be empty for a page made another way, and their
    // results would be dropped.
    return std::shared_ptr<PageLayout>(new PageLayout(std::move(html), std::move(baseURL)));
}

// Only prepares the text; no layout or fetch starts here. latestLayout_ is a shared counter, not a
// plain member, because a task on the worker reads it and may outlive the page.
PageLayout::PageLayout(std::string html, std::string baseURL)
    : baseURL_(std::move(baseURL)), latestLayout_(std::make_shared<std::atomic<std::uint64_t>>(0)) {
    // NULs are replaced before the cut, so the byte limit applies to the longer text. The imports
    // are rewritten after it, so only markup that is kept gets that work.
    CutMarkup cut = cutToLimits(withNulReplaced(std::move(html)));
    cut.html = withReadableStyleImports(std::move(cut.html));
    html_ = std::move(cut.html);
    cutReason_ = std::move(cut.cutReason);
    // Said once, so a page that shows only its start is explained.
    if (!cutReason_.empty()) {
        std::fprintf(stderr, "web: %s laid out only up to its %s limit\n", baseURL_.c_str(), cutReason_.c_str());
    }
}

PageLayout::~PageLayout() {
    // A layout still on its way is dropped when it arrives.
    latestLayout_->fetch_add(1);
    // The callbacks of these loads hold the page weakly and would do nothing after this point;
    // cancelling ends the loads themselves.
    for (auto& [url, sheet] : sheets_) {
        if (sheet.connection) sheet.connection->cancel();
    }
    for (auto& [url, picture] : pictures_) {
        if (picture.operation) picture.operation->cancel();
    }
    shown_.reset();
}

void PageLayout::holdLayoutsForTesting(bool held) { detail::holdLayoutWorker(held); }

// A snapshot by value, so the worker can build a page from it without reading members that may
// change meanwhile. Whatever must survive into the next document has to be copied here, typed
// values and focus included.
detail::LayoutInputs PageLayout::inputs() const {
    detail::LayoutInputs in;
    in.html = html_;
    in.baseURL = baseURL_;
    in.userStyle = userStyle_;
    in.width = width_;
    in.viewportHeight = viewportHeight_;
    // A sheet that failed is done with empty text, so it goes in with the arrived ones and is not
    // listed as on its way.
    for (const auto& [url, sheet] : sheets_) {
        if (sheet.done) {
            in.sheets[url] = sheet.text;
        } else {
            in.sheetsOnTheirWay.insert(url);
        }
    }
    // A picture that failed is done but has no image and is left out of this map. It still counts
    // in picturesAsked, which is the same number requestPicture holds against its limit.
    for (const auto& [url, picture] : pictures_) {
        if (picture.done && picture.image) in.pictures[url] = picture.image;
    }
    in.picturesAsked = pictures_.size();
    in.typedValues = typedValues_;
    in.focusedField = focusedField_;
    return in;
}

void PageLayout::layout(double width, double viewportHeight) {
    // At least 1, so that scheduleLayout, which does nothing for a width of 0 or less, always goes
    // ahead from here.
    width_ = std::max(1.0, width);
    viewportHeight_ = viewportHeight;
    scheduleLayout();
}

void PageLayout::scheduleLayout() {
    // Without a width there is nothing to lay out to. A change made this early, such as a new
    // class on an element, is kept in the members and taken up by the first real layout.
    if (width_ <= 0) return;
    // fetch_add returns the old value, so adding one gives this request's own number: from 4, the
    // counter and generation both become 5. Raising the counter is also what makes earlier
    // requests stale.
    const std::uint64_t generation = latestLayout_->fetch_add(1) + 1;
    layingOut_ = true;
    // Copied here, on the calling thread, and not inside the task. The members have no lock, so
    // the page's methods belong on the main thread, where adopt() also runs.
    auto in = std::make_shared<detail::LayoutInputs>(inputs());
    std::weak_ptr<PageLayout> weak = weak_from_this();
    detail::onLayoutWorker([in, generation, latest = latestLayout_, weak] {
        // The number is checked three times: before the work, after it, and in adopt() on the main
        // thread, since a newer request can come in at any of these stages. If requests 5, 6 and 7
        // are made before the worker gets to 5, only 7 is built.
        if (latest->load() != generation) return;  // a newer layout was asked for meanwhile
        auto result = std::make_shared<detail::LayoutResult>(detail::layOutPage(*in, detail::PageContainer::Fonts::OwnMap));
        if (latest->load() != generation) return;
        rt::RunLoop::main().post([weak, generation, result] {
            if (auto page = weak.lock()) page->adopt(generation, std::move(*result));
        });
    });
}

// Builds the page on the calling thread and returns with it shown. Raising the counter makes
// layouts still on the worker stale, so none of them can replace this one later. Fetches may start
// and the change handler may run before this returns.
void PageLayout::layOutNow(double width, double viewportHeight) {
    width_ = std::max(1.0, width);
    viewportHeight_ = viewportHeight;
    const std::uint64_t generation = latestLayout_->fetch_add(1) + 1;
    layingOut_ = true;
    adopt(generation, detail::layOutPage(inputs(), detail::PageContainer::Fonts::ThisThread));
}

void PageLayout::adopt(std::uint64_t generation, detail::LayoutResult result) {
    if (generation != latestLayout_->load()) return;
    layingOut_ = false;
    // The old document and its controls go away here, so no reference into controls() should be
    // held across a layout.
    shown_ = std::move(result.page);
    // Reported only when the reason differs from the last layout's, so a page laid out again for
    // each new picture does not repeat the message.
    if (result.cutReason != layoutCutReason_ && !result.cutReason.empty()) {
        std::fprintf(stderr, "web: %s laid out only up to its %s limit\n", baseURL_.c_str(),
                     result.cutReason.c_str());
    }
    layoutCutReason_ = std::move(result.cutReason);
    // These go in as done before the wanted pictures are requested, so requestPicture finds their
    // addresses taken and starts no download for them.
    for (auto& [url, image] : result.foundPictures) {
        Picture& picture = pictures_[url];
        picture.image = std::move(image);
        picture.done = true;
    }
    for (const auto& url : result.wantedSheets) {
        // fetchStyleSheet does not look for an existing entry, so the test has to be made here to
        // fetch a sheet once. Past the limit no entry is made, so such a sheet may be asked for
        // again by later layouts and is turned down each time.
        if (!sheets_.count(url)) fetchStyleSheet(url);
    }
    // A picture already in memory can arrive during this loop and schedule a new layout, so
    // layingOut_ may be true again by the time the change handler runs.
    for (const auto& url : result.wantedPictures) requestPicture(url);
    changed();
}

void PageLayout::changed() {
    if (changeHandler_) changeHandler_();
}

// Returns a reference even when no page is shown, hence the static empty list. A position in this
// list is the index that field(), setFieldValue(), setFocusedField() and submissionFromField()
// take.
const std::vector<std::shared_ptr<detail::FormControl>>& PageLayout::controls() const {
    static const std::vector<std::shared_ptr<detail::FormControl>> none;
    return shown_ ? shown_->controls : none;
}

double PageLayout::contentWidth() const { return shown_ ? shown_->document->width() : 0; }

// Failed sheets and pictures are done as well, so a broken address does not hold this at false.
// With none asked for, all_of is true on the empty maps.
bool PageLayout::isComplete() const {
    return shown_ && !layingOut_ &&
           std::all_of(sheets_.begin(), sheets_.end(), [](const auto& s) { return s.second.done; }) &&
           std::all_of(pictures_.begin(), pictures_.end(), [](const auto& p) { return p.second.done; });
}

// The upper bound also limits drawing, because draw() cuts the visible area to this height.
double PageLayout::height() const {
    if (!shown_) return 0;
    return std::clamp(static_cast<double>(shown_->document->height()), 0.0, PageLimits::kMaxHeight);
}

// The page's background colour: the root's, else the body's, which a
// browser paints over its whole canvas (below a short page too).
static std::optional<litehtml::web_color> canvasColour(const litehtml::element::ptr& root) {
    // A fully transparent background counts as none, so a root without a colour of its own gives
    // way to the body. The search ends at the first body, whether it has a colour or not.
    const auto own = [](const litehtml::element::ptr& element) -> std::optional<litehtml::web_color> {
        const litehtml::background* background = element ? element->get_background(true) : nullptr;
        if (background && background->m_color.alpha > 0) return background->m_color;
        return std::nullopt;
    };
    if (!root) return std::nullopt;
    if (auto colour = own(root)) return colour;
    for (std::size_t i = 0; i < root->get_children_count(); ++i) {
        const auto child = root->get_child(static_cast<int>(i));
        if (child && child->is_body()) return own(child);
    }
    return std::nullopt;
}

void PageLayout::draw(ui::Canvas& canvas, const ui::Rect& visible) {
    if (!shown_) return;
    if (auto colour = canvasColour(shown_->document->root())) {
        canvas.saveGState();
        canvas.setFillColor(ui::Color::rgb255(colour->red, colour->green, colour->blue, colour->alpha / 255.0));
        canvas.fillRect(visible);
        canvas.restoreGState();
    }
    // The background above fills all of the visible area, but the content is held to the page's
    // own width and height. If the two do not meet, only the background is drawn.
    const ui::Rect shown = visible.intersection(ui::Rect(0, 0, width_, height()));
    if (shown.isNull() || shown.isEmpty()) return;
    canvas.saveGState();
    canvas.clipToRect(shown);
    // The container borrows the canvas for this one call. It is set back to null below so that no
    // pointer to the caller's canvas remains afterwards.
    shown_->container->setCanvas(&canvas);
    // The engine takes whole numbers, so the clip is made slightly larger than the area. From y
    // 10.9 with height 20 the area ends at 30.9: floor gives 10, and 20 would end at 30, too
    // early, so the extra 1 is needed to reach 31. The exact edge is kept by clipToRect above.
    const litehtml::position clip(static_cast<int>(std::floor(shown.minX())), static_cast<int>(std::floor(shown.minY())),
                                  static_cast<int>(std::ceil(shown.size.width)) + 1,
                                  static_cast<int>(std::ceil(shown.size.height)) + 1);
    shown_->document->draw(0, 0, 0, &clip);
    shown_->container->setCanvas(nullptr);
    canvas.restoreGState();
}

// --- pictures ------------------------------------------------------------------------

void PageLayout::requestPicture(const std::string& url) {
    // An address is asked for once: its entry stays after a failure too, so a later layout does
    // not try it again.
    if (pictures_.count(url) || pictures_.size() >= PageLimits::kMaxPictures) return;
    // Creates the entry before the download begins, because pictureArrived drops a picture whose
    // address has no entry, and it may be called inside the download call.
    pictures_[url];
    std::weak_ptr<PageLayout> weak = weak_from_this();
    auto operation = sdk::WebImageManager::sharedManager().downloadImageWithURL(
        url, [weak, url](ui::ImagePtr image, const std::optional<fnd::Error>&, sdk::ImageCacheType, const std::string&) {
            if (auto page = weak.lock()) page->pictureArrived(url, std::move(image));
        });
    // A picture from memory arrives inside the call, before the operation
    // is kept.
    auto it = pictures_.find(url);
    if (it != pictures_.end() && !it->second.done) it->second.operation = std::move(operation);
}

void PageLayout::pictureArrived(const std::string& url, ui::ImagePtr image) {
    auto it = pictures_.find(url);
    if (it == pictures_.end()) return;
    // Set for a failure as well, with image left null, so isComplete() stops waiting for it.
    it->second.done = true;
    it->second.operation.reset();
    if (!image) {
        changed();  // nothing to lay out again; the page is complete sooner
        return;
    }
    it->second.image = std::move(image);
    // Each picture asks for its own layout, but the raised generation makes those still waiting
    // stale, so a burst of pictures costs fewer layouts than pictures.
    scheduleLayout();
}

// --- style sheets ----------------------------------------------------------------------

void PageLayout::fetchStyleSheet(const std::string& url) {
    if (sheets_.size() >= PageLimits::kMaxStyleSheets) return;
    Sheet& sheet = sheets_[url];
    const auto address = net::URL::withString(url);
    // An address that cannot be read is marked done with empty text at once; left undone, it would
    // hold back the layout that styleSheetArrived makes when no sheet is waiting.
    if (!address) {
        sheet.done = true;
        return;
    }
    auto client = std::make_shared<SheetClient>(weak_from_this(), url);
    // Created without starting, so that it can be tied to the main run loop first; started before
    // that, it would not yet be scheduled there.
    sheet.connection = net::URLConnection::create(net::URLRequest(address), client, net::StartImmediately::No);
    sheet.connection->scheduleInRunLoop(rt::RunLoop::main(), rt::kCommonModes);
    sheet.connection->start();
}

void PageLayout::styleSheetArrived(const std::string& url, std::string text, bool) {
    // The success flag is not used: a failed sheet comes with empty text and is stored like any
    // other. With three sheets on their way, the first two arrivals are only stored and the third
    // starts the layout.
    auto it = sheets_.find(url);
    if (it == sheets_.end()) return;
    it->second.text = detail::withReadableImports(text);
    it->second.done = true;
    it->second.connection.reset();
    // Built again once, when the sheets asked for so far have all arrived.
    const bool waiting = std::any_of(sheets_.begin(), sheets_.end(), [](const auto& s) { return !s.second.done; });
    if (!waiting) scheduleLayout();
}

// --- what a finger finds ------------------------------------------------------------------

namespace {

// A missing attribute and an empty one both give "". Where the difference matters, as for href,
// value, checked and disabled, the code asks get_attr directly.
std::string attributeOf(const litehtml::element::ptr& element, const char* name) {
    const char* value = element->get_attr(name);
    return value ? value : "";
}

bool isTag(const litehtml::element::ptr& element, const char* tag) {
    const char* name = element->get_tagName();
    return name && litehtml::t_strcasecmp(name, tag) == 0;
}

ui::Rect frameOf(const litehtml::element::ptr& element) {
    const litehtml::position p = element->get_placement();
    return ui::Rect(p.x, p.y, p.width, p.height);
}

void collect(const litehtml::element::ptr& element, const std::function<void(const litehtml::element::ptr&)>& visit,
             std::size_t depth = 0) {
    // Visits the element itself, then its children in order, so a caller that keeps its first
    // match gets the first in page order. The depth bound keeps the recursion finite on the stack;
    // it allows eight levels more than cutToLimits lets the markup open.
    if (!element || depth > PageLimits::kMaxDepth + 8) return;
    visit(element);
    for (std::size_t i = 0; i < element->get_children_count(); ++i) {
        collect(element->get_child(static_cast<int>(i)), visit, depth + 1);
    }
}


std::string lowerCase(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

// The attribute's presence is what counts, so disabled="false" is disabled too, as in HTML.
bool isDisabled(const litehtml::element::ptr& element) { return element->get_attr("disabled") != nullptr; }

// A button that submits its form: <input type=submit> or a <button> of
// type submit (the default).
bool submitsForm(const litehtml::element::ptr& element) {
    if (isTag(element, "input")) return lowerCase(attributeOf(element, "type")) == "submit";
    if (!isTag(element, "button")) return false;
    const std::string type = lowerCase(attributeOf(element, "type"));
    return type.empty() || type == "submit";
}

// Starts from the parent, so the result is the nearest form that encloses the element, or null if
// there is none.
litehtml::element::ptr formAround(const litehtml::element::ptr& element) {
    for (auto form = element ? element->parent() : nullptr; form; form = form->parent()) {
        if (isTag(form, "form")) return form;
    }
    return nullptr;
}

// The option a <select> sends: the one marked selected, else the first.
std::optional<std::string> selectedOption(const litehtml::element::ptr& select) {
    litehtml::element::ptr chosen;
    collect(select, [&](const litehtml::element::ptr& element) {
        if (!isTag(element, "option")) return;
        // The first option is taken for now and gives way only to a selected one. With A, B
        // selected and C selected, A is replaced by B, and C does not replace B because B is
        // already selected.
        if (!chosen || (element->get_attr("selected") && !chosen->get_attr("selected"))) chosen = element;
    });
    // A <select> without options sends nothing at all. An option with value="" sends the empty
    // string; only one without the attribute sends its text.
    if (!chosen) return std::nullopt;
    if (const char* value = chosen->get_attr("value")) return std::string(value);
    std::string text;
    chosen->get_text(text);
    return text;
}

// The names and values a form sends, in the page's order, as a browser
// gathers them: enabled named controls; checked boxes and radios ("on"
// when they give no value); only the button that submitted it; a text
// field's value as typed.
std::vector<std::pair<std::string, std::string>> formValues(const litehtml::element::ptr& form,
                                                            const litehtml::element::ptr& submitter) {
    std::vector<std::pair<std::string, std::string>> values;
    collect(form, [&](const litehtml::element::ptr& element) {
        // collect() visits the form itself first, and a form may have a name of its own, which
        // must not be sent.
        if (element == form || isDisabled(element)) return;
        const std::string name = attributeOf(element, "name");
        if (name.empty()) return;
        if (auto control = std::dynamic_pointer_cast<detail::FormControl>(element)) {
            const std::string& type = control->type();
            // An unchecked box adds no entry, not even an empty one. A checked box named a without
            // a value and a text field q holding x give a=on and q=x.
            if (type == "checkbox" || type == "radio") {
                if (element->get_attr("checked")) {
                    const char* value = element->get_attr("value");
                    values.emplace_back(name, value ? value : "on");
                }
            } else if (type == "submit" || type == "image" || type == "button" || type == "reset") {
                // A submit button's name goes in only if it is the one that submitted. Without a
                // submitter, element never equals it and no button is sent.
                if (element == submitter && type == "submit") values.emplace_back(name, attributeOf(element, "value"));
            } else if (type != "file") {
                // Other types, hidden ones among them, send the control's current value, which for
                // a text field is what was typed and not the attribute in the markup.
                values.emplace_back(name, control->value());
            }
        } else if (isTag(element, "button")) {
            if (element == submitter) values.emplace_back(name, attributeOf(element, "value"));
        } else if (isTag(element, "textarea")) {
            std::string text;
            element->get_text(text);
            values.emplace_back(name, text);
        } else if (isTag(element, "select")) {
            if (auto value = selectedOption(element)) values.emplace_back(name, *value);
        }
    });
    return values;
}

PageLayout::Target submissionOf(const litehtml::element::ptr& form, const litehtml::element::ptr& submitter) {
    PageLayout::Target target;
    target.kind = PageLayout::Target::Kind::Submit;
    // The address is the attribute as written, not resolved against the page's base, and empty
    // when the form has no action. Any method other than post, a missing one included, becomes
    // get.
    target.address = attributeOf(form, "action");
    target.method = lowerCase(attributeOf(form, "method")) == "post" ? "post" : "get";
    target.formValues = formValues(form, submitter);
    return target;
}

// The characters a field takes: its maxlength (when it is a number), at
// most the page limit.
std::size_t maxLengthOf(const litehtml::element::ptr& element) {
    // At most six digits are accepted, which keeps std::stoul in range. "12" gives 12 and "0" a
    // field that takes nothing, while "-1" and "1e3" fail the digit test and give the page limit.
    const std::string written = attributeOf(element, "maxlength");
    if (written.empty() || written.size() > 6 ||
        !std::all_of(written.begin(), written.end(), [](unsigned char c) { return std::isdigit(c); })) {
        return PageLimits::kMaxFieldLength;
    }
    return std::min<std::size_t>(std::stoul(written), PageLimits::kMaxFieldLength);
}

}  // namespace

std::optional<PageLayout::Target> PageLayout::targetAt(ui::Point point) const {
    if (!shown_ || !shown_->document->root()) return std::nullopt;
    const int x = static_cast<int>(std::floor(point.x)), y = static_cast<int>(std::floor(point.y));
    // The point is in page coordinates. The search starts at the element found there and climbs
    // through its parents, so a touch on bold text inside a link finds the link, and the nearest
    // match wins.
    auto element = shown_->document->root()->get_element_by_point(x, y, x, y);
    for (; element; element = element->parent()) {
        if (isTag(element, "a") && element->get_attr("href")) {
            Target link;
            link.address = attributeOf(element, "href");
            return link;
        }
        // A disabled field is no target itself, but the climb goes on, so a link around it can
        // still be found.
        if (auto control = std::dynamic_pointer_cast<detail::FormControl>(element);
            control && control->isTextField() && !isDisabled(element)) {
            // The position in controls() becomes the field's index, valid for setFieldValue() and
            // setFocusedField().
            const auto at = std::find(controls().begin(), controls().end(), control);
            if (at == controls().end()) return std::nullopt;
            Target target;
            target.kind = Target::Kind::Field;
            target.field = static_cast<std::size_t>(at - controls().begin());
            return target;
        }
        if (!submitsForm(element) || isDisabled(element)) continue;
        if (auto form = formAround(element)) return submissionOf(form, element);
        // An enabled submit button outside any form ends the search with nothing, even if a link
        // lies further out.
        return std::nullopt;
    }
    return std::nullopt;
}

// --- text fields --------------------------------------------------------------------

std::vector<PageLayout::Field> PageLayout::fields() const {
    // Controls that are not text fields are left out, so a place in this list is not a control
    // index. For a text field, a checkbox and a text field it holds two entries, with index 0 and
    // 2; Field::index is the one to pass on.
    std::vector<Field> found;
    for (std::size_t i = 0; i < controls().size(); ++i) {
        if (auto one = field(i)) found.push_back(std::move(*one));
    }
    return found;
}

std::optional<PageLayout::Field> PageLayout::field(std::size_t index) const {
    // This is the one test for a usable index: setFieldValue() and setFocusedField() rely on it
    // before they reach into controls(). It also covers the time before a page is shown, when the
    // list is empty.
    if (index >= controls().size() || !controls()[index]->isTextField()) return std::nullopt;
    const auto& control = controls()[index];
    const litehtml::element::ptr element = control;
    Field one;
    one.index = index;
    one.type = control->type();
    one.name = attributeOf(element, "name");
    one.id = attributeOf(element, "id");
    one.value = control->value();
    one.shown = control->shownText();
    one.maxLength = maxLengthOf(element);
    one.disabled = isDisabled(element);
    one.frame = frameOf(element);
    return one;
}

bool PageLayout::setFieldValue(std::size_t index, const std::string& value) {
    const auto described = field(index);
    if (!described) return false;
    // Cut before it is stored, so the page on screen and the next layout get the same text:
    // "hello" with a maxlength of 3 becomes "hel".
    std::string bounded = cutToFieldLength(value, described->maxLength);
    // Shown at once in the page on screen; laid out with it on the worker.
    controls()[index]->setValue(bounded);
    // Kept by control index and handed to later layouts through inputs(). This depends on a
    // rebuilt page listing its controls in the same order.
    typedValues_[index] = std::move(bounded);
    changed();
    scheduleLayout();
    return true;
}

void PageLayout::setFocusedField(std::optional<std::size_t> index) {
    // The old index is checked against the present list, because a layout since then may have
    // brought a page with fewer controls.
    if (focusedField_ && *focusedField_ < controls().size()) controls()[*focusedField_]->setFocused(false);
    // An index that is not a text field clears the focus instead of failing. Focus alone needs no
    // new layout, so only the change handler is called below.
    focusedField_ = index && field(*index) ? index : std::nullopt;
    if (focusedField_) controls()[*focusedField_]->setFocused(true);
    changed();
}

std::optional<PageLayout::Target> PageLayout::submissionFromField(std::size_t index) const {
    if (index >= controls().size()) return std::nullopt;
    const litehtml::element::ptr element = controls()[index];
    const auto form = formAround(element);
    if (!form) return std::nullopt;
    // The form is sent as if its first enabled submit button in page order had been pressed, so
    // that button's name and value are included. If it has none, submitter stays null and only the
    // other controls are sent.
    litehtml::element::ptr submitter;
    collect(form, [&](const litehtml::element::ptr& candidate) {
        if (!submitter && submitsForm(candidate) && !isDisabled(candidate)) submitter = candidate;
    });
    return submissionOf(form, submitter);
}

std::vector<PageLayout::LinkBox> PageLayout::linkBoxes() const {
    std::vector<LinkBox> boxes;
    if (!shown_) return boxes;
    collect(shown_->document->root(), [&](const litehtml::element::ptr& element) {
        if (!isTag(element, "a") || !element->get_attr("href")) return;
        std::string text;
        element->get_text(text);
        const ui::Rect frame = frameOf(element);
        // An inline link's own box may be empty: its first text's box is
        // where a finger finds it.
        ui::Rect box = frame;
        // The inner walk begins with the link itself, whose empty box cannot match, then takes the
        // first descendant with an area. A link with nothing visible inside keeps its empty box.
        if (box.size.width <= 0 || box.size.height <= 0) {
            collect(element, [&](const litehtml::element::ptr& inner) {
                const ui::Rect f = frameOf(inner);
                if ((box.size.width <= 0 || box.size.height <= 0) && f.size.width > 0 && f.size.height > 0) box = f;
            });
        }
        boxes.push_back({attributeOf(element, "href"), text, box});
    });
    return boxes;
}

std::vector<std::pair<std::string, ui::Rect>> PageLayout::pictureBoxes() const {
    std::vector<std::pair<std::string, ui::Rect>> boxes;
    if (!shown_) return boxes;
    collect(shown_->document->root(), [&](const litehtml::element::ptr& element) {
        // Addresses here are resolved against the page's base, unlike those of linkBoxes(), which
        // are as written.
        if (isTag(element, "img")) boxes.emplace_back(detail::resolveForPage(baseURL_, attributeOf(element, "src"), ""), frameOf(element));
    });
    return boxes;
}

std::optional<ui::Rect> PageLayout::elementFrame(const std::string& id) const {
    if (!shown_ || !shown_->document->root()) return std::nullopt;
    std::optional<ui::Rect> found;
    collect(shown_->document->root(), [&](const litehtml::element::ptr& element) {
        // The walk does not stop at a match; the test on found keeps the first element when an id
        // appears twice.
        if (!found && attributeOf(element, "id") == id) found = frameOf(element);
    });
    return found;
}

// --- scripts that restyle -------------------------------------------------------------

// The page's markup is changed as the script changes the element (its
// class attribute replaced), then built and laid out again.
bool PageLayout::setElementClass(const std::string& id, const std::string& className) {
    if (id.empty()) return false;
    // The id is looked for in the markup text in three spellings, double-quoted, single-quoted and
    // bare, one spelling through the whole text before the next. The first match inside a tag is
    // changed and ends the search.
    for (const std::string quote : {"\"", "'", ""}) {
        const std::string needle = "id=" + quote + id + quote;
        std::size_t at = 0;
        while ((at = html_.find(needle, at)) != std::string::npos) {
            const std::size_t after = at + needle.size();
            // A bare value has no closing quote to mark its end, so a space or ">" must follow;
            // otherwise id=nav would match id=navbar.
            const bool ends = quote.empty() ? (after < html_.size() && (html_[after] == ' ' || html_[after] == '>'))
                                            : true;
            // The nearest "<" before the match and the next ">" after it should be the ends of one
            // tag. If a ">" lies between that "<" and the match, the match is in the page's text
            // and the search moves on.
            const std::size_t open = html_.rfind('<', at);
            const std::size_t close = html_.find('>', at);
            if (!ends || open == std::string::npos || close == std::string::npos || html_.find('>', open) < at) {
                at = after;
                continue;
            }
            // The tag without its ">". For id a and class big, <div id="a" class="b"> first loses
            // its old class, then gets the new one after the name: <div class="big" id="a" >.
            std::string tag = html_.substr(open, close - open);
            for (const std::string cls : {"class=\"", "class='"}) {
                const std::size_t c = tag.find(cls);
                if (c == std::string::npos || (c > 0 && tag[c - 1] != ' ')) continue;
                const std::size_t end = tag.find(cls.back(), c + cls.size());
                if (end != std::string::npos) tag.erase(c, end + 1 - c);
            }
            std::string escaped;
            // The attribute is written in double quotes, so a double quote in the name would end
            // it early and has to be escaped.
            for (char ch : className) escaped += ch == '"' ? std::string("&quot;") : std::string(1, ch);
            const std::size_t nameEnd = tag.find_first_of(" \t\n/", 1);
            tag.insert(nameEnd == std::string::npos ? tag.size() : nameEnd, " class=\"" + escaped + "\"");
            // html_ is the source of every later layout, so the new class lasts. On the way to
            // returning false, html_ is left as it was.
            html_.replace(open, close - open, tag);
            scheduleLayout();
            return true;
        }
    }
    return false;
}

void PageLayout::setBodyFontSize(const std::string& cssLength) {
    std::string safe;
    for (char c : cssLength) {
        // Only characters that a length needs are kept, so the text cannot end the declaration or
        // the rule: "18px;}" becomes "18px". A minus sign is dropped too, and "-2px" becomes
        // "2px".
        if (std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '%') safe += c;
    }
    // The !important lets this size win over an ordinary one the page sets on its body. If no
    // character is left, the rule is removed and the page's own size applies again.
    userStyle_ = safe.empty() ? std::string() : "body { font-size: " + safe + " !important }";
    scheduleLayout();
}

}  // namespace web
