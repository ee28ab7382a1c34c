#pragma once

// NSException: a named programming-error exception with a reason and a
// userInfo dictionary. `raise` throws it; code that callers wrap in
// @try/@catch catches base::Exception (or std::exception).
//
//   base::Exception::raise("ProgressPanelViewIsNillException", "progress panel view is nil");

#include <exception>
#include <string>
#include <utility>

#include "platform/base/Value.h"

namespace base {

class Exception : public std::exception {
public:
    Exception(std::string name, std::string reason, Value userInfo = Value())
        : name_(std::move(name)), reason_(std::move(reason)), userInfo_(std::move(userInfo)) {
        what_ = name_ + ": " + reason_;
    }

    [[noreturn]] static void raise(std::string name, std::string reason, Value userInfo = Value()) {
        throw Exception(std::move(name), std::move(reason), std::move(userInfo));
    }

    const std::string& name() const { return name_; }
    const std::string& reason() const { return reason_; }
    const Value& userInfo() const { return userInfo_; }
    const char* what() const noexcept override { return what_.c_str(); }

    // Names the platform uses.
    static constexpr const char* kInvalidArgument = "NSInvalidArgumentException";
    static constexpr const char* kRange = "NSRangeException";
    static constexpr const char* kInternalInconsistency = "NSInternalInconsistencyException";
    static constexpr const char* kGeneric = "NSGenericException";

private:
    std::string name_;
    std::string reason_;
    Value userInfo_;
    std::string what_;
};

}  // namespace base
