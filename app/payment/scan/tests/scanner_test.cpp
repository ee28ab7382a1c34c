// The scanner screen: the reader pushed at once with its overlay and bar,
// cancelling, the flash, and the actions on a result (call, SMS, contact,
// mail, web page) with their composers, alerts and fallbacks.

#include <any>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/kit/frame/QVAlertView.h"
#include "app/kit/nav/LoadingNextViewController.h"
#include "app/payment/scan/ScanCardUrlViewController.h"
#include "app/payment/scan/tests/scan_fixture.h"
#include "app/shell/dispatch/HomePushModel.h"
#include "platform/media/CameraScene.h"
#include "backend/testing/ReplyGate.h"
#include "platform/net/URLRequest.h"
#include "platform/foundation/Bundle.h"
#include "platform/web/PageFixtures.h"
#include "platform/web/testing/WebViewDriver.h"
#include "platform/ui/views/ImageView.h"
#include "platform/sdk/analytics/AppAnalytics.h"
#include "platform/ui/views/Button.h"

namespace scan_test {
namespace {

using Lines = std::vector<std::string>;

// Drives the whole scanner screen through the fixture. Most helpers go through the scanner member,
// so openScanner() or openAndScan() has to run first, or the test must set the member itself, as
// the "qrcode" module test does.
class ScannerTest : public ScanTest {
protected:
    // Searches the view of the reader the scanner holds now, so a button fetched before a new
    // reader is pushed belongs to the old one and has to be looked up again.
    std::shared_ptr<ui::Button> readerButton(const std::string& name) const {
        return ui::query::find<ui::Button>(scanner->reader()->view(), name);
    }
    // Null when no view has the tag or when the tagged view is not a button; press() turns that
    // into a test failure.
    std::shared_ptr<ui::Button> scannerButton(long tag) const {
        return std::dynamic_pointer_cast<ui::Button>(scanner->view()->viewWithTag(tag));
    }
    // Sends the touch and then runs the loop plus a second of the virtual clock, so pushes, pops
    // and composers have finished when it returns. The assertions leave this helper alone, not the
    // calling test, which goes on after a failure.
    void press(const std::shared_ptr<ui::Button>& button) {
        ASSERT_TRUE(button);
        button->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
        ASSERT_TRUE(finishTransitions());
    }
    // Whether the overlay's scan line runs its endless up-and-down animation.
    bool lineMoves() const {
        const auto& layer = scanner->scaView()->lineImage()->layer();
        // The line's animation runs without a key.
        const auto* animation = layer.animationForKey("");
        // A missing animation counts as a line at rest, which is how the tests see that closing
        // the reader stopped it.
        return animation && animation->keyPath == "position.y" && animation->repeatCount == ui::kRepeatForever;
    }
    // What the message composer logs for one recipient and a body.
    static base::Value messageFields(const std::string& number, const std::string& body) {
        // Values are compared as whole dictionaries, so the empty subject has to be listed as
        // well.
        return base::Value(base::Dictionary{
            {"recipients", base::Array{base::Value(number)}}, {"body", body}, {"subject", ""}});
    }
    // Waits until the page has stopped loading and its HUD has gone.
    bool loaded(ScanCardUrlViewController& web) {
        // Both conditions are needed: a page that has stopped loading may still have its HUD up,
        // and the tests check title, fallback and HUD together.
        return loop.runUntil([&] { return !web.webview()->isLoading() && !web.progress()->isShowing(); });
    }
    std::shared_ptr<QVAlertView> houseAlert() const { return ui::query::find<QVAlertView>(window); }
    // The fields of the last composer of one kind ("message" or "mail").
    base::Value lastComposer(const std::string& kind) const {
        // The log grows through a test, so the last entry belongs to the newest composer. With
        // none logged the result is an empty value, which fails a comparison or the asDictionary()
        // assertion.
        auto found = events("composer", kind);
        return found.empty() ? base::Value() : found.back().details;
    }
};

TEST_F(ScannerTest, the_reader_is_pushed_at_once_with_the_overlay_its_bar_and_its_settings) {
    openScanner();
    const auto reader = scanner->reader();
    ASSERT_TRUE(reader);
    // The scanner is the root and the reader lies on top of it, so popping the reader uncovers the
    // result screen.
    EXPECT_EQ(navigation()->viewControllers(),
              (std::vector<std::shared_ptr<ui::ViewController>>{scanner, reader}));
    EXPECT_TRUE(navigation()->isNavigationBarHidden());
    EXPECT_EQ(scanner->scaView()->view()->superview(), reader->view());
    EXPECT_FALSE(reader->showsZBarControls());
    EXPECT_EQ(reader->supportedInterfaceOrientations(), ui::kOrientationMaskPortrait);
    // The whole settings list is compared: a single entry, which turns the I25 symbology off with
    // the value 0.
    EXPECT_EQ(reader->scanner().settings(),
              (std::vector<media::ImageScanner::Setting>{{media::Symbology::I25, media::SymbolConfig::Enable, 0}}));
    EXPECT_TRUE(lineMoves());

    // No flash on this camera: its button is off; cancel is there.
    ASSERT_TRUE(readerButton("flash"));
    // The fixture resets the camera before each test, and a flash exists only after a test calls
    // setFlashAvailable(true).
    EXPECT_FALSE(readerButton("flash")->isEnabled());
    EXPECT_TRUE(readerButton("cancel"));
}

// The overlay covers the reader's whole picture and lays out its pictures
// and line for the screen's height.
TEST_F(ScannerTest, the_overlay_lays_out_its_pictures_and_line_for_each_screen_height) {
    struct Case {
        ui::DeviceProfile device;
        double overlayHeight;
        const char* mask;
        double maskHeight, upperCorner, lowerCorner, lineFrom, lineTo;
    };
    // The line travels upwards, from just below the lower corners to above the upper ones. On the
    // first screen the lower corners end at 363 + 23 = 386 and the line starts at 388, then rises
    // to 130, above the upper corners at 152. On the shorter one they end at 335 + 23 = 358, and
    // the line goes from 360 to 102.
    const Case cases[] = {
        {ui::DeviceProfile{}, 568, "scan-all-image5.png", 523, 152, 363, 388, 130},
        {ui::DeviceProfile::iPhone35Inch(), 480, "scan-all-image.png", 432, 125, 335, 360, 102},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mask);
        // The last case's scanner and home are let go before the device changes, so that no screen
        // built for the old height is kept by the test.
        scanner.reset();
        home.reset();
        useDevice(c.device);
        // openScanner() makes the scanner by class name through ScreenTable, so the screens have
        // to be registered before it runs.
        registerScanScreens();
        openScanner();
        const auto overlay = scanner->scaView()->view();
        EXPECT_EQ(overlay->frame(), ui::Rect(0, 0, 320, c.overlayHeight));
        // A picture that is not found gives an empty rectangle, so the comparison fails and the
        // trace names the case, with no null dereference.
        auto picture = [&](const std::string& name) {
            auto view = ui::query::find<ui::ImageView>(overlay, name);
            return view ? view->frame() : ui::Rect();
        };
        EXPECT_EQ(picture(c.mask), ui::Rect(0, 0, 320, c.maskHeight));
        EXPECT_EQ(picture("scan-Up-image.png"), ui::Rect(0, 0, 320, 59));
        EXPECT_EQ(picture("scan-left-up.png"), ui::Rect(45, c.upperCorner, 23, 23));
        EXPECT_EQ(picture("scan-right-down.png"), ui::Rect(257, c.lowerCorner, 23, 23));

        const auto& line = scanner->scaView()->lineImage();
        // The frame is the line's resting place, 568 - 40 = 528 or 480 - 40 = 440, and does not
        // follow the animation, whose range is checked separately below.
        EXPECT_EQ(line->frame(), ui::Rect(0, c.overlayHeight - 40, 320, 1.5));
        const auto* animation = line->layer().animationForKey("");
        ASSERT_TRUE(animation);
        // The end points are held as std::any, and the cast throws unless the stored type is
        // exactly double; an int or float set by the overlay would fail here.
        EXPECT_EQ(std::any_cast<double>(animation->fromValue), c.lineFrom);
        EXPECT_EQ(std::any_cast<double>(animation->toValue), c.lineTo);
        EXPECT_EQ(animation->duration, 1.5);
        // The way up takes 1.5 seconds and the way back as long again, so a full cycle lasts three
        // seconds.
        EXPECT_TRUE(animation->autoreverses);
    }
}

TEST_F(ScannerTest, the_qrcode_module_presents_the_scanner_with_the_reader_once_the_camera_is_allowed) {
    // The home screen is set up by hand because openScanner() would present the scanner itself,
    // and here the module has to do it.
    home = ui::ViewController::create();
    window->setRootViewController(home);
    HomePushModel::openNamed("qrcode", home);  // first asks for the camera
    finishTransitions();
    EXPECT_FALSE(home->presentedViewController());

    HomePushModel::openNamed("qrcode", home);  // allowed: the scanner opens
    finishTransitions();
    auto presented = std::dynamic_pointer_cast<ui::NavigationController>(home->presentedViewController());
    ASSERT_TRUE(presented);
    ASSERT_EQ(presented->viewControllers().size(), 2u);
    // Stored in the fixture's member, so the scanner found in the presented stack can be checked
    // like one opened by openScanner().
    scanner = std::dynamic_pointer_cast<ScanBarCodeController>(presented->viewControllers().front());
    ASSERT_TRUE(scanner);
    EXPECT_EQ(presented->topViewController(), scanner->reader());
    EXPECT_EQ(scanner->reader()->view()->window(), window);
}

TEST_F(ScannerTest, the_scanner_reports_its_page_view_while_its_result_shows) {
    // The fixture's resetState() does not clear the analytics records, so this test empties them
    // before it starts and again at its end.
    sdk::AppAnalytics::resetForTesting();
    openAndScan("tel:13812345678");
    scanner->popView();
    finishTransitions();
    std::vector<std::string> pages;
    for (const auto& record : sdk::AppAnalytics::records()) pages.push_back(record.kind + " " + record.name);
    // One begin and one end in all: the time the reader covered the scanner on opening adds no
    // entry. The page name is compared exactly as the scanner reports it.
    EXPECT_EQ(pages, (Lines{"pageBegin PublicBicycleViewController", "pageEnd PublicBicycleViewController"}));
    EXPECT_FALSE(home->presentedViewController());
    sdk::AppAnalytics::resetForTesting();
}

TEST_F(ScannerTest, cancelling_the_first_reader_returns_home_and_a_later_one_the_last_result) {
    openScanner();
    // With no result to return to, cancel dismisses the whole navigation stack and clears
    // showScanView, not just the reader.
    press(readerButton("cancel"));
    EXPECT_FALSE(home->presentedViewController());
    EXPECT_FALSE(scanner->showScanView());

    // This builds a new home and a new scanner. Once a result exists, cancelling the next reader
    // pops back to it and the stack stays presented.
    openAndScan("tel:13812345678");
    press(scannerButton(ScanBarCodeController::kScanButtonTag));
    EXPECT_EQ(topScreen(), scanner->reader());
    EXPECT_EQ(scanner->scaView()->view()->superview(), scanner->reader()->view());  // the one overlay moves on
    press(readerButton("cancel"));
    EXPECT_EQ(topScreen(), scanner);
    EXPECT_TRUE(home->presentedViewController());
    // The list still holds the earlier scan, with "tel:" stripped from the number, so opening and
    // cancelling a reader does not clear it.
    EXPECT_EQ(base::Value(scanner->scanTable()->contextArray()), base::Value(base::Array{base::Value("13812345678")}));
    EXPECT_FALSE(lineMoves());
}

TEST_F(ScannerTest, the_readers_own_cancel_closes_it_like_the_cancel_button) {
    openAndScan("tel:13812345678");
    press(scannerButton(ScanBarCodeController::kScanButtonTag));
    // Called on the reader directly, without the overlay's button, so the transitions have to be
    // finished here; press() does it in the other tests.
    scanner->reader()->cancel();
    finishTransitions();
    EXPECT_EQ(topScreen(), scanner);
    EXPECT_FALSE(lineMoves());
}

TEST_F(ScannerTest, the_flash_twice_leaves_the_torch_off_and_the_tag_one) {
    // Made available before the scanner opens, so that the reader comes up with its flash button
    // enabled.
    media::CaptureDevice::setFlashAvailable(true);
    openScanner();
    // The same button object is pressed twice. Its tag records the state, going to kFlashOnTag on
    // the first press and kFlashOffTag on the second.
    auto flash = readerButton("flash");
    ASSERT_TRUE(flash->isEnabled());
    press(flash);
    EXPECT_EQ(flash->tag(), ScanBarCodeController::kFlashOnTag);
    auto camera = media::CaptureDevice::defaultDeviceWithMediaType(media::kMediaTypeVideo);
    EXPECT_EQ(camera->torchMode(), media::TorchMode::On);
    press(flash);
    EXPECT_EQ(flash->tag(), ScanBarCodeController::kFlashOffTag);
    EXPECT_EQ(camera->torchMode(), media::TorchMode::Off);
    EXPECT_EQ(camera->flashMode(), media::FlashMode::Off);
    // The camera log is compared whole, so order counts: each press locks the device, sets torch
    // and flash together and unlocks it again. A change made outside the lock, or a lock left
    // open, would fail here.
    EXPECT_EQ(media::MediaLog::shared().lines("camera"),
              (Lines{"lockForConfiguration", "setTorchMode on", "setFlashMode on", "unlockForConfiguration",
                     "lockForConfiguration", "setTorchMode off", "setFlashMode off", "unlockForConfiguration"}));
}

TEST_F(ScannerTest, the_torch_goes_off_when_the_reader_closes) {
    media::CaptureDevice::setFlashAvailable(true);
    // This handle shows the changes the scanner makes, so the torch can still be read after the
    // reader has gone.
    auto camera = media::CaptureDevice::defaultDeviceWithMediaType(media::kMediaTypeVideo);
    openScanner();
    press(readerButton("flash"));
    scan("tel:13812345678");  // a decode closes the reader
    EXPECT_EQ(camera->torchMode(), media::TorchMode::Off);

    // The second round opens a new reader, whose flash button has to be looked up afresh, and
    // closes it the other way.
    press(scannerButton(ScanBarCodeController::kScanButtonTag));
    press(readerButton("flash"));
    press(readerButton("cancel"));  // and so does cancel
    EXPECT_EQ(camera->torchMode(), media::TorchMode::Off);
}

TEST_F(ScannerTest, a_number_dials_through_the_off_screen_web_view_without_service_codes) {
    // The sheet's title keeps the number as scanned, while dialling drops "*" and "#" and keeps
    // digits and hyphens: 138-1234-5678*21# is opened as tel:138-1234-567821.
    openAndScan("tel:138-1234-5678*21#");
    ASSERT_TRUE(tapRow(0));
    auto sheet = ui::AlertDriver::top();
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->kind, ui::ModalInfo::Kind::ActionSheet);
    EXPECT_EQ(sheet->title, "138-1234-5678*21#");
    EXPECT_EQ(sheet->buttons, (Lines{"拨号", "短信", "保存联系人", "取消"}));
    ASSERT_TRUE(tapModal("拨号"));
    EXPECT_EQ(sdk::OpenURL::openedURLs(), (Lines{"tel:138-1234-567821"}));
    // The call goes out through a web view that the scanner owns but never adds to a view
    // hierarchy, hence the check that it has no superview.
    ASSERT_TRUE(scanner->phoneCallWebView());
    EXPECT_FALSE(scanner->phoneCallWebView()->superview());  // never shown
}

TEST_F(ScannerTest, a_number_opens_the_message_composer_with_the_number_alone) {
    openAndScan("tel:13812345678");
    // The answer is scripted before the tap, because the composer opens and finishes within
    // tapModal()'s turn of the loop.
    sdk::MessageComposeViewController::scriptResult(sdk::MessageComposeResult::Sent);
    tapRow(0);
    ASSERT_TRUE(tapModal("短信"));
    EXPECT_EQ(lastComposer("message"), messageFields("13812345678", ""));
    auto alert = ui::AlertDriver::top();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->title, "消息");
    EXPECT_EQ(alert->message, "短息发送成功!");
    EXPECT_EQ(alert->buttons, (Lines{"好"}));
    EXPECT_FALSE(scanner->presentedViewController());  // the composer is dismissed
}

TEST_F(ScannerTest, a_number_saved_as_a_contact_is_kept_only_when_the_user_confirms) {
    openAndScan("tel:13812345678");
    // First round: the user cancels, nothing is saved, and the contact form is popped so that the
    // same row can be tapped again.
    sdk::NewPersonViewController::scriptAnswer(sdk::NewPersonAnswer::Cancel);
    tapRow(0);
    tapModal("保存联系人");
    EXPECT_TRUE(sdk::AddressBook::savedPeople().empty());
    EXPECT_EQ(topScreen(), scanner);  // popped

    // Second round: the same taps with a Save answer store exactly one person, so the cancelled
    // round left nothing behind.
    sdk::NewPersonViewController::scriptAnswer(sdk::NewPersonAnswer::Save);
    tapRow(0);
    tapModal("保存联系人");
    ASSERT_EQ(sdk::AddressBook::savedPeople().size(), 1u);
    EXPECT_EQ(sdk::AddressBook::savedPeople()[0]->multiValue(sdk::PersonMultiProperty::Phone),
              (sdk::MultiValue{{std::string(sdk::kPersonPhoneMobileLabel), base::Value("13812345678")}}));
    EXPECT_EQ(topScreen(), scanner);
}

TEST_F(ScannerTest, a_card_is_saved_with_its_second_phone_on_confirm) {
    // The full path of a card: scanned text, rows, footer button, contact form, address book. The
    // second TEL replaces the first, and the NOTE value does not reach the saved person.
    openAndScan("MECARD:N:张三;TEL:13812345678;TEL:13987654321;NOTE:10001;;");
    sdk::NewPersonViewController::scriptAnswer(sdk::NewPersonAnswer::Save);
    auto footer = ui::query::find<ui::Button>(table()->footerViewForSection(0), "footerButton");
    press(footer);
    ASSERT_EQ(sdk::AddressBook::savedPeople().size(), 1u);
    const auto& saved = *sdk::AddressBook::savedPeople()[0];
    EXPECT_EQ(saved.value(sdk::PersonProperty::FirstName), "张三");
    EXPECT_EQ(saved.multiValue(sdk::PersonMultiProperty::Phone),
              (sdk::MultiValue{{std::string(sdk::kPersonPhoneMobileLabel), base::Value("13987654321")}}));
    EXPECT_EQ(saved.value(sdk::PersonProperty::Note), std::nullopt);
    EXPECT_EQ(topScreen(), scanner);
}

TEST_F(ScannerTest, an_sms_footer_writes_the_number_and_the_message) {
    // The colon after the number separates the two parts and later ones belong to the message, so
    // "查询:余额" arrives whole.
    openAndScan("smsto:10086:查询:余额");
    sdk::MessageComposeViewController::scriptResult(sdk::MessageComposeResult::Failed);
    press(ui::query::find<ui::Button>(table()->footerViewForSection(0), "footerButton"));
    EXPECT_EQ(lastComposer("message"), messageFields("10086", "查询:余额"));
    auto alert = ui::AlertDriver::top();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->message, "短息发送失败!");
    // A failed message is acknowledged with a different button from a sent one, which has "好".
    EXPECT_EQ(alert->buttons, (Lines{"知道了"}));
}

TEST_F(ScannerTest, without_a_message_composer_nothing_happens_and_without_texting_the_house_alert_shows) {
    openAndScan("smsto:10086:查询");
    // Two separate switches are tested. With no composer at all the press ends silently, with
    // neither a log entry nor an alert.
    sdk::MessageComposeViewController::setAvailable(false);
    press(ui::query::find<ui::Button>(table()->footerViewForSection(0), "footerButton"));
    EXPECT_TRUE(events("composer", "message").empty());
    EXPECT_FALSE(houseAlert());

    // Made available again first, so that the missing ability to send text is the one condition
    // that differs and the alert can be put down to it.
    sdk::MessageComposeViewController::setAvailable(true);
    sdk::MessageComposeViewController::setCanSendText(false);
    press(ui::query::find<ui::Button>(table()->footerViewForSection(0), "footerButton"));
    EXPECT_TRUE(events("composer", "message").empty());
    ASSERT_TRUE(houseAlert());
    EXPECT_EQ(houseAlert()->titleLabel()->text(), "提示");
    EXPECT_EQ(houseAlert()->messageLabel()->text(), "您是设备不支持短信功能！");
}

TEST_F(ScannerTest, the_bottom_bar_shares_the_application_by_sms_and_mail) {
    openAndScan("tel:13812345678");
    sdk::MessageComposeViewController::scriptResult(sdk::MessageComposeResult::Cancelled);
    press(scannerButton(ScanBarCodeController::kNoteButtonTag));
    EXPECT_FALSE(ui::AlertDriver::top());  // a cancelled composer says nothing
    const std::string share = ScanBarCodeController::shareText();
    // rfind() with position 0 can match at the start alone, so this checks that the text begins
    // with the phrase.
    EXPECT_EQ(share.rfind("我正在使用“QuviMarsk”", 0), 0u) << share;
    EXPECT_NE(share.find("http://old.quvimarsk.test/share/down"), std::string::npos);
    // Kept in a local because asDictionary() and findString() hand back pointers that are read
    // below; a temporary would be gone by then.
    const base::Value message = lastComposer("message");
    ASSERT_TRUE(message.asDictionary());
    EXPECT_EQ(*message.asDictionary()->findString("body"), share);
    press(scannerButton(ScanBarCodeController::kEmailButtonTag));
    const base::Value mail = lastComposer("mail");
    ASSERT_TRUE(mail.asDictionary());
    EXPECT_EQ(*mail.asDictionary()->findString("subject"), "邮件分享");
}

TEST_F(ScannerTest, the_shared_name_is_the_display_name_entry_alone) {
    // A bundle that names itself only by "CFBundleName" shares no name.
    const std::string bundle = ::testing::TempDir() + "scanner_unnamed_bundle";
    std::filesystem::create_directories(bundle);
    // The stream is a temporary, destroyed at the end of the statement, so the file is flushed and
    // closed before the bundle path points at it.
    std::ofstream(bundle + "/Info.plist")
        << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n"
           "\t<key>CFBundleName</key>\n\t<string>QuviMarsk</string>\n</dict>\n</plist>\n";
    fnd::Bundle::setMainBundlePath(bundle);
    const std::string share = ScanBarCodeController::shareText();
    // The main bundle is process-wide, so it is put back before the check and later tests find the
    // usual resources.
    fnd::Bundle::setMainBundlePath(QV_RESOURCES_DIR);
    // The quotation marks stay with nothing between them: a missing display name becomes an empty
    // string, and CFBundleName is not used instead.
    EXPECT_EQ(share.rfind("我正在使用“”，赶紧下载体验吧！", 0), 0u) << share;
}

TEST_F(ScannerTest, an_address_opens_the_mail_composer_and_its_results_are_told) {
    // An absent message means that no alert may appear, which is the case for a cancelled mail.
    const struct {
        sdk::MailComposeResult result;
        std::optional<std::string> message;
    } cases[] = {
        {sdk::MailComposeResult::Saved, "邮件保存成功!"},
        {sdk::MailComposeResult::Sent, "邮件发送成功!"},
        {sdk::MailComposeResult::Failed, "邮件发送失败!"},
        {sdk::MailComposeResult::Cancelled, std::nullopt},
    };
    // One scan serves the four cases, since after each composer the scanner is back on top with
    // its row still there to tap.
    openAndScan("zs@quvimarsk.com");
    for (const auto& c : cases) {
        sdk::MailComposeViewController::scriptResult(c.result);
        tapRow(0);
        EXPECT_FALSE(scanner->presentedViewController());
        const auto alert = ui::AlertDriver::top();
        EXPECT_EQ(alert ? std::optional<std::string>(alert->message) : std::nullopt, c.message);
        // The alert has to go before the next case; otherwise top() would return it again, and the
        // cancelled case, which expects none, would fail.
        if (alert) tapModal("知道了");
    }
    // The last of the four composers. Its recipients form a list even for a single address.
    const base::Value mail = lastComposer("mail");
    ASSERT_TRUE(mail.asDictionary());
    EXPECT_EQ(*mail.asDictionary()->find("to"), base::Value(base::Array{base::Value("zs@quvimarsk.com")}));
    EXPECT_EQ(*mail.asDictionary()->find("isHTML"), base::Value(true));
}

TEST_F(ScannerTest, without_a_mail_account_the_fallback_opens_the_mail_application_on_confirm) {
    sdk::MailComposeViewController::setCanSendMail(false);
    openAndScan("zs@quvimarsk.com");
    tapRow(0);
    ASSERT_TRUE(houseAlert());
    EXPECT_EQ(houseAlert()->messageLabel()->text(), "请配置您的邮箱！");
    press(houseAlert()->buttons().at(1));  // "确定"
    // Confirming hands one complete mailto URL to the opener, compared here with its copy, subject
    // and body, and no composer is logged.
    EXPECT_EQ(sdk::OpenURL::openedURLs(),
              (Lines{"mailto:service@quvimarsk.test?cc=feedback@quvimarsk.test&subject=text&body=text!"}));
    EXPECT_TRUE(events("composer", "mail").empty());
}

// The camera stand-in held over the sample scene: the reader shows the
// scene and reads its code through ZBar within a camera frame or two, and
// the link it holds opens its page.
TEST_F(ScannerTest, the_camera_over_the_sample_scene_reads_its_code_and_the_link_opens) {
    const std::string page = "http://old.quvimarsk.test/scan/page.html";
    media::setCameraSceneText(page);
    // The scene text is global and the fixture does not reset it. A destructor clears it even when
    // an assertion leaves the test early.
    struct Reset {
        ~Reset() { media::setCameraSceneText(""); }
    } reset;
    openScanner();
    const auto reader = scanner->reader();
    ASSERT_TRUE(reader);
    auto scene = ui::query::find<ui::ImageView>(reader->view(), "cameraScene");
    ASSERT_TRUE(scene) << "the reader shows no camera picture";
    EXPECT_EQ(scene->image(), reader->cameraScene());
    EXPECT_EQ(scene->frame(), reader->view()->bounds());
    // Under the overlay, over the black of the camera view.
    EXPECT_EQ(reader->view()->subviews().front(), scene);

    // No frame is fed by hand here: moving the virtual clock on by one frame interval makes the
    // camera deliver one itself.
    loop.advance(media::BarcodeReaderController::kFrameInterval);
    ASSERT_TRUE(finishTransitions());
    EXPECT_EQ(topScreen(), scanner) << "the reader did not read the scene's code";
    EXPECT_EQ(scanner->scanText()->text(), page);
    // The log shows that the text came from a decoded frame: a line has to start with "frame" and
    // name the QR symbology.
    bool readAsQr = false;
    for (const auto& line : media::MediaLog::shared().lines("reader")) {
        if (line.rfind("frame", 0) == 0 && line.find("QR-Code") != std::string::npos) readAsQr = true;
    }
    EXPECT_TRUE(readAsQr) << "no frame was decoded as a QR code";

    tapRow(0);
    auto web = std::dynamic_pointer_cast<ScanCardUrlViewController>(topScreen());
    ASSERT_TRUE(web);
    ASSERT_TRUE(loaded(*web));
    EXPECT_EQ(web->webview()->pageTitle(), "扫描的网页");
}

TEST_F(ScannerTest, a_web_address_opens_the_page_and_a_failing_one_shows_the_portal_once) {
    const std::string page = "http://old.quvimarsk.test/scan/page.html";
    openAndScan("MECARD:N:张三;URL:" + page + ";;");
    // Row 0 is the name, row 1 the link.
    tapRow(1);
    auto web = std::dynamic_pointer_cast<ScanCardUrlViewController>(topScreen());
    ASSERT_TRUE(web);
    EXPECT_EQ(web->urlRequest(), page);
    EXPECT_FALSE(navigation()->isNavigationBarHidden());  // its back button shows
    ASSERT_TRUE(loaded(*web));
    EXPECT_EQ(web->webview()->pageTitle(), "扫描的网页");
    EXPECT_FALSE(web->showsFallback());
    web->popView();
    finishTransitions();
    EXPECT_TRUE(navigation()->isNavigationBarHidden());

    // A failing address falls back to the portal.
    scanner->PushNextInterfaceView(ScanTableView::kActionUrl, "http://old.quvimarsk.test/scan/broken.html");
    finishTransitions();
    web = std::dynamic_pointer_cast<ScanCardUrlViewController>(topScreen());
    ASSERT_TRUE(web);
    ASSERT_TRUE(loaded(*web));
    EXPECT_TRUE(web->showsFallback());
    EXPECT_EQ(web->webview()->pageTitle(), "城市门户");
    web->popView();
    finishTransitions();

    // A failing portal is not loaded again (an offline device would loop).
    ServerSettings::setValue(ServerSettings::kFallbackPortalPage, "http://old.quvimarsk.test/scan/broken.html?portal");
    scanner->PushNextInterfaceView(ScanTableView::kActionUrl, "http://old.quvimarsk.test/scan/broken.html");
    finishTransitions();
    web = std::dynamic_pointer_cast<ScanCardUrlViewController>(topScreen());
    ASSERT_TRUE(web);
    ASSERT_TRUE(loaded(*web));
    EXPECT_TRUE(web->showsFallback());
    EXPECT_FALSE(web->progress()->isShowing());
    // The count is taken once loading has stopped. After another second of the virtual clock it
    // has to be unchanged, which shows that no retry was waiting.
    const auto portalLoads = requestCount("/scan/broken.html");
    finishTransitions();
    EXPECT_FALSE(web->webview()->isLoading());
    EXPECT_EQ(requestCount("/scan/broken.html"), portalLoads);
}

TEST_F(ScannerTest, a_failing_page_loaded_again_shows_the_portal_again) {
    openAndScan("tel:13812345678");
    scanner->PushNextInterfaceView(ScanTableView::kActionUrl, "http://old.quvimarsk.test/scan/broken.html");
    finishTransitions();
    auto web = std::dynamic_pointer_cast<ScanCardUrlViewController>(topScreen());
    ASSERT_TRUE(web);
    ASSERT_TRUE(loaded(*web));
    ASSERT_EQ(web->webview()->pageTitle(), "城市门户");

    // Another screen covers the page, because the memory warning unloads the page's view here
    // while it is off screen. Coming back builds the view again and repeats the failing load.
    navigation()->pushViewController(ui::ViewController::create(), ui::Animated::No);
    finishTransitions();
    ui::ViewController::simulateMemoryWarning();
    ASSERT_FALSE(web->isViewLoaded());
    navigation()->popViewControllerAnimated(ui::Animated::No);
    finishTransitions();
    ASSERT_TRUE(web->isViewLoaded());
    ASSERT_TRUE(loaded(*web));
    // The limit of one portal load holds for one life of the view, not for the controller;
    // otherwise the rebuilt page would stay on its failure.
    EXPECT_TRUE(web->showsFallback());
    EXPECT_EQ(web->webview()->pageTitle(), "城市门户");
    EXPECT_FALSE(web->progress()->isShowing());
}

TEST_F(ScannerTest, a_load_the_page_itself_replaces_or_hands_off_keeps_the_page_instead_of_the_portal) {
    const std::string page = "http://old.quvimarsk.test/scan/contact.html";
    // Opened before the fixture page is set, so the page served here is tied to this test.
    web::PageFixtures::Scope fixtures;
    web::PageFixtures::set(page, web::PageFixture{.html = "<html><head><title>名片主页</title></head><body>"
                                                          "<a href=\"tel:13812345678\">拨打</a> "
                                                          "<a href=\"/scan/page.html\">下一页</a></body></html>"});
    openAndScan("tel:13812345678");
    scanner->PushNextInterfaceView(ScanTableView::kActionUrl, page);
    finishTransitions();
    auto web = std::dynamic_pointer_cast<ScanCardUrlViewController>(topScreen());
    ASSERT_TRUE(web);
    ASSERT_TRUE(loaded(*web));
    ASSERT_EQ(web->webview()->pageTitle(), "名片主页");

    // A phone link goes to the phone (reported as a cancelled load); the
    // page stays and the portal is not loaded.
    ASSERT_TRUE(web::WebViewDriver(web->webview()).clickLink("拨打"));
    finishTransitions();
    EXPECT_EQ(sdk::OpenURL::openedURLs(), (std::vector<std::string>{"tel:13812345678"}));
    EXPECT_FALSE(web->showsFallback());
    EXPECT_FALSE(web->webview()->isLoading());
    EXPECT_EQ(web->webview()->pageTitle(), "名片主页");

    // A load replaced by another (its failure comes as cancelled) leaves the
    // newer one to report: the page followed shows, not the portal.
    backend::testing::ReplyGate gate;
    server.handle("host.old", "GET", "/scan/held.html",
                  gate.handler(backend::Reply::html("<html><head><title>迟到的页</title></head></html>")));
    web->webview()->loadRequest(
        net::URLRequest::requestWithURL(net::URL::withString("http://old.quvimarsk.test/scan/held.html")));
    loop.runUntilIdle();  // the held page has started
    ASSERT_TRUE(web->webview()->isLoading());
    // Clicked while the held page is still loading, so this load replaces it and the first one
    // ends as cancelled.
    ASSERT_TRUE(web::WebViewDriver(web->webview()).clickLink("下一页"));
    ASSERT_TRUE(loaded(*web));
    // The late reply is let through after the newer page has loaded, to show that it neither
    // replaces that page nor brings up the portal.
    gate.open();
    finishTransitions();
    EXPECT_FALSE(web->showsFallback());
    EXPECT_EQ(web->webview()->pageTitle(), "扫描的网页");
}

TEST_F(ScannerTest, a_secure_address_stays_whole_and_other_schemes_are_refused) {
    openAndScan("tel:13812345678");
    scanner->PushNextInterfaceView(ScanTableView::kActionUrl, "https://old.quvimarsk.test/scan/page.html");
    finishTransitions();
    auto web = std::dynamic_pointer_cast<ScanCardUrlViewController>(topScreen());
    ASSERT_TRUE(web);
    // The address must keep its https scheme unchanged. This checks what was requested, not
    // whether the page loaded.
    EXPECT_EQ(web->urlRequest(), "https://old.quvimarsk.test/scan/page.html");
    web->popView();
    finishTransitions();

    // A refused scheme pushes nothing: the scanner stays on top and an alert says why.
    scanner->PushNextInterfaceView(ScanTableView::kActionUrl, "javascript:alert(1)");
    finishTransitions();
    EXPECT_EQ(topScreen(), scanner);
    auto alert = ui::AlertDriver::top();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->title, "消息");
    EXPECT_EQ(alert->message, "无法打开此链接！");
}

TEST_F(ScannerTest, the_shown_text_opens_as_a_page_unless_it_is_an_app_package_or_no_web_address) {
    openScanner();
    press(readerButton("cancel"));
    openScanner();
    // Holding the first reader keeps its address in use, so the comparison below cannot succeed or
    // fail because a new reader was given the same memory.
    auto firstReader = scanner->reader();
    scanner->aboutQuerymonth();  // nothing scanned: scan
    finishTransitions();
    EXPECT_NE(scanner->reader(), firstReader);
    EXPECT_EQ(topScreen(), scanner->reader());

    // The package check ignores case, so ".APK" and ".apk" are both refused, and a scheme that is
    // not a web address is refused with the same alert.
    const struct {
        const char* text;
        bool opens;
    } cases[] = {
        {"http://old.quvimarsk.test/scan/page.html", true},
        {"http://old.quvimarsk.test/app.APK", false},
        {"http://old.quvimarsk.test/app.apk", false},
        {"javascript:alert(1)", false},
    };
    // Any readable code will do: it closes the reader and brings the scanner to the top, and the
    // loop then writes its own text over the result.
    scan("tel:1");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        scanner->scanText()->setText(c.text);
        scanner->aboutQuerymonth();
        finishTransitions();
        EXPECT_EQ(scanner->nowBool(), c.opens);
        auto page = std::dynamic_pointer_cast<LoadingNextViewController>(topScreen());
        EXPECT_EQ(page != nullptr, c.opens);
        if (page) {
            EXPECT_EQ(page->differ(), "4");
            // Each branch clears its own page or alert, so the next case starts with the scanner
            // on top and no alert showing.
            navigation()->popViewControllerAnimated(ui::Animated::No);
        } else {
            auto alert = ui::AlertDriver::top();
            ASSERT_TRUE(alert);
            EXPECT_EQ(alert->message, "无法打开此链接！");
            tapModal("确定");
        }
        finishTransitions();
    }
}

TEST_F(ScannerTest, a_result_for_a_scanner_that_has_gone_is_dropped) {
    openScanner();
    auto reader = scanner->reader();
    // Fed to the reader directly, since the fixture's feed() would run the loop and deliver the
    // result while the scanner is still there.
    ASSERT_TRUE(reader->feedFrame(media::testing::qrCodeImage("tel:13812345678")));
    std::weak_ptr<ScanBarCodeController> gone = scanner;
    // The dismissal and the two resets drop the presented stack and the test's own references
    // while the decode's result is still waiting in the loop.
    home->dismissViewControllerAnimated(ui::Animated::No);
    scanner.reset();
    reader.reset();
    // Now the waiting work runs without a scanner. It has to do so without touching it, and the
    // expired pointer shows that it did not keep the scanner alive either.
    EXPECT_TRUE(loop.settle());
    EXPECT_TRUE(gone.expired());
}

}  // namespace
}  // namespace scan_test
