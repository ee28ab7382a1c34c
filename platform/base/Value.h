#pragma once

// base::Value — the one dynamic value of the platform: what the application calls
// NSNull, NSNumber (BOOL / integer / double kinds), NSString, NSData, NSDate,
// NSArray, NSDictionary, plus a reference to a platform Object.
//
//   base::Value v = base::Dictionary{{"errorCode", 0}, {"errorMsg", ""},
//                                    {"data", base::Array{1, 2.5, true}}};
//   if (auto code = v.findInt("errorCode")) ...          // strict reader
//   int n = v["errorCode"].intValue();                   // lenient, like -intValue
//   std::string s = v.description();                     // the text form %@
//
// Rules
// - Values are value types: copying copies deeply (arrays, dictionaries,
//   data); moving is cheap (no allocation). Object references are shared.
// - Strict readers (as…/find…) return nothing (nullptr / std::nullopt) on a
//   wrong kind or a missing key; they never convert.
// - Lenient conversions (intValue, integerValue, floatValue, doubleValue,
//   boolValue, unsignedIntValue, stringValue, description) are named after
//   the platform's methods and behave as they do on NSNumber and NSString.
// - Bool is a kind of its own, distinct from Int (JSON true stays a bool).
// - Dictionary keeps insertion order (enumeration, description, JSON
//   writing); replacing the value of an existing key keeps its position.

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "platform/base/Date.h"
#include "platform/base/Object.h"

namespace base {

class Value;
struct DictionaryEntry;

// The deepest nesting of arrays and dictionaries that the readers (JSON,
// property lists) accept: "[[1]]" is 2 deep. Deeper text is refused before
// any value is built. Values built by code may nest deeper; copying,
// comparing and freeing them never recurse past this depth, and the writers
// refuse them (description() shows "..." below it).
inline constexpr std::size_t kMaxNestingDepth = 512;

// Bytes (NSData).
using Data = std::vector<std::uint8_t>;
// An ordered list of values (NSArray).
using Array = std::vector<Value>;

Data toData(std::string_view bytes);
std::string toString(const Data& data);  // the bytes, as they are

// An insertion-ordered dictionary with string keys (NSDictionary).
// Small dictionaries (≤ 8 keys) are searched linearly; larger ones keep an
// open-addressing hash index next to the entries, so lookups stay O(1).
// Iteration yields DictionaryEntry {key, value} in insertion order; do not
// change a key through an iterator (use erase + set).
class Dictionary {
public:
    using Entry = DictionaryEntry;
    using iterator = std::vector<DictionaryEntry>::iterator;
    using const_iterator = std::vector<DictionaryEntry>::const_iterator;

    Dictionary();
    Dictionary(std::initializer_list<DictionaryEntry> entries);  // later duplicates replace
    Dictionary(const Dictionary&);
    Dictionary(Dictionary&&) noexcept;
    Dictionary& operator=(const Dictionary&);
    Dictionary& operator=(Dictionary&&) noexcept;
    ~Dictionary();

    std::size_t size() const { return entries_.size(); }
    bool empty() const { return entries_.empty(); }
    void reserve(std::size_t n);
    void clear();

    // Lookup; nullptr when the key is absent.
    const Value* find(std::string_view key) const;
    Value* find(std::string_view key);
    bool contains(std::string_view key) const { return find(key) != nullptr; }
    // Position of the key in enumeration order, or npos.
    static constexpr std::size_t npos = static_cast<std::size_t>(-1);
    std::size_t indexOf(std::string_view key) const;

    // Strict typed readers (nothing when absent or of another kind).
    const std::string* findString(std::string_view key) const;
    std::optional<std::int64_t> findInt(std::string_view key) const;
    std::optional<double> findDouble(std::string_view key) const;  // Int or Double
    std::optional<bool> findBool(std::string_view key) const;
    const Array* findArray(std::string_view key) const;
    const Dictionary* findDictionary(std::string_view key) const;
    const Data* findData(std::string_view key) const;
    std::optional<Date> findDate(std::string_view key) const;

    // The value for key, or a shared null Value when absent (for chaining).
    const Value& get(std::string_view key) const;
    const Value& operator[](std::string_view key) const { return get(key); }
    // Inserts null at the end when absent (setObject:forKey: style access).
    Value& operator[](std::string_view key);

    // Sets key to value: an existing key keeps its position, a new key goes
    // to the end. Returns the stored value.
    Value& set(std::string key, Value value);
    // Removes the key (removeObjectForKey:); false when it was absent.
    bool erase(std::string_view key);

    // Entries in insertion order.
    const DictionaryEntry& entryAt(std::size_t index) const { return entries_[index]; }
    DictionaryEntry& entryAt(std::size_t index) { return entries_[index]; }
    std::vector<std::string> keys() const;  // allKeys, in order
    std::vector<Value> values() const;      // allValues, in order

    iterator begin() { return entries_.begin(); }
    iterator end() { return entries_.end(); }
    const_iterator begin() const { return entries_.begin(); }
    const_iterator end() const { return entries_.end(); }

    // Equality as the platform's isEqualToDictionary: same keys with equal
    // values; order does not matter.
    bool operator==(const Dictionary& other) const;

    // Bulk building (used by the JSON reader): append without a duplicate
    // check, then finish() once, which builds the index and, should a key
    // occur twice, keeps the first position with the last value.
    void appendUnchecked(std::string key, Value value);
    void finish();

private:
    void rebuildIndex();
    void indexInsert(std::uint32_t entryIndex, std::size_t hash);
    std::size_t findIndex(std::string_view key, std::size_t hash) const;

    std::vector<DictionaryEntry> entries_;
    // Open addressing: slot holds entryIndex + 1, 0 = empty. Empty while the
    // dictionary is small.
    std::vector<std::uint32_t> index_;
};

class Value {
public:
    enum class Kind : std::uint8_t { Null, Bool, Int, Double, String, Data, Date, Array, Dictionary, Object };

    // --- construction (implicit, so literals build values naturally) ---
    Value() noexcept = default;  // JSON null (NSNull)
    Value(std::nullptr_t) noexcept {}
    Value(bool b) noexcept : v_(b) {}
    template <class I, std::enable_if_t<std::is_integral_v<I> && !std::is_same_v<I, bool>, int> = 0>
    Value(I i) noexcept : v_(fromIntegral(i)) {}
    Value(double d) noexcept : v_(d) {}
    // A float keeps its shortest decimal form: Value(8.1f).description() == "8.1".
    Value(float f) noexcept;
    Value(const char* s);  // nullptr → null
    Value(std::string_view s) : v_(std::string(s)) {}
    Value(const std::string& s) : v_(s) {}
    Value(std::string&& s) noexcept : v_(std::move(s)) {}
    Value(base::Data d) noexcept : v_(std::move(d)) {}
    Value(base::Date d) noexcept : v_(d) {}
    Value(base::Array a) noexcept : v_(std::move(a)) {}
    Value(base::Dictionary d) noexcept : v_(std::move(d)) {}
    Value(std::shared_ptr<base::Object> o) noexcept;  // nullptr → null
    template <class T, std::enable_if_t<std::is_base_of_v<base::Object, T> && !std::is_same_v<T, base::Object>, int> = 0>
    Value(std::shared_ptr<T> o) noexcept : Value(std::shared_ptr<base::Object>(std::move(o))) {}

    // Any other vector of things a Value can be built from becomes an Array
    // (std::vector<std::string> → array of strings).
    template <class T, std::enable_if_t<!std::is_same_v<T, Value> && !std::is_same_v<T, std::uint8_t> &&
                                            std::is_constructible_v<Value, const T&>,
                                        int> = 0>
    Value(const std::vector<T>& items) : v_(base::Array(items.begin(), items.end())) {}

    // Copying and freeing recurse through nested containers only down to
    // kMaxNestingDepth; below that they go on with a work list, so a value
    // nested 200,000 deep costs heap, not stack.
    Value(const Value& other);
    Value(Value&&) noexcept = default;
    Value& operator=(const Value& other);
    Value& operator=(Value&&) noexcept = default;
    ~Value();

    static Value array() { return Value(base::Array{}); }
    static Value dictionary() { return Value(base::Dictionary{}); }
    static const Value& null();  // a shared null

    // --- kind ---
    Kind kind() const { return static_cast<Kind>(v_.index()); }
    const char* kindName() const;  // "null", "bool", "int", "double", "string", …
    bool isNull() const { return kind() == Kind::Null; }
    bool isBool() const { return kind() == Kind::Bool; }
    bool isInt() const { return kind() == Kind::Int; }
    bool isDouble() const { return kind() == Kind::Double; }
    bool isNumber() const { return isBool() || isInt() || isDouble(); }  // NSNumber, BOOL included
    bool isString() const { return kind() == Kind::String; }
    bool isData() const { return kind() == Kind::Data; }
    bool isDate() const { return kind() == Kind::Date; }
    bool isArray() const { return kind() == Kind::Array; }
    bool isDictionary() const { return kind() == Kind::Dictionary; }
    bool isObject() const { return kind() == Kind::Object; }

    // --- strict readers: nothing on another kind ---
    std::optional<bool> asBool() const;
    std::optional<std::int64_t> asInt() const;  // Int only (not Bool, not Double)
    std::optional<double> asDouble() const;     // Double, or Int widened
    const std::string* asString() const;
    std::string* asString();
    const base::Data* asData() const;
    base::Data* asData();
    std::optional<base::Date> asDate() const;
    const base::Array* asArray() const;
    base::Array* asArray();
    const base::Dictionary* asDictionary() const;
    base::Dictionary* asDictionary();
    std::shared_ptr<base::Object> asObject() const;
    template <class T>
    std::shared_ptr<T> asObject() const {
        return std::dynamic_pointer_cast<T>(asObject());
    }

    // --- dictionary shortcuts (nothing when this is not a dictionary) ---
    const Value* find(std::string_view key) const;
    Value* find(std::string_view key);
    bool contains(std::string_view key) const { return find(key) != nullptr; }
    const std::string* findString(std::string_view key) const;
    std::optional<std::int64_t> findInt(std::string_view key) const;
    std::optional<double> findDouble(std::string_view key) const;
    std::optional<bool> findBool(std::string_view key) const;
    const base::Array* findArray(std::string_view key) const;
    const base::Dictionary* findDictionary(std::string_view key) const;
    const base::Data* findData(std::string_view key) const;
    std::optional<base::Date> findDate(std::string_view key) const;
    // The value for key, or null when absent or not a dictionary (chains:
    // v["data"]["dataList"]).
    const Value& get(std::string_view key) const;
    const Value& operator[](std::string_view key) const { return get(key); }
    const Value& operator[](const char* key) const { return get(key); }
    // Mutable access (on a non-const Value): a null value becomes an empty
    // dictionary first; the key is added (null) when absent. Throws
    // std::logic_error on other kinds. To READ a reply without changing it,
    // use get(key) / find(key) / find…(key), or index a const Value.
    Value& operator[](std::string_view key);
    Value& operator[](const char* key) { return (*this)[std::string_view(key)]; }
    Value& set(std::string key, Value value);  // same conversion rule
    bool erase(std::string_view key);           // false when absent or not a dictionary

    // --- array shortcuts ---
    // Element i, or nullptr when out of range or not an array.
    const Value* at(std::size_t index) const;
    Value* at(std::size_t index);
    const Value& operator[](std::size_t index) const;  // null when out of range
    const Value& operator[](int index) const { return (*this)[static_cast<std::size_t>(index)]; }
    // Mutable element access; throws std::out_of_range when this is not an
    // array or the index is out of range (objectAtIndex: raises too).
    Value& operator[](std::size_t index);
    Value& operator[](int index) { return (*this)[static_cast<std::size_t>(index)]; }
    // Appends; a null value becomes an empty array first. Throws
    // std::logic_error on other kinds.
    void push_back(Value v);
    // Number of elements of an array, entries of a dictionary, bytes of data,
    // UTF-16 units of a string; 0 otherwise.
    std::size_t count() const;

    // --- lenient conversions, as NSNumber / NSString do ---
    // Numbers: the number converted (doubles truncated toward zero, saturated
    // at the type's limits; bool is 0/1). Strings: the leading number of the
    // text after leading whitespace ("12abc" → 12, "7.1.2" → 7.1, "abc" → 0).
    // Anything else: 0 / false.
    std::int32_t intValue() const;
    std::int64_t integerValue() const;
    std::int64_t longLongValue() const { return integerValue(); }
    // NSNumber -unsignedIntValue: the integer value wrapped to 32 bits
    // (-1 → 4294967295), also for texts.
    std::uint32_t unsignedIntValue() const;
    float floatValue() const;
    double doubleValue() const;
    // Numbers: non-zero. Strings: the platform's -boolValue (leading
    // whitespace, optional sign and zeros skipped; then "Y", "y", "T", "t" or
    // a digit 1-9 → true). Anything else false.
    bool boolValue() const;
    // -stringValue: a string as itself, anything else its description().
    std::string stringValue() const;

    // The text form `%@` (-description).
    // - string: the text itself; number: shortest round-trip decimal ("2.5",
    //   "0", "8.1", "1e+20"); bool: "1" / "0"; null: "<null>";
    // - data: "<48656c6c 6f>" (hex in groups of 4 bytes);
    // - date: "2001-01-01 00:00:00 +0000";
    // - array / dictionary: the platform's old-style description:
    //     "(\n    a,\n    b\n)", empty "(\n)";
    //     "{\n    key = value;\n}", empty "{\n}";
    //   a nested container at depth n starts indented by 4n spaces after the
    //   element's own indentation ("    data =     {\n        a = 1;\n    };").
    //   Inside containers the text of a scalar (a string value or key, a
    //   number, null, a date, an object) is written bare when it is non-empty
    //   and only ASCII letters and digits, otherwise quoted with \" \\ \n
    //   \t \r escaped and non-ASCII as \Uxxxx (lower-case hex of each UTF-16
    //   unit), as NSLog shows them: name = foo; "error_code" = 0;
    //   lat = "31.23"; avatar = "<null>"; title = "\U4e2d\U6587";
    //   bools are 1 / 0; data stays bare ("<48656c6c 6f>").
    // - object: Object::description().
    std::string description() const;
    // The text form of a possibly absent value: nullptr → "(null)".
    static std::string description(const Value* v) { return v ? v->description() : std::string("(null)"); }

    // Equality as -isEqual:. Numbers compare by value across Bool / Int /
    // Double (@YES equals @1, @1 equals @1.0, as NSNumber does); strings,
    // data and dates by content; arrays element-wise; dictionaries ignoring
    // order; objects by Object::isEqual. A number never equals a string.
    bool operator==(const Value& other) const;

    // Direct variant access for visitors (index order = Kind).
    using Storage = std::variant<std::monostate, bool, std::int64_t, double, std::string, base::Data, base::Date,
                                 base::Array, base::Dictionary, std::shared_ptr<base::Object>>;
    const Storage& storage() const { return v_; }

private:
    template <class I>
    static Storage fromIntegral(I i) noexcept {
        if constexpr (std::is_unsigned_v<I> && sizeof(I) >= sizeof(std::int64_t)) {
            if (i > static_cast<std::make_unsigned_t<std::int64_t>>(INT64_MAX)) return Storage(static_cast<double>(i));
        }
        return Storage(static_cast<std::int64_t>(i));
    }

    bool holdsElements() const;
    void copyElementsFrom(const Value& other);
    void releaseElements() noexcept;

    Storage v_;
};

struct DictionaryEntry {
    std::string key;
    Value value;
};

}  // namespace base
