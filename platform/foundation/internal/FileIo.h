#pragma once

// Private file helpers shared by the stores of this layer.

#include <string_view>
#include <sys/types.h>

#include "platform/base/Value.h"
#include "platform/foundation/Error.h"

namespace fnd::fileio {

// Writes the bytes to a new file beside `path` (created with `mode`), then
// renames it over `path`. The parent folder must exist.
bool writeAtomically(std::string_view path, std::string_view bytes, mode_t mode, Error* error);

// Keeps a copy of a file that could not be read as "<path>.damaged" before
// a store replaces it, so that replacing loses nothing.
void preserveDamagedFile(std::string_view path);

Error fileError(std::int64_t code, std::string_view path, std::string_view reason);

}  // namespace fnd::fileio
