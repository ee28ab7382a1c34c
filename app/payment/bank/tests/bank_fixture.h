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

    void writeArtwork(const std::string& folder) override {
        kit_test::writeArtwork(folder, {{"back", 18, 18, ui::Color::grey255(90)},
                                        {"forward", 18, 18, ui::Color::grey255(90)},
                                        {"Public-BackBtn", 50, 44, ui::Color::rgb255(60, 150, 200)},
                                        {"Public-BackBtnON", 50, 44, ui::Color::rgb255(40, 120, 170)},
                                        {"Public_navDetailBack_ImageON", 50, 44, ui::Color::rgb255(40, 120, 170)}});
    }

    void resetState() override {
        kit_test::BackendScreenTest::resetState();
        ScreenTable::resetForTesting();
        ui::NibRegistry::clear();
    }

    static bool indicatorOn() { return ui::Application::shared().isNetworkActivityIndicatorVisible(); }
};

}  // namespace bank_test
