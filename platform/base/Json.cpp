/*
 * Converts between JSON text and Value trees. parse feeds nlohmann's SAX events to a ValueBuilder,
 * which collects finished values on a stack and folds them into their container when it closes.
 * write walks a Value recursively through a Writer that appends to one string, and isWritable
 * makes a similar walk without producing text. Reading and writing share the kMaxNestingDepth
 * limit, which also bounds the recursion over nested values. Failures come back as an empty
 * optional, with the reason copied into the caller's Error if one was passed.
 */
#include "platform/base/Json.h"

#include <charconv>
#include <cmath>
#include <nlohmann/json.hpp>

#include "platform/base/Format.h"
#include "platform/base/Text.h"

namespace base::json {

namespace {

// Builds a Value straight from nlohmann's SAX events. Finished children sit
// on a value stack (and object keys on a key stack) until their container
// closes; then they are moved into an array or dictionary allocated at its
// exact size.
class ValueBuilder {
public:
    using number_integer_t = nlohmann::json::number_integer_t;
    using number_unsigned_t = nlohmann::json::number_unsigned_t;
    using number_float_t = nlohmann::json::number_float_t;
    using string_t = nlohmann::json::string_t;
    using binary_t = nlohmann::json::binary_t;

    // Starting capacities that spare small documents repeated regrowth; the stacks still grow
    // beyond them when needed.
    ValueBuilder() {
        values_.reserve(64);
        keys_.reserve(64);
        frames_.reserve(16);
    }

    bool null() {
        values_.emplace_back();
        return true;
    }
    bool boolean(bool b) {
        values_.emplace_back(b);
        return true;
    }
    bool number_integer(number_integer_t i) {
        values_.emplace_back(static_cast<std::int64_t>(i));
        return true;
    }
    // The parser reports integers without a minus sign here, so ordinary values such as 5 must be
    // turned into signed ones. 9223372036854775807 still becomes an Int; 9223372036854775808 no
    // longer fits and becomes a Double, which may lose low digits.
    bool number_unsigned(number_unsigned_t u) {
        if (u <= static_cast<number_unsigned_t>(INT64_MAX)) {
            values_.emplace_back(static_cast<std::int64_t>(u));
        } else {
            values_.emplace_back(static_cast<double>(u));
        }
        return true;
    }
    bool number_float(number_float_t d, const string_t&) {
        values_.emplace_back(static_cast<double>(d));
        return true;
    }
    // The parser hands over its string as mutable, so its buffer can be moved out instead of
    // copied.
    bool string(string_t& s) {
        values_.emplace_back(std::move(s));
        return true;
    }
    bool binary(binary_t&) {
        values_.emplace_back();  // never produced by the JSON format
        return true;
    }
    // The size argument is ignored because JSON text does not announce how many elements follow.
    bool start_object(std::size_t) { return openContainer(); }
    bool key(string_t& k) {
        keys_.push_back(std::move(k));
        return true;
    }
    // Folds everything pushed since the matching start_object into one Value. For
    // {"a":1,"b":[2,3]} the frame starts at 0, the keys are a and b, and the values are 1 and the
    // finished array, so n is 2. Each nested container has already shrunk to a single value and
    // removed its own keys, which is why the i-th key belongs to the i-th value.
    bool end_object() {
        Frame f = frames_.back();
        frames_.pop_back();
        std::size_t n = values_.size() - f.valueStart;
        Dictionary d;
        d.reserve(n);
        for (std::size_t i = 0; i < n; ++i) {
            d.appendUnchecked(std::move(keys_[f.keyStart + i]), std::move(values_[f.valueStart + i]));
        }
        // Must follow the last append, since entries were added unchecked, and come before the
        // dictionary is moved into its Value.
        d.finish();
        // Drops the moved-from entries, so the finished dictionary takes the slot where its first
        // value stood. The enclosing container then sees it as one more child.
        keys_.resize(f.keyStart);
        values_.resize(f.valueStart);
        values_.emplace_back(std::move(d));
        return true;
    }
    bool start_array(std::size_t) { return openContainer(); }
    // Works like end_object but leaves the keys alone: objects inside the array removed theirs
    // when they closed.
    bool end_array() {
        Frame f = frames_.back();
        frames_.pop_back();
        std::size_t n = values_.size() - f.valueStart;
        Array a;
        a.reserve(n);
        for (std::size_t i = 0; i < n; ++i) a.push_back(std::move(values_[f.valueStart + i]));
        values_.resize(f.valueStart);
        values_.emplace_back(std::move(a));
        return true;
    }
    // Records the error and returns false to stop the parser. The message is kept raw and trimmed
    // later by cleanReason.
    bool parse_error(std::size_t position, const std::string& lastToken, const nlohmann::detail::exception& ex) {
        failed_ = true;
        errorPosition_ = position;
        errorMessage_ = ex.what();
        (void)lastToken;
        return false;
    }

    bool failed() const { return failed_; }
    bool tooDeep() const { return tooDeep_; }
    std::size_t errorPosition() const { return errorPosition_; }
    const std::string& errorMessage() const { return errorMessage_; }
    // After a successful parse one value is left, the root. It is moved out, so this is meant to
    // be called once.
    Value take() { return values_.empty() ? Value() : std::move(values_.back()); }

private:
    // Sizes of both stacks at the moment a container opened. They are indexes rather than pointers
    // because the vectors may reallocate while children are added.
    struct Frame {
        std::size_t valueStart;
        std::size_t keyStart;
    };

    // Refusing the container that goes one level too deep stops the parse
    // before anything below it is read.
    bool openContainer() {
        // frames_ holds one entry per open container, so its size is the current depth. A
        // container may open while fewer than kMaxNestingDepth are open. Returning false ends the
        // parse without a parse_error event, hence the separate flag.
        if (frames_.size() >= kMaxNestingDepth) {
            tooDeep_ = true;
            return false;
        }
        frames_.push_back(Frame{values_.size(), keys_.size()});
        return true;
    }

    std::vector<Value> values_;
    std::vector<std::string> keys_;
    std::vector<Frame> frames_;
    bool failed_ = false;
    bool tooDeep_ = false;
    std::size_t errorPosition_ = 0;
    std::string errorMessage_;
};

// "[json.exception.parse_error.101] parse error at line 1, column 2: syntax
// error while parsing value - invalid literal; last read: 'ab'" →
// "line 1, column 2: syntax error while parsing value - invalid literal; last read: 'ab'"
std::string cleanReason(std::string message) {
    // The prefix test keeps a "] " inside some other message from being taken for the end of the
    // tag. The tag must go first, because the text removed next only then stands at the start; 15
    // is the length of "parse error at ".
    std::size_t bracket = message.find("] ");
    if (message.starts_with("[json.exception.") && bracket != std::string::npos) message.erase(0, bracket + 2);
    if (message.starts_with("parse error at ")) message.erase(0, 15);
    return message;
}

// The offset of the bracket that opens the first container nested deeper
// than the limit (the SAX events carry no offsets).
std::size_t offsetOfTooDeepContainer(std::string_view text) {
    // Runs after the parser has accepted everything before the offending bracket, so tracking
    // strings and brackets is enough. With a limit of 512, a text of 513 '[' characters gives
    // offset 512.
    std::size_t depth = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (c == '\\') {
                // Skips the escaped character, so that \" does not end the string and brackets
                // after it are not counted by mistake.
                ++i;
            } else if (c == '"') {
                inString = false;
            }
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > kMaxNestingDepth) return i;
        } else if ((c == ']' || c == '}') && depth > 0) {
            --depth;
        }
    }
    // Fallback if no bracket exceeds the limit.
    return text.size();
}

std::string tooDeepReason() {
    return "nesting deeper than " + std::to_string(kMaxNestingDepth) + " levels";
}

}  // namespace

std::string Error::description() const {
    return "JSON text is not valid at byte " + std::to_string(position) + ": " + reason;
}

std::optional<Value> parse(std::string_view text, Error* error) {
    ValueBuilder builder;
    bool ok = false;
    try {
        // The text is passed as a pointer range, so it needs no terminator. Strict mode demands
        // the end of input after the first value, which makes "1 2" an error.
        ok = nlohmann::json::sax_parse(text.data(), text.data() + text.size(), &builder, nlohmann::json::input_format_t::json,
                                       /*strict=*/true, /*ignore_comments=*/false);
    } catch (const std::exception& e) {
        // sax_parse reports through parse_error; this is a safety net.
        if (error) {
            error->position = 0;
            error->reason = cleanReason(e.what());
        }
        return std::nullopt;
    }
    // Has to be tested before the general failure: ok is false here too, and the branch below
    // would report an unexpected end of input.
    if (builder.tooDeep()) {
        if (error) {
            error->position = offsetOfTooDeepContainer(text);
            error->reason = tooDeepReason();
        }
        return std::nullopt;
    }
    if (!ok || builder.failed()) {
        if (error) {
            error->position = builder.errorPosition();
            // The fixed text covers a parse that stopped without sending a parse_error event.
            error->reason = builder.failed() ? cleanReason(builder.errorMessage()) : std::string("unexpected end of input");
        }
        return std::nullopt;
    }
    return builder.take();
}

// ====================================================================== writer

namespace {

// Keeps references to the options and the output string, so both must outlive it. After a failure
// the string holds a partial document, which the caller must discard.
class Writer {
public:
    Writer(const WriteOptions& options, std::string& out) : options_(options), out_(out) {}

    // level is the number of containers around v, 0 for the root. The first switch finishes
    // scalars and rejects unsupported kinds; arrays and dictionaries fall through to the depth
    // check. A scalar may therefore sit inside the deepest permitted container, while another
    // container there is refused, even an empty one.
    bool write(const Value& v, std::size_t level) {
        switch (v.kind()) {
            case Value::Kind::Null: out_.append("null"); return true;
            case Value::Kind::Bool: out_.append(*v.asBool() ? "true" : "false"); return true;
            case Value::Kind::Int: {
                char buf[32];
                auto r = std::to_chars(buf, buf + sizeof buf, *v.asInt());
                out_.append(buf, r.ptr);
                return true;
            }
            case Value::Kind::Double: {
                double d = *v.asDouble();
                // JSON has no notation for these values, and to_chars would write "nan" or "inf".
                if (!std::isfinite(d)) return fail("Invalid number value (NaN or infinity) in JSON write");
                char buf[64];
                // Without a precision, to_chars gives the shortest text that reads back as the
                // same double: 0.1 stays "0.1" and 2.0 becomes "2".
                auto r = std::to_chars(buf, buf + sizeof buf, d);
                out_.append(buf, r.ptr);
                return true;
            }
            case Value::Kind::String: writeString(*v.asString()); return true;
            case Value::Kind::Data: return fail("Invalid type in JSON write (data)");
            case Value::Kind::Date: return fail("Invalid type in JSON write (date)");
            case Value::Kind::Object: return fail("Invalid type in JSON write (" + v.asObject()->className() + ")");
            default: break;
        }
        if (level >= kMaxNestingDepth) return fail(tooDeepReason());
        switch (v.kind()) {
            case Value::Kind::Array: {
                const Array& a = *v.asArray();
                // Empty containers return early so that pretty printing does not put a line break
                // between the brackets.
                if (a.empty()) {
                    out_.append("[]");
                    return true;
                }
                out_.push_back('[');
                for (std::size_t i = 0; i < a.size(); ++i) {
                    if (i) out_.push_back(',');
                    // Elements are indented one level deeper than their brackets. In pretty mode
                    // [1,2] becomes "[", "  1,", "  2" and "]" on four lines; in compact mode
                    // newline does nothing.
                    newline(level + 1);
                    // A failed child ends the whole walk at once, leaving its reason in error_.
                    if (!write(a[i], level + 1)) return false;
                }
                newline(level);
                out_.push_back(']');
                return true;
            }
            case Value::Kind::Dictionary: {
                const Dictionary& d = *v.asDictionary();
                if (d.empty()) {
                    out_.append("{}");
                    return true;
                }
                out_.push_back('{');
                bool first = true;
                for (const auto& e : d) {
                    if (!first) out_.push_back(',');
                    first = false;
                    newline(level + 1);
                    writeString(e.key);
                    out_.append(options_.pretty ? " : " : ":");
                    if (!write(e.value, level + 1)) return false;
                }
                newline(level);
                out_.push_back('}');
                return true;
            }
            default: return false;
        }
    }

    const std::string& error() const { return error_; }

private:
    bool fail(std::string reason) {
        error_ = std::move(reason);
        return false;
    }

    void newline(std::size_t level) {
        if (!options_.pretty) return;
        out_.push_back('\n');
        out_.append(level * 2, ' ');
    }

    void writeString(std::string_view s) {
        // Repairs the bytes first so that the output is valid UTF-8. The repaired copy must live
        // until writeValidString returns, since that receives only a view of it.
        if (!text::isValidUtf8(s)) {
            std::string fixed = text::replaceInvalidUtf8(s);
            writeValidString(fixed);
        } else {
            writeValidString(s);
        }
    }

    // Copies plain bytes in runs and breaks a run only at a character that needs escaping. For a"b
    // the quote at index 1 flushes "a", appends the escape and restarts the run at 2; the append
    // after the loop adds "b".
    void writeValidString(std::string_view s) {
        static const char hex[] = "0123456789abcdef";
        out_.push_back('"');
        std::size_t run = 0;  // start of the pending run of plain bytes
        for (std::size_t i = 0; i < s.size(); ++i) {
            // Unsigned, because with a signed char the bytes of non-ASCII characters would be
            // negative and pass the test for control characters.
            auto c = static_cast<unsigned char>(s[i]);
            const char* esc = nullptr;
            char buf[8];
            if (c == '"') {
                esc = "\\\"";
            } else if (c == '\\') {
                esc = "\\\\";
            } else if (c == '/' && options_.escapeSlash) {
                esc = "\\/";
            } else if (c < 0x20) {
                switch (c) {
                    case '\b': esc = "\\b"; break;
                    case '\f': esc = "\\f"; break;
                    case '\n': esc = "\\n"; break;
                    case '\r': esc = "\\r"; break;
                    case '\t': esc = "\\t"; break;
                    default:
                        buf[0] = '\\';
                        buf[1] = 'u';
                        buf[2] = '0';
                        buf[3] = '0';
                        buf[4] = hex[c >> 4];
                        buf[5] = hex[c & 0xF];
                        buf[6] = 0;
                        esc = buf;
                }
            } else {
                continue;
            }
            out_.append(s.data() + run, i - run);
            out_.append(esc);
            run = i + 1;
        }
        out_.append(s.data() + run, s.size() - run);
        out_.push_back('"');
    }

    const WriteOptions& options_;
    std::string& out_;
    std::string error_;
};

}  // namespace

// The string is handed out only if the whole walk succeeds. A Value has no source text, so the
// error position is 0.
std::optional<std::string> write(const Value& value, const WriteOptions& options, Error* error) {
    std::string out;
    Writer writer(options, out);
    if (!writer.write(value, 0)) {
        if (error) {
            error->position = 0;
            error->reason = writer.error();
        }
        return std::nullopt;
    }
    return out;
}

namespace {

// Mirrors the refusals in Writer::write, so a change to the kinds, the finite check or the depth
// limit there must be made here too. Strings count as writable even with invalid UTF-8, since the
// writer repairs them.
bool isWritableAt(const Value& value, std::size_t level) {
    switch (value.kind()) {
        case Value::Kind::Data:
        case Value::Kind::Date:
        case Value::Kind::Object: return false;
        case Value::Kind::Double: return std::isfinite(*value.asDouble());
        case Value::Kind::Array:
            // Checked before the children are visited, which keeps the recursion within the limit.
            // As in the writer, an empty container at this level is refused as well.
            if (level >= kMaxNestingDepth) return false;
            for (const auto& v : *value.asArray()) {
                if (!isWritableAt(v, level + 1)) return false;
            }
            return true;
        case Value::Kind::Dictionary:
            if (level >= kMaxNestingDepth) return false;
            for (const auto& e : *value.asDictionary()) {
                if (!isWritableAt(e.value, level + 1)) return false;
            }
            return true;
        default: return true;
    }
}

}  // namespace

bool isWritable(const Value& value) { return isWritableAt(value, 0); }

}  // namespace base::json
