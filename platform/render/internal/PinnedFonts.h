#pragma once

// The pinned font setup as pango and cairo see it; for the renderer's own
// .cpp files only (keeps pango out of public headers).

#include <cairo.h>
#include <fontconfig/fontconfig.h>
#include <pango/pangocairo.h>
#include <pango/pangofc-fontmap.h>

namespace render::detail {

// This thread's font map over the pinned configuration; also installed as
// pango's default for the thread.
PangoFontMap* pinnedFontMap();
// Hinting off, grey antialiasing, unhinted metrics: the same glyphs at
// every scale.
cairo_font_options_t* pinnedFontOptions();

}  // namespace render::detail
