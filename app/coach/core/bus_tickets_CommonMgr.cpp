#include "app/coach/core/bus_tickets_CommonMgr.h"

#include <algorithm>

#include "app/network/CheckNetwork.h"
#include "app/network/ServerSettings.h"
#include "app/util/Utility.h"
#include "platform/base/Cipher.h"
#include "platform/base/Digest.h"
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

}  // namespace

std::optional<std::string> bus_tickets_CommonMgr::encrypt(const std::optional<std::string>& text) {
    if (!text) return std::nullopt;
    const auto bytes = gb18030CString(*text);
    if (!bytes) return std::nullopt;
    const auto cipher = AESEncryptString(*bytes, ServerSettings::value(ServerSettings::kCoachOperatorKey));
    if (!cipher) return std::nullopt;
    return base::digest::hex(cipher->data(), cipher->size());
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
    if (showText == ShowText::No) return nullptr;
    const ui::Size size(static_cast<double>(width), static_cast<double>(height));
    auto canvas = ui::Canvas::create(size, ui::Screen::mainScreen().scale());
    canvas->setFillColor(ui::Color::whiteColor());
    canvas->fillRect(ui::Rect(0, 0, 320, 20));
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
