#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/Date.h"
#include "platform/base/Value.h"
#include "platform/foundation/Error.h"

namespace fnd {

enum class Intermediates { No, Yes };  // create missing parent folders too
enum class Atomically { No, Yes };     // write aside, then rename into place

enum class FileType { Regular, Directory, SymbolicLink, Other };

struct FileAttributes {
    FileType type = FileType::Regular;
    std::uint64_t size = 0;  // bytes; 0 for folders
    base::Date modificationDate;
};

// The file system as the platform's file manager offers it. Every call
// reports failure by its result (false or nothing) and, when asked, an
// Error of the Cocoa domain with the path in userInfo.
class FileManager {
public:
    static FileManager& defaultManager();

    bool fileExistsAtPath(std::string_view path) const;
    bool fileExistsAtPath(std::string_view path, bool* isDirectory) const;
    bool isReadableFileAtPath(std::string_view path) const;

    // Each folder made, parents included, has mode 0700: what the
    // application keeps is readable by its own user only.
    bool createDirectoryAtPath(std::string_view path, Intermediates intermediates, Error* error = nullptr) const;
    // Removes a file, or a folder with everything in it.
    bool removeItemAtPath(std::string_view path, Error* error = nullptr) const;
    // Copies a file or a folder; fails when the target exists.
    bool copyItemAtPath(std::string_view from, std::string_view to, Error* error = nullptr) const;
    // Moves a file or a folder; fails when the target exists.
    bool moveItemAtPath(std::string_view from, std::string_view to, Error* error = nullptr) const;
    // Creates the file with the contents, replacing any file of that name.
    bool createFileAtPath(std::string_view path, const base::Data& contents) const;
    std::optional<base::Data> contentsAtPath(std::string_view path) const;

    std::optional<FileAttributes> attributesOfItemAtPath(std::string_view path, Error* error = nullptr) const;
    // Names of the folder's entries, sorted.
    std::optional<std::vector<std::string>> contentsOfDirectoryAtPath(std::string_view path, Error* error = nullptr) const;
    // Every path below the folder, relative to it, sorted; nothing when the
    // folder does not exist.
    std::optional<std::vector<std::string>> subpathsAtPath(std::string_view path) const;
};

// Whole-file reading and writing (NSData dataWithContentsOfFile: and
// writeToFile:atomically:).
std::optional<base::Data> dataWithContentsOfFile(std::string_view path, Error* error = nullptr);
// Atomically: the bytes go to a new file beside the target, which is then
// renamed over it, so a reader sees the old or the new contents, never a
// mix. Not atomically: the target is truncated and written in place.
bool writeDataToFile(const base::Data& data, std::string_view path, Atomically atomically, Error* error = nullptr);
bool writeDataToFile(std::string_view bytes, std::string_view path, Atomically atomically, Error* error = nullptr);

// Removes the temporary files that atomic writes of processes that have died
// meanwhile left behind ("<file>.tmp.<pid>.<n>.<random>"), in the folder and
// below; those of living processes stay. The number removed. The
// application calls it at start for its root.
std::size_t removeInterruptedSaves(std::string_view folder);
// The same for one file's temporary siblings only (a file kept outside the
// root, such as a keychain elsewhere), without looking into any folder.
std::size_t removeInterruptedSavesOf(std::string_view file);

// Path helpers (NSString path methods).
std::string stringByAppendingPathComponent(std::string_view path, std::string_view component);
std::string lastPathComponent(std::string_view path);
std::string stringByDeletingLastPathComponent(std::string_view path);
std::string pathExtension(std::string_view path);
std::string stringByDeletingPathExtension(std::string_view path);

}  // namespace fnd
