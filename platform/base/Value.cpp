/*
 * Implements a dynamic value, which holds null, a scalar, text, bytes, a date, an array, a
 * dictionary or a shared object, and the ordered dictionary that nests inside it. A dictionary
 * keeps its entries in a vector and, above a small size, adds a hash table of positions into that
 * vector, so a change to the entries has to keep the table in step. Bulk filling goes through
 * appendUnchecked and must end with finish(). Copying and freeing recurse up to a depth counted
 * per thread and then go on from a work list, while equality works from a list throughout. Strict
 * accessors answer for matching kinds, and the lenient readers convert instead, parsing strings
 * with the text helpers.
 */
#include "platform/base/Value.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <ctime>
#include <functional>
#include <stdexcept>

#include "platform/base/Format.h"
#include "platform/base/Text.h"

namespace base {

namespace {

// Dictionaries up to this size are searched linearly, without an index.
constexpr std::size_t kLinearLimit = 12;

// Table slots are derived from this hash, so inserting and looking up must both use it.
inline std::size_t hashKey(std::string_view key) { return std::hash<std::string_view>{}(key); }

using ValuePairs = std::vector<std::pair<const Value*, const Value*>>;
// Declared early because Dictionary::operator== needs it before equalHere, which it relies on, is
// defined. The pairs are borrowed pointers: both values must outlive the call and stay unchanged
// during it.
bool allPairsEqual(ValuePairs pending);

// Drops the fraction toward zero (-2.9 gives -2), clamps at the 64-bit limits and turns NaN into
// 0. The checks come first because casting an out-of-range double to an integer is undefined
// behaviour.
std::int64_t saturatingTruncate(double d) {
    if (std::isnan(d)) return 0;
    // The literal rounds up to 2^63, one above INT64_MAX, so the test must be >= to keep 2^63
    // itself away from the cast.
    if (d >= 9223372036854775807.0) return INT64_MAX;
    if (d <= -9223372036854775808.0) return INT64_MIN;
    return static_cast<std::int64_t>(d);
}

}  // namespace

Data toData(std::string_view bytes) { return Data(bytes.begin(), bytes.end()); }

std::string toString(const Data& data) { return std::string(data.begin(), data.end()); }

// Without a precision, to_chars writes the fewest digits that read back as the same double,
// whatever the locale: 0.1 gives "0.1" and 2.0 gives "2". The buffer is far larger than the
// longest such text.
std::string shortestDecimal(double d) {
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, d);
    return std::string(buf, r.ptr);
}

// ====================================================================== Dictionary

Dictionary::Dictionary() = default;
// A memberwise copy is enough because index_ holds positions, not pointers, and these mean the
// same in the copied entries.
Dictionary::Dictionary(const Dictionary&) = default;
Dictionary::Dictionary(Dictionary&&) noexcept = default;
Dictionary& Dictionary::operator=(const Dictionary&) = default;
Dictionary& Dictionary::operator=(Dictionary&&) noexcept = default;
Dictionary::~Dictionary() = default;

// Goes through set(), so a key listed twice keeps its first position and takes its last value.
Dictionary::Dictionary(std::initializer_list<DictionaryEntry> entries) {
    entries_.reserve(entries.size());
    for (const auto& e : entries) set(e.key, e.value);
}

// Makes room for entries only; the hash table still grows by itself in set() or finish().
void Dictionary::reserve(std::size_t n) { entries_.reserve(n); }

// Both are emptied together, since a leftover slot would point at an entry that is gone.
void Dictionary::clear() {
    entries_.clear();
    index_.clear();
}

// Returns the entry's position or npos. An empty index_ means linear search, in which case hash is
// not read and callers may pass 0.
std::size_t Dictionary::findIndex(std::string_view key, std::size_t hash) const {
    if (index_.empty()) {
        for (std::size_t i = 0; i < entries_.size(); ++i) {
            if (entries_[i].key == key) return i;
        }
        return npos;
    }
    // The table size is a power of two, so the mask does the work of a modulo.
    std::size_t mask = index_.size() - 1;
    // Linear probing that wraps at the end: with 32 slots, a hash of 63 starts at slot 31 and goes
    // on at slot 0. The loop has no other bound; it ends because the table is kept at most half
    // full, so a free slot is always met.
    for (std::size_t slot = hash & mask;; slot = (slot + 1) & mask) {
        std::uint32_t v = index_[slot];
        if (v == 0) return npos;
        if (entries_[v - 1].key == key) return v - 1;
    }
}

// Puts an entry in the first free slot from its hash onward. It does not look for an equal key, so
// the caller must know the key is new, and the table must have a free slot.
void Dictionary::indexInsert(std::uint32_t entryIndex, std::size_t hash) {
    std::size_t mask = index_.size() - 1;
    std::size_t slot = hash & mask;
    while (index_[slot] != 0) slot = (slot + 1) & mask;
    // Positions are stored plus one, because 0 marks a free slot.
    index_[slot] = entryIndex + 1;
}

// Builds the table anew from the entries, or drops it when they are few enough for linear search.
// Needed whenever positions shift or the table gets too full.
void Dictionary::rebuildIndex() {
    if (entries_.size() <= kLinearLimit) {
        index_.clear();
        return;
    }
    // Doubles until at least half the slots stay free: 13 to 16 entries get 32 slots, 17 entries
    // get 64.
    std::size_t capacity = 32;
    while (capacity < entries_.size() * 2) capacity *= 2;
    index_.assign(capacity, 0);
    for (std::size_t i = 0; i < entries_.size(); ++i) indexInsert(static_cast<std::uint32_t>(i), hashKey(entries_[i].key));
}

// Hashing the key is skipped when there is no table to look it up in.
std::size_t Dictionary::indexOf(std::string_view key) const {
    return findIndex(key, index_.empty() ? 0 : hashKey(key));
}

const Value* Dictionary::find(std::string_view key) const {
    std::size_t i = indexOf(key);
    return i == npos ? nullptr : &entries_[i].value;
}

// The pointer leads into the entry vector, so a later insertion or erase can leave it dangling.
Value* Dictionary::find(std::string_view key) {
    std::size_t i = indexOf(key);
    return i == npos ? nullptr : &entries_[i].value;
}

// A missing key and a value of another kind both give null here, so callers cannot tell them
// apart; the typed lookups below work the same way.
const std::string* Dictionary::findString(std::string_view key) const {
    const Value* v = find(key);
    return v ? v->asString() : nullptr;
}
std::optional<std::int64_t> Dictionary::findInt(std::string_view key) const {
    const Value* v = find(key);
    return v ? v->asInt() : std::nullopt;
}
std::optional<double> Dictionary::findDouble(std::string_view key) const {
    const Value* v = find(key);
    return v ? v->asDouble() : std::nullopt;
}
std::optional<bool> Dictionary::findBool(std::string_view key) const {
    const Value* v = find(key);
    return v ? v->asBool() : std::nullopt;
}
const Array* Dictionary::findArray(std::string_view key) const {
    const Value* v = find(key);
    return v ? v->asArray() : nullptr;
}
const Dictionary* Dictionary::findDictionary(std::string_view key) const {
    const Value* v = find(key);
    return v ? v->asDictionary() : nullptr;
}
const Data* Dictionary::findData(std::string_view key) const {
    const Value* v = find(key);
    return v ? v->asData() : nullptr;
}
std::optional<Date> Dictionary::findDate(std::string_view key) const {
    const Value* v = find(key);
    return v ? v->asDate() : std::nullopt;
}

// A miss gives the shared null value rather than a pointer, so lookups can be chained without
// checks.
const Value& Dictionary::get(std::string_view key) const {
    const Value* v = find(key);
    return v ? *v : Value::null();
}

// A missing key is inserted with a null value, so merely reading through this operator can grow
// the dictionary; find() and get() do not.
Value& Dictionary::operator[](std::string_view key) {
    if (Value* v = find(key)) return *v;
    return set(std::string(key), Value());
}

// Replaces the value in place when the key exists, so its position is kept; otherwise appends at
// the end. The returned reference holds until the entries next move.
Value& Dictionary::set(std::string key, Value value) {
    // While the search is linear and the new entry still fits under the limit, nothing reads the
    // hash, so 0 stands in for it.
    std::size_t hash = index_.empty() && entries_.size() < kLinearLimit ? 0 : hashKey(key);
    std::size_t i = findIndex(key, hash);
    if (i != npos) {
        entries_[i].value = std::move(value);
        return entries_[i].value;
    }
    entries_.push_back(DictionaryEntry{std::move(key), std::move(value)});
    std::size_t n = entries_.size();
    if (n > kLinearLimit) {
        // Past the limit the table is created, or enlarged when more than half full: the 13th
        // entry creates 32 slots and the 17th (34 > 32) makes it 64. Rebuilding takes in the new
        // entry too, so indexInsert runs only in the other case.
        if (index_.empty() || n * 2 > index_.size()) {
            rebuildIndex();
        } else {
            indexInsert(static_cast<std::uint32_t>(n - 1), hash);
        }
    }
    return entries_.back().value;
}

// Removing an entry shifts the later ones down by one, which makes their stored positions wrong,
// so the table is rebuilt. Each erase therefore costs time in proportion to the size.
bool Dictionary::erase(std::string_view key) {
    std::size_t i = indexOf(key);
    if (i == npos) return false;
    entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(i));
    rebuildIndex();
    return true;
}

std::vector<std::string> Dictionary::keys() const {
    std::vector<std::string> out;
    out.reserve(entries_.size());
    for (const auto& e : entries_) out.push_back(e.key);
    return out;
}

std::vector<Value> Dictionary::values() const {
    std::vector<Value> out;
    out.reserve(entries_.size());
    for (const auto& e : entries_) out.push_back(e.value);
    return out;
}

// Order does not matter. Keys are unique, so equal sizes plus a match for each key here mean the
// key sets are the same; the values are then compared from the list.
bool Dictionary::operator==(const Dictionary& other) const {
    if (entries_.size() != other.entries_.size()) return false;
    ValuePairs pending;
    for (const auto& e : entries_) {
        const Value* v = other.find(e.key);
        if (!v) return false;
        pending.emplace_back(&e.value, v);
    }
    return allPairsEqual(std::move(pending));
}

// Neither checks for a duplicate key nor updates the table. finish() has to be called after the
// last append, before the dictionary is used in any other way.
void Dictionary::appendUnchecked(std::string key, Value value) {
    entries_.push_back(DictionaryEntry{std::move(key), std::move(value)});
}

// Restores the rules that appendUnchecked leaves open: unique keys and a table that matches the
// entries.
void Dictionary::finish() {
    std::size_t n = entries_.size();
    bool duplicates = false;
    if (n <= kLinearLimit) {
        index_.clear();
        // With at most 12 entries, comparing each key with the earlier ones takes 66 comparisons
        // at worst, so no hashing is needed.
        for (std::size_t i = 1; i < n && !duplicates; ++i) {
            const std::string& k = entries_[i].key;
            for (std::size_t j = 0; j < i; ++j) {
                if (entries_[j].key.size() == k.size() && entries_[j].key == k) {
                    duplicates = true;
                    break;
                }
            }
        }
    } else {
        std::size_t capacity = 32;
        while (capacity < n * 2) capacity *= 2;
        index_.assign(capacity, 0);
        std::size_t mask = capacity - 1;
        // Fills the table and looks for duplicates in one pass: an equal key has the same hash, so
        // it is met while probing for a free slot.
        for (std::size_t i = 0; i < n && !duplicates; ++i) {
            const std::string& k = entries_[i].key;
            std::size_t slot = hashKey(k) & mask;
            while (index_[slot] != 0) {
                if (entries_[index_[slot] - 1].key == k) {
                    duplicates = true;
                    break;
                }
                slot = (slot + 1) & mask;
            }
            // After a duplicate this overwrites a slot in use, which does no harm because the slow
            // path below discards the whole table.
            index_[slot] = static_cast<std::uint32_t>(i + 1);
        }
    }
    if (!duplicates) return;
    // Slow path: a key occurs twice — first position, last value.
    std::vector<DictionaryEntry> all = std::move(entries_);
    // A moved-from vector has no promised content, so it is cleared before set() refills it. For
    // a=1, b=2, a=3 the result is a=3, b=2.
    entries_.clear();
    index_.clear();
    entries_.reserve(all.size());
    for (auto& e : all) set(std::move(e.key), std::move(e.value));
}

// ====================================================================== Value

Value::Value(float f) noexcept {
    char buf[32];
    auto r = std::to_chars(buf, buf + sizeof buf, f);
    double d = static_cast<double>(f);
    if (std::isfinite(f)) std::from_chars(buf, r.ptr, d);
    v_ = d;
}

// A null pointer gives a null value, not an empty string.
Value::Value(const char* s) {
    if (s) v_ = std::string(s);
}

// An empty pointer becomes null, so a value made here with the object kind has an object to call,
// as description() and equality rely on.
Value::Value(std::shared_ptr<base::Object> o) noexcept {
    if (o) v_ = std::move(o);
}

// One shared instance, so functions that return a reference can report a miss without a dangling
// one.
const Value& Value::null() {
    static const Value kNull;
    return kNull;
}

// ---------------------------------------------------------------- deep values

namespace {

// Container levels this thread is copying or freeing through its call stack
// just now; below kMaxNestingDepth the rest of the work goes to a list.
thread_local std::size_t tCopyDepth = 0;
// Kept apart from the copy count, because values can be freed while a copy is under way.
thread_local std::size_t tReleaseDepth = 0;

// Counts one level for as long as it lives. The destructor undoes it even when a copy throws, so a
// failed copy cannot leave the thread's count too high.
class DepthStep {
public:
    explicit DepthStep(std::size_t& depth) : depth_(depth) { ++depth_; }
    ~DepthStep() { --depth_; }
    DepthStep(const DepthStep&) = delete;
    DepthStep& operator=(const DepthStep&) = delete;

private:
    std::size_t& depth_;
};

}  // namespace

// Containers with elements start out empty here and are filled by copyElementsFrom; copying the
// variant directly would recurse without passing the depth limit. Scalars and empty containers
// have nothing nested and are copied at once.
Value::Value(const Value& other) : v_(other.holdsElements() ? Storage() : other.v_) {
    if (other.holdsElements()) copyElementsFrom(other);
}

// The copy is finished before the old content goes, so other may be an element inside this value,
// and a copy that throws leaves this value as it was.
Value& Value::operator=(const Value& other) {
    if (this != &other) *this = Value(other);
    return *this;
}

Value::~Value() {
    if (holdsElements()) releaseElements();
}

// Tells whether copying or freeing can go any deeper. An empty container counts as flat.
bool Value::holdsElements() const {
    if (const Array* a = asArray()) return !a->empty();
    if (const Dictionary* d = asDictionary()) return !d->empty();
    return false;
}

// Expects other to hold a non-empty container. Below the limit, copying the container runs the
// copy constructor for each element, which comes back here one level deeper.
void Value::copyElementsFrom(const Value& other) {
    if (tCopyDepth < kMaxNestingDepth) {
        DepthStep step(tCopyDepth);
        if (const Array* a = other.asArray()) {
            v_.emplace<Array>(*a);
        } else {
            v_.emplace<Dictionary>(*other.asDictionary());
        }
        return;
    }
    // Deeper than the stack may go: level by level from a work list. Each
    // container is copied with its nested elements left empty, and those
    // are filled when their turn comes.
    std::vector<std::pair<const Value*, Value*>> pending{{&other, this}};
    while (!pending.empty()) {
        // The pair is copied out before the pop, since later additions may move the list's
        // storage.
        auto [from, to] = pending.back();
        pending.pop_back();
        if (const Array* a = from->asArray()) {
            Array& copy = to->v_.emplace<Array>();
            // Reserving first keeps the elements from moving, so the pointers to copy.back() stay
            // valid while more are appended.
            copy.reserve(a->size());
            for (const Value& element : *a) {
                copy.push_back(element.holdsElements() ? Value() : element);
                if (element.holdsElements()) pending.emplace_back(&element, &copy.back());
            }
            continue;
        }
        const Dictionary& d = *from->asDictionary();
        Dictionary& copy = to->v_.emplace<Dictionary>();
        copy.reserve(d.size());
        for (const auto& e : d) copy.appendUnchecked(e.key, e.value.holdsElements() ? Value() : e.value);
        copy.finish();
        // Nested values are queued only after finish(), when the copy's entries no longer move.
        // The source keys are unique, so finish() keeps their order and entry i is the same key on
        // both sides.
        for (std::size_t i = 0; i < d.size(); ++i) {
            if (d.entryAt(i).value.holdsElements()) pending.emplace_back(&d.entryAt(i).value, &copy.entryAt(i).value);
        }
    }
}

// Leaves the value null. Below the limit, destroying the container runs ~Value on each element,
// which comes back here one level deeper.
void Value::releaseElements() noexcept {
    if (tReleaseDepth < kMaxNestingDepth) {
        DepthStep step(tReleaseDepth);
        v_.emplace<std::monostate>();  // each element goes through ~Value
        return;
    }
    // Deeper than the stack may go: nested containers move to a work list,
    // so each container is freed holding only flat elements.
    std::vector<Value> pending;
    auto takeNested = [&pending](Value& owner) {
        auto take = [&pending](Value& element) {
            if (!element.holdsElements()) return;
            pending.push_back(std::move(element));
            // A moved-from element still has its container kind, so it is set to null to make it
            // surely flat.
            element = Value();
        };
        if (Array* a = owner.asArray()) {
            for (Value& element : *a) take(element);
        } else if (Dictionary* d = owner.asDictionary()) {
            for (auto& e : *d) take(e.value);
        }
        // The nested containers have been moved out by now, so destroying this one does not lead
        // to further recursion.
        owner.v_.emplace<std::monostate>();
    };
    takeNested(*this);
    while (!pending.empty()) {
        // Moved out of the list first, because takeNested appends to the list and may move its
        // storage.
        Value next = std::move(pending.back());
        pending.pop_back();
        takeNested(next);
    }
}

const char* Value::kindName() const {
    static const char* const names[] = {"null", "bool", "int", "double", "string", "data", "date", "array", "dictionary", "object"};
    // The names must stay in the order of the variant's alternatives, since the index picks them.
    return names[v_.index()];
}

std::optional<bool> Value::asBool() const {
    if (auto* b = std::get_if<bool>(&v_)) return *b;
    return std::nullopt;
}
// Strict: a double or a numeric string gives nothing. integerValue() is the converting reader.
std::optional<std::int64_t> Value::asInt() const {
    if (auto* i = std::get_if<std::int64_t>(&v_)) return *i;
    return std::nullopt;
}
std::optional<double> Value::asDouble() const {
    if (auto* d = std::get_if<double>(&v_)) return *d;
    // An integer is accepted as a double too, though beyond 2^53 it may be rounded.
    if (auto* i = std::get_if<std::int64_t>(&v_)) return static_cast<double>(*i);
    return std::nullopt;
}
const std::string* Value::asString() const { return std::get_if<std::string>(&v_); }
std::string* Value::asString() { return std::get_if<std::string>(&v_); }
const Data* Value::asData() const { return std::get_if<base::Data>(&v_); }
Data* Value::asData() { return std::get_if<base::Data>(&v_); }
std::optional<Date> Value::asDate() const {
    if (auto* d = std::get_if<base::Date>(&v_)) return *d;
    return std::nullopt;
}
const Array* Value::asArray() const { return std::get_if<base::Array>(&v_); }
Array* Value::asArray() { return std::get_if<base::Array>(&v_); }
const Dictionary* Value::asDictionary() const { return std::get_if<base::Dictionary>(&v_); }
Dictionary* Value::asDictionary() { return std::get_if<base::Dictionary>(&v_); }
// Returns a shared pointer of its own, so the object stays alive even if this value is changed or
// freed.
std::shared_ptr<Object> Value::asObject() const {
    if (auto* o = std::get_if<std::shared_ptr<base::Object>>(&v_)) return *o;
    return nullptr;
}

// Gives null when this is not a dictionary, just as for a missing key, so callers need not check
// the kind first.
const Value* Value::find(std::string_view key) const {
    const auto* d = asDictionary();
    return d ? d->find(key) : nullptr;
}
Value* Value::find(std::string_view key) {
    auto* d = asDictionary();
    return d ? d->find(key) : nullptr;
}
const std::string* Value::findString(std::string_view key) const {
    const Value* v = find(key);
    return v ? v->asString() : nullptr;
}
std::optional<std::int64_t> Value::findInt(std::string_view key) const {
    const Value* v = find(key);
    return v ? v->asInt() : std::nullopt;
}
std::optional<double> Value::findDouble(std::string_view key) const {
    const Value* v = find(key);
    return v ? v->asDouble() : std::nullopt;
}
std::optional<bool> Value::findBool(std::string_view key) const {
    const Value* v = find(key);
    return v ? v->asBool() : std::nullopt;
}
const Array* Value::findArray(std::string_view key) const {
    const Value* v = find(key);
    return v ? v->asArray() : nullptr;
}
const Dictionary* Value::findDictionary(std::string_view key) const {
    const Value* v = find(key);
    return v ? v->asDictionary() : nullptr;
}
const Data* Value::findData(std::string_view key) const {
    const Value* v = find(key);
    return v ? v->asData() : nullptr;
}
std::optional<Date> Value::findDate(std::string_view key) const {
    const Value* v = find(key);
    return v ? v->asDate() : std::nullopt;
}
const Value& Value::get(std::string_view key) const {
    const Value* v = find(key);
    return v ? *v : null();
}

// A null value turns into a dictionary on first use, so nested structures can be built by
// assignment alone. Any other kind throws instead of losing its content.
Value& Value::operator[](std::string_view key) {
    if (isNull()) v_ = base::Dictionary{};
    auto* d = asDictionary();
    if (!d) throw std::logic_error(std::string("base::Value: operator[](key) on a ") + kindName());
    return (*d)[key];
}

Value& Value::set(std::string key, Value value) {
    if (isNull()) v_ = base::Dictionary{};
    auto* d = asDictionary();
    if (!d) throw std::logic_error(std::string("base::Value: set(key) on a ") + kindName());
    return d->set(std::move(key), std::move(value));
}

bool Value::erase(std::string_view key) {
    auto* d = asDictionary();
    return d && d->erase(key);
}

// Out-of-range indexes and values that are not arrays both give null.
const Value* Value::at(std::size_t index) const {
    const auto* a = asArray();
    return a && index < a->size() ? &(*a)[index] : nullptr;
}
Value* Value::at(std::size_t index) {
    auto* a = asArray();
    return a && index < a->size() ? &(*a)[index] : nullptr;
}
const Value& Value::operator[](std::size_t index) const {
    const Value* v = at(index);
    return v ? *v : null();
}
// Unlike the const form, which answers with the shared null, this one throws, because a writable
// reference to that shared value would let callers change it for everyone.
Value& Value::operator[](std::size_t index) {
    Value* v = at(index);
    if (!v) throw std::out_of_range("base::Value: index out of range or not an array");
    return *v;
}

// Null becomes an array first; other kinds throw and keep their content.
void Value::push_back(Value v) {
    if (isNull()) v_ = base::Array{};
    auto* a = asArray();
    if (!a) throw std::logic_error(std::string("base::Value: push_back on a ") + kindName());
    a->push_back(std::move(v));
}

// Strings count UTF-16 units, not bytes: "好" gives 1 although it takes 3 bytes. Null, numbers,
// dates and objects give 0.
std::size_t Value::count() const {
    switch (kind()) {
        case Kind::Array: return asArray()->size();
        case Kind::Dictionary: return asDictionary()->size();
        case Kind::Data: return asData()->size();
        case Kind::String: return text::utf16Length(*asString());
        default: return 0;
    }
}

// ---------------------------------------------------------------- lenient

std::int64_t Value::integerValue() const {
    switch (kind()) {
        case Kind::Bool: return std::get<bool>(v_) ? 1 : 0;
        case Kind::Int: return std::get<std::int64_t>(v_);
        case Kind::Double: return saturatingTruncate(std::get<double>(v_));
        case Kind::String: return text::integerValue(std::get<std::string>(v_));
        default: return 0;
    }
}

// Integers and doubles differ out of range: the integer 4294967297 wraps to 1, while the double
// 4294967297.0 is clamped to INT32_MAX.
std::int32_t Value::intValue() const {
    switch (kind()) {
        case Kind::Int: return static_cast<std::int32_t>(std::get<std::int64_t>(v_));  // C cast: wraps
        case Kind::Double: {
            std::int64_t v = saturatingTruncate(std::get<double>(v_));
            return v > INT32_MAX ? INT32_MAX : v < INT32_MIN ? INT32_MIN : static_cast<std::int32_t>(v);
        }
        case Kind::String: return text::intValue(std::get<std::string>(v_));
        default: return static_cast<std::int32_t>(integerValue());
    }
}

// Keeps the low 32 bits of the 64-bit result, so -1 gives 4294967295.
std::uint32_t Value::unsignedIntValue() const { return static_cast<std::uint32_t>(integerValue()); }

double Value::doubleValue() const {
    switch (kind()) {
        case Kind::Bool: return std::get<bool>(v_) ? 1.0 : 0.0;
        case Kind::Int: return static_cast<double>(std::get<std::int64_t>(v_));
        case Kind::Double: return std::get<double>(v_);
        case Kind::String: return text::doubleValue(std::get<std::string>(v_));
        default: return 0.0;
    }
}

float Value::floatValue() const { return static_cast<float>(doubleValue()); }

// Numbers are tested against zero without truncation, so 0.5 is true here although integerValue()
// gives 0. NaN is true as well, since it differs from zero.
bool Value::boolValue() const {
    switch (kind()) {
        case Kind::Bool: return std::get<bool>(v_);
        case Kind::Int: return std::get<std::int64_t>(v_) != 0;
        case Kind::Double: return std::get<double>(v_) != 0.0;
        case Kind::String: return text::boolValue(std::get<std::string>(v_));
        default: return false;
    }
}

std::string Value::stringValue() const {
    if (const auto* s = asString()) return *s;
    return description();
}

// ---------------------------------------------------------------- description

namespace {

// Only ASCII letters and digits go bare; an underscore, a dot or a non-ASCII byte calls for
// quotes, and so does empty text, which would otherwise leave nothing visible.
bool needsQuotes(std::string_view s) {
    if (s.empty()) return true;
    for (char c : s) {
        bool alnum = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        if (!alnum) return true;
    }
    return false;
}

// Quoted text escapes quotes, backslashes, newlines, tabs and returns, and writes non-ASCII
// characters as \U plus four hex digits per UTF-16 unit. Other control characters go out as they
// are, and invalid bytes arrive as U+FFFD and so become \Ufffd.
void appendQuotedIfNeeded(std::string& out, std::string_view s) {
    if (!needsQuotes(s)) {
        out.append(s);
        return;
    }
    static const char hex[] = "0123456789abcdef";
    out.push_back('"');
    text::forEachCodePoint(s, [&](char32_t cp, std::size_t offset, std::size_t len) {
        switch (cp) {
            case '"': out.append("\\\""); return;
            case '\\': out.append("\\\\"); return;
            case '\n': out.append("\\n"); return;
            case '\t': out.append("\\t"); return;
            case '\r': out.append("\\r"); return;
            default: break;
        }
        if (cp < 0x80) {
            out.push_back(static_cast<char>(cp));
            return;
        }
        auto unit = [&](char16_t u) {
            out.append("\\U");
            out.push_back(hex[(u >> 12) & 0xF]);
            out.push_back(hex[(u >> 8) & 0xF]);
            out.push_back(hex[(u >> 4) & 0xF]);
            out.push_back(hex[u & 0xF]);
        };
        if (cp >= 0x10000) {
            // Splits the code point into a surrogate pair: for U+1F600, v is 0xF600, its top bits
            // give 0xD83D and its low ten bits 0xDE00, written as \Ud83d\Ude00.
            char32_t v = cp - 0x10000;
            unit(static_cast<char16_t>(0xD800 + (v >> 10)));
            unit(static_cast<char16_t>(0xDC00 + (v & 0x3FF)));
        } else {
            unit(static_cast<char16_t>(cp));
        }
        (void)offset;
        (void)len;
    });
    out.push_back('"');
}

void appendDate(std::string& out, Date d) {
    // Rounds down rather than toward zero, so times before 1970 fall in the right second: -0.5
    // becomes -1, shown as 1969-12-31 23:59:59.
    double t = std::floor(d.timeIntervalSince1970());
    std::time_t tt = static_cast<std::time_t>(t);
    std::tm tm{};
    gmtime_r(&tt, &tm);
    char buf[64];
    // gmtime_r gives UTC, which is why the offset can be fixed text. Its years count from 1900 and
    // its months from 0.
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d +0000", tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday,
                  tm.tm_hour, tm.tm_min, tm.tm_sec);
    out.append(buf);
}

void appendData(std::string& out, const Data& data) {
    static const char hex[] = "0123456789abcdef";
    out.push_back('<');
    for (std::size_t i = 0; i < data.size(); ++i) {
        // A space goes before every fourth byte except the first, so five bytes 1 to 5 read
        // <01020304 05>.
        if (i && i % 4 == 0) out.push_back(' ');
        out.push_back(hex[data[i] >> 4]);
        out.push_back(hex[data[i] & 0xF]);
    }
    out.push_back('>');
}

void appendIndent(std::string& out, std::size_t level) { out.append(level * 4, ' '); }

void describe(std::string& out, const Value& v, std::size_t level, bool inContainer);

// A scalar's text: bare at the top level; inside a container quoted when it
// is not plain letters and digits (the platform quotes the element's text:
// "2.5", "-1", "<null>", dates).
void appendScalar(std::string& out, std::string_view text, bool inContainer) {
    if (inContainer) {
        appendQuotedIfNeeded(out, text);
    } else {
        out.append(text);
    }
}

// Appends the text of v, calling itself for elements with level + 1. Scalars return from the first
// switch, so the depth check and the second switch concern containers only.
void describe(std::string& out, const Value& v, std::size_t level, bool inContainer) {
    switch (v.kind()) {
        case Value::Kind::Null: appendScalar(out, "<null>", inContainer); return;
        // Written without the quoting step, because a single digit never needs quotes.
        case Value::Kind::Bool: out.append(*v.asBool() ? "1" : "0"); return;
        case Value::Kind::Int: {
            char buf[32];
            auto r = std::to_chars(buf, buf + sizeof buf, *v.asInt());
            appendScalar(out, std::string_view(buf, static_cast<std::size_t>(r.ptr - buf)), inContainer);
            return;
        }
        case Value::Kind::Double: appendScalar(out, shortestDecimal(*v.asDouble()), inContainer); return;
        case Value::Kind::String: appendScalar(out, *v.asString(), inContainer); return;
        // Bytes stay unquoted even inside a container, unlike the other scalars with punctuation.
        case Value::Kind::Data: appendData(out, *v.asData()); return;
        case Value::Kind::Date: {
            std::string d;
            appendDate(d, *v.asDate());
            appendScalar(out, d, inContainer);
            return;
        }
        case Value::Kind::Object: appendScalar(out, v.asObject()->description(), inContainer); return;
        default: break;
    }
    // Containers deeper than any reader accepts are cut short: a text that
    // grows with the square of the depth would otherwise run to gigabytes.
    if (level >= kMaxNestingDepth) {
        out.append("...");
        return;
    }
    switch (v.kind()) {
        case Value::Kind::Array: {
            const Array& a = *v.asArray();
            // A nested container's opening bracket is indented twice, once by the caller and once
            // here: at level 1 it follows 8 spaces, while its closing bracket follows 4.
            appendIndent(out, level);
            out.append("(\n");
            for (std::size_t i = 0; i < a.size(); ++i) {
                appendIndent(out, level + 1);
                describe(out, a[i], level + 1, true);
                // Array elements are separated by commas, with none after the last; dictionary
                // entries below each end in a semicolon, the last included.
                out.append(i + 1 < a.size() ? ",\n" : "\n");
            }
            appendIndent(out, level);
            out.push_back(')');
            return;
        }
        case Value::Kind::Dictionary: {
            const Dictionary& d = *v.asDictionary();
            appendIndent(out, level);
            out.append("{\n");
            for (const auto& e : d) {
                appendIndent(out, level + 1);
                appendQuotedIfNeeded(out, e.key);
                out.append(" = ");
                describe(out, e.value, level + 1, true);
                out.append(";\n");
            }
            appendIndent(out, level);
            out.push_back('}');
            return;
        }
        default: return;
    }
}

}  // namespace

std::string Value::description() const {
    std::string out;
    describe(out, *this, 0, false);
    return out;
}

// ---------------------------------------------------------------- equality

namespace {

// Compares a and b itself, or, for two containers of one kind and size,
// queues the pairs of their elements for the caller to compare.
bool equalHere(const Value& a, const Value& b, ValuePairs& pending) {
    if (a.isNumber() && b.isNumber()) {
        // An integer and a double compare as doubles, so 1 equals 1.0. NaN is not equal to
        // anything, itself included.
        if (a.isDouble() || b.isDouble()) return a.doubleValue() == b.doubleValue();
        // Without a double involved the comparison stays in 64-bit integers, which is exact beyond
        // 2^53 too.
        return a.integerValue() == b.integerValue();
    }
    if (a.kind() != b.kind()) return false;
    switch (a.kind()) {
        case Value::Kind::Null: return true;
        case Value::Kind::String: return *a.asString() == *b.asString();
        case Value::Kind::Data: return *a.asData() == *b.asData();
        case Value::Kind::Date: return *a.asDate() == *b.asDate();
        case Value::Kind::Array: {
            const Array& x = *a.asArray();
            const Array& y = *b.asArray();
            if (x.size() != y.size()) return false;
            for (std::size_t i = 0; i < x.size(); ++i) pending.emplace_back(&x[i], &y[i]);
            // True means only that nothing differs so far; the queued pairs still have to be
            // compared.
            return true;
        }
        case Value::Kind::Dictionary: {
            const Dictionary& x = *a.asDictionary();
            const Dictionary& y = *b.asDictionary();
            if (x.size() != y.size()) return false;
            for (const auto& e : x) {
                const Value* match = y.find(e.key);
                if (!match) return false;
                pending.emplace_back(&e.value, match);
            }
            return true;
        }
        case Value::Kind::Object: {
            auto x = a.asObject(), y = b.asObject();
            // The same object is equal without asking; otherwise the left object's isEqual
            // decides.
            return x == y || x->isEqual(*y);
        }
        default: return false;
    }
}

// Pairs are compared from a work list, not by recursion, so values nested
// deeper than any stack compare safely.
bool allPairsEqual(ValuePairs pending) {
    while (!pending.empty()) {
        // Copied before the pop, because equalHere appends to the same list and may move its
        // storage.
        auto [a, b] = pending.back();
        pending.pop_back();
        if (!equalHere(*a, *b, pending)) return false;
    }
    return true;
}

}  // namespace

// Scalars are settled by equalHere alone; for containers it checks the outer level and the list
// takes care of the rest.
bool Value::operator==(const Value& other) const {
    ValuePairs pending;  // stays empty, with nothing allocated, for scalars
    return equalHere(*this, other, pending) && allPairsEqual(std::move(pending));
}

}  // namespace base
