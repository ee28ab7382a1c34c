#pragma once

// The flight and train reply records are plain records of texts, each field
// read from the reply key of its name with stringObjectForKey ("" when
// missing or null, the text form otherwise). A record lists its keys once
// as a table of (key, member) and reads, or writes back, through it.

#include <initializer_list>
#include <string>
#include <utility>

#include "app/network/NullSafe.h"
#include "platform/base/Value.h"

namespace tickets {

template <class Record>
using TextFields = std::initializer_list<std::pair<const char*, std::string Record::*>>;

template <class Record>
void readTextFields(Record& record, const base::Dictionary& dic, TextFields<Record> fields) {
    for (const auto& [key, member] : fields) record.*member = stringObjectForKey(dic, key);
}

template <class Record>
base::Dictionary writeTextFields(const Record& record, TextFields<Record> fields) {
    base::Dictionary dic;
    for (const auto& [key, member] : fields) dic.set(key, record.*member);
    return dic;
}

}  // namespace tickets
