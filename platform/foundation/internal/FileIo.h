#pragma once

// Private file helpers shared by the stores of this layer.

#include <cstddef>
#include <optional>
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

// Removes, in the folder and every folder below it, the temporary files that
// writeAtomically() leaves when its process dies between creating and
// renaming one ("<file>.tmp.<pid>.<n>.<random>"), when that process is gone.
// Files of living processes (this one among them) are left alone. Symbolic
// links are not followed. The number removed.
std::size_t removeAbandonedTemporaryFiles(std::string_view folder);

// The same for the temporary files of one file only (its siblings named
// "<file>.tmp.…"), without looking into any folder.
std::size_t removeAbandonedTemporaryFilesOf(std::string_view file);

// Whether the name is one of writeAtomically()'s temporary names, and the
// process id it carries.
std::optional<pid_t> temporaryFileOwner(std::string_view name);

Error fileError(std::int64_t code, std::string_view path, std::string_view reason);

}  // namespace fnd::fileio
