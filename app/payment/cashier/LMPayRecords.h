#pragma once

// The cashier's records: the order read from the caller's token and one pay
// source of the payment host's list.

#include <memory>
#include <optional>
#include <string>

#include "platform/base/Value.h"

// The order as the cashier shows it: its title and its amount in yuan.
class LMPayOrder {
public:
    std::string title;
    std::string money;

    // From the decoded token: "order_title" and "total_amount" (fen, a
    // number or numeric text) as yuan, e.g. 250 → "2.5", 100 → "1",
    // 12345678 → "123456.78"; a missing or unreadable amount is "0". A
    // title that is no text is no title.
    static LMPayOrder createWithDictionary(const base::Dictionary& dictionary);
    // "order_title" and "total_amount" as they stand, the amount not
    // turned into yuan; nothing is set for a value that is no dictionary.
    static LMPayOrder initWithDictionary(const base::Value& dictionary);

    // Whole fen as yuan text: integer yuan, then the cents without
    // trailing zeros. Counted in integers so that no cent is lost however
    // large the amount.
    static std::string yuanText(std::int64_t fen);
    // The amount in fen of a number or numeric text; nothing otherwise.
    // Fractions of a fen are rounded to the nearest fen.
    static std::optional<std::int64_t> fenOf(const base::Value& amount);
};

// One pay source (a payment channel or a bank).
class LMPaySourceModel {
public:
    // The source that pays through the Alipay client.
    static constexpr const char* kAlipayID = "2";
    static constexpr const char* kSdkOpenType = "sdk";

    std::string ID;         // "id"
    std::string name;       // "bank_name"
    std::string content;    // "content"
    std::string ico_url;    // "ico_url"
    std::string open_type;  // "open_type"

    // Every field as text; nothing for a value that is not a dictionary.
    static std::shared_ptr<LMPaySourceModel> initWithDictionary(const base::Value& dictionary);
};
