/*
 * Converts between value trees and binary or XML property-list bytes by way of libplist nodes.
 * Writing builds a node tree, which libplist then serializes. Reading first examines the raw
 * bytes, because libplist would recurse, expand or abort on some inputs before its result could be
 * inspected; only then does it parse them, and the nodes are copied into values. Both directions
 * are all or nothing: one value that cannot be converted refuses the whole tree. The file
 * functions at the end add only reading, writing and a check of the top-level kind.
 */
#include "platform/foundation/PropertyList.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include <plist/plist.h>

#include "platform/foundation/internal/FileIo.h"

namespace fnd {
namespace {

// plist_free releases a node with all its children, so only the root of a tree may be held this
// way.
struct NodeDeleter {
    void operator()(void* node) const { plist_free(static_cast<plist_t>(node)); }
};
using NodePtr = std::unique_ptr<void, NodeDeleter>;

// Nesting deeper than base::kMaxNestingDepth is refused both ways: libplist
// recurses once per level when it reads, writes and frees, so a deeper tree
// would overflow the stack. `depth` counts the containers above a value.
constexpr std::size_t kMaxDepth = base::kMaxNestingDepth;

plist_t toNode(const base::Value& value, std::size_t depth);

// Splits the time into whole seconds and microseconds. Rounding down keeps the fraction positive
// for earlier dates too: -1.25 becomes -2 seconds and 750000 microseconds.
plist_t dateNode(base::Date date) {
    double seconds = date.timeIntervalSinceReferenceDate();
    double whole = std::floor(seconds);
    // Tested before the cast, since converting a double outside the range of int32_t is undefined.
    if (whole < std::numeric_limits<int32_t>::min() || whole > std::numeric_limits<int32_t>::max()) {
        return nullptr;
    }
    auto micro = static_cast<int32_t>(std::lround((seconds - whole) * 1e6));
    auto sec = static_cast<int32_t>(whole);
    // Rounding can fill a whole second: 4.9999999 gives 4 seconds and 1000000 microseconds, which
    // is carried to 5 and 0.
    if (micro >= 1000000) {
        micro -= 1000000;
        sec += 1;
    }
    return plist_new_date(sec, micro);
}

plist_t arrayNode(const base::Array& array, std::size_t depth) {
    // The top container has depth 0, so exactly kMaxDepth nested containers are accepted.
    if (depth >= kMaxDepth) return nullptr;
    NodePtr node(plist_new_array());
    for (const base::Value& element : array) {
        plist_t child = toNode(element, depth + 1);
        if (child == nullptr) {
            // Returning here frees the partly built array and the children already appended to it.
            return nullptr;
        }
        // The array takes ownership of the child, so the child must not be freed separately.
        plist_array_append_item(node.get(), child);
    }
    // Ownership passes to the caller, which either adds the node to a parent or wraps it in a
    // NodePtr.
    return static_cast<plist_t>(node.release());
}

plist_t dictionaryNode(const base::Dictionary& dictionary, std::size_t depth) {
    if (depth >= kMaxDepth) return nullptr;
    NodePtr node(plist_new_dict());
    for (const auto& entry : dictionary) {
        plist_t child = toNode(entry.value, depth + 1);
        if (child == nullptr) {
            return nullptr;
        }
        // As with arrays, the dictionary owns the child from here on.
        plist_dict_set_item(node.get(), entry.key.c_str(), child);
    }
    return static_cast<plist_t>(node.release());
}

// The node for a value; nullptr when the value has no property-list form.
plist_t toNode(const base::Value& value, std::size_t depth) {
    switch (value.kind()) {
        case base::Value::Kind::Bool: return plist_new_bool(*value.asBool() ? 1 : 0);
        // A negative number goes in as its unsigned 64-bit pattern: -1 is stored as 2^64 - 1, and
        // fromNode casts it back to -1.
        case base::Value::Kind::Int: return plist_new_uint(static_cast<uint64_t>(*value.asInt()));
        case base::Value::Kind::Double: return plist_new_real(*value.asDouble());
        case base::Value::Kind::String: return plist_new_string(value.asString()->c_str());
        case base::Value::Kind::Data: {
            const base::Data& data = *value.asData();
            return plist_new_data(reinterpret_cast<const char*>(data.data()), data.size());
        }
        case base::Value::Kind::Date: return dateNode(*value.asDate());
        case base::Value::Kind::Array: return arrayNode(*value.asArray(), depth);
        case base::Value::Kind::Dictionary: return dictionaryNode(*value.asDictionary(), depth);
        // Neither kind has a property-list form. A single null deep in a tree therefore makes the
        // whole tree unwritable.
        case base::Value::Kind::Null:
        case base::Value::Kind::Object: return nullptr;
    }
    return nullptr;
}

std::optional<base::Value> fromNode(plist_t node, std::size_t depth) {
    // A plain value inside the innermost permitted container arrives with depth equal to
    // kMaxDepth, so the test is "greater than" here, where the container writers use "at least".
    if (node == nullptr || depth > kMaxDepth) {
        return std::nullopt;
    }
    switch (plist_get_node_type(node)) {
        case PLIST_BOOLEAN: {
            uint8_t flag = 0;
            plist_get_bool_val(node, &flag);
            return base::Value(flag != 0);
        }
        case PLIST_UINT: {
            uint64_t number = 0;
            plist_get_uint_val(node, &number);
            // Negative integers are stored as their 64-bit two's complement.
            return base::Value(static_cast<int64_t>(number));
        }
        case PLIST_REAL: {
            double number = 0;
            plist_get_real_val(node, &number);
            return base::Value(number);
        }
        case PLIST_STRING: {
            uint64_t length = 0;
            // The pointer belongs to the node, so the text is copied. The explicit length is used
            // instead of searching for a terminator.
            const char* text = plist_get_string_ptr(node, &length);
            return base::Value(std::string(text != nullptr ? text : "", text != nullptr ? length : 0));
        }
        case PLIST_DATA: {
            uint64_t length = 0;
            const char* bytes = plist_get_data_ptr(node, &length);
            // With no bytes, both ends of the range are the same null pointer, which gives empty
            // data.
            return base::Value(base::Data(bytes, bytes + (bytes != nullptr ? length : 0)));
        }
        case PLIST_DATE: {
            int32_t sec = 0;
            int32_t usec = 0;
            plist_get_date_val(node, &sec, &usec);
            // Reverses dateNode: -2 seconds and 750000 microseconds add up to -1.25.
            return base::Value(base::Date(static_cast<double>(sec) + static_cast<double>(usec) / 1e6));
        }
        case PLIST_ARRAY: {
            base::Array array;
            uint32_t size = plist_array_get_size(node);
            array.reserve(size);
            for (uint32_t i = 0; i < size; ++i) {
                auto element = fromNode(plist_array_get_item(node, i), depth + 1);
                if (!element) return std::nullopt;
                array.push_back(std::move(*element));
            }
            return base::Value(std::move(array));
        }
        case PLIST_DICT: {
            base::Dictionary dictionary;
            plist_dict_iter it = nullptr;
            // The iterator is allocated by libplist and belongs to this code, as does each key it
            // returns; the children still belong to the dictionary node. Every way out of the loop
            // therefore frees the current key, and the iterator is freed once after it.
            plist_dict_new_iter(node, &it);
            std::optional<base::Value> failed;
            bool ok = true;
            while (it != nullptr) {
                char* key = nullptr;
                plist_t child = nullptr;
                plist_dict_next_item(node, it, &key, &child);
                // A null child marks the end of the dictionary, not an error.
                if (child == nullptr) {
                    std::free(key);
                    break;
                }
                auto element = fromNode(child, depth + 1);
                if (!element || key == nullptr) {
                    std::free(key);
                    ok = false;
                    break;
                }
                dictionary.set(std::string(key), std::move(*element));
                std::free(key);
            }
            std::free(it);
            if (!ok) return std::nullopt;
            return base::Value(std::move(dictionary));
        }
        case PLIST_UID: {
            uint64_t uid = 0;
            plist_get_uid_val(node, &uid);
            // The UID kind is not kept: it becomes an ordinary integer, and writing the value
            // again stores an integer.
            return base::Value(static_cast<int64_t>(uid));
        }
        default: return std::nullopt;
    }
}

// What a look at binary or XML bytes found before libplist may read them.
enum class Verdict { Readable, Damaged, TooDeep, TooLarge };

// libplist reads a binary list's shared object once for every reference to
// it, so a few hundred bytes of arrays that each refer twice to the next one
// would expand to 2^n values. A list may expand to at most this many values
// per byte; a list without shared containers never comes near it (each
// value but the top one takes a reference of at least one byte).
constexpr std::uint64_t kMaxValuesPerByte = 4;

// libplist aborts (an assertion) when it hands out a dictionary key holding
// a NUL character, which a damaged binary property list can carry, and it
// recurses once per level of nesting. Before libplist reads binary bytes,
// this walks the object table and refuses any such key, any table that
// points outside the bytes, any cycle of containers, containers nested
// deeper than kMaxDepth below the top object, and shared objects that
// would expand past kMaxValuesPerByte.
class BinaryStructureCheck {
public:
    // Only a view is kept, so the bytes must outlive the check.
    explicit BinaryStructureCheck(std::string_view bytes) : bytes_(bytes) {}

    // Works in an order that later steps rely on: the trailer's sizes and offsets are validated
    // first, then every dictionary's keys, and last the containers are measured from the top
    // object. A failed read at any stage clears ok_ and ends as Damaged.
    Verdict verdict() {
        // The shortest possible list has an 8-byte header and a 32-byte trailer. This also keeps
        // the subtraction below from wrapping.
        if (bytes_.size() < 8 + 32) return Verdict::Damaged;
        std::size_t trailer = bytes_.size() - 32;
        offsetSize_ = byteAt(trailer + 6);
        refSize_ = byteAt(trailer + 7);
        std::uint64_t count = readUnsigned(trailer + 8, 8);
        std::uint64_t top = readUnsigned(trailer + 16, 8);
        std::uint64_t tableOffset = readUnsigned(trailer + 24, 8);
        // The order of these tests matters. count is bounded by the data size and offsetSize_ by 8
        // before they are multiplied, and tableOffset is bounded before it is subtracted, so
        // neither operation can wrap.
        if (!ok_ || offsetSize_ == 0 || offsetSize_ > 8 || refSize_ == 0 || refSize_ > 8 || count > bytes_.size() ||
            top >= count || tableOffset > bytes_.size() || count * offsetSize_ > bytes_.size() - tableOffset) {
            return Verdict::Damaged;
        }
        tableOffset_ = static_cast<std::size_t>(tableOffset);
        count_ = static_cast<std::size_t>(count);
        // Goes through the whole object table, so a bad key is refused even in a dictionary that
        // the top object does not reach.
        for (std::size_t i = 0; i < count_ && ok_; ++i) {
            std::size_t offset = objectOffset(i);
            if (ok_ && (byteAt(offset) >> 4) == 0xD) checkDictionary(offset);
        }
        if (!ok_) return Verdict::Damaged;
        const Measure measure = measureFrom(static_cast<std::size_t>(top));
        if (!ok_) return Verdict::Damaged;
        if (measure.depth > kMaxDepth) return Verdict::TooDeep;
        return measure.values > kMaxValuesPerByte * bytes_.size() ? Verdict::TooLarge : Verdict::Readable;
    }

private:
    // Levels of containers from an object down its deepest path, and the
    // values it expands to (shared objects counted at each reference).
    struct Measure {
        std::size_t depth = 0;
        std::uint64_t values = 1;
    };

    static bool isContainer(std::uint8_t marker) {
        const std::uint8_t type = marker >> 4;
        return type == 0xA || type == 0xC || type == 0xD;  // array, set, dictionary
    }

    // The measure of `top`, with depths counted up to one past the limit.
    // Each object is measured once (objects may be shared), with a work
    // list instead of recursion; a container that holds itself is damage.
    Measure measureFrom(std::size_t top) {
        // Sums are capped at one more than this limit. For 100 bytes the limit is 400 and a sum
        // stops at 401, which still counts as too large but cannot overflow however often objects
        // are shared.
        const std::uint64_t valueLimit = kMaxValuesPerByte * bytes_.size();
        // An object met again while on the path contains itself; one met again after it was
        // measured is merely shared, and its result is reused.
        enum : std::uint8_t { kUnseen, kOnPath, kMeasured };
        std::vector<std::uint8_t> state(count_, kUnseen);
        std::vector<Measure> measured(count_);
        struct Frame {
            std::size_t object;
            std::size_t refs;  // where its references start
            std::size_t total;
            std::size_t next = 0;
            // Starts from zero values, not the default one, because the container counts itself
            // when its frame is closed.
            Measure below{0, 0};
        };
        std::vector<Frame> path;
        // Either settles a plain object at once, leaving its default measure of depth 0 and one
        // value, or pushes a frame for a container.
        auto enter = [&](std::size_t object) {
            const std::size_t offset = objectOffset(object);
            if (!ok_ || !isContainer(byteAt(offset))) {
                state[object] = kMeasured;  // a scalar: depth 0, one value
                return;
            }
            std::size_t refs = 0;
            std::size_t total = countAt(offset, refs);
            // A dictionary with 3 entries has 6 references: three keys followed by three values.
            if ((byteAt(offset) >> 4) == 0xD) total *= 2;  // keys, then values
            state[object] = kOnPath;
            path.push_back(Frame{object, refs, total});
        };
        auto addBelow = [&](Frame& frame, const Measure& child) {
            // Depth takes the deepest child, while values add up over all references.
            frame.below.depth = std::max(frame.below.depth, child.depth);
            frame.below.values = std::min(frame.below.values + child.values, valueLimit + 1);
        };
        enter(top);
        while (ok_ && !path.empty()) {
            // Stops as soon as the path itself is too long. The depth returned exceeds kMaxDepth,
            // so the caller reports TooDeep without walking the rest.
            if (path.size() > kMaxDepth) return Measure{path.size(), 1};
            Frame& frame = path.back();
            // All references are done, so the container adds itself and reports to its parent. An
            // array of two numbers has depth 1 and 3 values; an array that refers to it twice has
            // depth 2 and 1 + 3 + 3 = 7 values.
            if (frame.next == frame.total) {
                const Measure result{frame.below.depth + 1, std::min(frame.below.values + 1, valueLimit + 1)};
                measured[frame.object] = result;
                state[frame.object] = kMeasured;
                path.pop_back();
                if (!path.empty()) addBelow(path.back(), result);
                continue;
            }
            const std::uint64_t child = readUnsigned(frame.refs + frame.next * refSize_, refSize_);
            ++frame.next;
            // The range test comes first because it guards the index into state.
            if (child >= count_ || state[child] == kOnPath) {
                ok_ = false;
            } else if (state[child] == kMeasured) {
                addBelow(frame, measured[child]);
            } else {
                enter(static_cast<std::size_t>(child));
                // enter may have grown path and left frame dangling, so the parent is fetched
                // again. If the child is already measured nothing was pushed, and the last frame
                // is still the parent; a container child adds itself later, when its own frame
                // closes.
                if (state[child] == kMeasured) addBelow(path.back(), measured[child]);
            }
        }
        return measured[top];
    }

    // All reads go through here. One outside the data clears ok_ and yields 0, so callers may
    // finish a calculation and test ok_ afterwards.
    std::uint8_t byteAt(std::size_t at) {
        if (at >= bytes_.size()) {
            ok_ = false;
            return 0;
        }
        return static_cast<std::uint8_t>(bytes_[at]);
    }

    // Reads the most significant byte first: the bytes 01 02 give 258. Widths must not exceed 8,
    // or the top bytes would be shifted out.
    std::uint64_t readUnsigned(std::size_t at, std::size_t width) {
        std::uint64_t value = 0;
        for (std::size_t i = 0; i < width && ok_; ++i) value = (value << 8) | byteAt(at + i);
        return value;
    }

    std::size_t objectOffset(std::uint64_t index) {
        if (index >= count_) {
            ok_ = false;
            return 0;
        }
        return static_cast<std::size_t>(readUnsigned(tableOffset_ + static_cast<std::size_t>(index) * offsetSize_, offsetSize_));
    }

    // The element count of an object at `offset`; `start` receives where its
    // contents begin.
    std::size_t countAt(std::size_t offset, std::size_t& start) {
        std::size_t count = byteAt(offset) & 0x0F;
        start = offset + 1;
        // A low half of 15 means that the real count follows as an integer object. For the bytes
        // 5F 10 14 the width is 1 and the count 20, and the contents start 3 bytes after offset.
        if (count == 0x0F) {
            std::uint8_t marker = byteAt(start);
            if ((marker >> 4) != 0x1 || (marker & 0x0F) > 3) {
                ok_ = false;
                return 0;
            }
            std::size_t width = std::size_t{1} << (marker & 0x0F);
            count = static_cast<std::size_t>(readUnsigned(start + 1, width));
            start += 1 + width;
        }
        // No valid object holds more elements than the data has bytes. The bound also keeps later
        // products of count and element width from overflowing.
        if (count > bytes_.size()) ok_ = false;
        return count;
    }

    void checkDictionary(std::size_t offset) {
        std::size_t start = 0;
        std::size_t entries = countAt(offset, start);
        for (std::size_t i = 0; i < entries && ok_; ++i) {
            // The key references come first, so the first "entries" references are exactly the
            // keys; the values are visited by measureFrom.
            checkKey(objectOffset(readUnsigned(start + i * refSize_, refSize_)));
        }
    }

    void checkKey(std::size_t offset) {
        std::uint8_t type = byteAt(offset) >> 4;
        std::size_t start = 0;
        std::size_t length = countAt(offset, start);
        // Type 5 strings use one byte per character and type 6 strings use two.
        std::size_t unit = type == 0x6 ? 2 : 1;
        // A start beyond the end is clamped, so the remaining size becomes 0 instead of wrapping
        // to a huge number.
        if (!ok_ || (type != 0x5 && type != 0x6) || length * unit > bytes_.size() - std::min(start, bytes_.size())) {
            ok_ = false;
            return;
        }
        for (std::size_t i = 0; i < length && ok_; ++i) {
            // Compares whole units: the two bytes 00 41 form one non-zero character, although the
            // first byte is zero.
            if (readUnsigned(start + i * unit, unit) == 0) ok_ = false;
        }
    }

    std::string_view bytes_;
    std::size_t offsetSize_ = 0;
    std::size_t refSize_ = 0;
    std::size_t tableOffset_ = 0;
    std::size_t count_ = 0;
    bool ok_ = true;
};

Error corruptError(std::string_view reason) {
    return Error::withDescription(Error::kCocoaErrorDomain, Error::kPropertyListReadCorruptError, std::string(reason));
}

// The result is always empty, so callers can report the error and leave with a single return.
std::optional<base::Value> refuse(Verdict verdict, Error* error) {
    std::string reason = "The data could not be read as a property list: ";
    switch (verdict) {
        case Verdict::TooDeep: reason += "it nests deeper than " + std::to_string(kMaxDepth) + " levels"; break;
        case Verdict::TooLarge: reason += "its shared objects expand to too many values"; break;
        default: reason += "it is damaged"; break;
    }
    report(error, corruptError(reason));
    return std::nullopt;
}

// Whether no <array> or <dict> of XML property-list text opens more than
// kMaxDepth levels deep, read as libplist reads the text: comments, CDATA
// sections, processing instructions and the DOCTYPE hold no tags, and a
// double-quoted attribute value may hold a '>'. Tags are compared exactly,
// as libplist does.
bool xmlContainersWithinLimit(std::string_view text) {
    std::size_t depth = 0;
    std::size_t at = 0;
    // A section that is never closed moves to the end of the text, which ends the scan.
    auto skipPast = [&](std::string_view end) {
        const std::size_t found = text.find(end, at);
        at = found == std::string_view::npos ? text.size() : found + end.size();
    };
    while ((at = text.find('<', at)) != std::string_view::npos) {
        const std::string_view rest = text.substr(at);
        if (rest.starts_with("<!--")) {
            // Steps over the opening mark first, so that its own dashes cannot be taken as part of
            // the closing mark.
            at += 4;
            skipPast("-->");
            continue;
        }
        if (rest.starts_with("<![CDATA[")) {
            at += 9;
            skipPast("]]>");
            continue;
        }
        if (rest.starts_with("<?")) {
            at += 2;
            skipPast("?>");
            continue;
        }
        const bool closing = rest.starts_with("</");
        const bool declaration = rest.starts_with("<!");
        const std::size_t nameStart = at + (closing || declaration ? 2 : 1);
        const std::size_t nameEnd = std::min(text.find_first_of(" \t\r\n/>[", nameStart), text.size());
        const std::string_view name = text.substr(nameStart, nameEnd - nameStart);
        // The end of the tag; a DOCTYPE's internal subset may hold '>'.
        std::size_t end = nameEnd;
        bool quoted = false;
        int subset = 0;
        for (; end < text.size(); ++end) {
            const char c = text[end];
            if (c == '"') {
                quoted = !quoted;
            } else if (!quoted && declaration && (c == '[' || c == ']')) {
                // A '>' ends a declaration only when its brackets are balanced, so element
                // declarations inside a DOCTYPE do not end it early.
                subset += c == '[' ? 1 : -1;
            } else if (!quoted && c == '>' && subset <= 0) {
                break;
            }
        }
        // A form such as <array/> has no contents and no closing tag, so counting it would leave
        // depth one too high from then on.
        const bool selfClosing = end < text.size() && end > nameStart && text[end - 1] == '/';
        at = end;
        if (declaration || (name != "array" && name != "dict")) continue;
        if (closing) {
            // A stray closing tag is ignored at depth 0, where the unsigned counter would
            // otherwise wrap.
            if (depth > 0) --depth;
        } else if (!selfClosing && ++depth > kMaxDepth) {
            return false;
        }
    }
    return true;
}

}  // namespace

std::optional<base::Data> PropertyListSerialization::dataWithPropertyList(const base::Value& value,
                                                                         PropertyListFormat format, Error* error) {
    NodePtr node(toNode(value, 0));
    if (!node) {
        report(error, Error::withDescription(Error::kCocoaErrorDomain, Error::kPropertyListWriteInvalidError,
                                             "Property list invalid for format (a value has no property-list form, or "
                                             "the nesting is deeper than " +
                                                 std::to_string(kMaxDepth) + " levels)"));
        return std::nullopt;
    }
    char* bytes = nullptr;
    uint32_t length = 0;
    if (format == PropertyListFormat::XML) {
        plist_to_xml(static_cast<plist_t>(node.get()), &bytes, &length);
    } else {
        plist_to_bin(static_cast<plist_t>(node.get()), &bytes, &length);
    }
    if (bytes == nullptr) {
        report(error, Error::withDescription(Error::kCocoaErrorDomain, Error::kPropertyListWriteInvalidError,
                                             "Property list could not be written"));
        return std::nullopt;
    }
    // The bytes are copied out before libplist's buffer is released, and the release function must
    // match the writer that allocated it.
    base::Data data(bytes, bytes + length);
    if (format == PropertyListFormat::XML) {
        plist_to_xml_free(bytes);
    } else {
        plist_to_bin_free(bytes);
    }
    return data;
}

std::optional<base::Value> PropertyListSerialization::propertyListWithData(std::string_view bytes,
                                                                          PropertyListFormat* format, Error* error) {
    // The upper bound protects the cast below: libplist takes 32-bit lengths, and a larger size
    // would be silently cut.
    if (bytes.size() < 8 || bytes.size() > std::numeric_limits<uint32_t>::max()) {
        report(error, corruptError("The data is not a property list"));
        return std::nullopt;
    }
    auto length = static_cast<uint32_t>(bytes.size());
    bool binary = plist_is_binary(bytes.data(), length) != 0;
    plist_t raw = nullptr;
    if (binary) {
        // This must come before plist_from_bin, which would already recurse through and expand the
        // list while parsing.
        const Verdict verdict = BinaryStructureCheck(bytes).verdict();
        if (verdict != Verdict::Readable) return refuse(verdict, error);
        plist_from_bin(bytes.data(), length, &raw);
    } else {
        if (!xmlContainersWithinLimit(bytes)) return refuse(Verdict::TooDeep, error);
        plist_from_xml(bytes.data(), length, &raw);
    }
    // Takes ownership before the conversion, so the nodes are freed on both outcomes; the returned
    // value holds copies and does not depend on them.
    NodePtr node(raw);
    auto value = node ? fromNode(raw, 0) : std::nullopt;
    if (!value) {
        report(error, corruptError("The data could not be read as a property list: it is damaged"));
        return std::nullopt;
    }
    // Written only on success; after a failure the caller's variable is unchanged.
    if (format != nullptr) {
        *format = binary ? PropertyListFormat::Binary : PropertyListFormat::XML;
    }
    return value;
}

// Performs the full conversion to nodes and discards it, so it costs about as much as the first
// half of writing. It does not run the serializer.
bool PropertyListSerialization::propertyListIsValid(const base::Value& value) {
    NodePtr node(toNode(value, 0));
    return node != nullptr;
}

bool writePropertyListToFile(const base::Value& value, std::string_view path, Atomically atomically,
                             PropertyListFormat format, Error* error) {
    auto data = PropertyListSerialization::dataWithPropertyList(value, format, error);
    // A value that cannot be converted leaves the file untouched, because the write is not
    // attempted. The error comes from whichever step failed.
    return data && writeDataToFile(*data, path, atomically, error);
}

std::optional<base::Value> propertyListWithContentsOfFile(std::string_view path, Error* error) {
    auto data = dataWithContentsOfFile(path, error);
    if (!data) {
        return std::nullopt;
    }
    return PropertyListSerialization::propertyListWithData(*data, nullptr, error);
}

// A missing file, damaged contents and a list whose top value is not a dictionary all give the
// same empty result. Use propertyListWithContentsOfFile to learn the reason.
std::optional<base::Dictionary> dictionaryWithContentsOfFile(std::string_view path) {
    auto value = propertyListWithContentsOfFile(path);
    if (!value || !value->isDictionary()) {
        return std::nullopt;
    }
    return std::move(*value->asDictionary());
}

std::optional<base::Array> arrayWithContentsOfFile(std::string_view path) {
    auto value = propertyListWithContentsOfFile(path);
    if (!value || !value->isArray()) {
        return std::nullopt;
    }
    // The array is moved out of the local value, which avoids copying a large list.
    return std::move(*value->asArray());
}

}  // namespace fnd
