/*
 * Works out which way up the visible interface stands by walking the key window's views from front
 * to back, depth first. The first full-window view with a quarter turn decides, and without one
 * the application's own status bar orientation is used.
 */
#include "platform/ui/app/ShownOrientation.h"

#include <cmath>

#include "platform/ui/views/Window.h"

namespace ui {

namespace {

// How deep under the window a turned view is looked for.
constexpr int kTurnSearchDepth = 6;

// Each edge may fall short by up to one point, so rounding in a converted rectangle does not
// disqualify a full-screen view.
bool covers(const Rect& rect, const Rect& area) {
    constexpr double slack = 1;
    return rect.minX() <= area.minX() + slack && rect.minY() <= area.minY() + slack &&
           rect.maxX() >= area.maxX() - slack && rect.maxY() >= area.maxY() - slack;
}

std::optional<InterfaceOrientation> turnUnder(const View& view, const Window& window, int depth) {
    if (view.isHidden() || view.alpha() <= 0 || depth > kTurnSearchDepth) return std::nullopt;
    // A view that does not cover the window ends the search of its whole branch.
    if (!covers(view.convertRectToView(view.bounds(), &window), window.bounds())) return std::nullopt;
    const AffineTransform t = view.transform();
    // For a pure rotation a is the cosine and b the sine, so ±90° gives a = 0 and b = ±1, within
    // rounding.
    if (std::abs(t.a) < 1e-6 && std::abs(std::abs(t.b) - 1) < 1e-6) {
        return t.b > 0 ? InterfaceOrientation::LandscapeRight : InterfaceOrientation::LandscapeLeft;
    }
    const auto& subviews = view.subviews();
    for (auto it = subviews.rbegin(); it != subviews.rend(); ++it) {
        if (auto turn = turnUnder(**it, window, depth + 1)) return turn;
    }
    return std::nullopt;
}

}  // namespace

std::optional<InterfaceOrientation> turnedInterfaceOrientation() {
    auto window = Application::shared().keyWindow();
    if (!window || window->isHidden()) return std::nullopt;
    const auto& subviews = window->subviews();
    for (auto it = subviews.rbegin(); it != subviews.rend(); ++it) {
        if (auto turn = turnUnder(**it, *window, 1)) return turn;
    }
    return std::nullopt;
}

InterfaceOrientation shownStatusBarOrientation() {
    return turnedInterfaceOrientation().value_or(Application::shared().statusBarOrientation());
}

}  // namespace ui
