#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "platform/foundation/Error.h"
#include "platform/net/URL.h"

namespace net {

// The URL-loading error domain (NSURLErrorDomain) and its codes.
inline constexpr std::string_view kURLErrorDomain = "NSURLErrorDomain";
// userInfo keys: the failing URL's text under both (the platform keeps an
// NSURL under the first; here it is the URL's absoluteString).
inline constexpr std::string_view kURLErrorFailingURLErrorKey = "NSErrorFailingURLKey";
inline constexpr std::string_view kURLErrorFailingURLStringErrorKey = "NSErrorFailingURLStringKey";

enum URLErrorCode : std::int64_t {
    kURLErrorUnknown = -1,
    kURLErrorCancelled = -999,
    kURLErrorBadURL = -1000,
    kURLErrorTimedOut = -1001,
    kURLErrorUnsupportedURL = -1002,
    kURLErrorCannotFindHost = -1003,
    kURLErrorCannotConnectToHost = -1004,
    kURLErrorNetworkConnectionLost = -1005,
    kURLErrorHTTPTooManyRedirects = -1007,
    kURLErrorUserCancelledAuthentication = -1012,
    kURLErrorNotConnectedToInternet = -1009,
    kURLErrorCannotDecodeContentData = -1016,
    kURLErrorFileDoesNotExist = -1100,
    kURLErrorDataLengthExceedsMaximum = -1103,
    kURLErrorSecureConnectionFailed = -1200,
    kURLErrorServerCertificateUntrusted = -1202,
    kURLErrorCannotCreateFile = -3000,
    kURLErrorCannotWriteToFile = -3003,
};

// An error of the URL-loading domain with the platform's description and,
// when there is one, the failing URL.
fnd::Error urlError(std::int64_t code, const std::optional<URL>& failingURL);
// The error a cancelled load reports where the platform gives one: -999 with
// only the failing URL in userInfo (empty without a URL). URLConnection's
// cancel() itself calls nothing; callers that report a cancellation (a request
// operation) make their error with this.
fnd::Error cancelledError(const std::optional<URL>& failingURL);

bool isURLError(const fnd::Error& error, std::int64_t code);
inline bool isTimeout(const fnd::Error& error) { return isURLError(error, kURLErrorTimedOut); }

}  // namespace net
