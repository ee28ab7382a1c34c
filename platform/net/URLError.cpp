/*
 * Turns a URL-loading error code, and the failing URL if there is one, into an fnd::Error.
 * urlError() takes its text from descriptionFor() and stores it beside the URL's text, while
 * cancelledError() fills a barer dictionary of its own. isURLError() is the matching test for code
 * that receives an error. The functions share no state.
 */
#include "platform/net/URLError.h"

#include <string>

namespace net {

namespace {
std::string descriptionFor(std::int64_t code, const std::optional<URL>& url) {
    switch (code) {
        case kURLErrorCancelled: return "cancelled";
        case kURLErrorBadURL: return "bad URL";
        case kURLErrorTimedOut: return "The request timed out.";
        case kURLErrorUnsupportedURL: return "unsupported URL";
        case kURLErrorCannotFindHost: return "A server with the specified hostname could not be found.";
        case kURLErrorCannotConnectToHost: return "Could not connect to the server.";
        case kURLErrorNetworkConnectionLost: return "The network connection was lost.";
        case kURLErrorHTTPTooManyRedirects: return "too many HTTP redirects";
        case kURLErrorUserCancelledAuthentication: return "The operation couldn\u2019t be completed. (NSURLErrorDomain error -1012.)";
        case kURLErrorNotConnectedToInternet: return "The Internet connection appears to be offline.";
        case kURLErrorCannotDecodeContentData: return "cannot decode content data";
        case kURLErrorFileDoesNotExist: return "The requested URL was not found on this server.";
        case kURLErrorDataLengthExceedsMaximum: return "resource exceeds maximum size";
        case kURLErrorSecureConnectionFailed:
            return "An SSL error has occurred and a secure connection to the server cannot be made.";
        case kURLErrorServerCertificateUntrusted: {
            // Without a URL, or with one that has no host, the sentence is still returned, with
            // nothing between its quotation marks.
            const std::string host = url && url->host() ? *url->host() : std::string();
            return "The certificate for this server is invalid. You might be connecting to a server that is "
                   "pretending to be \u201c" + host + "\u201d which could put your confidential information at risk.";
        }
        case kURLErrorCannotCreateFile: return "cannot create file";
        case kURLErrorCannotWriteToFile: return "cannot write to file";
        // The code is a plain integer, so a value outside URLErrorCode can arrive; it ends here
        // together with kURLErrorUnknown.
        default: return "unknown error";
    }
}
}  // namespace

fnd::Error urlError(std::int64_t code, const std::optional<URL>& failingURL) {
    base::Dictionary info;
    info.set(std::string(fnd::Error::kLocalizedDescriptionKey), descriptionFor(code, failingURL));
    // Without a URL neither key is set, so readers of the error must expect both to be absent.
    if (failingURL) {
        info.set(std::string(kURLErrorFailingURLErrorKey), failingURL->absoluteString());
        info.set(std::string(kURLErrorFailingURLStringErrorKey), failingURL->absoluteString());
    }
    return fnd::Error(std::string(kURLErrorDomain), code, std::move(info));
}

// Differs from urlError(kURLErrorCancelled, url), which would add the "cancelled" description and
// the second URL key.
fnd::Error cancelledError(const std::optional<URL>& failingURL) {
    base::Dictionary info;
    if (failingURL) info.set(std::string(kURLErrorFailingURLErrorKey), failingURL->absoluteString());
    return fnd::Error(std::string(kURLErrorDomain), kURLErrorCancelled, std::move(info));
}

bool isURLError(const fnd::Error& error, std::int64_t code) {
    // Both parts must match, because another domain may use the same number for something else.
    return error.domain == kURLErrorDomain && error.code == code;
}

}  // namespace net
