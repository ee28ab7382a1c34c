#pragma once

#include <functional>

#include "platform/ui/controllers/ViewController.h"

namespace ui {

// A process-wide rotation answer for every instance of one kind of
// container controller (navigation, tab bar), so that an application can
// give the platform's containers, its own subclasses and the pickers alike
// one rule, as a category on the container class would. Either member may
// be empty: the container then answers as any screen does.
template <class Container>
struct ContainerRotationPolicy {
    // The old-style question (shouldAutorotateToInterfaceOrientation).
    std::function<bool(Container&, InterfaceOrientation)> shouldAutorotate;
    // Run before a turn, in place of the container's own will-rotate step.
    std::function<void(Container&, InterfaceOrientation, double duration)> willRotate;
};

// The mask of the four orientations that `accepts` takes.
unsigned orientationMaskAccepted(const std::function<bool(InterfaceOrientation)>& accepts);

}  // namespace ui
