#pragma once

#include <memory>
#include <string>
#include <typeinfo>

namespace rt {

// The optional object handed along with a delayed perform or kept as a timer's
// user info. Two arguments are equal when both are empty, or when they hold
// values of the same type that compare equal with ==; cancelling a delayed
// perform by selector and object uses that equality.
class Argument {
public:
    Argument() = default;

    template <class T>
    static Argument of(T value) {
        Argument a;
        a.value_ = std::make_shared<const T>(std::move(value));
        a.type_ = &typeid(T);
        a.equal_ = [](const void* x, const void* y) {
            return *static_cast<const T*>(x) == *static_cast<const T*>(y);
        };
        return a;
    }
    // Text literals are kept as text, so equal texts are equal arguments.
    static Argument of(const char* text) { return of(std::string(text)); }

    bool hasValue() const { return value_ != nullptr; }

    // The value when it has type T, else nothing.
    template <class T>
    const T* get() const {
        return value_ && *type_ == typeid(T) ? static_cast<const T*>(value_.get()) : nullptr;
    }

    friend bool operator==(const Argument& a, const Argument& b) {
        if (!a.value_ || !b.value_) return !a.value_ && !b.value_;
        return *a.type_ == *b.type_ && a.equal_(a.value_.get(), b.value_.get());
    }

private:
    std::shared_ptr<const void> value_;
    const std::type_info* type_ = nullptr;
    bool (*equal_)(const void*, const void*) = nullptr;
};

}  // namespace rt
