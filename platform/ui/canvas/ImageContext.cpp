/*
 * Keeps one stack of drawing contexts, in which image contexts own their canvas and pushed
 * canvases are borrowed. currentContext() returns the top entry of either kind, while reading out
 * or ending an image context looks past borrowed entries to the nearest owned one. popContext()
 * removes a borrowed top only, so each kind of push has to be paired with its own call.
 */
#include "platform/ui/canvas/ImageContext.h"

#include <vector>

#include "platform/ui/app/Screen.h"

namespace ui {

namespace {

// The stack: owned image contexts and borrowed canvases in one order.
struct Entry {
    std::unique_ptr<Canvas> owned;
    Canvas* canvas = nullptr;
};

std::vector<Entry>& contextStack() {
    static std::vector<Entry> entries;
    return entries;
}

Canvas* topImageContext() {
    auto& s = contextStack();
    for (auto it = s.rbegin(); it != s.rend(); ++it) {
        if (it->owned) {
            return it->owned.get();
        }
    }
    return nullptr;
}

}  // namespace

void beginImageContext(Size size) { beginImageContextWithOptions(size, Opacity::Transparent, 1.0); }

void beginImageContextWithOptions(Size size, Opacity opacity, double scale) {
    if (scale == 0) {
        scale = Screen::mainScreen().scale();
    }
    auto canvas = Canvas::create(size, scale, opacity);
    Canvas* raw = canvas.get();
    contextStack().push_back({std::move(canvas), raw});
}

ImagePtr imageFromCurrentImageContext() {
    Canvas* canvas = topImageContext();
    return canvas ? canvas->makeImage() : nullptr;
}

void endImageContext() {
    auto& s = contextStack();
    for (auto it = s.rbegin(); it != s.rend(); ++it) {
        if (it->owned) {
            // erase() needs a forward iterator, and it.base() is one element too far: with entries
            // A, B and it on A, it.base() is B and std::next(it).base() is A.
            s.erase(std::next(it).base());
            return;
        }
    }
}

Canvas* currentContext() { return contextStack().empty() ? nullptr : contextStack().back().canvas; }

void pushContext(Canvas& canvas) { contextStack().push_back({nullptr, &canvas}); }

void popContext() {
    auto& s = contextStack();
    if (!s.empty() && !s.back().owned) {
        s.pop_back();
    }
}

}  // namespace ui
