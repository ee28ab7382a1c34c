/*
 * Reads single values out of reply dictionaries so that a missing key gives an empty text or a
 * zero. The forms that take a pointer also accept null, so a caller can chain lookups without
 * testing each step.
 */
#include "app/tickets/bills/BillValues.h"

#include "app/account/signin/AccountReplyValues.h"

namespace bills {

std::string textOf(const base::Dictionary* item, const char* key) {
    return item ? textOf(*item, key) : std::string();
}

std::string textOf(const base::Dictionary& item, const char* key) {
    return account_reply::textOf(item.find(key)).value_or("");
}

std::int64_t integerOf(const base::Dictionary& item, const char* key) {
    const base::Value* value = item.find(key);
    return value ? value->integerValue() : 0;
}

double doubleOf(const base::Dictionary* item, const char* key) {
    const base::Value* value = item ? item->find(key) : nullptr;
    return value ? value->doubleValue() : 0;
}

const base::Dictionary* dictionaryAt(const base::Array* list, std::size_t index) {
    if (list == nullptr) return nullptr;
    return (*list)[index].asDictionary();
}

// A reply without "errorCode" reads as 0 and so counts as accepted.
bool refused(const base::Dictionary& reply) { return integerOf(reply, "errorCode") != 0; }

}  // namespace bills
