#pragma once

// The two extensions of the platform's navigation bar that paint its
// background. Main thread only.

#include <cstddef>
#include <memory>

#include "platform/ui/image/Image.h"

namespace ui {
class Canvas;
class ImageView;
class NavigationBar;
class View;
}  // namespace ui

// UINavigationBar(background): every navigation bar draws the house bar
// image "Public-NarBar-Image.png" stretched over its bounds in place of its
// own background. The platform asks an application-wide drawing hook, so the
// application installs it once at start; tests install and remove it.
class NavigationBarBackground {
public:
    static constexpr const char* kImageName = "Public-NarBar-Image.png";
    static void install();
    static void uninstall();
    // What every bar draws in place of its own background: the house bar
    // image stretched over (0, 0, bar width, bar height).
    static void drawRect(ui::NavigationBar& bar, ui::Canvas& canvas);
};

// UINavigationBar(UINavigationBarCategory): an image view behind a bar's
// content. One background view is remembered for the whole application
// (the one installed last, held weakly: it lives as long as its bar keeps it).
class NavigationBarCategory {
public:
    static constexpr long kBackgroundTag = 1;

    // With an image: an image view showing it (tag 1, the bar's bounds,
    // flexible width and height) is added to the bar, sent to the back and
    // remembered. Without one: the remembered view leaves its bar and is
    // forgotten.
    static void setBackgroundImage(ui::NavigationBar& bar, ui::ImagePtr image);
    // The remembered view leaves its bar and is forgotten.
    static void setSubWayBackgroundImage(ui::NavigationBar& bar);
    // Inserts the subview as the platform does, then sends the remembered
    // background view to the back when it belongs to this bar. The bars of
    // this platform insert their own views with addSubview, so only
    // application code calls this; it is the one way to insert into a bar.
    static void insertSubview(ui::NavigationBar& bar, const std::shared_ptr<ui::View>& view, std::size_t index);

    // The remembered view (nothing when none or when it has gone).
    static std::shared_ptr<ui::ImageView> rememberedBackgroundView();
};
