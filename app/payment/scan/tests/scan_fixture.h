#pragma once

// The fixture of the code scanner's tests: the kit's screen fixture (fresh
// application root, virtual-clock main loop, full-screen key window) with
// the repository's resources as the bundle, the local backend on port 0
// with every host mapped to it, and every stand-in the scanner touches
// (camera, reader log, composers, URL opener, address book) reset. A home
// screen presents the scanner as the "qrcode" module does, and codes are
// drawn at run time and fed to the reader's camera.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/kit/nav/ModalNavigation.h"
#include "app/kit/nav/ScreenTable.h"
#include "app/kit/tests/kit_test_support.h"
#include "app/network/ServerSettings.h"
#include "app/payment/scan/ScanBarCodeController.h"
#include "app/payment/scan/ScanScreens.h"
#include "backend/Server.h"
#include "platform/media/CaptureDevice.h"
#include "platform/media/MediaLog.h"
#include "platform/media/testing/BarcodeImages.h"
#include "platform/net/HostMap.h"
#include "platform/sdk/StandInLog.h"
#include "platform/sdk/addressbook/AddressBook.h"
#include "platform/sdk/addressbook/NewPersonViewController.h"
#include "platform/sdk/composer/ComposeViewControllers.h"
#include "platform/sdk/openurl/OpenURL.h"
#include "platform/ui/controllers/NavigationController.h"
#include "platform/ui/drivers/AlertDriver.h"
#include "platform/ui/drivers/TableDriver.h"
#include "platform/ui/drivers/ViewQuery.h"

namespace scan_test {

class ScanTest : public kit_test::ScreenTest {
protected:
    void SetUp() override {
        ServerSettings::resetToDefaults();
        ASSERT_TRUE(server.start()) << server.lastError();
        hosts.emplace(server.port());
        openAppScreen(QV_RESOURCES_DIR);
    }

    void TearDown() override {
        loop.settle();
        home.reset();
        kit_test::ScreenTest::TearDown();
        resetState();
    }

    void resetState() override {
        kit_test::ScreenTest::resetState();
        ScreenTable::resetForTesting();
        registerScanScreens();
        media::CaptureDevice::resetForTesting();
        media::MediaLog::shared().clear();
        sdk::StandInLog::shared().clear();
        sdk::MailComposeViewController::resetForTesting();
        sdk::MessageComposeViewController::resetForTesting();
        sdk::NewPersonViewController::resetForTesting();
        sdk::AddressBook::resetForTesting();
        sdk::OpenURL::reset();
        sdk::OpenURL::install();
    }

    // A home screen in the key window presents the scanner the way the
    // "qrcode" module does: by class name, scanning at once, as the root of
    // a navigation stack with a hidden bar.
    void openScanner() {
        home = ui::ViewController::create();
        window->setRootViewController(home);
        auto screen = ScreenTable::makeScreen("ScanBarCodeController", base::Dictionary{{"showScanView", true}});
        scanner = std::dynamic_pointer_cast<ScanBarCodeController>(screen);
        ASSERT_TRUE(scanner);
        kit::presentInNavigation(scanner, home);
        ASSERT_TRUE(finishTransitions());
        ASSERT_TRUE(navigation());
    }

    // Lets the main loop finish what an action started: replies and posted
    // work first, then a second of the virtual clock for screen transitions,
    // then what those started.
    bool finishTransitions() {
        const bool settled = loop.settle();
        loop.advance(1);
        return loop.settle() && settled;
    }

    std::shared_ptr<ui::NavigationController> navigation() const { return scanner->navigationController(); }
    std::shared_ptr<ui::ViewController> topScreen() const { return navigation()->topViewController(); }

    // The reader on screen sees one frame.
    bool feed(const ui::ImagePtr& frame) {
        const auto reader = scanner->reader();
        EXPECT_TRUE(reader);
        if (!reader) return false;
        const bool found = reader->feedFrame(frame);
        EXPECT_TRUE(finishTransitions());
        return found;
    }
    // The reader on screen sees a QR code of the text.
    void scan(const std::string& text) { ASSERT_TRUE(feed(media::testing::qrCodeImage(text))) << text; }

    // Opens the scanner and scans the text; the result shows.
    void openAndScan(const std::string& text) {
        openScanner();
        scan(text);
        ASSERT_EQ(topScreen(), scanner);
    }

    const std::shared_ptr<ui::TableView>& table() const { return scanner->scanTable()->scanTableView(); }
    bool tapRow(long row) {
        const bool tapped = ui::TableDriver::tapRow(table(), ui::IndexPath::forRow(row, 0));
        EXPECT_TRUE(finishTransitions());
        return tapped;
    }
    // Taps a button of the front-most alert or sheet and lets the main loop turn.
    bool tapModal(const std::string& title) {
        const bool tapped = ui::AlertDriver::tapButton(title);
        EXPECT_TRUE(finishTransitions());
        return tapped;
    }
    std::vector<sdk::StandInEvent> events(const std::string& facility, const std::string& name) const {
        std::vector<sdk::StandInEvent> found;
        for (const auto& event : sdk::StandInLog::shared().events(facility)) {
            if (event.name == name) found.push_back(event);
        }
        return found;
    }
    // The requests the server has seen for a path, in order.
    std::size_t requestCount(const std::string& path) const {
        std::size_t count = 0;
        for (auto& request : server.requests()) {
            if (request.path() == path) ++count;
        }
        return count;
    }

    backend::Server server;
    std::optional<net::HostMap::Scope> hosts;
    std::shared_ptr<ui::ViewController> home;
    std::shared_ptr<ScanBarCodeController> scanner;
};

}  // namespace scan_test
