#pragma once

// JSON reading and writing straight into / out of base::Value
// (NSJSONSerialization). The reader runs nlohmann-json's SAX parser and
// builds the Value directly (no second tree); nlohmann stays out of this
// header.
//
// Reader
// - any top-level value (objects, arrays and fragments: "12", "\"x\"", "null");
// - numbers keep their kind: integers → Int, numbers with a fraction or an
//   exponent → Double, unsigned integers beyond int64 → Double; true/false →
//   Bool; null → Null;
// - objects keep their key order; a repeated key keeps its first position
//   and its last value;
// - a UTF-8 byte-order mark at the start is skipped; invalid UTF-8 inside
//   strings is an error (as the platform's reader);
// - arrays and objects nested deeper than base::kMaxNestingDepth (512) are
//   refused when the first too-deep bracket is met, before it is built;
// - failure → std::nullopt, and *error (if given) says where and why.
//
// Writer
// - compact UTF-8; non-ASCII written as raw UTF-8 bytes ("好" = 3 bytes);
//   '"', '\\' and control characters escaped (\b \f \n \r \t, others \u00XX);
// - "/" is written plain; the platform's writer writes "\/": set
//   WriteOptions::escapeSlash to get that (no caller is known to need it);
// - keys in insertion order; null written as null; bools as true/false;
//   doubles as their shortest round-trip decimal (2.0 → "2", as the
//   platform writes it; 1e+20 → "1e+20");
// - fails (std::nullopt + error) on Data, Date, Object values, on NaN or
//   infinite doubles (the platform's writer raises on them) and on nesting
//   deeper than base::kMaxNestingDepth.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "platform/base/Value.h"

namespace base::json {

struct Error {
    // The platform's NSCocoaErrorDomain code for JSON reading/writing.
    static constexpr int kCode = 3840;

    std::size_t position = 0;  // byte offset where reading stopped (reader)
    std::string reason;        // e.g. "syntax error while parsing value - invalid literal; last read: 'a'"

    // "JSON text is not valid at byte 3: <reason>" — for logs and userInfo.
    std::string description() const;
};

std::optional<Value> parse(std::string_view text, Error* error = nullptr);
inline std::optional<Value> parse(const Data& bytes, Error* error = nullptr) {
    return parse(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), error);
}

struct WriteOptions {
    bool pretty = false;       // NSJSONWritingPrettyPrinted: 2-space indent, "key" : value
    bool escapeSlash = false;  // write "/" as "\/" as the platform's writer does
};

std::optional<std::string> write(const Value& value, const WriteOptions& options = {}, Error* error = nullptr);
// isValidJSONObject: — every value is writable (no Data / Date / Object, no
// NaN or infinity).
bool isWritable(const Value& value);

}  // namespace base::json
