#pragma once

// The errors the players report when a medium cannot be played: the
// playback-finished notification's "error" entry.

#include <cstdint>
#include <string_view>

#include "platform/foundation/Error.h"

namespace media {

inline constexpr std::string_view kMovieErrorDomain = "MPMoviePlayerErrorDomain";

// The medium did not load: a failed connection (its error under
// NSUnderlyingError), or an HTTP status of 400 or more ("statusCode").
inline constexpr std::int64_t kMovieErrorLoadFailed = -11800;
// What arrived is nothing a player can play.
inline constexpr std::int64_t kMovieErrorCannotOpen = -11828;

inline constexpr std::string_view kMovieErrorLoadFailedDescription = "无法载入媒体";
inline constexpr std::string_view kMovieErrorCannotOpenDescription = "无法播放该媒体格式";

// The address that failed is under this key in both.
inline constexpr std::string_view kMovieErrorFailingAddressKey = "NSErrorFailingURLStringKey";
inline constexpr std::string_view kMovieErrorStatusCodeKey = "statusCode";
// What the decoder found wrong with a medium that did not decode (a damaged
// stream, a picture over the size limit, …), under this key of a
// cannot-open error.
inline constexpr std::string_view kMovieErrorFailureReasonKey = "NSLocalizedFailureReason";

fnd::Error movieLoadError(std::string_view address, const fnd::Error& underlying);
fnd::Error movieStatusError(std::string_view address, int statusCode);
fnd::Error movieCannotOpenError(std::string_view address);
fnd::Error movieDecodeError(std::string_view address, std::string_view reason);

}  // namespace media
