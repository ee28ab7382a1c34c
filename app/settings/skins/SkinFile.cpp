/*
 * Stores the chosen skin's number in a property list and reads it back. readFile creates a missing
 * file through writeSkin, and readSkin goes through readFile, so both may write to disk.
 */
#include "app/settings/skins/SkinFile.h"

#include <array>

#include "app/account/record/InforResource.h"
#include "platform/base/Format.h"
#include "platform/foundation/FileManager.h"
#include "platform/foundation/PropertyList.h"

namespace skin_file {

std::string path() { return InforResource::dataFilePath(kFileName); }

base::Dictionary readFile() {
    // Only a missing file is created; one that does not read stays.
    if (!fnd::FileManager::defaultManager().fileExistsAtPath(path())) writeSkin(0);
    auto stored = fnd::dictionaryWithContentsOfFile(path());
    return stored ? std::move(*stored) : base::Dictionary();
}

int readSkin() {
    const base::Dictionary stored = readFile();
    const base::Value* value = stored.find(kKey);
    // Without the key the skin counts as 0.
    return value ? static_cast<int>(value->intValue()) : 0;
}

bool writeSkin(int skin) {
    // Atomically, so a failed write does not leave half a file in place of the old one.
    return fnd::writePropertyListToFile(base::Value(base::Dictionary{{kKey, base::format("%d", skin)}}), path(),
                                        fnd::Atomically::Yes);
}

std::optional<std::string> skinName(int skin) {
    // The position is the skin's number.
    static const std::array<const char*, 3> kNames = {"经典", "可爱", "油彩"};
    if (skin < 0 || skin >= static_cast<int>(kNames.size())) return std::nullopt;
    return kNames[static_cast<std::size_t>(skin)];
}

}  // namespace skin_file
