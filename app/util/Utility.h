#pragma once

// Class-level helpers without state that screens of every subsystem share:
// date texts, the Chinese lunar date, input checks, versions and device
// facts, view builders, byte and text codecs, and the request sign and
// digests. Util (Util.h) is its older twin with overlapping operations.
//
// The sign and digest functions need the server settings (the sign's salt),
// so they are implemented with the request engine, in
// app/network/UtilitySign.cpp: callers of them link app_network.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/base/Date.h"
#include "platform/base/Guard.h"
#include "platform/base/Value.h"
#include "platform/foundation/StringEncoding.h"

// The view and image builders use these platform types; callers that use
// the builders include their headers.
namespace ui {
class AttributedString;
class BarButtonItem;
class Color;
class Image;
class Label;
}  // namespace ui

class Utility {
public:
    // ---- dates ----
    // The date in any format, by a new formatter in the device's time zone.
    static std::string formateDate(base::Date date, std::string_view format);
    static std::string strFromDate(base::Date date, std::string_view format);
    // Parse and format "yyyy-MM-dd HH:mm:ss" in the device's time zone.
    static std::optional<base::Date> stringToDate(std::string_view text);
    static std::string dateToString(base::Date date);
    // "星期日" ... "星期六" by the Gregorian weekday.
    static std::string weekdayofDate(base::Date date);
    // "星期日 Sunday" ... "星期六 Saturday" (Friday reads "星期五 Firday").
    static std::string weekdayofDateEnglish(base::Date date);
    // "2024-03-01 星期五".
    static std::string dateWithWeekDay(base::Date date);
    // The date of a .NET JSON date text, "/Date(1700000000000+0800)/";
    // nothing when the whole text is not one.
    static std::optional<base::Date> mfDateFromDotNetJSONString(std::string_view text);

    // ---- the Chinese lunar date ----
    // " 正月 初一": a leading space, the lunar month name with "月" (with "闰"
    // for a leap month), a space and the day name. The empty text outside
    // the lunar years the table holds (1921 to 2100).
    static std::string SolarToLunar(base::Date date);

    // ---- input checks ----
    // An 11-digit mainland mobile number of a known operator prefix.
    static bool validateUserPhone(std::string_view text);
    // The "tel:" address of a number: only its digits and "+", "*", "#" and
    // "-" are kept, so nothing else reaches the dialler.
    static std::string telephoneAddress(std::string_view number);
    static bool isValidateEmail(std::string_view text);
    // One integer and nothing else (white space around and a sign allowed).
    static bool isNumberic(std::string_view text);
    // The first part of the text that looks like a web address; "" if none.
    static std::string isValidateURL(std::string_view text);
    // Input length where a Chinese character counts 1 and any other 0.5,
    // rounded up.
    static int textLength(std::string_view text);

    // ---- versions ----
    // The bundle's build version (CFBundleVersion).
    static std::string appVersion();
    // Whether the dotted version is newer than the bundle's short version.
    static bool appVersionCompare(std::string_view version);

    // ---- device facts ----
    // The leading number of the system version ("7.1.2" → 7.1).
    static float iosVersion();
    // Whether the rear camera has a flash (the capture device says).
    static bool flashIsAvailable();
    // The device identifier requests send as "deviceid": the device's UUID
    // (not a hardware address); "" only when the keychain fails.
    static std::string macaddress();
    // The device's UUID, the one QVDataSingleton::UUID() gives: the user
    // defaults' "UUID", else the keychain item's (service and account: the
    // bundle identifier), else a new UUID kept in that item; the result is
    // written back to the user defaults. So the first read on a fresh install
    // makes it and every later one, in this run or the next, finds the same.
    // Nothing when the keychain fails.
    static std::optional<std::string> deviceUUID();
    // A new UUID in its 36-character text form.
    static std::string stringWithGUID();

    // ---- view and image builders (main thread) ----
    // A navigation-bar item whose custom view is a clear 75 × 44 button with
    // the title right-aligned (title inset −20 on the right) in the 16-point
    // system font, grey (0.4) for the normal state and then shown in the
    // house blue (88, 120, 201); a tap (touch up inside) runs the target's
    // action, and nothing once the target has gone.
    template <class T>
    static std::shared_ptr<ui::BarButtonItem> navRightButton(const std::shared_ptr<T>& target, std::string_view title,
                                                             void (T::*action)()) {
        return navRightButton(title, std::function<void()>(base::guard(std::weak_ptr<T>(target),
                                                                       [action](T& self) { (self.*action)(); })));
    }
    // The same with the action as a block.
    static std::shared_ptr<ui::BarButtonItem> navRightButton(std::string_view title, std::function<void()> action);
    // A 100 × 40 label for a navigation bar title: clear, centred, white
    // "Helvetica Neue" of 19 points.
    static std::shared_ptr<ui::Label> navTitleView(std::string_view title);
    // The content text with its first occurrence of `part` in the colour;
    // without an occurrence the text keeps no colour.
    static ui::AttributedString setStringdiffrentColor(std::string_view part, const ui::Color& color,
                                                       std::string_view content);
    // A 1 × 1 image (scale 1) of the colour, alpha included: bar backgrounds.
    static std::shared_ptr<const ui::Image> createImageWithColor(const ui::Color& color);
    // ---- percent coding (TextURLConversions.cpp) ----
    // Also escapes ; / ? : & = $ + < > , @. Nothing when the text is not
    // valid UTF-8.
    static std::optional<std::string> encodeString(std::string_view text);
    // Every escape replaced, the bytes read as UTF-8; nothing when an escape
    // is malformed or the result is not UTF-8.
    static std::optional<std::string> decodeString(std::string_view text);

    // ---- byte and text codecs (UtilityCodecs.cpp) ----
    // Base64 of the bytes (RFC 4648, "=" padding, one line); "" for none.
    static std::string base64Encode(std::string_view bytes);
    // Strict-until-padding Base64: the text must be ASCII (else an empty
    // buffer); decoding stops at the first "=" and keeps what came before;
    // any other character outside the alphabet (white space included) gives
    // nothing. A final group of 3 or 2 characters gives 2 or 1 bytes.
    static std::optional<base::Data> base64Decode(std::string_view text);
    // The text's UTF-8 bytes (invalid bytes dropped) as padded Base64.
    static std::string encodeBase64String(std::string_view text);
    // Padded RFC 4648 Base64 decoded and read as UTF-8; nothing when the text
    // is not such Base64 or the bytes are not UTF-8.
    static std::optional<std::string> decodeBase64String(std::string_view text);
    // Padded Base64; with a wrap width (rounded down to a multiple of 4) CR LF
    // follows every full line made of whole 3-byte groups. Nothing for no
    // bytes. The text forms of the platform took a text's UTF-8 bytes, which
    // is what a std::string holds, so one function serves both.
    static std::optional<std::string> authCode_base64EncodedStringWithWrapWidth(std::string_view bytes,
                                                                                std::size_t wrapWidth);
    static std::optional<std::string> authCode_base64EncodedString(std::string_view bytes);
    // The text's bytes in the encoding (characters it cannot hold dropped) as
    // Base64, one line; nothing when no bytes remain.
    static std::optional<std::string> authCode_base64EncodedString(std::string_view text,
                                                                   fnd::StringEncoding encoding);
    // Lenient Base64: characters outside the alphabet (padding, white space,
    // non-ASCII) are skipped; nothing when no byte results.
    static std::optional<base::Data> authCode_dataWithBase64EncodedString(std::string_view text);
    // The lenient decoding read as text in the encoding; nothing when it gave
    // no bytes or the bytes are not valid in the encoding.
    static std::optional<std::string> authCode_stringWithBase64EncodedString(
        std::string_view text, fnd::StringEncoding encoding = fnd::StringEncoding::UTF8);
    // The receiver's form of the same: the text decoded leniently and read
    // in the encoding (UTF-8 unless given).
    static std::optional<std::string> authCode_base64DecodedString(
        std::string_view text, fnd::StringEncoding encoding = fnd::StringEncoding::UTF8);
    // Each UTF-16 unit of the text as lower-case hex without padding ("%x"),
    // concatenated: "\n" → "a", "A" → "41".
    static std::string stringToHex(std::string_view text);
    // gzip (window bits 31, default level, memory level 8). The output is
    // sized by zlib's deflate bound, so a short or incompressible input still
    // compresses. Nothing for an empty input or a zlib failure.
    static std::optional<base::Data> gzipData(std::string_view bytes);
    // Inflates a gzip or zlib stream (header detected, window bits 47). An
    // empty input comes back empty; nothing unless a whole stream was read,
    // and nothing when it inflates past net::NetworkSettings::maximumReplySize()
    // (64 MB): a few hundred kilobytes can inflate a thousandfold.
    static std::optional<base::Data> uncompressZippedData(std::string_view bytes);
    // gzip and zlib streams at the default level; an empty input comes back
    // as it is; nothing on a zlib failure.
    static std::optional<base::Data> gzipDeflate(std::string_view bytes);
    static std::optional<base::Data> zlibDeflate(std::string_view bytes);
    // gzipInflate reads gzip or zlib streams (as uncompressZippedData),
    // zlibInflate zlib streams only; both stop at the same limit.
    static std::optional<base::Data> gzipInflate(std::string_view bytes);
    static std::optional<base::Data> zlibInflate(std::string_view bytes);
    // The bytes read as text in the encoding; nothing when they are not valid.
    static std::optional<std::string> toStringWithEncoding(std::string_view bytes, fnd::StringEncoding encoding);
    static std::optional<std::string> toUTF8String(std::string_view bytes);
    static std::optional<std::string> toASCIIString(std::string_view bytes);
    // The odd-unit XOR scramble: each UTF-16 unit at an odd index is XORed
    // with the key text's integer value, even ones stay. Its own inverse for
    // the ASCII texts it is used on; "" for "".
    static std::string obfuscate(std::string_view text, std::string_view key);

    // ---- the request sign and digests (implemented in app/network) ----
    // The request sign: the lower-case MD5 hex of (the lower-case MD5 hex of
    // the input, followed by the ten-letter salt of the server settings).
    // Anything that is not a text (nothing, a number) signs as "" does in the
    // first step, so its sign is the digest of the salt alone; the empty text
    // digests to 32 digits first and signs differently.
    static std::string settingSign(const base::Value& text);
    // The body the user-record services take to know a user: "uid" then
    // "sign" (the sign of that id).
    static base::Dictionary signedUserBody(const std::string& userId);
    // 32 upper-case hex digits of the MD5 of the text's UTF-8 bytes up to its
    // first zero byte.
    static std::string stringWithMD5(std::string_view text);
    // The same digits (upper-cased again: identical).
    static std::string UpperCaseStringWithMD5(std::string_view text);
    // 32 lower-case hex digits of the MD5 of the text's UTF-8 bytes (the
    // WeChat Pay request's nonce is made from a random text with it).
    static std::string creat32Md5(std::string_view text);
    // The upper-case digest of: the secret, then each key (ascending by the
    // platform's default comparison) immediately followed by the text form of
    // its value, then the secret again. Nothing is escaped: this is a digest
    // input, not a query.
    static std::string dictionaryToMD5String(const base::Dictionary& parameters, std::string_view appSecret);
    enum class Prefixed { No, Yes };
    // The base (or "") followed by the pairs sorted by key, "&" between them
    // and, with Prefixed::Yes, "?" before the first. Each key and value is
    // percent-encoded on its own. Without parameters the base alone.
    static std::string queryStringWithBase(const std::optional<std::string>& base,
                                           const std::optional<base::Dictionary>& parameters, Prefixed prefixed);
};
