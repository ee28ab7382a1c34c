/*
 * Turns C++ type information into readable class names, which Object uses for its default
 * className and description.
 */
#include "platform/base/Object.h"

#include <cxxabi.h>

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace base {

std::string demangle(const std::type_info& type) {
    int status = 0;
    // __cxa_demangle returns a malloc'd buffer, so the pointer releases it with free, not delete.
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
    return status == 0 && name ? std::string(name.get()) : std::string(type.name());
}

std::string unqualifiedName(const std::type_info& type) {
    std::string full = demangle(type);
    // Strip namespaces from the outermost name, leaving template arguments.
    std::size_t depth = 0;
    std::size_t cut = 0;
    for (std::size_t i = 0; i < full.size(); ++i) {
        char c = full[i];
        if (c == '<') ++depth;
        if (c == '>' && depth) --depth;
        // Only a "::" outside angle brackets moves the cut: "ns::Box<ns::Item>" is cut at 4 and
        // gives "Box<ns::Item>".
        if (depth == 0 && c == ':' && i + 1 < full.size() && full[i + 1] == ':') {
            cut = i + 2;
            ++i;
        }
    }
    return full.substr(cut);
}

std::string Object::className() const { return unqualifiedName(typeid(*this)); }

std::string Object::description() const {
    char address[32];
    std::snprintf(address, sizeof address, "%p", static_cast<const void*>(this));
    // Built with append: GCC 12 warns falsely (-Wrestrict) on "<" + std::string.
    std::string out = "<";
    // className is virtual, so an override shows up here too. push_back returns void and must end
    // the chain.
    out.append(className()).append(": ").append(address).push_back('>');
    return out;
}

}  // namespace base
