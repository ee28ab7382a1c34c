#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/base/Value.h"
#include "platform/ui/geometry/Color.h"

// What the bill screens share: how they read the user-centre replies' values
// and the colours that carry meaning.
namespace bills {

// The module blue of the bill screens' bars, bands and titles.
inline ui::Color moduleBlue() { return ui::Color::rgb255(87, 189, 235); }
// The light blue of the section heads.
inline ui::Color sectionHeadBlue() { return ui::Color::rgb255(219, 241, 251); }
// A state text that asks the user to act ("待支付").
inline ui::Color pendingRed() { return ui::Color::rgb255(240, 78, 34); }
// Every other state text.
inline ui::Color stateGrey() { return ui::Color::rgb255(144, 146, 149); }

// The text of `key` in `item`: texts as they are, numbers as their text;
// empty for anything else or a missing key.
std::string textOf(const base::Dictionary* item, const char* key);
std::string textOf(const base::Dictionary& item, const char* key);
// The integer value of `key` as the platform reads one: a number, or the
// leading number of a text; 0 otherwise.
std::int64_t integerOf(const base::Dictionary& item, const char* key);
// The floating value of `key` (a number or numeric text); 0 otherwise and
// without a dictionary.
double doubleOf(const base::Dictionary* item, const char* key);

// The dictionary at `index` (within its size) of `list`, or nothing when
// there is no list or that element is no dictionary.
const base::Dictionary* dictionaryAt(const base::Array* list, std::size_t index);

// A user-centre reply refused with a non-zero integer "errorCode".
bool refused(const base::Dictionary& reply);

}  // namespace bills
