/*
 * Makes a HUD with a fixed frame and, when the given view is a window, turns it by the angle of
 * the status bar's orientation.
 */
#include "app/kit/frame/ProgressPanel.h"

#include <cmath>

#include "app/kit/frame/FrameMetrics.h"
#include "platform/base/Exception.h"
#include "platform/ui/app/Application.h"
#include "platform/ui/views/Window.h"

namespace {

double angleOf(ui::InterfaceOrientation orientation) {
    switch (orientation) {
        case ui::InterfaceOrientation::LandscapeLeft:
            return -M_PI / 2;
        case ui::InterfaceOrientation::LandscapeRight:
            return M_PI / 2;
        case ui::InterfaceOrientation::PortraitUpsideDown:
            return M_PI;
        case ui::InterfaceOrientation::Portrait:
            break;
    }
    return 0;
}

}  // namespace

std::shared_ptr<ProgressPanel> ProgressPanel::initWithDiscloseView(const std::shared_ptr<ui::View>& view) {
    // Without this check a nil view would pass for an ordinary one, since the cast below yields
    // null for it too.
    if (!view) base::Exception::raise(kNilViewException, kNilViewReason);
    auto panel = adopt(new ProgressPanel(ui::Rect(0, kTop, kit::screenWidth(), kHeight)));
    if (std::dynamic_pointer_cast<ui::Window>(view)) {
        panel->setTransform(
            ui::AffineTransform::makeRotation(angleOf(ui::Application::shared().statusBarOrientation())));
    }
    return panel;
}
