#pragma once

// The bank page's and the password panel's fixture: the kit's backend
// fixture with the pictures they name, the interface files and the screen
// table registered, and the activity indicator read from the application.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/kit/nav/ScreenTable.h"
#include "app/kit/tests/backend_screen_fixture.h"
#include "app/kit/tests/kit_test_support.h"
#include "app/payment/bank/BankScreens.h"
#include "platform/ui/app/Application.h"
#include "platform/ui/nib/NibRegistry.h"

namespace bank_test {

inline constexpr const char* kPayPage = "http://content.quvimarsk.test:8001/ccb/pay.html";

class BankTest : public kit_test::BackendScreenTest {
protected:
    void SetUp() override {
        kit_test::BackendScreenTest::SetUp();
        registerBankScreens();
    }

    // The screens open over the application's own bundle and appearance.
    std::optional<std::string> appBundle() override { return std::string(QV_RESOURCES_DIR); }

    void resetState() override {
        kit_test::BackendScreenTest::resetState();
        ScreenTable::resetForTesting();
        ui::NibRegistry::clear();
    }

    static bool indicatorOn() { return ui::Application::shared().isNetworkActivityIndicatorVisible(); }
};

}  // namespace bank_test
