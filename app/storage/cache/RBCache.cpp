/*
 * Maps an address to a file path and reads or writes the bytes there through the file manager.
 * Writing and reading both go through cacheFilenameForURL(), which makes sure the folder exists
 * before it returns a path, so no set-up call is needed, even after removeAllCachedData().
 */
#include "app/storage/cache/RBCache.h"

#include "platform/base/Digest.h"
#include "platform/foundation/FileManager.h"
#include "platform/foundation/SearchPaths.h"

std::string RBCache::createCacheDirectoryWithName(std::string_view name) {
    auto& files = fnd::FileManager::defaultManager();
    std::string documents = fnd::stringByAppendingPathComponent(fnd::homeDirectory(), "Documents");
    // Each call creates one level only, so Documents has to come before the folder inside it.
    files.createDirectoryAtPath(documents, fnd::Intermediates::No);
    std::string folder = fnd::stringByAppendingPathComponent(documents, name);
    files.createDirectoryAtPath(folder, fnd::Intermediates::No);
    // The closing slash lets cacheFilenameForURL() append the digest directly.
    return folder + "/";
}

std::string RBCache::stringWithMD5(std::string_view text) {
    return base::digest::md5HexUpper(text);
}

std::string RBCache::cacheFilenameForURL(std::string_view address) {
    return createIconCacheDirectory() + stringWithMD5(address);
}

void RBCache::writeAsCacheFileForURL(std::string_view address, const base::Data& data) {
    saveWithFilename(cacheFilenameForURL(address), data);
}

std::optional<base::Data> RBCache::readFromCacheFileForURL(std::string_view address) {
    return loadWithFilename(cacheFilenameForURL(address));
}

void RBCache::saveWithFilename(std::string_view path, const base::Data& data) {
    fnd::FileManager::defaultManager().createFileAtPath(path, data);
}

std::optional<base::Data> RBCache::loadWithFilename(std::string_view path) {
    return fnd::FileManager::defaultManager().contentsAtPath(path);
}

void RBCache::removeAllCachedData() {
    // Builds the path by hand, because createIconCacheDirectory() would first create the folder
    // about to be removed.
    std::string documents = fnd::stringByAppendingPathComponent(fnd::homeDirectory(), "Documents");
    fnd::FileManager::defaultManager().removeItemAtPath(fnd::stringByAppendingPathComponent(documents, kIconFolder));
}
