#pragma once

#include <memory>
#include <string>

#include "app/payment/scan/ScanResultReader.h"
#include "app/payment/scan/ScanTableView.h"
#include "app/payment/scan/ScanViewController.h"
#include "platform/media/BarcodeReaderController.h"
#include "platform/sdk/addressbook/AddressBook.h"
#include "platform/sdk/addressbook/NewPersonViewController.h"
#include "platform/sdk/composer/ComposeViewControllers.h"
#include "platform/ui/alerts/ActionSheet.h"
#include "platform/ui/controllers/ViewController.h"
#include "platform/ui/views/Button.h"
#include "platform/ui/views/ImageView.h"
#include "platform/ui/views/Label.h"
#include "platform/web/WebView.h"

class QVTitleBarView;

// The barcode and QR code scanner of the home module "qrcode": it pushes a
// camera reader at once, sorts the first decoded code into a business card,
// phone number, SMS or other text, shows its rows (ScanTableView) and acts
// on them: call, SMS, save a contact, write an e-mail, open a web page. Its
// bottom bar shares the application by SMS or e-mail and scans again.
//
// The opener presents it as the root of a navigation stack with a hidden
// bar; the reader, the web page and the new-contact screen are pushed onto
// that stack, composers and alerts shown over it.
class ScanBarCodeController : public ui::ViewController,
                              public media::BarcodeReaderDelegate,
                              public sdk::MessageComposeViewControllerDelegate,
                              public sdk::MailComposeViewControllerDelegate,
                              public PushScanViewDelegate,
                              public sdk::NewPersonViewControllerDelegate,
                              public ui::ActionSheetDelegate {
public:
    static constexpr const char* kTitle = "二维码结果";
    static constexpr const char* kPageName = "PublicBicycleViewController";
    static constexpr const char* kNothingScanned = "暂无扫描码";
    static constexpr long kNoteButtonTag = 7;
    static constexpr long kScanButtonTag = 8;
    static constexpr long kEmailButtonTag = 9;
    static constexpr long kFlashOffTag = 1;  // the flash button offers to switch on
    static constexpr long kFlashOnTag = 2;

    // What an SMS composer is opened for, and a mail composer.
    enum class SmsMode { ShareApp = 1, NumberAndMessage = 2, NumberOnly = 3 };
    enum class MailMode { ShareApp = 1, WriteTo = 2 };

    static std::shared_ptr<ScanBarCodeController> init();
    std::string className() const override { return "ScanBarCodeController"; }

    bool showScanView() const { return showScanView_; }
    void setShowScanView(bool show) { showScanView_ = show; }

    const std::shared_ptr<ScanTableView>& scanTable() const { return scanTable_; }
    const std::shared_ptr<ScanViewController>& scaView() const { return scaView_; }
    const std::shared_ptr<media::BarcodeReaderController>& reader() const { return reader_; }
    const std::shared_ptr<QVTitleBarView>& titleBarView() const { return titleBarView_; }
    const std::shared_ptr<web::WebView>& phoneCallWebView() const { return phoneCallWebView_; }
    const std::shared_ptr<ui::Label>& scanText() const { return scanText_; }
    const std::shared_ptr<ui::ImageView>& scanImage() const { return scanImage_; }
    bool nowBool() const { return nowBool_; }
    // The address books and contacts kept for the new-contact screen's end:
    // the one made from a number of the action sheet (…1), and the one
    // handed over by the result list.
    const std::shared_ptr<sdk::AddressBook>& iPhoneAddressBook1() const { return iPhoneAddressBook1_; }
    const std::shared_ptr<sdk::Person>& newPerson1() const { return newPerson1_; }
    const std::shared_ptr<sdk::AddressBook>& iPhoneAddressBook() const { return iPhoneAddressBook_; }
    const std::shared_ptr<sdk::Person>& newPerson() const { return newPerson_; }
    // The number and body of the SMS composer, the mail composer's recipient.
    const std::string& phoneNum() const { return phoneNum_; }
    void setPhoneNum(std::string value) { phoneNum_ = std::move(value); }
    const std::string& phoneContent() const { return phoneContent_; }
    void setPhoneContent(std::string value) { phoneContent_ = std::move(value); }
    const std::string& EmailUrl() const { return emailUrl_; }
    void setEmailUrl(std::string value) { emailUrl_ = std::move(value); }

    // The application's share text ("我正在使用…").
    static std::string shareText();

    // Opens a new camera reader.
    void scanButtonTapped(ui::Animated animated);

    // Fill the result list for one kind.
    void getCardInfor(const std::string& text);
    void getTelInfor(const std::string& text);
    void getSMSImfor(const std::string& text);
    void getOtherImfor(const std::string& text);
    // One business-card value after the ":" at `colon` (ScanResultReader's walk).
    static std::optional<ScanResultReader::CardValue> getResultStrring(std::size_t colon, const std::string& text) {
        return ScanResultReader::getResultStrring(colon, text);
    }

    void showSMSPicker(SmsMode mode);
    void displaySMSComposerSheet(SmsMode mode);
    void postEmail(MailMode mode);
    void displayMailComposerSheet(MailMode mode);
    void launchMailAppOnDevice();

    void tabBarButtonPressed(ui::Control& sender);
    void openButtonPressed(ui::Button& sender);
    void turnTorchOn(bool on);
    void backButtonPressed(ui::Control& sender);
    void popView();
    // Opens the scanned text as a web page (or scans when nothing was scanned).
    void aboutQuerymonth();

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    bool shouldAutorotateToInterfaceOrientation(ui::InterfaceOrientation o) override {
        return o == ui::InterfaceOrientation::Portrait;
    }
    unsigned supportedInterfaceOrientations() override { return ui::kOrientationMaskPortrait; }

    // media::BarcodeReaderDelegate
    void didFinishPickingMediaWithInfo(media::BarcodeReaderController& reader,
                                       const media::BarcodeReaderInfo& info) override;
    void imagePickerControllerDidCancel(media::BarcodeReaderController& reader) override;
    // PushScanViewDelegate
    void PushInforView(const std::shared_ptr<sdk::Person>& person,
                       const std::shared_ptr<sdk::AddressBook>& addressBook) override;
    void PushNextInterfaceView(const std::string& action, const std::string& content) override;
    void PushSMSToUser(const std::string& number, const std::string& message) override;
    // The composers, the new-contact screen and the number's action sheet.
    void messageComposeViewController(sdk::MessageComposeViewController& controller,
                                      sdk::MessageComposeResult result) override;
    void mailComposeController(sdk::MailComposeViewController& controller, sdk::MailComposeResult result,
                               const std::optional<fnd::Error>& error) override;
    void newPersonViewControllerDidComplete(sdk::NewPersonViewController& controller,
                                            const std::shared_ptr<sdk::Person>& person) override;
    void clickedButtonAtIndex(ui::ActionSheet& sheet, long index) override;

protected:
    ScanBarCodeController() = default;

private:
    void buildBottomBar(double height);
    std::shared_ptr<ui::ImageView> makeReaderBar(double height);
    void showRows(base::Array rows);
    void pushNewPerson(const std::shared_ptr<sdk::Person>& person);
    void dial(const std::string& number);
    void saveNumberAsContact(const std::string& number);
    void openWebAddress(const std::string& content);
    void switchTorchOffIfOn();
    // Cancelling the reader: the first one closes the scanner, a later one
    // returns to the last result.
    void closeReader();
    static void showMessageAlert(const std::string& message, const std::string& button);

    bool showScanView_ = false;
    bool nowBool_ = false;
    bool torchOn_ = false;
    std::shared_ptr<ScanTableView> scanTable_;
    std::shared_ptr<ScanViewController> scaView_;
    std::shared_ptr<media::BarcodeReaderController> reader_;
    std::shared_ptr<QVTitleBarView> titleBarView_;
    std::string phoneNum_;
    std::string phoneContent_;
    std::string emailUrl_;
    std::shared_ptr<web::WebView> phoneCallWebView_;
    std::shared_ptr<sdk::AddressBook> iPhoneAddressBook1_;
    std::shared_ptr<sdk::Person> newPerson1_;
    std::shared_ptr<sdk::AddressBook> iPhoneAddressBook_;
    std::shared_ptr<sdk::Person> newPerson_;
    // The scanned text and its image view; the screen's layout shows
    // neither.
    std::shared_ptr<ui::Label> scanText_;
    std::shared_ptr<ui::ImageView> scanImage_;
};
