#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

#include "platform/base/Value.h"

namespace fnd {

// An error as the platform reports one (NSError): a domain, a code and a
// dictionary of details. A plain value type; copy it freely.
struct Error {
    static constexpr std::string_view kCocoaErrorDomain = "NSCocoaErrorDomain";
    static constexpr std::string_view kPOSIXErrorDomain = "NSPOSIXErrorDomain";
    static constexpr std::string_view kLocalizedDescriptionKey = "NSLocalizedDescription";
    static constexpr std::string_view kFilePathErrorKey = "NSFilePath";
    static constexpr std::string_view kUnderlyingErrorKey = "NSUnderlyingError";

    // Codes of the Cocoa domain that this layer reports.
    static constexpr std::int64_t kFileNoSuchFileError = 4;
    static constexpr std::int64_t kFileReadUnknownError = 256;
    static constexpr std::int64_t kFileReadNoSuchFileError = 260;
    static constexpr std::int64_t kFileReadCorruptFileError = 259;
    static constexpr std::int64_t kFileWriteUnknownError = 512;
    static constexpr std::int64_t kFileWriteFileExistsError = 516;
    static constexpr std::int64_t kPropertyListReadCorruptError = 3840;
    static constexpr std::int64_t kPropertyListWriteInvalidError = 3852;
    static constexpr std::int64_t kCoderReadCorruptError = 4864;
    static constexpr std::int64_t kCoderValueNotFoundError = 4865;

    std::string domain;
    std::int64_t code = 0;
    base::Dictionary userInfo;

    Error() = default;
    Error(std::string domain, std::int64_t code, base::Dictionary userInfo = {})
        : domain(std::move(domain)), code(code), userInfo(std::move(userInfo)) {}
    // An error whose userInfo holds only a description.
    static Error withDescription(std::string_view domain, std::int64_t code, std::string description) {
        base::Dictionary info;
        info.set(std::string(kLocalizedDescriptionKey), std::move(description));
        return Error(std::string(domain), code, std::move(info));
    }

    // userInfo's description when it has one, otherwise the platform's
    // generic text "The operation couldn’t be completed. (domain error code.)".
    std::string localizedDescription() const {
        if (const std::string* text = userInfo.findString(kLocalizedDescriptionKey)) {
            return *text;
        }
        return "The operation couldn\u2019t be completed. (" + domain + " error " + std::to_string(code) + ".)";
    }

    bool operator==(const Error&) const = default;
};

// Stores `error` through an optional out-parameter, as the platform's
// NSError** arguments do.
inline void report(Error* out, Error error) {
    if (out != nullptr) {
        *out = std::move(error);
    }
}

}  // namespace fnd
