/*
 * Runs the scanner: a screen with a result list and a bottom bar, which pushes a barcode reader
 * onto its navigation stack and turns the decoded text into rows. A result enters through
 * didFinishPickingMediaWithInfo, is sorted by kind and fills scanTable_; a row's action comes back
 * through the delegate calls and leads to a call, a message, a mail, a contact or a web page. The
 * composers read phoneNum_, phoneContent_ and emailUrl_ from the object, so these must be set
 * before a composer is opened. showScanView_ tells whether closing the reader ends the whole
 * scanner, and torchOn_ whether the light must be put out.
 */
#include "app/payment/scan/ScanBarCodeController.h"

#include <utility>

#include "app/kit/frame/QVAlertView.h"
#include "app/kit/frame/QVTitleBarView.h"
#include "app/kit/nav/LoadingNextViewController.h"
#include "app/network/ServerSettings.h"
#include "app/payment/scan/ScanCardUrlViewController.h"
#include "app/payment/scan/ScanLinks.h"
#include "app/payment/scan/ScanResultReader.h"
#include "app/util/Utility.h"
#include "platform/base/Format.h"
#include "platform/foundation/Bundle.h"
#include "platform/media/CaptureDevice.h"
#include "platform/net/URL.h"
#include "platform/net/URLRequest.h"
#include "platform/sdk/analytics/AppAnalytics.h"
#include "platform/ui/alerts/AlertView.h"
#include "platform/ui/app/Application.h"
#include "platform/ui/controllers/NavigationController.h"
#include "platform/ui/image/Image.h"

namespace {

namespace reader = ScanResultReader;

// The first placeholder takes the application's display name and the second the download address,
// so shareText() must pass them in this order.
constexpr const char* kShareFormat = "我正在使用“%@”，赶紧下载体验吧！客户端下载网址：%@";
constexpr const char* kRefusedLink = "无法打开此链接！";

std::shared_ptr<ui::Button> makeImageButton(const ui::Rect& frame, long tag, const std::string& normal,
                                            const std::string& highlighted) {
    auto button = ui::Button::create(frame);
    button->setTag(tag);
    button->setImage(ui::Image::imageNamed(normal), ui::ControlState::Normal);
    button->setImage(ui::Image::imageNamed(highlighted), ui::ControlState::Highlighted);
    return button;
}

// The bars keep to the bottom edge when the stack gives the view its final height.
std::shared_ptr<ui::ImageView> makeTabBar(double height) {
    auto bar = ui::ImageView::createWithImage(ui::Image::imageNamed("tabBar-image.png"));
    // The bar is laid 49 points above the given height and is always 320 points wide. With a
    // height of 568 it starts at 519.
    bar->setFrame(ui::Rect(0, height - 49, 320, 49));
    bar->setAutoresizingMask(ui::AutoresizingMask::FlexibleTopMargin);
    // The buttons are subviews of this image view, so it has to accept touches itself for them to
    // be tapped.
    bar->setUserInteractionEnabled(true);
    return bar;
}

}  // namespace

// The controller must be owned by a shared_ptr from the start, because its methods call
// sharedFromThis() to register it as target and delegate.
std::shared_ptr<ScanBarCodeController> ScanBarCodeController::init() {
    return std::shared_ptr<ScanBarCodeController>(new ScanBarCodeController());
}

std::string ScanBarCodeController::shareText() {
    // The display name entry alone: no other name of the bundle stands in
    // for it, and a bundle without one gives an empty name.
    const base::Value* name = fnd::Bundle::mainBundle()->objectForInfoDictionaryKey(fnd::Bundle::kDisplayNameKey);
    const std::string* displayName = name ? name->asString() : nullptr;
    return base::format(kShareFormat, displayName ? *displayName : std::string(),
                        ServerSettings::value(ServerSettings::kOldHost) + "/share/down");
}

// ---- the screen ----

void ScanBarCodeController::viewDidLoad() {
    ui::ViewController::viewDidLoad();
    auto self = sharedFromThis<ScanBarCodeController>();
    auto root = view();
    root->setBackgroundColor(ui::Color::whiteColor());
    // This is the height at load time. The stack may change it later, so the parts below carry
    // autoresizing masks that keep them attached to the bottom edge.
    const double height = root->bounds().size.height;

    titleBarView_ = QVTitleBarView::initWithTitle(std::string(kTitle), "Public-NarBar-Image",
                                                  std::string("Public-BackBtn"), self, &ScanBarCodeController::popView);
    titleBarView_->setTitleColor(ui::Color::whiteColor());
    root->addSubview(titleBarView_);

    // The height of the title bar serves as its lower edge, which holds while the bar starts at
    // the top of the view.
    const double barBottom = titleBarView_->frame().size.height;
    // The list fills the space between the title bar and the scan button, whose 78 points it
    // leaves free. For a view of 568 points and a title bar of 64, that is 568 - 78 - 64 = 426.
    scanTable_ = ScanTableView::initWithFrame(ui::Rect(0, barBottom, 320, height - 78 - barBottom));
    scanTable_->setAutoresizingMask(ui::AutoresizingMask::FlexibleHeight);
    // The table belongs to this controller, so it gets only a weak reference back; a strong one
    // would keep both alive for ever.
    scanTable_->setDelegate(std::weak_ptr<PushScanViewDelegate>(self));
    root->addSubview(scanTable_);

    scaView_ = ScanViewController::init();
    scanText_ = ui::Label::create();
    // The initial text doubles as the mark for "no result yet": aboutQuerymonth() compares the
    // label with it to decide whether to open the reader.
    scanText_->setText(kNothingScanned);
    scanImage_ = ui::ImageView::create();
    buildBottomBar(height);

    nowBool_ = true;
    // Opens the reader at once, without animation, when the scanner was asked to start with it. It
    // has to come last, since scanButtonTapped() uses the overlay created above.
    if (showScanView_) scanButtonTapped(ui::Animated::No);
}

void ScanBarCodeController::buildBottomBar(double height) {
    auto self = sharedFromThis<ScanBarCodeController>();
    auto bar = makeTabBar(height);
    bar->setName("tabBar");
    auto note = makeImageButton(ui::Rect(30, 0, 50, 49), kNoteButtonTag, "tabBar-note-image.png",
                                "tabBar-note-imageON.png");
    note->addTarget(self, &ScanBarCodeController::tabBarButtonPressed, ui::ControlEvent::TouchUpInside);
    bar->addSubview(note);
    auto mail = makeImageButton(ui::Rect(262, 0, 50, 49), kEmailButtonTag, "tabBar-email-image.png",
                                "tabBar-email-imageON.png");
    mail->addTarget(self, &ScanBarCodeController::tabBarButtonPressed, ui::ControlEvent::TouchUpInside);
    bar->addSubview(mail);
    view()->addSubview(bar);

    // At 78 points the scan button is taller than the 49-point bar and stands 29 points above it.
    // It is therefore added to the root view, after the bar, so that it lies on top and is not
    // bound to the bar's area.
    auto scan = ui::Button::create(ui::Rect(120, height - 78, 78, 78));
    scan->setTag(kScanButtonTag);
    scan->setAutoresizingMask(ui::AutoresizingMask::FlexibleTopMargin);
    scan->setImage(ui::Image::imageNamed("scan-image.png"), ui::ControlState::Normal);
    scan->addTarget(self, &ScanBarCodeController::tabBarButtonPressed, ui::ControlEvent::TouchUpInside);
    view()->addSubview(scan);
}

void ScanBarCodeController::viewWillAppear(bool animated) {
    ui::ViewController::viewWillAppear(animated);
    // Begins the page record that viewWillDisappear() ends; both must use the same page name for
    // the pair to match.
    sdk::AppAnalytics::beginLogPageView(kPageName);
}

void ScanBarCodeController::viewWillDisappear(bool animated) {
    ui::ViewController::viewWillDisappear(animated);
    sdk::AppAnalytics::endLogPageView(kPageName);
}

void ScanBarCodeController::tabBarButtonPressed(ui::Control& sender) {
    // The three buttons share this handler and are told apart by their tags alone, so a new button
    // needs a tag of its own and a case here.
    switch (sender.tag()) {
        case kNoteButtonTag: showSMSPicker(SmsMode::ShareApp); break;
        case kScanButtonTag: scanButtonTapped(ui::Animated::Yes); break;
        case kEmailButtonTag: postEmail(MailMode::ShareApp); break;
        default: break;
    }
}

// Despite its name this dismisses the presented controller and pops nothing: the back button of
// the title bar leaves the scanner as a whole.
void ScanBarCodeController::popView() { dismissViewControllerAnimated(ui::Animated::Yes); }

// ---- the reader ----

std::shared_ptr<ui::ImageView> ScanBarCodeController::makeReaderBar(double height) {
    auto self = sharedFromThis<ScanBarCodeController>();
    auto bar = makeTabBar(height);
    bar->setName("readerBar");
    auto flash = makeImageButton(ui::Rect(30, 8, 90, 33), kFlashOffTag, "flashButton-imageON.png",
                                 "flashButton-image.png");
    flash->setName("flash");
    flash->addTarget(self, &ScanBarCodeController::openButtonPressed, ui::ControlEvent::TouchUpInside);
    // The button can be tapped only where the device reports a flash; otherwise it is shown but
    // disabled.
    flash->setEnabled(Utility::flashIsAvailable());
    bar->addSubview(flash);
    auto cancel = makeImageButton(ui::Rect(200, 8, 90, 33), kFlashOffTag, "scan-cancel-imageON.png",
                                  "scan-cancel-image.png");
    cancel->setName("cancel");
    cancel->addTarget(self, &ScanBarCodeController::backButtonPressed, ui::ControlEvent::TouchUpInside);
    bar->addSubview(cancel);
    return bar;
}

void ScanBarCodeController::scanButtonTapped(ui::Animated animated) {
    // Each scan gets a new reader. Storing it in reader_ also makes it the current one, against
    // which the delegate methods compare the sender, so a call from an earlier reader is
    // recognised.
    reader_ = media::BarcodeReaderController::create();
    reader_->setReaderDelegate(std::weak_ptr<media::BarcodeReaderDelegate>(sharedFromThis<ScanBarCodeController>()));
    reader_->setSupportedOrientationsMask(ui::kOrientationMaskPortrait);
    // Interleaved 2 of 5 is not read; every other code keeps the library's default.
    reader_->scanner().setSymbology(media::Symbology::I25, media::SymbolConfig::Enable, 0);
    reader_->setShowsZBarControls(false);

    // The overlay and the bar cover the reader's whole picture: the
    // overlay's plain view is made below the status bar, so it takes the
    // reader's bounds, and the bar keeps to the foot of the reader's own
    // view, which is already as high as the stack, while this screen's view
    // may still have its load-time height.
    auto readerView = reader_->view();
    scaView_->view()->setFrame(readerView->bounds());
    // The overlay is one view used for scan after scan; adding it here moves it to the new reader.
    // The bar is added after it and so lies on top, where its buttons can be reached.
    readerView->addSubview(scaView_->view());
    readerView->addSubview(makeReaderBar(readerView->bounds().size.height));
    // The animation started here is stopped on both ways out, in closeReader() and after a decoded
    // result.
    scaView_->scanAnimate();
    if (auto navigation = navigationController()) navigation->pushViewController(reader_, animated);
}

void ScanBarCodeController::openButtonPressed(ui::Button& sender) {
    // The button's tag holds its state: the off tag means that this tap switches the light on. The
    // pictures and the tag are changed together at the end, so the next tap does the opposite.
    const bool switchOn = sender.tag() == kFlashOffTag;
    turnTorchOn(switchOn);
    sender.setImage(ui::Image::imageNamed(switchOn ? "flashCloseButton-imageON.png" : "flashButton-imageON.png"),
                    ui::ControlState::Normal);
    sender.setImage(ui::Image::imageNamed(switchOn ? "flashCloseButton-image.png" : "flashButton-image.png"),
                    ui::ControlState::Highlighted);
    sender.setTag(switchOn ? kFlashOnTag : kFlashOffTag);
}

void ScanBarCodeController::turnTorchOn(bool on) {
    auto device = media::CaptureDevice::defaultDeviceWithMediaType(media::kMediaTypeVideo);
    // Without a video device that has both torch and flash nothing is changed, and torchOn_ keeps
    // its value.
    if (!device || !device->hasTorch() || !device->hasFlash()) return;
    // Torch and flash are changed inside one lock and unlock pair, as the capture device expects
    // for changes to its configuration.
    device->lockForConfiguration();
    device->setTorchMode(on ? media::TorchMode::On : media::TorchMode::Off);
    device->setFlashMode(on ? media::FlashMode::On : media::FlashMode::Off);
    device->unlockForConfiguration();
    // Records the light only once the device has been told, so that switchTorchOffIfOn() acts only
    // when there is something to put out.
    torchOn_ = on;
}

// The light does not stay on behind a closed reader.
void ScanBarCodeController::switchTorchOffIfOn() {
    if (torchOn_) turnTorchOn(false);
}

void ScanBarCodeController::backButtonPressed(ui::Control&) { closeReader(); }

void ScanBarCodeController::closeReader() {
    // Animation and light are stopped before either way out, since both branches below leave the
    // reader.
    scaView_->stopAnimate();
    switchTorchOffIfOn();
    // There are two ways to close. While the flag is set there is no result to go back to, so the
    // whole scanner is dismissed; after the first result it is clear, and only the reader is
    // popped, back to the list.
    if (showScanView_) {
        // Nothing decoded yet: the whole scanner closes.
        showScanView_ = false;
        dismissViewControllerAnimated(ui::Animated::Yes);
        return;
    }
    if (auto navigation = navigationController()) navigation->popViewControllerAnimated(ui::Animated::Yes);
}

void ScanBarCodeController::imagePickerControllerDidCancel(media::BarcodeReaderController& reader) {
    // A cancel from a reader that has since been replaced must not close the current one, so the
    // sender is compared by address.
    if (&reader == reader_.get()) closeReader();
}

void ScanBarCodeController::didFinishPickingMediaWithInfo(media::BarcodeReaderController& reader,
                                                          const media::BarcodeReaderInfo& info) {
    // Only the reader on screen decides; an older one's late result is dropped.
    if (&reader != reader_.get() || info.results.empty()) return;
    // Only the first code is used when several are found in one picture. The label, the kind and
    // the rows all work on the same prepared text, so they cannot disagree.
    const std::string text = reader::workingText(info.results.front().data);
    scanText_->setText(text);
    const char* kind = reader::kindOf(text);
    // The kind is set before the rows, because each of the calls below ends in a reload of the
    // table.
    scanTable_->setClassName(kind);
    if (kind == reader::kKindCard) {
        getCardInfor(text);
    } else if (kind == reader::kKindPhone) {
        getTelInfor(text);
    } else if (kind == reader::kKindSms) {
        getSMSImfor(text);
    } else {
        getOtherImfor(text);
    }
    // From the first result on, closing a reader returns to the list instead of dismissing the
    // scanner.
    showScanView_ = false;
    scaView_->stopAnimate();
    // Takes the overlay off the finished reader, so that it is free for the next scan and no
    // longer tied to the old view.
    scaView_->view()->removeFromSuperview();
    switchTorchOffIfOn();
    if (auto navigation = navigationController()) navigation->popViewControllerAnimated(ui::Animated::Yes);
}

// ---- the result list ----

void ScanBarCodeController::showRows(base::Array rows) {
    // The rows must be replaced before the reload, which draws whatever the table holds at that
    // moment. The array is moved, so it is empty for the caller afterwards.
    scanTable_->setContextArray(std::move(rows));
    scanTable_->scanTableView()->reloadData();
}

void ScanBarCodeController::getCardInfor(const std::string& text) {
    base::Array rows = reader::cardRows(text);
    // A card first clears the rows on view, then shows its own.
    if (!scanTable_->contextArray().empty()) {
        scanTable_->setContextArray({});
        scanTable_->scanTableView()->reloadData();
    }
    showRows(std::move(rows));
}
void ScanBarCodeController::getTelInfor(const std::string& text) { showRows(reader::phoneRows(text)); }
void ScanBarCodeController::getSMSImfor(const std::string& text) { showRows(reader::smsRows(text)); }
void ScanBarCodeController::getOtherImfor(const std::string& text) { showRows(reader::otherRows(text)); }

// ---- row actions ----

void ScanBarCodeController::PushNextInterfaceView(const std::string& action, const std::string& content) {
    // Each known action gets its own treatment: a number opens a sheet of choices, a web address a
    // page and a mail address the composer. An unknown action does nothing.
    if (action == ScanTableView::kActionPhone) {
        // The number is passed as the sheet's title, and clickedButtonAtIndex() reads it back from
        // there. Changing the title would therefore change the number that is dialled or saved.
        auto sheet = ui::ActionSheet::create(content, std::weak_ptr<ui::ActionSheetDelegate>(
                                                          sharedFromThis<ScanBarCodeController>()),
                                             std::string("取消"), std::nullopt, {"拨号", "短信", "保存联系人"});
        sheet->showInView(view());
    } else if (action == ScanTableView::kActionUrl) {
        openWebAddress(content);
    } else if (action == ScanTableView::kActionEmail) {
        // Set before postEmail(), because the composer takes its recipient from this field.
        emailUrl_ = content;
        postEmail(MailMode::WriteTo);
    }
}

void ScanBarCodeController::clickedButtonAtIndex(ui::ActionSheet& sheet, long index) {
    // Cancel is sorted out first, as its index belongs to the same numbering as the other buttons.
    if (index == sheet.cancelButtonIndex()) return;
    const std::string number = sheet.title();
    // Subtracting the first other index makes the cases follow the order of the titles given to
    // the sheet. If that index is 1, a tap on "短信" arrives as 2 and becomes case 1. Reordering the
    // titles means reordering the cases.
    switch (index - sheet.firstOtherButtonIndex()) {
        case 0: dial(number); break;
        case 1:
            phoneNum_ = number;
            showSMSPicker(SmsMode::NumberOnly);
            break;
        case 2: saveNumberAsContact(number); break;
        default: break;
    }
}

void ScanBarCodeController::dial(const std::string& number) {
    const std::string address = ScanLinks::telephoneAddress(number);
    // An off-screen web view hands the "tel:" address to the system, which offers the call.
    if (!phoneCallWebView_) phoneCallWebView_ = web::WebView::create(ui::Rect(0, 0, 0, 0));
    phoneCallWebView_->loadRequest(net::URLRequest::requestWithURL(net::URL::withString(address)));
}

void ScanBarCodeController::saveNumberAsContact(const std::string& number) {
    // This contact has a book and person of its own, separate from the pair that PushInforView()
    // keeps. The person that comes back then tells which book has to save it.
    iPhoneAddressBook1_ = sdk::AddressBook::create();
    newPerson1_ = sdk::Person::create();
    // The number is entered under the mobile label and is the only thing filled in. Nothing is
    // stored yet; that waits until the new-person screen reports back.
    newPerson1_->setMultiValue(sdk::PersonMultiProperty::Phone,
                               {sdk::MultiValueEntry{std::string(sdk::kPersonPhoneMobileLabel), base::Value(number)}});
    pushNewPerson(newPerson1_);
}

void ScanBarCodeController::openWebAddress(const std::string& content) {
    const auto address = ScanLinks::webAddress(content);
    // No usable address could be made from the text, so the user is told and no page is opened.
    if (!address) {
        showMessageAlert(kRefusedLink, "确定");
        return;
    }
    auto page = ScanCardUrlViewController::create();
    page->setUrlRequest(*address);
    if (auto navigation = navigationController()) navigation->pushViewController(page, ui::Animated::Yes);
}

void ScanBarCodeController::PushSMSToUser(const std::string& number, const std::string& message) {
    // Number and text go into fields because showSMSPicker() passes on only the mode; the composer
    // picks them up later.
    phoneNum_ = number;
    phoneContent_ = message;
    showSMSPicker(SmsMode::NumberAndMessage);
}

void ScanBarCodeController::PushInforView(const std::shared_ptr<sdk::Person>& person,
                                          const std::shared_ptr<sdk::AddressBook>& addressBook) {
    // Both objects are kept until the new-person screen completes: the person to recognise the
    // contact, the book to store it in.
    newPerson_ = person;
    iPhoneAddressBook_ = addressBook;
    pushNewPerson(person);
}

void ScanBarCodeController::pushNewPerson(const std::shared_ptr<sdk::Person>& person) {
    auto screen = sdk::NewPersonViewController::create();
    screen->setDisplayedPerson(person);
    screen->setNewPersonViewDelegate(
        std::weak_ptr<sdk::NewPersonViewControllerDelegate>(sharedFromThis<ScanBarCodeController>()));
    if (auto navigation = navigationController()) navigation->pushViewController(screen, ui::Animated::Yes);
}

void ScanBarCodeController::newPersonViewControllerDidComplete(sdk::NewPersonViewController&,
                                                               const std::shared_ptr<sdk::Person>& person) {
    // The returned person is matched by identity against the two pending contacts and goes only
    // into the book it came with. A null person, which stands for no contact to save, matches
    // neither branch, so nothing is written. The screen is popped in every case.
    if (person && person == newPerson_ && iPhoneAddressBook_) {
        iPhoneAddressBook_->addRecord(person);
        // The added record reaches the stored address book only through save().
        iPhoneAddressBook_->save();
    } else if (person && person == newPerson1_ && iPhoneAddressBook1_) {
        iPhoneAddressBook1_->addRecord(person);
        iPhoneAddressBook1_->save();
    }
    if (auto navigation = navigationController()) navigation->popViewControllerAnimated(ui::Animated::Yes);
}

void ScanBarCodeController::aboutQuerymonth() {
    const std::string text = scanText_ ? scanText_->text() : std::string(kNothingScanned);
    // The label still holds its initial text, so there is nothing to look up and the reader is
    // opened instead.
    if (text == kNothingScanned) {
        scanButtonTapped(ui::Animated::Yes);
        return;
    }
    const bool refused = ScanLinks::isRefusedPage(text);
    // Remembers the last decision in both directions: false after a refused page and true again
    // after one that may be opened. It is set before the early return, so a refusal is recorded
    // too.
    nowBool_ = !refused;
    if (refused) {
        showMessageAlert(kRefusedLink, "确定");
        return;
    }
    auto page = LoadingNextViewController::create();
    page->setDiffer("4");
    page->setUrlRequest(net::URLRequest::requestWithURL(net::URL::withString(text)));
    if (auto navigation = navigationController()) navigation->pushViewController(page, ui::Animated::Yes);
}

// ---- SMS and mail ----

void ScanBarCodeController::showMessageAlert(const std::string& message, const std::string& button) {
    ui::AlertView::create("消息", message, {}, button)->show();
}

void ScanBarCodeController::showSMSPicker(SmsMode mode) {
    // Three outcomes: without a message composer the call ends silently, with one that cannot send
    // text an alert appears, and otherwise the sheet opens.
    if (!sdk::MessageComposeViewController::isAvailable()) return;
    if (!sdk::MessageComposeViewController::canSendText()) {
        QVAlertView::initWithTitle(std::string("提示"), std::string("您是设备不支持短信功能！"), {}, std::string("确定"))->show();
        return;
    }
    displaySMSComposerSheet(mode);
}

void ScanBarCodeController::displaySMSComposerSheet(SmsMode mode) {
    auto composer = sdk::MessageComposeViewController::create();
    composer->setMessageComposeDelegate(
        std::weak_ptr<sdk::MessageComposeViewControllerDelegate>(sharedFromThis<ScanBarCodeController>()));
    // The mode decides what is filled in. Sharing sets a text and leaves the recipient open,
    // NumberOnly does the reverse, and NumberAndMessage sets both from the stored fields.
    switch (mode) {
        case SmsMode::ShareApp: composer->setBody(shareText()); break;
        case SmsMode::NumberAndMessage:
            composer->setRecipients({phoneNum_});
            composer->setBody(phoneContent_);
            break;
        case SmsMode::NumberOnly: composer->setRecipients({phoneNum_}); break;
    }
    presentViewController(composer, ui::Animated::Yes);
}

void ScanBarCodeController::messageComposeViewController(sdk::MessageComposeViewController& controller,
                                                         sdk::MessageComposeResult result) {
    // Only a sent or failed message is announced. A cancelled one closes the composer without a
    // word, and the dismissal below runs for every result.
    if (result == sdk::MessageComposeResult::Sent) showMessageAlert("短息发送成功!", "好");
    if (result == sdk::MessageComposeResult::Failed) showMessageAlert("短息发送失败!", "知道了");
    controller.dismissViewControllerAnimated(ui::Animated::Yes);
}

void ScanBarCodeController::postEmail(MailMode mode) {
    // The composer needs both an available class and an account that can send. If either is
    // missing, the user is offered the mail application, and then the chosen mode no longer
    // matters.
    if (sdk::MailComposeViewController::isAvailable() && sdk::MailComposeViewController::canSendMail()) {
        displayMailComposerSheet(mode);
    } else {
        launchMailAppOnDevice();
    }
}

void ScanBarCodeController::displayMailComposerSheet(MailMode mode) {
    auto composer = sdk::MailComposeViewController::create();
    composer->setMailComposeDelegate(
        std::weak_ptr<sdk::MailComposeViewControllerDelegate>(sharedFromThis<ScanBarCodeController>()));
    // Writing to a scanned address opens an empty mail with emailUrl_ as its recipient. Sharing
    // fills in subject and text and leaves the recipient to the user.
    if (mode == MailMode::WriteTo) {
        composer->setSubject("");
        composer->setToRecipients({emailUrl_});
        composer->setMessageBody("", true);
    } else {
        composer->setSubject("邮件分享");
        composer->setMessageBody(shareText(), false);
    }
    presentViewController(composer, ui::Animated::Yes);
}

void ScanBarCodeController::mailComposeController(sdk::MailComposeViewController& controller,
                                                  sdk::MailComposeResult result, const std::optional<fnd::Error>&) {
    // Saved, sent and failed mails each get a message and a cancelled one gets none; the composer
    // is closed after all four.
    switch (result) {
        case sdk::MailComposeResult::Saved: showMessageAlert("邮件保存成功!", "知道了"); break;
        case sdk::MailComposeResult::Sent: showMessageAlert("邮件发送成功!", "知道了"); break;
        case sdk::MailComposeResult::Failed: showMessageAlert("邮件发送失败!", "知道了"); break;
        case sdk::MailComposeResult::Cancelled: break;
    }
    controller.dismissViewControllerAnimated(ui::Animated::Yes);
}

void ScanBarCodeController::launchMailAppOnDevice() {
    QVAlertView::initWithTitle(std::string("提示"), std::string("请配置您的邮箱！"),
                        [](long index) {
                            // Index 0 is the cancel button, so only "确定", at index 1, goes on. The
                            // handler captures nothing, so it works even if this controller is
                            // gone by the time the user answers.
                            if (index != 1) return;
                            const std::string address = "mailto:" + ServerSettings::value(ServerSettings::kScanMailTo) +
                                                        "?cc=" + ServerSettings::value(ServerSettings::kScanMailCc) +
                                                        "&subject=text" + "&body=text!";
                            // The address is escaped only after it has been put together, in one
                            // step for all its parts, and then handed to the system, which opens
                            // the mail application for "mailto:".
                            ui::Application::shared().openURL(net::addingPercentEscapes(address));
                        },
                        std::string("取消"), {"确定"})
        ->show();
}
