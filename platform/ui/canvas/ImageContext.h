#pragma once

#include <memory>

#include "platform/ui/canvas/Canvas.h"

namespace ui {

// The platform's stack of current drawing contexts: image contexts that
// UIGraphicsBeginImageContext pushes, and the canvas a renderer pushes while
// a view's drawRect() runs. Main thread only.

// UIGraphicsBeginImageContext: scale 1.
void beginImageContext(Size size);
// UIGraphicsBeginImageContextWithOptions: scale 0 means the screen's scale.
void beginImageContextWithOptions(Size size, Opacity opacity, double scale);
// The top image context's picture so far; nullptr without one.
ImagePtr imageFromCurrentImageContext();
// Pops the top image context (nothing when there is none).
void endImageContext();

// UIGraphicsGetCurrentContext: the top of the stack, or nullptr.
Canvas* currentContext();
// UIGraphicsPushContext / UIGraphicsPopContext for canvases the caller owns.
void pushContext(Canvas& canvas);
void popContext();

// Pushes a canvas for a scope (renderers around drawRect()).
class ScopedContext {
public:
    explicit ScopedContext(Canvas& canvas) { pushContext(canvas); }
    ~ScopedContext() { popContext(); }
    ScopedContext(const ScopedContext&) = delete;
    ScopedContext& operator=(const ScopedContext&) = delete;
};

}  // namespace ui
