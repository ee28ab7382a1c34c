#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "platform/base/Value.h"

// Reading a decoded code: the text the scanner works with, its kind by
// prefix, and the result list's rows of each kind.
//
// Kinds: "电子名片" (a "MECARD:" business card), "电话号码" ("tel:"), "短信"
// ("smsto:") and "其他" (anything else). Rows:
//   card  — dictionaries {"num": field number "0"…"7", "content": value}
//   phone — one text, the number
//   SMS   — two texts, the number and the message
//   other — one dictionary {"name": "邮箱"/"电话"/"网址"/"文本", "content": …}
namespace ScanResultReader {

inline constexpr const char* kKindCard = "电子名片";
inline constexpr const char* kKindPhone = "电话号码";
inline constexpr const char* kKindSms = "短信";
inline constexpr const char* kKindOther = "其他";

inline constexpr const char* kOtherEmail = "邮箱";
inline constexpr const char* kOtherPhone = "电话";
inline constexpr const char* kOtherUrl = "网址";
inline constexpr const char* kOtherText = "文本";

// The business card's field tags; a field's number is its position here.
inline constexpr std::string_view kCardTags[] = {"N:", "ORG:", "TIL:", "TEL:", "URL:", "EMAIL:", "ADR:", "NOTE:"};
inline constexpr int kCardFieldPhone = 3;
inline constexpr int kCardFieldUrl = 4;
inline constexpr int kCardFieldEmail = 5;
inline constexpr int kCardFieldNote = 7;

// The decoded text made right for codes whose UTF-8 bytes were read as
// Shift JIS: a text that converts to Shift JIS is those bytes read again as
// UTF-8; a text that does not convert, or whose bytes are not UTF-8, stays.
std::string workingText(const std::string& decoded);

// The kind by prefix, case-sensitive: "MECARD:", "tel:", "smsto:", else other.
const char* kindOf(std::string_view text);

// One card value: the text strictly between the ":" at `colon` and the next
// ";", and where that ";" is; nothing without a ";".
struct CardValue {
    std::string value;
    std::size_t semicolon = 0;
};
std::optional<CardValue> getResultStrring(std::size_t colon, std::string_view text);

// The number of a card tag ("TEL:" → 3); nothing for any other tag.
std::optional<int> cardFieldNumber(std::string_view tag);

base::Array cardRows(std::string_view text);
base::Array phoneRows(std::string_view text);
base::Array smsRows(std::string_view text);
base::Array otherRows(std::string_view text);
// The rows of the text's kind.
base::Array rowsOf(std::string_view kind, std::string_view text);

}  // namespace ScanResultReader
