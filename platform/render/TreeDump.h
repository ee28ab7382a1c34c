#pragma once

#include <functional>
#include <string>

namespace ui {
class View;
}

namespace render {

// Text dumps of view trees: the first check of a layout in tests. One line
// per view, indented two spaces per level, subviews in drawing order:
//
//   UIWindow "main" frame=(0,0,320,568) bg=#FFFFFF level=0 key
//     UILabel "title" frame=(16,30,288,21) text="你好" font=system 17 color=#000000 align=center
//
// The line is the class name, the view's name in quotes (when set), its
// frame, the look the renderer draws (tag, bounds offset, hidden, alpha,
// background, clipping, corner radius, border, layer contents, transform)
// and the properties particular to the class. Numbers are printed the same
// way everywhere (see formatNumber) and nothing depends on addresses, so a
// dump is the same on every run.

// Integers without a point, others with up to two decimals, no trailing
// zeros, no "-0": 12 → "12", 10.5 → "10.5", 1/3 → "0.33", -0.001 → "0".
std::string formatNumber(double value);

// The tree under `view`, the view first. Hidden views are listed (with
// "hidden") together with their subviews.
std::string dumpView(const ui::View& view);

// The whole screen: every visible window back to front, with a "StatusBar"
// line where the strip is drawn (when it shows). Runs the pending layout
// pass first, as renderScreen() does.
std::string dumpScreen();

// Class-specific properties for dump lines. A view uses the describer of the
// most recently registered class it belongs to; the built-in ones (windows,
// labels, buttons, image views, alerts) come last; other classes fall back
// to View::describeContent(). Main thread.
using Describer = std::function<std::string(const ui::View& view)>;
void registerDescriberFor(std::function<bool(const ui::View&)> matches, Describer describer);

template <class T>
void registerDescriber(std::function<std::string(const T& view)> describer) {
    registerDescriberFor([](const ui::View& v) { return dynamic_cast<const T*>(&v) != nullptr; },
                         [describer = std::move(describer)](const ui::View& v) {
                             return describer(static_cast<const T&>(v));
                         });
}

}  // namespace render
