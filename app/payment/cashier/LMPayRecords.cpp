/*
 * Turns loosely typed dictionary values into the texts the cashier shows. For an order token,
 * createWithDictionary sends the amount through fenOf, which reads a number or a text, and then
 * through yuanText, which formats it. The two initWithDictionary methods copy their fields as text
 * and convert nothing.
 */
#include "app/payment/cashier/LMPayRecords.h"

#include <cmath>
#include <cstdlib>
#include <limits>

#include "app/network/NullSafe.h"

namespace {

// The number a text holds as a whole (surrounding spaces allowed).
std::optional<double> numberInText(const std::string& text) {
    const char* begin = text.c_str();
    char* end = nullptr;
    const double value = std::strtod(begin, &end);
    // strtod leaves end at the start when it finds no number, which refuses "" and "abc"; the
    // check after the spaces refuses "12a" but lets "12 " pass.
    if (end == begin) return std::nullopt;
    while (*end == ' ') ++end;
    if (*end != '\0') return std::nullopt;
    return value;
}

}  // namespace

std::optional<std::int64_t> LMPayOrder::fenOf(const base::Value& amount) {
    // An integer returns here exactly, without passing through a double, which cannot hold every
    // whole number beyond 2^53.
    if (auto whole = amount.asInt()) return *whole;
    std::optional<double> number = amount.asDouble();
    if (!number) {
        if (const auto* text = amount.asString()) number = numberInText(*text);
    }
    // The finite check is needed for texts as well, since strtod accepts "nan" and "inf".
    if (!number || !std::isfinite(*number)) return std::nullopt;
    // Half the range keeps the rounding clear of overflow: the largest int64 itself becomes 2^63
    // as a double, one more than the type can hold.
    const double limit = static_cast<double>(std::numeric_limits<std::int64_t>::max() / 2);
    if (std::fabs(*number) > limit) return std::nullopt;
    return static_cast<std::int64_t>(std::llround(*number));
}

std::string LMPayOrder::yuanText(std::int64_t fen) {
    const bool negative = fen < 0;
    // Negating as unsigned keeps the smallest int64 defined, as its magnitude does not fit the
    // signed type.
    const std::uint64_t magnitude = negative ? 0 - static_cast<std::uint64_t>(fen) : static_cast<std::uint64_t>(fen);
    std::string text = (negative ? "-" : "") + std::to_string(magnitude / 100);
    const std::uint64_t cents = magnitude % 100;
    if (cents == 0) return text;
    text += '.';
    // The tens digit is written even when it is zero: 205 leaves 5 cents and gives "2.05", while
    // 250 leaves 50 and stops at "2.5".
    text += static_cast<char>('0' + cents / 10);
    if (cents % 10 != 0) text += static_cast<char>('0' + cents % 10);
    return text;
}

LMPayOrder LMPayOrder::createWithDictionary(const base::Dictionary& dictionary) {
    LMPayOrder order;
    // The title is a text; a value of another kind reads as missing.
    if (const auto* title = dictionary.findString("order_title")) order.title = *title;
    const auto* amount = dictionary.find("total_amount");
    order.money = yuanText(amount ? fenOf(*amount).value_or(0) : 0);
    return order;
}

LMPayOrder LMPayOrder::initWithDictionary(const base::Value& dictionary) {
    LMPayOrder order;
    if (!dictionary.asDictionary()) return order;
    order.title = stringObjectForKey(dictionary, "order_title");
    order.money = stringObjectForKey(dictionary, "total_amount");
    return order;
}

std::shared_ptr<LMPaySourceModel> LMPaySourceModel::initWithDictionary(const base::Value& dictionary) {
    if (!dictionary.asDictionary()) return nullptr;
    auto source = std::make_shared<LMPaySourceModel>();
    source->ID = stringObjectForKey(dictionary, "id");
    source->name = stringObjectForKey(dictionary, "bank_name");
    source->content = stringObjectForKey(dictionary, "content");
    source->ico_url = stringObjectForKey(dictionary, "ico_url");
    source->open_type = stringObjectForKey(dictionary, "open_type");
    return source;
}
