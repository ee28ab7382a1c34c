/*
 * Lets a navigation or tab bar controller turn away from portrait only while a
 * DisplayFilmImageController is its visible screen. Both kinds of controller go through
 * visibleViewer, which returns null for any other screen, and the same two rules then apply: may
 * it rotate, and should zoom be reset first. install() registers these rules as class-wide
 * policies, and uninstall() replaces them with empty ones.
 */
#include "app/kit/gallery/FilmRotation.h"

#include <memory>

#include "app/kit/gallery/DisplayFilmImageController.h"
#include "platform/ui/controllers/NavigationController.h"
#include "platform/ui/controllers/TabBarController.h"

namespace film_rotation {

namespace {

// The cast gives null for any other controller and for no controller at all, so callers need just
// one check.
std::shared_ptr<DisplayFilmImageController> visibleViewer(ui::NavigationController& navigation) {
    return std::dynamic_pointer_cast<DisplayFilmImageController>(navigation.visibleViewController());
}

// Looks only into the selected tab. A tab whose controller is not a navigation controller counts
// as having no viewer and so stays in portrait.
std::shared_ptr<DisplayFilmImageController> visibleViewer(ui::TabBarController& tabs) {
    auto navigation = std::dynamic_pointer_cast<ui::NavigationController>(tabs.selectedViewController());
    return navigation ? visibleViewer(*navigation) : nullptr;
}

}  // namespace

bool shouldAutorotateToInterfaceOrientation(ui::NavigationController& navigation,
                                            ui::InterfaceOrientation orientation) {
    return visibleViewer(navigation) != nullptr || orientation == ui::InterfaceOrientation::Portrait;
}

void willRotateToInterfaceOrientation(ui::NavigationController& navigation, ui::InterfaceOrientation, double) {
    // Zoom is reset before the turn, while the pages still have their old sizes.
    if (auto viewer = visibleViewer(navigation)) viewer->resetImageViewZoomLevels();
}

bool shouldAutorotateToInterfaceOrientation(ui::TabBarController& tabs, ui::InterfaceOrientation orientation) {
    return visibleViewer(tabs) != nullptr || orientation == ui::InterfaceOrientation::Portrait;
}

void willRotateToInterfaceOrientation(ui::TabBarController& tabs, ui::InterfaceOrientation, double) {
    if (auto viewer = visibleViewer(tabs)) viewer->resetImageViewZoomLevels();
}

void install() {
    using Navigation = ui::NavigationController;
    using Tabs = ui::TabBarController;
    // The lambdas choose between overloads of the same name by their parameter types.
    Navigation::setRotationPolicy({[](Navigation& n, ui::InterfaceOrientation o) {
                                       return shouldAutorotateToInterfaceOrientation(n, o);
                                   },
                                   [](Navigation& n, ui::InterfaceOrientation o, double d) {
                                       willRotateToInterfaceOrientation(n, o, d);
                                   }});
    Tabs::setRotationPolicy(
        {[](Tabs& t, ui::InterfaceOrientation o) { return shouldAutorotateToInterfaceOrientation(t, o); },
         [](Tabs& t, ui::InterfaceOrientation o, double d) { willRotateToInterfaceOrientation(t, o, d); }});
}

void uninstall() {
    ui::NavigationController::setRotationPolicy({});
    ui::TabBarController::setRotationPolicy({});
}

}  // namespace film_rotation
