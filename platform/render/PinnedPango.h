#pragma once

// For layers above the renderer that lay text out with pango themselves (the
// web engine): a context over the pinned fonts, so their text is shaped and
// drawn as the renderer's is. Brings pango's header along.

#include <pango/pango.h>

namespace render {

// A new pango context over this thread's pinned fonts (installPinnedFonts)
// with the renderer's font options: hinting off, grey antialiasing,
// unhinted metrics. The caller releases it with g_object_unref.
PangoContext* createPinnedPangoContext();
// The same over a font map of its own: the context and everything made
// from it (layouts, fonts) may be handed from one thread to another, as
// long as one thread at a time uses them (a page laid out on a worker and
// drawn on the main loop); this thread's map is never touched.
PangoContext* createPinnedPangoContextWithOwnFontMap();

}  // namespace render
