#pragma once

#include <optional>
#include <string>

#include "platform/base/Value.h"

// The chosen skin, kept as "HUANFUNEW.plist" in the documents folder: a
// dictionary whose "Key" is the skin's number as text ("0", "1" or "2").
// Readers create the file with "0" when it is missing. Writing a new skin
// posts kThemeDidChangeNotification (no object, no user information).
namespace skin_file {

inline constexpr const char* kFileName = "HUANFUNEW.plist";
inline constexpr const char* kKey = "Key";
inline constexpr const char* kThemeDidChangeNotification = "kThemeDidChangeNotification";

std::string path();
// The file's dictionary as it reads; creates the file with "0" first when it
// is missing, and gives an empty dictionary for a file that does not read.
base::Dictionary readFile();
// The stored number (the text's integer value); creates the file with "0"
// first when it is missing.
int readSkin();
// Writes the number as "%d"; false when the file could not be written.
bool writeSkin(int skin);
// "经典", "可爱", "油彩" for 0 to 2; nothing for any other number.
std::optional<std::string> skinName(int skin);

}  // namespace skin_file
