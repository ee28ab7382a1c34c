#pragma once

// Building and laying a page out, away from the main loop: what a layout
// starts from (a copy of the page's markup, sheets, pictures and typed
// values, so the worker touches nothing the main loop owns), what it hands
// back (the laid-out document with its own container and fonts, and what
// it found the page asks for), the one worker that does it, and the bounds
// that keep a hostile page's layout short. Private to platform/web.

#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/image/Image.h"
#include "platform/web/internal/PageContainer.h"

namespace web::detail {

// The user agent's style sheet, parsed once (read by every build).
litehtml::context& sharedContext();

// A laid-out page: the document and the container it was built through
// (the document goes first: it gives its fonts back to the container), and
// the page's <input>s in document order.
struct PageDocument {
    std::unique_ptr<PageContainer> container;
    litehtml::document::ptr document;
    std::vector<std::shared_ptr<FormControl>> controls;
    ~PageDocument() {
        controls.clear();
        document.reset();
    }
};

struct LayoutInputs {
    std::string html, baseURL, userStyle;
    double width = 0, viewportHeight = 0;
    // Sheets fetched so far by address (arrived ones with their text, a
    // failed or refused one empty) and those still on their way.
    std::map<std::string, std::string> sheets;
    std::set<std::string> sheetsOnTheirWay;
    // Pictures arrived so far by address.
    std::map<std::string, ui::ImagePtr> pictures;
    std::size_t picturesAsked = 0;
    std::map<std::size_t, std::string> typedValues;
    std::optional<std::size_t> focusedField;
};

struct LayoutResult {
    std::unique_ptr<PageDocument> page;
    // Sheets and pictures the page asks for that are not yet at hand.
    std::vector<std::string> wantedSheets, wantedPictures;
    // Pictures the build found itself (data: addresses, the memory cache).
    std::map<std::string, ui::ImagePtr> foundPictures;
    // Which bound cut the page (empty: none did).
    std::string cutReason;
};

// Builds the page from its inputs and lays it out at their width, cut at
// the layout bounds. Runs on any one thread; `fonts` says whose fonts.
LayoutResult layOutPage(const LayoutInputs& inputs, PageContainer::Fonts fonts);

// Runs `work` on the layout worker (one thread for every page, counted as
// background work until it is done).
void onLayoutWorker(std::function<void()> work);
// Tests hold the worker to see that the main loop goes on meanwhile.
void holdLayoutWorker(bool held);

// A page's address for a style sheet or picture: http and https, file:
// only for a local page, data: as it is; empty for anything else.
std::string resolveForPage(const std::string& pageURL, const std::string& src, const std::string& base);
// The bytes of a data: address (percent-escapes and base64 undone);
// nothing when it is not one or holds more than `maxBytes`.
std::optional<std::string> dataURLBytes(std::string_view url, std::size_t maxBytes);
// Style sheet text with each quoted @import address made safe for
// litehtml, which ends an @import at its first ';' or '{': those, braces
// and spaces inside the quotes are percent-escaped (a data: address
// reads them back; a ';' in a web address is rare and sent escaped).
std::string withReadableImports(std::string_view css);

}  // namespace web::detail
