#pragma once

// Null-safe readers of reply containers: screens read fields without testing
// for null, missing keys or wrong kinds.

#include <string>
#include <string_view>

#include "platform/base/Value.h"

// The value's text form (%@), or "" when the key is missing or holds null.
std::string stringObjectForKey(const base::Dictionary& dictionary, std::string_view key);
// Exactly stringObjectForKey: a text, not a number.
std::string numberObjectForKey(const base::Dictionary& dictionary, std::string_view key);
// A new array of the value's non-null elements in order; empty when the value
// is missing, null or not an array.
base::Array arrayObjectForKey(const base::Dictionary& dictionary, std::string_view key);
// The value when it is a dictionary; otherwise an empty one.
base::Dictionary dictionaryObjectForKey(const base::Dictionary& dictionary, std::string_view key);

// The same on a reply value that may not be a dictionary at all (it then
// reads as an empty one).
std::string stringObjectForKey(const base::Value& reply, std::string_view key);
std::string numberObjectForKey(const base::Value& reply, std::string_view key);
base::Array arrayObjectForKey(const base::Value& reply, std::string_view key);
base::Dictionary dictionaryObjectForKey(const base::Value& reply, std::string_view key);

// The value itself when it is a dictionary; otherwise a shared empty one, so
// that a reply element of another kind reads as a dictionary with no keys.
const base::Dictionary& dictionaryOrEmpty(const base::Value& value);

// The element, or nullptr when the index is not below the count or the
// element is null.
const base::Value* pObjectAtIndex(const base::Array& array, std::size_t index);

// Stores the object under the key, or "" when the object is absent.
void setPObject(base::Dictionary& dictionary, const base::Value* object, std::string key);
