#pragma once

// Downloaded picture bytes kept as plain files, one per address, in
// <Documents>/icon_cache/ so an image view can show a picture again without
// downloading it. Files are named by the upper-case MD5 of the address, so
// two addresses that differ only in letter case get different files.
// Stateless; used from the main thread.

#include <optional>
#include <string>
#include <string_view>

#include "platform/base/Value.h"

class RBCache {
public:
    static constexpr std::string_view kIconFolder = "icon_cache";

    // Creates Documents and then the named folder inside it (an existing
    // one stays as it is); the folder's path followed by "/".
    static std::string createCacheDirectoryWithName(std::string_view name);
    static std::string createIconCacheDirectory() { return createCacheDirectoryWithName(kIconFolder); }
    // The 32 upper-case hexadecimal digits of the text's MD5.
    static std::string stringWithMD5(std::string_view text);
    static std::string cacheFilenameForURL(std::string_view address);

    // Replaces the address's file.
    static void writeAsCacheFileForURL(std::string_view address, const base::Data& data);
    // The file's bytes; nothing when there is no file.
    static std::optional<base::Data> readFromCacheFileForURL(std::string_view address);

    static void saveWithFilename(std::string_view path, const base::Data& data);
    // The whole file, read to its end (the file is closed again); nothing
    // when it cannot be opened.
    static std::optional<base::Data> loadWithFilename(std::string_view path);

    // Removes the icon folder with every file; the next use creates it again.
    static void removeAllCachedData();
};
