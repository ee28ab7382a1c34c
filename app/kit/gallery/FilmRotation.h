#pragma once

// The rotation answers that the application's navigation and tab bar
// controllers give, so that only the film image viewer may turn to
// landscape: a container answers yes for every orientation while the viewer
// is its visible screen, else only for portrait, and before a turn it resets
// the viewer's page zooms. The application's container subclasses call
// these from their rotation overrides.

#include "platform/ui/app/Application.h"

namespace ui {
class NavigationController;
class TabBarController;
}  // namespace ui

namespace film_rotation {

void install();
void uninstall();

bool shouldAutorotateToInterfaceOrientation(ui::NavigationController& navigation,
                                            ui::InterfaceOrientation orientation);
void willRotateToInterfaceOrientation(ui::NavigationController& navigation, ui::InterfaceOrientation orientation,
                                      double duration);
bool shouldAutorotateToInterfaceOrientation(ui::TabBarController& tabs, ui::InterfaceOrientation orientation);
void willRotateToInterfaceOrientation(ui::TabBarController& tabs, ui::InterfaceOrientation orientation,
                                      double duration);

}  // namespace film_rotation
