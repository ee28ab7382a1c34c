#pragma once

#include <memory>
#include <string>
#include <typeinfo>

namespace base {

// The root of platform objects that a Value may carry by reference (the
// "object-ref" kind: an archived model, an error, a view in a userInfo).
// Values hold them through std::shared_ptr<Object>; copying the Value copies
// the reference, never the object.
class Object {
public:
    virtual ~Object() = default;

    // The class name as the platform reports it (NSStringFromClass). The
    // default is the demangled C++ name without namespaces; classes that the
    // application names explicitly override it.
    virtual std::string className() const;

    // The text form `%@`. Default: "<ClassName: 0x…>" as the platform prints.
    virtual std::string description() const;

    // Equality as `isEqual:`. Default: identity.
    virtual bool isEqual(const Object& other) const { return this == &other; }
};

// "ns::Foo<int>" → "ns::Foo<int>" (demangled, full), for diagnostics.
std::string demangle(const std::type_info& type);

// The unqualified demangled name: "fnd::UserDefaults" → "UserDefaults".
std::string unqualifiedName(const std::type_info& type);

template <class T>
std::string classNameOf() {
    return unqualifiedName(typeid(T));
}

}  // namespace base
