#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/ui/canvas/Canvas.h"
#include "platform/ui/geometry/Geometry.h"
#include "platform/ui/image/Image.h"

namespace net {
class URLConnection;
}
namespace sdk {
class WebImageOperation;
}

namespace web {

namespace detail {
class FormControl;
class PageContainer;
struct PageDocument;
struct LayoutInputs;
struct LayoutResult;
}  // namespace detail

// What a page may hold before the layout cuts it (pages are outside input).
struct PageLimits {
    // Bytes of markup laid out; the rest of a longer page is left out.
    static constexpr std::size_t kMaxPageBytes = 2u << 20;
    // Elements laid out; the page is cut before the first one past it.
    static constexpr std::size_t kMaxElements = 50000;
    // Elements open inside one another; the page is cut where it goes deeper.
    static constexpr std::size_t kMaxDepth = 256;
    // Style sheets fetched for a page (<link> and @import together) and the
    // bytes of each (a longer sheet is not applied).
    static constexpr std::size_t kMaxStyleSheets = 16;
    static constexpr std::size_t kMaxStyleSheetBytes = 256u << 10;
    // Sheets importing sheets: deeper @imports (and loops) are not followed.
    static constexpr std::size_t kMaxImportDepth = 4;
    // Tables open inside one another: a deeper table and what follows it
    // are left out (litehtml lays each table's cells out at least twice
    // over, so the cost grows more than twofold with each level).
    static constexpr std::size_t kMaxTableDepth = 8;
    // Cells of one table (its layout grows with the square of its rows):
    // the table is cut before the first one past it.
    static constexpr std::size_t kMaxTableCells = 2000;
    // Floated boxes (placing each looks at those before it): the page is
    // cut before the first one past it.
    static constexpr std::size_t kMaxFloats = 250;
    // What a layout may cost, in element layouts (each word is one; an
    // element inside tables counts twice for each table around it): the
    // page is cut before the element that passes it.
    static constexpr double kLayoutBudget = 100000;
    // Pictures a page asks for.
    static constexpr std::size_t kMaxPictures = 64;
    // The laid-out height a page scrolls through, in points; the width is
    // always the view's (wider content is clipped, never scrolled to).
    static constexpr double kMaxHeight = 100000;
    // Characters (UTF-16 units) a text field takes, when its maxlength
    // does not ask for fewer.
    static constexpr std::size_t kMaxFieldLength = 1000;
};

// Markup cut to the limits: the part laid out, and why it was cut (empty
// when it was not).
struct CutMarkup {
    std::string html;
    std::string cutReason;
};
CutMarkup cutToLimits(std::string_view html);
// The text with each NUL byte replaced by U+FFFD, as a browser reads a page.
std::string withNulReplaced(std::string text);
// The longest start of `text` of at most `length` UTF-16 units that ends
// between two characters (a letter and its marks, a surrogate pair, stay
// together): what a text field keeps of a longer value.
std::string cutToFieldLength(const std::string& text, std::size_t length);
// The user agent's style sheet every page is laid out under (the bench's
// bare litehtml side uses it too).
const char* userAgentStyleSheet();

// A page laid out and painted by litehtml: its style sheets (<style>,
// style="", <link rel=stylesheet>, @import fetched through platform/net) and
// its pictures (through the image pipeline, sdk::WebImageManager) arrive on
// the main loop after it is made. The page is built and laid out on the
// layout worker, never on the main loop: each layout (the first, a sheet
// or picture arriving, a new width, the text size, a typed value) starts
// from a copy of what the page holds then, and the laid-out page is handed
// to the main loop, which draws it; a newer layout supersedes one still on
// its way. Until the first arrives the page is empty (height 0). The
// change handler is told each time a laid-out page arrives (and when the
// page changes in a way that needs only drawing). Main thread only.
class PageLayout : public std::enable_shared_from_this<PageLayout> {
public:
    // `baseURL` is the page's address (links, sheets and pictures resolve
    // against it).
    static std::shared_ptr<PageLayout> create(std::string html, std::string baseURL);
    ~PageLayout();
    PageLayout(const PageLayout&) = delete;
    PageLayout& operator=(const PageLayout&) = delete;

    // Told after a laid-out page arrived (a sheet or picture arrived, the
    // text size changed): its height may differ and it is to be drawn.
    void setChangeHandler(std::function<void()> handler) { changeHandler_ = std::move(handler); }

    // Lays the page out at `width` points (the viewport is the view), on
    // the layout worker.
    void layout(double width, double viewportHeight);
    // The same on the calling thread, waiting for it (benches and tools
    // that have no main loop to wait on).
    void layOutNow(double width, double viewportHeight);
    // A layout is on its way (the page shown is an older one, or none).
    bool isLayingOut() const { return layingOut_; }
    // Tests hold every page's layouts back (true) and let them go (false),
    // to see the main loop answer while a layout is under way.
    static void holdLayoutsForTesting(bool held);
    double laidOutWidth() const { return width_; }
    // The width the page's content reaches (may pass the view's; what lies
    // past it is clipped).
    double contentWidth() const;
    // The laid-out height, at most PageLimits::kMaxHeight.
    double height() const;
    // Paints what lies in `visible` (page coordinates) into the canvas.
    void draw(ui::Canvas& canvas, const ui::Rect& visible);

    // What a finger lands on.
    struct Target {
        enum class Kind { Link, Submit, Field };
        Kind kind = Kind::Link;
        std::string address;  // a link's href; a form's action (as written)
        // Submit: the form's method ("get" or "post") and the names and
        // values it sends, in the page's order (as typed, not encoded).
        std::string method;
        std::vector<std::pair<std::string, std::string>> formValues;
        // Field: the text field's index (see fields()).
        std::size_t field = 0;
    };
    std::optional<Target> targetAt(ui::Point point) const;

    // A text field of the page: an <input> of type text, tel, password,
    // email, number, search or url (or none) a person can type into.
    struct Field {
        std::size_t index = 0;  // its place among the page's <input>s
        std::string type, name, id, value;
        // What its box shows: the value, a bullet for each character of a
        // password, or the placeholder when it is empty.
        std::string shown;
        // Characters (UTF-16 units) it takes: its maxlength, at most
        // PageLimits::kMaxFieldLength.
        std::size_t maxLength = PageLimits::kMaxFieldLength;
        bool disabled = false;
        ui::Rect frame;  // page coordinates
    };
    std::vector<Field> fields() const;
    std::optional<Field> field(std::size_t index) const;
    // A field's value from now on (cut to its maximum length): the page is
    // laid out again and the change handler told. Kept when the page is
    // built again (a sheet arriving, a restyling script). False when there
    // is no such text field.
    bool setFieldValue(std::size_t index, const std::string& value);
    // The field that shows the caret (nothing: none does).
    void setFocusedField(std::optional<std::size_t> index);
    // What the return key in that field submits: its form, as its first
    // submit button would (nothing when the field is in no form).
    std::optional<Target> submissionFromField(std::size_t index) const;
    // Every link the page shows: its href, its text and its box.
    struct LinkBox {
        std::string href;
        std::string text;
        ui::Rect frame;
    };
    std::vector<LinkBox> linkBoxes() const;
    // The boxes of every <img> with its address (tests and dumps).
    std::vector<std::pair<std::string, ui::Rect>> pictureBoxes() const;
    // The laid-out box of the element with that id.
    std::optional<ui::Rect> elementFrame(const std::string& id) const;

    // A script sets an element's class, or the body's text size (a CSS
    // length such as "120%" or "18px"): the page is styled and laid out
    // again. False when no element has that id.
    bool setElementClass(const std::string& id, const std::string& className);
    void setBodyFontSize(const std::string& cssLength);

    // Why the page was cut (empty: it was not): a limit of the markup's
    // ("page bytes", "element count", "nesting depth") or of its layout's
    // ("table nesting", "table cells", "floats", "layout budget").
    const std::string& cutReason() const { return cutReason_.empty() ? layoutCutReason_ : cutReason_; }
    // Style sheets fetched or refused so far, by address (tests).
    std::size_t styleSheetRequests() const { return sheets_.size(); }
    std::size_t pictureRequests() const { return pictures_.size(); }
    // Laid out, and every style sheet and picture asked for has arrived or
    // failed.
    bool isComplete() const;

private:
    PageLayout(std::string html, std::string baseURL);
    class SheetClient;
    struct Sheet {
        std::string text;
        bool done = false;
        std::shared_ptr<net::URLConnection> connection;
    };
    struct Picture {
        ui::ImagePtr image;
        bool done = false;
        std::shared_ptr<sdk::WebImageOperation> operation;
    };

    // Starts a layout of the page as it is now on the worker.
    void scheduleLayout();
    detail::LayoutInputs inputs() const;
    // A laid-out page arrived: shown unless a newer layout was asked for.
    void adopt(std::uint64_t generation, detail::LayoutResult result);
    void changed();
    void requestPicture(const std::string& url);
    void pictureArrived(const std::string& url, ui::ImagePtr image);
    void fetchStyleSheet(const std::string& url);
    void styleSheetArrived(const std::string& url, std::string text, bool ok);
    const std::vector<std::shared_ptr<detail::FormControl>>& controls() const;

    std::string html_;
    std::string baseURL_;
    std::string cutReason_;
    std::string layoutCutReason_;
    std::string userStyle_;
    std::unique_ptr<detail::PageDocument> shown_;
    std::function<void()> changeHandler_;
    double width_ = 0;
    double viewportHeight_ = 0;
    std::map<std::string, Sheet> sheets_;
    std::map<std::string, Picture> pictures_;
    // The layout last asked for (shared with the worker, which skips a
    // layout already superseded) and whether it is still on its way.
    std::shared_ptr<std::atomic<std::uint64_t>> latestLayout_;
    bool layingOut_ = false;
    // The values typed into the page's <input>s (by their place in the
    // document), kept when it is built again, and the one focused.
    std::map<std::size_t, std::string> typedValues_;
    std::optional<std::size_t> focusedField_;
};

}  // namespace web
