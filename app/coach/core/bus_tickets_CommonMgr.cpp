#include "app/coach/core/bus_tickets_CommonMgr.h"

#include "app/coach/core/bus_tickets_Additions.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include <zint.h>

#include "app/network/CheckNetwork.h"
#include "app/network/ServerSettings.h"
#include "app/util/Utility.h"
#include "platform/base/Cipher.h"
#include "platform/base/Text.h"
#include "platform/foundation/DateFormatter.h"
#include "platform/foundation/SearchPaths.h"
#include "platform/foundation/StringEncoding.h"
#include "platform/ui/app/DeviceProfile.h"
#include "platform/ui/app/Screen.h"
#include "platform/ui/canvas/Canvas.h"
#include "platform/ui/scroll/ScrollView.h"
#include "platform/ui/text/Font.h"
#include "platform/ui/text/TextMetrics.h"
#include "platform/web/WebView.h"

namespace {

// The text written back in the same pattern it was read with.
std::optional<std::string> normalized(std::string_view text, std::string_view pattern) {
    const fnd::DateFormatter formatter(pattern);
    const auto date = formatter.dateFromString(text);
    if (!date) return std::nullopt;
    return formatter.stringFromDate(*date);
}

// The text's GB18030 bytes up to the first zero byte, as a C string of that
// encoding ends.
std::optional<std::string> gb18030CString(std::string_view text) {
    const auto bytes = fnd::dataUsingEncoding(text, fnd::StringEncoding::GB18030);
    if (!bytes) return std::nullopt;
    const auto end = std::find(bytes->begin(), bytes->end(), std::uint8_t{0});
    return std::string(bytes->begin(), end);
}

// One bar of a Code 128 symbol, in modules from the symbol's left edge.
struct Bar {
    double start;
    double width;
};

// The bars of the Code 128 symbol of the text (zint encodes it, choosing the
// code sets), and the symbol's width in modules; no bars when the text
// cannot be encoded.
std::vector<Bar> code128Bars(std::string_view content, int& modules) {
    modules = 0;
    if (content.empty()) return {};
    std::unique_ptr<zint_symbol, decltype(&ZBarcode_Delete)> symbol(ZBarcode_Create(), &ZBarcode_Delete);
    if (!symbol) return {};
    symbol->symbology = BARCODE_CODE128;
    symbol->show_hrt = 0;
    const auto* bytes = reinterpret_cast<const unsigned char*>(content.data());
    if (ZBarcode_Encode(symbol.get(), bytes, static_cast<int>(content.size())) >= ZINT_ERROR) return {};
    if (ZBarcode_Buffer_Vector(symbol.get(), 0) >= ZINT_ERROR || !symbol->vector || symbol->width <= 0) return {};
    // The vector output's units per module follow its scale: measure them
    // from the extent of the bars, which spans the symbol's modules.
    double left = 1e9, right = -1e9;
    for (auto* rect = symbol->vector->rectangles; rect; rect = rect->next) {
        left = std::min(left, static_cast<double>(rect->x));
        right = std::max(right, static_cast<double>(rect->x + rect->width));
    }
    if (right <= left) return {};
    const double unitsPerModule = (right - left) / symbol->width;
    std::vector<Bar> bars;
    for (auto* rect = symbol->vector->rectangles; rect; rect = rect->next) {
        bars.push_back({(rect->x - left) / unitsPerModule, rect->width / unitsPerModule});
    }
    modules = symbol->width;
    return bars;
}

// Code 128 asks for a quiet zone of ten modules on either side.
constexpr int kQuietModules = 10;

// Draws the bars centred across `area`, each module a whole number of
// device pixels so the edges stay sharp for a scanner.
void drawBars(ui::Canvas& canvas, std::string_view content, const ui::Rect& area, double scale) {
    int modules = 0;
    const auto bars = code128Bars(content, modules);
    if (bars.empty() || area.size.height <= 0) return;
    const double pixels = std::floor(area.size.width * scale / (modules + 2 * kQuietModules));
    const double module = pixels >= 1 ? pixels / scale : area.size.width / (modules + 2 * kQuietModules);
    const double left = area.origin.x + std::round((area.size.width - module * modules) / 2 * scale) / scale;
    canvas.setFillColor(ui::Color::blackColor());
    for (const Bar& bar : bars) {
        canvas.fillRect(ui::Rect(left + bar.start * module, area.origin.y, bar.width * module, area.size.height));
    }
}

}  // namespace

std::optional<std::string> bus_tickets_CommonMgr::encrypt(const std::optional<std::string>& text) {
    if (!text) return std::nullopt;
    const auto bytes = gb18030CString(*text);
    if (!bytes) return std::nullopt;
    const auto cipher = AESEncryptString(*bytes, ServerSettings::value(ServerSettings::kCoachOperatorKey));
    if (!cipher) return std::nullopt;
    const std::string_view cipherBytes(reinterpret_cast<const char*>(cipher->data()), cipher->size());
    return base::text::toLower(
        bus_tickets_Data::hexRepresentationWithSpaces_AS(cipherBytes, bus_tickets_Data::Spaces::No));
}

std::optional<base::Data> bus_tickets_CommonMgr::AESEncryptString(std::string_view bytes, std::string_view passphrase) {
    std::string key(passphrase.substr(0, base::cipher::kAES128KeySize));
    key.resize(base::cipher::kAES128KeySize, '\0');
    return base::cipher::aes128EcbEncrypt(key, bytes);
}

std::string bus_tickets_CommonMgr::getWeekDayFromDate(base::Date date) { return Utility::weekdayofDate(date); }

std::optional<base::Date> bus_tickets_CommonMgr::dateFromDisplayDate(std::string_view date, std::string_view time) {
    const fnd::DateFormatter formatter("yyyy-MM-dd HH:mm");
    return formatter.dateFromString(std::string(date) + " " + std::string(time));
}

std::optional<std::string> bus_tickets_CommonMgr::normalizeBusTime(std::string_view time) {
    return normalized(time, "HH:mm");
}

std::optional<std::string> bus_tickets_CommonMgr::normalizeBusDate(std::string_view date) {
    return normalized(date, "yyyy-MM-dd");
}

ui::ImagePtr bus_tickets_CommonMgr::generateCode128WithContent(std::string_view content, std::int64_t width,
                                                               std::int64_t height, ShowText showText) {
    const ui::Size size(static_cast<double>(width), static_cast<double>(height));
    if (size.width <= 0 || size.height <= 0) return nullptr;
    const double scale = ui::Screen::mainScreen().scale();
    auto canvas = ui::Canvas::create(size, scale);
    if (showText == ShowText::No) {
        drawBars(*canvas, content, ui::Rect(0, 0, size.width, size.height), scale);
        return canvas->makeImage();
    }
    canvas->setFillColor(ui::Color::whiteColor());
    canvas->fillRect(ui::Rect(0, 0, 320, 20));
    // The bars between the white strip and the caption, on white so they
    // read on any background.
    const ui::Rect barArea(0, kCaptionStrip, size.width, size.height - kCaptionStrip - kCaptionBand);
    if (barArea.size.height > 0) {
        canvas->setFillColor(ui::Color::whiteColor());
        canvas->fillRect(barArea);
        drawBars(*canvas, content, barArea, scale);
    }
    const ui::Font font = ui::Font::systemFontOfSize(16);
    const ui::Size textSize = ui::TextMetrics::sizeWithFont(content, font);
    const ui::Rect textRect((size.width - textSize.width) / 2, size.height - 20, textSize.width, textSize.height);
    canvas->drawText(content, textRect, font, ui::Color::blackColor(), ui::LineBreakMode::TruncateTail);
    return canvas->makeImage();
}

bool bus_tickets_CommonMgr::networkAvailable() { return CheckNetwork::isExistenceNetwork(); }

std::string bus_tickets_CommonMgr::documentPath() { return fnd::documentsDirectory(); }

std::shared_ptr<ui::ScrollView> bus_tickets_CommonMgr::scrollViewFromWebView(const std::shared_ptr<web::WebView>& webView) {
    if (!webView) return nullptr;
    if (ui::DeviceProfile::current().systemVersionFloat() >= 5) return webView->scrollView();
    for (const auto& subview : webView->subviews()) {
        if (auto scrollView = std::dynamic_pointer_cast<ui::ScrollView>(subview)) return scrollView;
    }
    return nullptr;
}

bool bus_tickets_CommonMgr::isTallDevice() {
    if (ui::Device::currentDevice().userInterfaceIdiom() != ui::UserInterfaceIdiom::Phone) return false;
    return ui::Screen::mainScreen().bounds().size.height >= 500;
}
