/*
 * Splits scanned text into display rows by plain string searches, with no state kept between
 * calls. kindOf picks the kind from the prefix, and rowsOf uses that kind to choose the parser,
 * which trusts it: cardRows steps over seven characters without looking at them, so kind and text
 * must belong together. Malformed text gives fewer rows or none instead of an error.
 */
#include "app/payment/scan/ScanResultReader.h"

#include "app/util/Utility.h"
#include "platform/base/Text.h"
#include "platform/foundation/StringEncoding.h"

namespace ScanResultReader {
namespace {

constexpr std::string_view kCardPrefix = "MECARD:";
constexpr std::string_view kPhonePrefix = "tel:";
constexpr std::string_view kSmsPrefix = "smsto:";

base::Value cardRow(int number, std::string content) {
    return base::Value(base::Dictionary{{"num", std::to_string(number)}, {"content", std::move(content)}});
}

base::Value otherRow(const char* name, std::string content) {
    return base::Value(base::Dictionary{{"name", name}, {"content", std::move(content)}});
}

// Whether a card field's value earns a row: a phone only when it is a
// mobile number, an e-mail only when it is an address.
bool keepsCardField(int number, std::string_view value) {
    if (number == kCardFieldPhone) return Utility::validateUserPhone(value);
    if (number == kCardFieldEmail) return Utility::isValidateEmail(value);
    return true;
}

}  // namespace

std::string workingText(const std::string& decoded) {
    const auto shiftJis = fnd::dataUsingEncoding(decoded, fnd::StringEncoding::ShiftJIS);
    if (!shiftJis) return decoded;
    // Digits and Latin letters have the same bytes in both encodings, so "tel:13812345678" passes
    // through both conversions unchanged.
    return fnd::stringWithData(*shiftJis, fnd::StringEncoding::UTF8).value_or(decoded);
}

const char* kindOf(std::string_view text) {
    if (base::text::hasPrefix(text, kCardPrefix)) return kKindCard;
    if (base::text::hasPrefix(text, kPhonePrefix)) return kKindPhone;
    if (base::text::hasPrefix(text, kSmsPrefix)) return kKindSms;
    return kKindOther;
}

std::optional<CardValue> getResultStrring(std::size_t colon, std::string_view text) {
    const std::size_t semicolon = text.find(';', colon);
    if (colon >= text.size() || semicolon == std::string_view::npos) return std::nullopt;
    // For "N:Li;" the colon is at 1 and the semicolon at 4, so two characters are taken. "N:;"
    // gives an empty value, not nothing.
    return CardValue{std::string(text.substr(colon + 1, semicolon - colon - 1)), semicolon};
}

std::optional<int> cardFieldNumber(std::string_view tag) {
    for (int number = 0; number < static_cast<int>(std::size(kCardTags)); ++number) {
        if (kCardTags[number] == tag) return number;
    }
    return std::nullopt;
}

base::Array cardRows(std::string_view text) {
    base::Array rows;
    std::size_t position = kCardPrefix.size();
    while (position < text.size()) {
        const std::size_t colon = text.find(':', position);
        if (colon == std::string_view::npos) break;
        // The tag is cut with its ":" because the entries of kCardTags end in one: in
        // "MECARD:N:Li;;" position is 7 and colon is 8, which gives "N:".
        const auto number = cardFieldNumber(text.substr(position, colon - position + 1));
        // An unknown tag ends the walk, but the rows read before it are kept.
        if (!number) break;
        auto field = getResultStrring(colon, text);
        if (!field) break;
        // Only the value is moved out, so the semicolon can still be read below. A dropped field
        // moves the walk on just like a kept one.
        if (keepsCardField(*number, field->value)) rows.push_back(cardRow(*number, std::move(field->value)));
        if (field->semicolon + 1 == text.size()) break;
        position = field->semicolon + 1;
    }
    return rows;
}

base::Array phoneRows(std::string_view text) {
    const std::size_t colon = text.find(':');
    if (colon == std::string_view::npos) return {};
    return base::Array{base::Value(std::string(text.substr(colon + 1)))};
}

base::Array smsRows(std::string_view text) {
    const std::size_t first = text.find(':');
    if (first == std::string_view::npos) return {};
    const std::size_t second = text.find(':', first + 1);
    if (second == std::string_view::npos) return {};
    // In "smsto:10086:a:b" the colons used are at 5 and 11: the number is "10086" and the message
    // "a:b".
    return base::Array{base::Value(std::string(text.substr(first + 1, second - first - 1))),
                       base::Value(std::string(text.substr(second + 1)))};
}

base::Array otherRows(std::string_view text) {
    const std::string whole(text);
    // The e-mail and phone checks judge the whole text and come first; the URL check may return
    // just a part of it, and that part becomes the row's content.
    if (Utility::isValidateEmail(text)) return base::Array{otherRow(kOtherEmail, whole)};
    if (Utility::validateUserPhone(text)) return base::Array{otherRow(kOtherPhone, whole)};
    std::string address = Utility::isValidateURL(text);
    if (address.empty()) return base::Array{otherRow(kOtherText, whole)};
    return base::Array{otherRow(kOtherUrl, std::move(address))};
}

base::Array rowsOf(std::string_view kind, std::string_view text) {
    if (kind == kKindCard) return cardRows(text);
    if (kind == kKindPhone) return phoneRows(text);
    if (kind == kKindSms) return smsRows(text);
    return otherRows(text);
}

}  // namespace ScanResultReader
