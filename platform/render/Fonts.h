#pragma once

#include <string>

namespace render {

// The one family every text is drawn in, Latin and Chinese alike (Debian's
// fonts-wqy-microhei). One family for everything keeps snapshots the same
// on every machine that has the package, whatever other fonts it has.
inline constexpr const char* kTextFamily = "WenQuanYi Micro Hei";
// The family of the few characters kTextFamily maps to empty glyphs (the
// degree signs "℃" and "℉"; Debian's fonts-dejavu-core).
inline constexpr const char* kSymbolFamily = "DejaVu Sans";

// Makes the pinned font setup the default for text drawn on this thread:
// a fontconfig configuration that holds only kTextFamily's file (and
// kSymbolFamily's for the characters it lacks), with
// hinting off and grey antialiasing, behind pango's default font map (so
// that ui::Canvas text drawn in drawRect() overrides uses it too). Cheap
// after the first call on a thread. Returns false when the family is not
// installed; text then falls back to fontconfig's choice and a warning is
// printed once.
bool installPinnedFonts();

// The file the family was found in; empty when it is missing.
std::string pinnedFontFile();

}  // namespace render
