#pragma once

// The coach module's shared functions, without state: the verification code
// every request to the coach operator carries, the operator's date and time
// texts, weekday names, the barcode caption picture, and a few device facts.
//
// The verification code is lower-case hex of AES-128 (ECB, PKCS#7) over the
// text's GB18030 bytes, under the 16-character key shared with the operator
// (ServerSettings::kCoachOperatorKey, a secret: never logged). ECB is what
// the operator speaks.
//
// Everything runs on any thread, except the picture, which draws on the
// main thread, and networkAvailable, which may wait for a moment.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/base/Date.h"
#include "platform/base/Value.h"
#include "platform/ui/image/Image.h"

namespace ui {
class ScrollView;
}
namespace web {
class WebView;
}

class bus_tickets_CommonMgr {
public:
    enum class ShowText { No, Yes };

    // The verification code of a text; none for no text, a text that is not
    // valid UTF-8, or when the cipher fails.
    static std::optional<std::string> encrypt(const std::optional<std::string>& text);
    // The bytes encrypted under the first 16 bytes of the key text's UTF-8
    // form (zero bytes fill a shorter key); none when the cipher fails.
    static std::optional<base::Data> AESEncryptString(std::string_view bytes, std::string_view passphrase);
    // Offered beside the encryption but not its inverse: it reads CBC under a
    // 32-byte key and decodes under a text encoding the platform does not
    // know, so it never yields a text. Nothing calls it.
    static std::optional<std::string> AESDecryptString(const base::Data&, std::string_view) { return std::nullopt; }

    // "星期日" … "星期六" in the device's calendar.
    static std::string getWeekDayFromDate(base::Date date);
    // The date and time texts read as "yyyy-MM-dd HH:mm" in the device's
    // time zone; none when they do not fit.
    static std::optional<base::Date> dateFromDisplayDate(std::string_view date, std::string_view time);
    // The text read and written back with "HH:mm" (two-digit hours and
    // minutes); none when it does not fit.
    static std::optional<std::string> normalizeBusTime(std::string_view time);
    // The same with "yyyy-MM-dd".
    static std::optional<std::string> normalizeBusDate(std::string_view date);

    // A width × height picture at the screen's scale of the content's Code
    // 128 symbol (zint encodes it): with the caption, a white strip of
    // 320 × 20 at the top, the bars on white below it down to 24 points
    // above the bottom edge, and the content text as a caption centred 20
    // points above the bottom edge (16-point system font, cut at the tail to
    // its own width); without it (the three-value form), the bars over the
    // whole height. The bars
    // keep a quiet zone of ten modules each side and whole device pixels per
    // module. A text zint cannot encode gives no bars. Main thread.
    static constexpr double kCaptionStrip = 20;
    static constexpr double kCaptionBand = 24;
    static ui::ImagePtr generateCode128WithContent(std::string_view content, std::int64_t width, std::int64_t height,
                                                   ShowText showText = ShowText::No);

    // Whether the network can be used now (CheckNetwork).
    static bool networkAvailable();
    // The documents folder.
    static std::string documentPath();
    // The web view's scroll view (before system 5, its first direct subview
    // that is a scroll view); none for no web view.
    static std::shared_ptr<ui::ScrollView> scrollViewFromWebView(const std::shared_ptr<web::WebView>& webView);
    // A phone whose screen is at least 500 points high; never a tablet.
    static bool isTallDevice();
};
