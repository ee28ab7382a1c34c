/*
 * Builds the movie errors, all in one domain, with the failing address in their info. Loading
 * failures and opening failures have separate codes and fixed descriptions; further info keys tell
 * the cases within a code apart.
 */
#include "platform/media/MovieError.h"

#include <string>

#include "platform/base/Value.h"

namespace media {

fnd::Error movieLoadError(std::string_view address, const fnd::Error& underlying) {
    base::Dictionary info;
    info.set(std::string(fnd::Error::kLocalizedDescriptionKey), std::string(kMovieErrorLoadFailedDescription));
    info.set(std::string(kMovieErrorFailingAddressKey), std::string(address));
    // The cause is flattened into a plain dictionary of domain, code and description; the rest of
    // its own info is not carried over.
    info.set(std::string(fnd::Error::kUnderlyingErrorKey),
             base::Dictionary{{"domain", underlying.domain},
                              {"code", underlying.code},
                              {std::string(fnd::Error::kLocalizedDescriptionKey), underlying.localizedDescription()}});
    return fnd::Error(std::string(kMovieErrorDomain), kMovieErrorLoadFailed, std::move(info));
}

// Shares its code with movieLoadError, so a caller tells them apart by the status code key here or
// the underlying error there.
fnd::Error movieStatusError(std::string_view address, int statusCode) {
    base::Dictionary info;
    info.set(std::string(fnd::Error::kLocalizedDescriptionKey), std::string(kMovieErrorLoadFailedDescription));
    info.set(std::string(kMovieErrorFailingAddressKey), std::string(address));
    info.set(std::string(kMovieErrorStatusCodeKey), statusCode);
    return fnd::Error(std::string(kMovieErrorDomain), kMovieErrorLoadFailed, std::move(info));
}

fnd::Error movieCannotOpenError(std::string_view address) {
    base::Dictionary info;
    info.set(std::string(fnd::Error::kLocalizedDescriptionKey), std::string(kMovieErrorCannotOpenDescription));
    info.set(std::string(kMovieErrorFailingAddressKey), std::string(address));
    return fnd::Error(std::string(kMovieErrorDomain), kMovieErrorCannotOpen, std::move(info));
}

// Extends the cannot-open error, so code and description match it and only the added reason
// differs.
fnd::Error movieDecodeError(std::string_view address, std::string_view reason) {
    fnd::Error error = movieCannotOpenError(address);
    error.userInfo.set(std::string(kMovieErrorFailureReasonKey), std::string(reason));
    return error;
}

}  // namespace media
