/*
 * Expands a printf-style format string into a std::string, converting each argument to the kind
 * its conversion letter asks for. vformat scans from left to right: literal text is copied, a '%'
 * sequence is parsed into a Spec, and the matching FormatArg is read through one of its as...
 * methods. Numbers then go to snprintf with a format rebuilt by cSpec, while text, characters and
 * pointers go through pad. Arguments without an explicit position share one counter, so a '*'
 * width, a '*' precision and the value must be read in that order.
 */
#include "platform/base/Format.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "platform/base/Text.h"

namespace base {

namespace {

// Saturates instead of casting blindly, because converting NaN or an out-of-range double to an
// integer is undefined behaviour. NaN compares false with everything, so it needs its own test
// first. The upper literal rounds to 2^63 as a double, hence >=: the next smaller double is 2^63 -
// 1024, which fits.
std::int64_t truncateDouble(double d) {
    if (std::isnan(d)) return 0;
    if (d >= 9223372036854775807.0) return INT64_MAX;
    if (d <= -9223372036854775808.0) return INT64_MIN;
    return static_cast<std::int64_t>(d);
}

// The cast to unsigned long long makes the argument match %llx whatever the pointer width. A null
// pointer gives "0x0".
std::string pointerText(const void* p) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "0x%llx", static_cast<unsigned long long>(reinterpret_cast<std::uintptr_t>(p)));
    return buf;
}

}  // namespace

std::int64_t FormatArg::asSigned() const {
    switch (type_) {
        case Type::Signed:
        case Type::Bool: return u_.i;
        // Values above INT64_MAX wrap: 18446744073709551615 becomes -1.
        case Type::Unsigned: return static_cast<std::int64_t>(u_.u);
        case Type::Double: return truncateDouble(u_.d);
        case Type::Text: return text::integerValue(text_);
        case Type::ValueRef: return u_.v->integerValue();
        case Type::Pointer: return static_cast<std::int64_t>(reinterpret_cast<std::uintptr_t>(u_.p));
        case Type::Owned: return text::integerValue(owned_);
        case Type::Nil: return 0;
    }
    return 0;
}

// Unsigned values are returned untouched to keep their upper half. Other types go through
// asSigned, so -1 becomes 18446744073709551615 and a double of 1e19 stops at INT64_MAX.
std::uint64_t FormatArg::asUnsigned() const {
    if (type_ == Type::Unsigned) return u_.u;
    return static_cast<std::uint64_t>(asSigned());
}

double FormatArg::asDouble() const {
    switch (type_) {
        case Type::Signed:
        case Type::Bool: return static_cast<double>(u_.i);
        case Type::Unsigned: return static_cast<double>(u_.u);
        case Type::Double: return u_.d;
        case Type::Text: return text::doubleValue(text_);
        case Type::ValueRef: return u_.v->doubleValue();
        case Type::Owned: return text::doubleValue(owned_);
        default: return 0.0;
    }
}

// For a text or a Value this is the address of the caller's own data, which stays valid only as
// long as that data does. Doubles, owned text and nil have no address to give and yield null.
const void* FormatArg::asPointer() const {
    switch (type_) {
        case Type::Pointer: return u_.p;
        case Type::ValueRef: return u_.v;
        case Type::Text: return text_.data();
        case Type::Signed:
        case Type::Unsigned:
        case Type::Bool: return reinterpret_cast<const void*>(static_cast<std::uintptr_t>(u_.u));
        default: return nullptr;
    }
}

std::string FormatArg::asObjectText() const {
    switch (type_) {
        case Type::Nil: return "(null)";
        case Type::Signed: return std::to_string(u_.i);
        case Type::Unsigned: return std::to_string(u_.u);
        case Type::Bool: return u_.i ? "1" : "0";
        case Type::Double: return shortestDecimal(u_.d);
        case Type::Text: return std::string(text_);
        case Type::ValueRef: return u_.v->description();
        case Type::Pointer: {
            // Built with append: GCC 12 warns falsely (-Wrestrict) on "<" + std::string.
            std::string out = "<";
            out.append(pointerText(u_.p));
            out.push_back('>');
            return out;
        }
        case Type::Owned: return owned_;
    }
    return {};
}

// Differs from asObjectText for a Value alone: %s takes stringValue() where %@ takes
// description().
std::string FormatArg::asCString() const {
    switch (type_) {
        case Type::Nil: return "(null)";
        case Type::Text: return std::string(text_);
        case Type::ValueRef: return u_.v->stringValue();
        default: return asObjectText();
    }
}

namespace {

struct Spec {
    std::string flags;
    int width = -1;
    int precision = -1;
    char length = 0;  // 0, 'h' (h), 'H' (hh), 'l' (l, ll, q, z, t, j), 'L'
    char conversion = 0;
};

// Pads text that does not go through snprintf. Width is compared with text::utf16Length rather
// than the byte count, so multi-byte characters do not shorten the padding. With width 5, "ab"
// becomes "   ab", or "ab   " with the '-' flag; other flags have no effect here. Text that is
// already wide enough is never cut.
void pad(std::string& out, std::string_view body, const Spec& spec) {
    // The unset width -1 must be caught before the cast, which would turn it into a huge size.
    std::size_t w = spec.width > 0 ? static_cast<std::size_t>(spec.width) : 0;
    std::size_t len = text::utf16Length(body);
    if (len >= w) {
        out.append(body);
        return;
    }
    bool left = spec.flags.find('-') != std::string::npos;
    if (left) out.append(body);
    out.append(w - len, ' ');
    if (!left) out.append(body);
}

// Rebuilds a C conversion from the parsed parts. Flags "-", width 8, precision 3, modifier "ll"
// and 'd' give "%-8.3lld". Negative width or precision is left out, so printf defaults apply.
std::string cSpec(const Spec& spec, const char* lengthMod, char conversion) {
    std::string s = "%";
    s += spec.flags;
    if (spec.width >= 0) s += std::to_string(spec.width);
    if (spec.precision >= 0) {
        s += '.';
        s += std::to_string(spec.precision);
    }
    s += lengthMod;
    s += conversion;
    return s;
}

// T must match the conversion in fmt exactly: long long or unsigned long long for "ll", double for
// the floating-point letters. A mismatch would be undefined behaviour that the compiler cannot
// report, as fmt is built at run time.
template <class T>
void appendPrintf(std::string& out, const std::string& fmt, T value) {
    char buf[512];
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
    int n = std::snprintf(buf, sizeof buf, fmt.c_str(), value);
    if (n < 0) return;
    // n leaves out the terminator, so a result of exactly 512 characters does not fit and takes
    // the second pass. "%.600f" of 1.0 needs 602 characters and goes that way too.
    if (static_cast<std::size_t>(n) < sizeof buf) {
        out.append(buf, static_cast<std::size_t>(n));
        return;
    }
    // One extra byte holds the terminator snprintf writes; the resize below removes it again.
    std::string big(static_cast<std::size_t>(n) + 1, '\0');
    std::snprintf(big.data(), big.size(), fmt.c_str(), value);
#pragma GCC diagnostic pop
    big.resize(static_cast<std::size_t>(n));
    out.append(big);
}

}  // namespace

std::string vformat(std::string_view fmt, const FormatArg* args, std::size_t count) {
    std::string out;
    out.reserve(fmt.size() + 16 * count);
    std::size_t nextArg = 0;
    // Static because argAt returns a reference to it. Default-constructed, it is nil, which gives
    // "(null)" as text and 0 as a number.
    static const FormatArg kMissing;
    auto argAt = [&](std::size_t i) -> const FormatArg& { return i < count ? args[i] : kMissing; };

    std::size_t i = 0;
    while (i < fmt.size()) {
        std::size_t pct = fmt.find('%', i);
        if (pct == std::string_view::npos) {
            out.append(fmt.substr(i));
            break;
        }
        out.append(fmt.substr(i, pct - i));
        std::size_t j = pct + 1;
        if (j >= fmt.size()) {
            break;  // a lone '%' at the end prints nothing
        }
        if (fmt[j] == '%') {
            out.push_back('%');
            i = j + 1;
            continue;
        }
        Spec spec;
        // Positional argument: digits followed by '$'.
        std::size_t positional = 0;
        {
            // Looks ahead without moving j, since the digits may turn out to be flags and width.
            // In "%2$d" the '$' confirms position 2; in "%05d" there is none, so j stays put and
            // "05" is parsed again below as flag '0' and width 5.
            std::size_t k = j;
            std::size_t n = 0;
            while (k < fmt.size() && fmt[k] >= '0' && fmt[k] <= '9') n = n * 10 + std::size_t(fmt[k++] - '0');
            if (k < fmt.size() && fmt[k] == '$' && k > j && n > 0) {
                positional = n;
                j = k + 1;
            }
        }
        // strchr also matches the terminator of its search string, so the second test keeps an
        // embedded zero byte from counting as a flag.
        while (j < fmt.size() && std::strchr("-+ 0#'", fmt[j]) && fmt[j] != '\0') {
            // The grouping flag is accepted but not passed on: "%'d" of 1234567 prints "1234567".
            if (fmt[j] != '\'') spec.flags += fmt[j];
            ++j;
        }
        if (j < fmt.size() && fmt[j] == '*') {
            // The width comes from the argument list before the value does: "%*d" with 5 and 42
            // gives "   42". A negative width means left alignment, as in C, so -5 becomes flag
            // '-' and width 5.
            spec.width = static_cast<int>(argAt(nextArg++).asSigned());
            if (spec.width < 0) {
                spec.flags += '-';
                spec.width = -spec.width;
            }
            ++j;
        } else {
            int w = -1;
            while (j < fmt.size() && fmt[j] >= '0' && fmt[j] <= '9') w = (w < 0 ? 0 : w * 10) + (fmt[j++] - '0');
            spec.width = w;
        }
        if (j < fmt.size() && fmt[j] == '.') {
            ++j;
            if (j < fmt.size() && fmt[j] == '*') {
                spec.precision = static_cast<int>(argAt(nextArg++).asSigned());
                ++j;
            } else {
                // A '.' without digits means precision 0, as in C.
                int p = 0;
                while (j < fmt.size() && fmt[j] >= '0' && fmt[j] <= '9') p = p * 10 + (fmt[j++] - '0');
                spec.precision = p;
            }
        }
        // Length modifiers.
        while (j < fmt.size()) {
            char c = fmt[j];
            if (c == 'h') {
                // A second 'h' turns 'h' into 'H', so "hh" selects 8 bits. Repeating 'l' changes
                // nothing, so "l" and "ll" both mean 64 bits.
                spec.length = spec.length == 'h' ? 'H' : 'h';
            } else if (c == 'l' || c == 'q' || c == 'z' || c == 't' || c == 'j') {
                spec.length = 'l';
            } else if (c == 'L') {
                spec.length = 'L';
            } else {
                break;
            }
            ++j;
        }
        // The format ended inside a conversion, so it is printed from its '%' as written: "abc %5"
        // stays "abc %5".
        if (j >= fmt.size()) {
            out.append(fmt.substr(pct));
            break;
        }
        spec.conversion = fmt[j];
        // Set before the switch so the default case can measure the whole sequence as i - pct.
        i = j + 1;

        // Positions count from 1. A positional conversion leaves nextArg alone, so in "%2$@ %@"
        // the second conversion prints the first argument.
        auto takeArg = [&]() -> const FormatArg& {
            if (positional) return argAt(positional - 1);
            return argAt(nextArg++);
        };

        switch (spec.conversion) {
            case '@': {
                std::string body = takeArg().asObjectText();
                pad(out, body, spec);
                break;
            }
            case 's':
            case 'S': {
                std::string body = takeArg().asCString();
                // The text is cut before it is padded: "%5.2s" of "abcd" gives "   ab".
                if (spec.precision >= 0 && static_cast<std::size_t>(spec.precision) < body.size()) {
                    body.resize(static_cast<std::size_t>(spec.precision));
                }
                pad(out, body, spec);
                break;
            }
            case 'd':
            case 'i': {
                std::int64_t v = takeArg().asSigned();
                // Narrowing happens here, since snprintf receives a long long in each case.
                // Without a modifier 4294967297 prints as 1, and with "hh" 300 prints as 44.
                if (spec.length == 0) v = static_cast<std::int32_t>(v);
                if (spec.length == 'h') v = static_cast<std::int16_t>(v);
                if (spec.length == 'H') v = static_cast<std::int8_t>(v);
                appendPrintf(out, cSpec(spec, "ll", 'd'), static_cast<long long>(v));
                break;
            }
            case 'u':
            case 'o':
            case 'x':
            case 'X': {
                std::uint64_t v = takeArg().asUnsigned();
                // Cutting to 32 bits makes -1 print as 4294967295 with "%u", rather than as the
                // 64-bit maximum.
                if (spec.length == 0) v = static_cast<std::uint32_t>(v);
                if (spec.length == 'h') v = static_cast<std::uint16_t>(v);
                if (spec.length == 'H') v = static_cast<std::uint8_t>(v);
                appendPrintf(out, cSpec(spec, "ll", spec.conversion), static_cast<unsigned long long>(v));
                break;
            }
            case 'D':
                appendPrintf(out, cSpec(spec, "ll", 'd'), static_cast<long long>(takeArg().asSigned()));
                break;
            case 'U':
            case 'O':
                // Adding 32 turns the ASCII capital into its lower-case form, 'U' into 'u' and 'O'
                // into 'o'. These letters, like 'D', keep the full 64 bits.
                appendPrintf(out, cSpec(spec, "ll", static_cast<char>(spec.conversion + 32)),
                             static_cast<unsigned long long>(takeArg().asUnsigned()));
                break;
            case 'f':
            case 'F':
            case 'e':
            case 'E':
            case 'g':
            case 'G':
            case 'a':
            case 'A':
                // The length modifier is dropped even for 'L', because the value passed is a
                // double, not a long double.
                appendPrintf(out, cSpec(spec, "", spec.conversion), takeArg().asDouble());
                break;
            case 'c': {
                char c = static_cast<char>(takeArg().asSigned());
                // The explicit length of 1 lets a zero byte be appended as well.
                pad(out, std::string_view(&c, 1), spec);
                break;
            }
            case 'C': {
                std::string body = text::fromCodePoint(static_cast<char32_t>(takeArg().asUnsigned()));
                pad(out, body, spec);
                break;
            }
            case 'p': {
                pad(out, pointerText(takeArg().asPointer()), spec);
                break;
            }
            case 'n':
                // Nothing is written, but the argument is still consumed so that later conversions
                // keep their own.
                takeArg();
                break;
            default:
                // Unknown conversion: printed as written.
                out.append(fmt.substr(pct, i - pct));
                break;
        }
    }
    return out;
}

}  // namespace base
