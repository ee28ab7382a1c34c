/*
 * Turns a page's HTML into a laid-out document ready to draw, along with lists of what it still
 * lacks. layOutPage gives litehtml a container whose callbacks answer from the inputs, data:
 * addresses and the memory cache, and note other pictures and sheets as wanted instead of fetching
 * them. The parsed tree is measured and cut at a bound, its controls get their typed values and
 * focus back, and only then is it rendered. A flag under a mutex lets holdLayoutWorker pause the
 * serial queue of onLayoutWorker between jobs.
 */
#include "platform/web/internal/PageWork.h"

#include <algorithm>
#include <cctype>
#include <condition_variable>
#include <cstdio>
#include <mutex>

#include "platform/base/Digest.h"
#include "platform/base/Text.h"
#include "platform/net/URL.h"
#include "platform/runloop/Dispatch.h"
#include "platform/sdk/imagecache/ImageCache.h"
#include "platform/web/PageLayout.h"
#include "platform/web/URLResolution.h"

namespace web::detail {

namespace {

// Lowers only `text`, so `prefix` has to be given in lower case: "DATA:x" matches "data:", but no
// text would match "Data:".
bool startsWithNoCase(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() &&
           std::equal(prefix.begin(), prefix.end(), text.begin(),
                      [](char a, char b) { return std::tolower(static_cast<unsigned char>(b)) == a; });
}

bool isDataURL(std::string_view url) { return startsWithNoCase(url, "data:"); }

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// A data: address's percent-escapes undone into bytes (binary ones too,
// which base::text::replacingPercentEscapes refuses as not UTF-8); a '%'
// without two hex digits stays as it is.
std::string percentDecoded(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        // A '%' with fewer than two characters after it is copied as it is. "%4A" becomes 4 * 16 +
        // 10 = 74, the byte 'J', and `i` then skips its digits.
        if (text[i] == '%' && i + 2 < text.size() && hexValue(text[i + 1]) >= 0 && hexValue(text[i + 2]) >= 0) {
            out += static_cast<char>(hexValue(text[i + 1]) * 16 + hexValue(text[i + 2]));
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

// --- the worker ----------------------------------------------------------------------------

struct WorkerHold {
    std::mutex mutex;
    std::condition_variable released;
    bool held = false;
};

// Never destroyed, so a worker still waiting while the process exits keeps a valid mutex.
WorkerHold& workerHold() {
    static WorkerHold* hold = new WorkerHold();
    return *hold;
}

void waitWhileHeld() {
    auto& hold = workerHold();
    std::unique_lock lock(hold.mutex);
    hold.released.wait(lock, [&] { return !hold.held; });
}

// --- the bounds --------------------------------------------------------------------------

// What laying the page out is expected to cost: each element once for
// every time its tables lay it out (litehtml lays a table's cells out at
// least twice over, for each table around them), the floats placed and
// each table's cells (a table's layout grows with the square of its rows).
struct LayoutBounds {
    std::size_t floats = 0;
    double cost = 0;
    std::string reason;
    // The first element in document order that passed a bound, null while none has. Once set it
    // also stops the walk.
    litehtml::element::ptr cutAt;
};

constexpr double kTablePasses = 2;

bool isTable(const litehtml::element::ptr& element) {
    const auto display = element->get_display();
    return display == litehtml::display_table || display == litehtml::display_inline_table;
}

// `tableDepth` and `passes` go down by value, so a table's siblings keep their own, while `bounds`
// is shared by the whole walk. `tableCells` points at the count of the nearest table around the
// element, null outside tables.
void measureBounds(const litehtml::element::ptr& element, std::size_t tableDepth, double passes,
                   std::size_t* tableCells, LayoutBounds& bounds) {
    if (!element || bounds.cutAt) return;
    std::size_t cells = 0;
    if (isTable(element)) {
        if (++tableDepth > PageLimits::kMaxTableDepth) {
            bounds.reason = "table nesting";
            bounds.cutAt = element;
            return;
        }
        // Nested tables multiply: an element inside three of them adds 2 * 2 * 2 = 8 to the cost,
        // one outside tables adds 1.
        passes *= kTablePasses;
        // `cells` lives in this call's frame, so a nested table counts its own cells and the outer
        // count carries on after it.
        tableCells = &cells;
    } else if (tableCells && element->get_display() == litehtml::display_table_cell &&
               ++*tableCells > PageLimits::kMaxTableCells) {
        bounds.reason = "table cells";
        bounds.cutAt = element;
        return;
    }
    if (element->get_float() != litehtml::float_none && ++bounds.floats > PageLimits::kMaxFloats) {
        bounds.reason = "floats";
        bounds.cutAt = element;
        return;
    }
    bounds.cost += passes;
    if (bounds.cost > PageLimits::kLayoutBudget) {
        bounds.reason = "layout budget";
        bounds.cutAt = element;
        return;
    }
    for (std::size_t i = 0; i < element->get_children_count() && !bounds.cutAt; ++i) {
        measureBounds(element->get_child(static_cast<int>(i)), tableDepth, passes, tableCells, bounds);
    }
}

// Leaves out `first` and everything after it in the page's order: its
// later siblings and those of each element around it.
void cutFrom(const litehtml::element::ptr& first) {
    for (auto node = first; node && node->parent(); node = node->parent()) {
        const auto parent = node->parent();
        // Gathered first and removed after the loop, since removing while walking by index would
        // shift the children still to be visited.
        std::vector<litehtml::element::ptr> doomed;
        bool after = false;
        for (std::size_t i = 0; i < parent->get_children_count(); ++i) {
            const auto child = parent->get_child(static_cast<int>(i));
            if (child == node) {
                after = true;
                if (node == first) doomed.push_back(child);
            } else if (after) {
                doomed.push_back(child);
            }
        }
        for (const auto& child : doomed) parent->removeChild(child);
    }
}

// The page is cut where it passes a bound; the tables left are set up
// again for the rows and cells they still hold.
std::string cutToLayoutBounds(const litehtml::document::ptr& document) {
    const auto root = document ? document->root() : nullptr;
    if (!root) return {};
    LayoutBounds bounds;
    measureBounds(root, 0, 1, nullptr, bounds);
    if (!bounds.cutAt || bounds.cutAt == root) return {};
    cutFrom(bounds.cutAt);
    root->init();
    return bounds.reason;
}

// Gathers the controls in document order. Their place in this list is the index that typed values
// and the focused field refer to, so another order would hand a value to the wrong field.
void collectControls(const litehtml::element::ptr& element, std::vector<std::shared_ptr<FormControl>>& controls,
                     std::size_t depth = 0) {
    if (!element || depth > PageLimits::kMaxDepth + 8) return;
    if (auto control = std::dynamic_pointer_cast<FormControl>(element)) controls.push_back(control);
    for (std::size_t i = 0; i < element->get_children_count(); ++i) {
        collectControls(element->get_child(static_cast<int>(i)), controls, depth + 1);
    }
}

}  // namespace

// Runs one job at a time, in the order given. A hold is waited for on the worker and not by the
// caller, so jobs given meanwhile queue up.
void onLayoutWorker(std::function<void()> work) {
    static const auto queue = rt::DispatchQueue::createSerial("web layout");
    queue->async([work = std::move(work)] {
        waitWhileHeld();
        work();
    });
}

// Takes effect before the next job starts; one already past waitWhileHeld runs to its end.
void holdLayoutWorker(bool held) {
    auto& hold = workerHold();
    {
        std::lock_guard lock(hold.mutex);
        hold.held = held;
    }
    hold.released.notify_all();
}

// Gives the absolute address, or an empty string for one the page may not load: one that does not
// resolve, has a scheme other than http, https, file or data, or names a file when the page is not
// itself local.
std::string resolveForPage(const std::string& pageURL, const std::string& src, const std::string& base) {
    if (src.empty()) return {};
    if (isDataURL(src)) return src;
    const auto baseURL = net::URL::withString(base.empty() ? pageURL : base);
    const auto target = resolveURL(baseURL, src);
    if (!target) return {};
    if (target->hasScheme("http") || target->hasScheme("https")) return target->absoluteString();
    // A local file only for a local page: a page from the network never
    // reads the machine's files, not even as a style sheet or picture.
    const auto page = net::URL::withString(pageURL);
    if (target->hasScheme("file") && page && page->hasScheme("file")) return target->absoluteString();
    return {};
}

// Gives nullopt when the address is not a data: one, has no comma, does not decode or holds more
// than `maxBytes`. Empty content, as in "data:,", is an empty string and not a failure.
std::optional<std::string> dataURLBytes(std::string_view url, std::size_t maxBytes) {
    if (!isDataURL(url)) return std::nullopt;
    const std::size_t comma = url.find(',');
    if (comma == std::string_view::npos) return std::nullopt;
    const std::string header = percentDecoded(url.substr(5, comma - 5));
    std::string lowered(header);
    std::transform(lowered.begin(), lowered.end(), lowered.begin(), [](unsigned char c) { return std::tolower(c); });
    const bool base64 = lowered.size() >= 7 && lowered.compare(lowered.size() - 7, 7, ";base64") == 0;
    // Base64 takes four characters for three bytes: a longer text is
    // refused before it is decoded.
    const std::string_view body = url.substr(comma + 1);
    // Without base64 a byte takes at most three characters ("%41"), so nine characters decode to
    // at least 3 bytes and nothing that would fit is refused here. The exact size is checked after
    // decoding.
    if ((base64 ? body.size() / 4 * 3 : body.size() / 3) > maxBytes) return std::nullopt;
    // Escapes are undone before base64, whose '+', '/' and '=' may arrive escaped, as "%3D".
    std::string bytes = percentDecoded(body);
    if (base64) {
        auto decoded = base::base64::decodeToString(bytes, true);
        if (!decoded) return std::nullopt;
        bytes = std::move(*decoded);
    }
    if (bytes.size() > maxBytes) return std::nullopt;
    return bytes;
}

// Percent-encodes what litehtml would read as syntax in a quoted @import address, since it ends an
// at-rule at the first ';' or '{' even inside quotes: "a;b.css" becomes "a%3Bb.css".
std::string withReadableImports(std::string_view css) {
    std::string out(css);
    std::size_t at = 0;
    while ((at = out.find("@import", at)) != std::string::npos) {
        std::size_t i = at + 7;
        while (i < out.size() && std::isspace(static_cast<unsigned char>(out[i]))) ++i;
        if (out.compare(i, 4, "url(") == 0) {
            i += 4;
            while (i < out.size() && std::isspace(static_cast<unsigned char>(out[i]))) ++i;
        }
        // Moves past the keyword even when nothing is changed, so an unquoted url(...) is left
        // alone and the search still advances.
        at = i;
        if (i >= out.size() || (out[i] != '"' && out[i] != '\'')) continue;
        const std::size_t close = out.find(out[i], i + 1);
        if (close == std::string::npos) break;
        const std::string address = base::text::percentEncode(
            std::string_view(out).substr(i + 1, close - i - 1),
            [](char c) { return c != ';' && c != '{' && c != '}' && c != ' '; });
        out.replace(i + 1, close - i - 1, address);
        at = i + 1 + address.size() + 1;
    }
    return out;
}

// A picture or sheet not at hand leaves a gap in this build and is named in the result; a later
// call with it among the inputs fills the gap.
LayoutResult layOutPage(const LayoutInputs& in, PageContainer::Fonts fonts) {
    LayoutResult out;
    auto page = std::make_unique<PageDocument>();
    std::set<std::string> asked;
    std::size_t imports = 0;
    const auto pictureAt = [&](const std::string& url) -> ui::ImagePtr {
        if (auto it = in.pictures.find(url); it != in.pictures.end()) return it->second;
        if (auto it = out.foundPictures.find(url); it != out.foundPictures.end()) return it->second;
        return nullptr;
    };

    ContainerHost host;
    host.resolve = [&in](const std::string& src, const std::string& base) {
        return resolveForPage(in.baseURL, src, base);
    };
    host.requestPicture = [&](const std::string& url) {
        if (in.pictures.count(url) || out.foundPictures.count(url) || asked.count(url)) return;
        if (in.picturesAsked + asked.size() >= PageLimits::kMaxPictures) return;
        asked.insert(url);
        if (isDataURL(url)) {
            const auto bytes = dataURLBytes(url, PageLimits::kMaxPageBytes);
            out.foundPictures[url] = bytes ? ui::Image::imageWithData(*bytes) : nullptr;
        } else if (auto kept = sdk::ImageCache::sharedImageCache().imageFromMemoryCacheForKey(url)) {
            out.foundPictures[url] = std::move(kept);
        } else {
            out.wantedPictures.push_back(url);
        }
    };
    host.picture = pictureAt;
    host.styleSheet = [&](const std::string& url) -> std::string {
        // Every ask of a build counts, so a sheet importing itself (or a
        // loop of sheets) ends at the depth limit.
        if (++imports > PageLimits::kMaxStyleSheets * PageLimits::kMaxImportDepth) return {};
        if (isDataURL(url)) {
            const auto text = dataURLBytes(url, PageLimits::kMaxStyleSheetBytes);
            return text ? withReadableImports(*text) : std::string();
        }
        if (auto it = in.sheets.find(url); it != in.sheets.end()) return it->second;
        // A missing sheet is listed once, however many rules ask for it, and the build goes on as
        // if it were empty.
        if (!in.sheetsOnTheirWay.count(url) &&
            std::find(out.wantedSheets.begin(), out.wantedSheets.end(), url) == out.wantedSheets.end()) {
            out.wantedSheets.push_back(url);
        }
        return {};
    };
    page->container = std::make_unique<PageContainer>(std::move(host), fonts);
    page->container->setViewport(static_cast<int>(in.width), static_cast<int>(in.viewportHeight));

    litehtml::css user;
    if (!in.userStyle.empty()) {
        user.parse_stylesheet(in.userStyle.c_str(), nullptr, std::shared_ptr<litehtml::document>(), nullptr);
        user.sort_selectors();
    }
    // The document keeps a plain pointer to the container, so the page object holds both.
    page->document = litehtml::document::createFromUTF8(in.html.c_str(), page->container.get(), &sharedContext(),
                                                        in.userStyle.empty() ? nullptr : &user);
    // Done before the controls are gathered, so none that was cut gets an index, and before
    // render, whose cost the bounds limit.
    out.cutReason = cutToLayoutBounds(page->document);
    if (page->document->root()) collectControls(page->document->root(), page->controls);
    // An index past the controls this build has is skipped.
    for (const auto& [index, value] : in.typedValues) {
        if (index < page->controls.size()) page->controls[index]->setValue(value);
    }
    if (in.focusedField && *in.focusedField < page->controls.size()) {
        page->controls[*in.focusedField]->setFocused(true);
    }
    page->document->render(static_cast<int>(std::max(1.0, in.width)));

    // Drawn from now on by whichever thread draws: its pictures are the
    // ones this build had, and it asks for nothing.
    auto shown = std::make_shared<std::map<std::string, ui::ImagePtr>>(in.pictures);
    for (const auto& [url, image] : out.foundPictures) (*shown)[url] = image;
    ContainerHost drawing;
    drawing.resolve = [pageURL = in.baseURL](const std::string& src, const std::string& base) {
        return resolveForPage(pageURL, src, base);
    };
    drawing.requestPicture = [](const std::string&) {};
    drawing.picture = [shown](const std::string& url) -> ui::ImagePtr {
        auto it = shown->find(url);
        return it == shown->end() ? nullptr : it->second;
    };
    drawing.styleSheet = [](const std::string&) { return std::string(); };
    // The first host's callbacks refer to this call's locals and inputs, so it has to be replaced
    // before the page outlives them.
    page->container->setHost(std::move(drawing));
    out.page = std::move(page);
    return out;
}

}  // namespace web::detail
