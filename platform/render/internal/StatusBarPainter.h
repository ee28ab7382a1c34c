#pragma once

#include "platform/ui/canvas/Canvas.h"

namespace render::detail {

class TextPainter;

// The status bar strip across the top of the screen, as tall as the device
// profile says: a fixed carrier name, a fixed time and a full battery, so
// that snapshots do not change with the clock. From system 7 on the strip
// is transparent with dark content (light content for the light style);
// before 7 it is an opaque black bar with white content. A landscape status
// bar orientation puts the strip along the side that is the turned
// interface's top (the right edge for landscape-right).
void paintStatusBar(ui::Canvas& canvas, TextPainter& text);

// Whether the strip shows: the device profile gives it a height and the
// application has not hidden it.
bool statusBarVisible();

}  // namespace render::detail
