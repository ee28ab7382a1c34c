#pragma once

// The ship records are rows of text fields, each read from the reply key of
// the same name (the text form of the value, "" when missing or null).

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/network/NullSafe.h"
#include "platform/base/Value.h"

namespace ship_records {

template <class Record>
struct Field {
    std::string_view key;
    std::string Record::*member;
};

template <class Record, std::size_t N>
void readFields(Record& record, const base::Dictionary& dictionary, const Field<Record> (&fields)[N]) {
    for (const auto& field : fields) record.*field.member = stringObjectForKey(dictionary, field.key);
}

// One record per element of the array, in order (an element that is no
// dictionary reads as an empty one); none when it is missing or not an
// array.
template <class Record>
std::vector<std::shared_ptr<Record>> listFrom(const base::Value* array) {
    std::vector<std::shared_ptr<Record>> records;
    const base::Array* elements = array ? array->asArray() : nullptr;
    if (!elements) return records;
    for (const auto& element : *elements) records.push_back(Record::initWithDic(dictionaryOrEmpty(element)));
    return records;
}

}  // namespace ship_records
