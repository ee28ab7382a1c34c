#pragma once

#include <gtest/gtest.h>

#include "platform/foundation/Bundle.h"
#include "platform/testing/MainLoop.h"
#include "platform/ui/alerts/ModalStack.h"
#include "platform/ui/animation/AnimationLog.h"
#include "platform/ui/app/Application.h"
#include "platform/ui/app/DeviceProfile.h"
#include "platform/ui/image/Image.h"
#include "platform/ui/nib/NibRegistry.h"
#include "platform/ui/textinput/Keyboard.h"
#include "platform/ui/views/Window.h"

namespace ui::test {

// A fresh screen for each test: the main loop on a virtual clock, the
// default device profile, an empty application, a key window over the whole
// screen, a hidden keyboard of the default height, and the test fixtures as
// the main bundle.
class UiTest : public ::testing::Test {
protected:
    UiTest() {
        fnd::Bundle::setMainBundlePath(QV_UI_FIXTURES);
        Image::clearNamedCache();
        Application::resetForTesting();
        ModalStack::shared().reset();
        AnimationLog::shared().clear();
        NibRegistry::clear();
        Keyboard::shared().resetForTesting();
        window = Window::createFullScreen();
        window->makeKeyAndVisible();
    }
    ~UiTest() override {
        Keyboard::shared().resetForTesting();
        ModalStack::shared().reset();
        Application::resetForTesting();
        Image::clearNamedCache();
    }

    testkit::MainLoop loop;
    ScopedDeviceProfile profile{DeviceProfile::iPhone4Inch()};
    std::shared_ptr<Window> window;
};

}  // namespace ui::test
