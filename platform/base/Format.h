#pragma once

// base::format — the platform's stringWithFormat:, type-safe.
//
//   base::format("%@/%d/%.2f", value, 7, 2.5)   → "…/7/2.50"
//   base::format("%@", nullptr)                  → "(null)"
//   base::format("%f", 8.1)                      → "8.100000"
//
// Conversions: %@ %d %i %u %o %x %X %c %C %s %S %f %F %e %E %g %G %a %A %p %%,
// with flags (- + space 0 #), width and precision (digits or *), length
// modifiers (hh h l ll q z t j L, accepted and used as C uses them: no
// modifier / h / hh on %d %u %x means a 32-bit (16-, 8-bit) int, l / ll / q /
// z / t / j mean 64 bits), and positional arguments ("%2$@ %1$d").
//
// Arguments are converted to what the conversion asks for, never
// reinterpreted: an integer given to %f prints as a double, a double given to
// %d is truncated, a Value given to %d uses integerValue(), a Value or a text
// given to %@ uses its text form. %@ accepts: Value, const Value* (nullptr →
// "(null)"), std::string, std::string_view, const char* (nullptr →
// "(null)"), numbers and bools (as Value would print them: 2.5 → "2.5",
// true → "1"), nullptr → "(null)", Date, Data, std::shared_ptr<T> of an
// Object (nullptr → "(null)"), and any type with a `std::string
// description() const` member. A missing argument prints as nil would:
// "(null)" for %@ and %s, 0 for numbers.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

#include "platform/base/Value.h"

namespace base {

// One argument of format(), held by reference for the duration of the call.
class FormatArg {
public:
    enum class Type : std::uint8_t { Nil, Signed, Unsigned, Bool, Double, Text, ValueRef, Pointer, Owned };

    FormatArg() = default;
    FormatArg(std::nullptr_t) {}
    FormatArg(bool b) : type_(Type::Bool) { u_.i = b ? 1 : 0; }
    template <class I, std::enable_if_t<std::is_integral_v<I> && !std::is_same_v<I, bool>, int> = 0>
    FormatArg(I i) {
        if constexpr (std::is_signed_v<I>) {
            type_ = Type::Signed;
            u_.i = static_cast<std::int64_t>(i);
        } else {
            type_ = Type::Unsigned;
            u_.u = static_cast<std::uint64_t>(i);
        }
    }
    template <class E, std::enable_if_t<std::is_enum_v<E>, int> = 0>
    FormatArg(E e) : FormatArg(static_cast<std::underlying_type_t<E>>(e)) {}
    FormatArg(double d) : type_(Type::Double) { u_.d = d; }
    FormatArg(float f) : type_(Type::Double) { u_.d = static_cast<double>(f); }
    FormatArg(long double d) : type_(Type::Double) { u_.d = static_cast<double>(d); }
    FormatArg(const char* s) {
        if (s) {
            type_ = Type::Text;
            text_ = s;
        }
    }
    FormatArg(char* s) : FormatArg(static_cast<const char*>(s)) {}
    FormatArg(const std::string& s) : type_(Type::Text), text_(s) {}
    FormatArg(std::string_view s) : type_(Type::Text), text_(s) {}
    FormatArg(const Value& v) : type_(Type::ValueRef) { u_.v = &v; }
    FormatArg(const Value* v) {
        if (v) {
            type_ = Type::ValueRef;
            u_.v = v;
        }
    }
    FormatArg(Value* v) : FormatArg(static_cast<const Value*>(v)) {}
    // Anything else Value can be built from (Date, Data, Array, Dictionary,
    // std::shared_ptr<Object>), or anything with description(): rendered
    // to its text form at once.
    FormatArg(const Date& d) : type_(Type::Owned), owned_(Value(d).description()) {}
    FormatArg(const Data& d) : type_(Type::Owned), owned_(Value(d).description()) {}
    FormatArg(const Array& a) : type_(Type::Owned), owned_(Value(a).description()) {}
    FormatArg(const Dictionary& d) : type_(Type::Owned), owned_(Value(d).description()) {}
    template <class T>
    FormatArg(const std::shared_ptr<T>& p) {
        if (p) {
            if constexpr (requires(const T& t) { { t.description() } -> std::convertible_to<std::string>; }) {
                type_ = Type::Owned;
                owned_ = p->description();
            } else {
                type_ = Type::Pointer;
                u_.p = p.get();
            }
        }
    }
    template <class T>
    requires(!std::is_convertible_v<const T&, const Value&> && requires(const T& t) {
        { t.description() } -> std::convertible_to<std::string>;
    })
    FormatArg(const T& t) : type_(Type::Owned), owned_(t.description()) {}
    // Raw pointers (for %p); other object pointers print their address.
    FormatArg(const void* p) {
        if (p) {
            type_ = Type::Pointer;
            u_.p = p;
        }
    }
    // A pointer to something with description() (an Object, `this`) prints
    // that text, nullptr "(null)"; other pointers print their address.
    template <class T>
    requires(!std::is_same_v<std::remove_cv_t<T>, char> && !std::is_same_v<std::remove_cv_t<T>, Value>)
    FormatArg(T* p) {
        if constexpr (requires(const T& t) { { t.description() } -> std::convertible_to<std::string>; }) {
            if (p) {
                type_ = Type::Owned;
                owned_ = p->description();
            }
        } else if (p) {
            type_ = Type::Pointer;
            u_.p = p;
        }
    }
    template <class T>
    FormatArg(const std::optional<T>& o) {
        if (o) *this = FormatArg(*o);
    }

    Type type() const { return type_; }
    std::int64_t asSigned() const;
    std::uint64_t asUnsigned() const;
    double asDouble() const;
    const void* asPointer() const;
    // The %@ text form; "(null)" for nil.
    std::string asObjectText() const;
    // The %s text; "(null)" for nil.
    std::string asCString() const;

private:
    Type type_ = Type::Nil;
    union {
        std::int64_t i;
        std::uint64_t u;
        double d;
        const Value* v;
        const void* p;
    } u_{};
    std::string_view text_;
    std::string owned_;
};

// Formats with an array of arguments (the engine behind format()).
std::string vformat(std::string_view fmt, const FormatArg* args, std::size_t count);

template <class... Args>
std::string format(std::string_view fmt, const Args&... args) {
    if constexpr (sizeof...(Args) == 0) {
        return vformat(fmt, nullptr, 0);
    } else {
        const FormatArg list[] = {FormatArg(args)...};
        return vformat(fmt, list, sizeof...(Args));
    }
}

// The shortest decimal text that reads back as the same double ("2.5",
// "0", "8.1", "1e+20", "-0", "nan", "inf").
std::string shortestDecimal(double d);

}  // namespace base
