/*
 * Builds the editor panel in code, fills it and turns its texts into a bus_tickets_link_person for
 * the delegate. The opener sets the type, the delegate and, for a change, the person beforehand.
 * viewDidLoad makes the fields and viewWillAppear fills them, so the view must be loaded before
 * viewWillAppear runs. Confirm checks the texts and then takes one of two paths by type. The
 * delegate is held weakly, so each report first makes sure that it still exists.
 */
#include "app/coach/screens/bus_tickets_LinkPersonDetail_ViewController.h"

#include "app/coach/base/ViewControllerBusTickets.h"
#include "app/coach/screens/CoachOrderLook.h"
#include "platform/base/Text.h"
#include "platform/ui/gestures/GestureRecognizer.h"
#include "platform/ui/textinput/TextInput.h"
#include "platform/ui/views/Button.h"
#include "platform/ui/views/Label.h"

namespace {

constexpr double kPanelX = 20;
constexpr double kPanelY = 110;
// With kPanelX this leaves 20 points at each side of a screen 320 points wide: 20 + 280 + 20.
constexpr double kPanelWidth = 280;
constexpr double kEditorRowHeight = 44;
// Leaves room for the title, which ends at 10 + 24 = 34.
constexpr double kEditorFirstRow = 44;

}  // namespace

std::shared_ptr<bus_tickets_LinkPersonDetail_ViewController> bus_tickets_LinkPersonDetail_ViewController::create() {
    return std::shared_ptr<bus_tickets_LinkPersonDetail_ViewController>(
        new bus_tickets_LinkPersonDetail_ViewController());
}

void bus_tickets_LinkPersonDetail_ViewController::viewDidLoad() {
    ui::ViewController::viewDidLoad();
    // Black at 45 percent, so what lies under the editor shows through darkened.
    view()->setBackgroundColor(ui::Color::colorWithWhite(0, 0.45));
    viewContentBG_ = coach::orderCard("viewContentBG", ui::Rect(kPanelX, kPanelY, kPanelWidth, 236));
    view()->addSubview(viewContentBG_);
    lblTitle_ = coach::orderLabel("lblTitle", ui::Rect(0, 10, kPanelWidth, 24), 17, kAddTitle);
    lblTitle_->setTextAlignment(ui::TextAlignment::Center);
    viewContentBG_->addSubview(lblTitle_);

    // The four arrays run in step: one index gives a row's caption, placeholder, member and name.
    // A new row needs an entry in each, a higher loop limit and a taller panel. The order here is
    // the order from top to bottom.
    const char* captions[] = {"姓   名", "身份证号", "手机号码"};
    const char* placeholders[] = {"乘车人姓名", "身份证号码", "手机号码"};
    std::shared_ptr<ui::TextField>* fields[] = {&txtName_, &txtIdCard_, &txtMobileNumber_};
    const char* names[] = {"txtName", "txtIdCard", "txtMobileNumber"};
    auto self = sharedFromThis<bus_tickets_LinkPersonDetail_ViewController>();
    for (int row = 0; row < 3; ++row) {
        // The rows start at 44, 88 and 132.
        const double y = kEditorFirstRow + row * kEditorRowHeight;
        viewContentBG_->addSubview(coach::orderLabel(std::string("caption") + names[row],
                                                     ui::Rect(14, y, 76, kEditorRowHeight), 15, captions[row]));
        // A field 30 points high set 7 down sits in the middle of its 44-point row.
        auto field = coach::orderField(names[row], ui::Rect(92, y + 7, 174, 30), placeholders[row]);
        field->setBorderStyle(ui::TextBorderStyle::RoundedRect);
        field->setDelegate(std::static_pointer_cast<ui::TextFieldDelegate>(self));
        viewContentBG_->addSubview(field);
        *fields[row] = field;
    }
    // A mainland identity-card number can end in the letter X, so digits alone are not enough
    // here.
    txtIdCard_->setKeyboardType(ui::KeyboardType::ASCIICapable);
    txtMobileNumber_->setKeyboardType(ui::KeyboardType::PhonePad);

    // 44 + 3 * 44 + 14 = 190. The buttons end at 190 + 36 = 226, which leaves 10 points above the
    // panel's lower edge at 236.
    const double buttonsY = kEditorFirstRow + 3 * kEditorRowHeight + 14;
    btnCancel_ = coach::orderButton("btnCancel", ui::Rect(14, buttonsY, 120, 36), "取消");
    btnCancel_->setBackgroundColor(ui::Color::grey255(170));
    btnCancel_->addTarget(self, &bus_tickets_LinkPersonDetail_ViewController::onCancelClicked,
                          ui::ControlEvent::TouchUpInside);
    btnConfirm_ = coach::orderButton("btnConfirm", ui::Rect(146, buttonsY, 120, 36), "确定");
    btnConfirm_->addTarget(self, &bus_tickets_LinkPersonDetail_ViewController::onConfirmClicked,
                           ui::ControlEvent::TouchUpInside);
    viewContentBG_->addSubview(btnCancel_);
    viewContentBG_->addSubview(btnConfirm_);

    // A tap on the panel beside the fields puts the keyboard away; taps on
    // the fields and buttons still reach them.
    auto tap = ui::TapGestureRecognizer::create(self, &bus_tickets_LinkPersonDetail_ViewController::onContentBackgroundTapped);
    tap->setCancelsTouchesInView(false);
    viewContentBG_->addGestureRecognizer(tap);
}

void bus_tickets_LinkPersonDetail_ViewController::viewWillAppear(bool animated) {
    ui::ViewController::viewWillAppear(animated);
    if (type_ == kTypeChange) {
        lblTitle_->setHidden(true);
        // Without a person, or where one of its values is missing, the field is filled with empty
        // text, which confirm turns down until something is typed.
        const bus_tickets_link_person person = currentPerson_.value_or(bus_tickets_link_person());
        txtName_->setText(person.name.value_or(""));
        txtMobileNumber_->setText(person.mobile.value_or(""));
        txtIdCard_->setText(person.idcard.value_or(""));
    } else {
        lblTitle_->setHidden(false);
    }
}

bool bus_tickets_LinkPersonDetail_ViewController::textFieldShouldBeginEditing(ui::TextField& field) {
    // Remembered so that confirm can take the keyboard from this field. The pointer is weak and
    // doesn't keep the field alive.
    currentField_ = field.sharedFromThis<ui::TextField>();
    return true;
}

bool bus_tickets_LinkPersonDetail_ViewController::textFieldShouldReturn(ui::TextField&) {
    ui::endEditing(*view(), ui::Force::Yes);
    return true;
}

void bus_tickets_LinkPersonDetail_ViewController::onContentBackgroundTapped() {
    ViewControllerBusTickets::resignAllTextInputFromRootView(viewContentBG_);
}

// Stops at the first field that is empty after trimming, so there is one alert however many are
// blank. A name of three spaces counts as empty. The fields themselves are not changed.
bool bus_tickets_LinkPersonDetail_ViewController::validateInputs() {
    for (const auto& field : {txtName_, txtMobileNumber_, txtIdCard_}) {
        if (base::text::trimWhitespace(field->text()).empty()) {
            ViewControllerBusTickets::showAlert(kIncomplete);
            return false;
        }
    }
    return true;
}

void bus_tickets_LinkPersonDetail_ViewController::onConfirmClicked() {
    // Done before the check, so the keyboard is also put away when the alert comes up.
    if (auto field = currentField_.lock()) field->resignFirstResponder();
    if (!validateInputs()) return;
    auto listener = delegate();
    if (!listener) return;
    // The texts go on as typed: only the check above trims them.
    if (type_ == kTypeChange) {
        // Asked before anything is written, so currentPerson_ stays as it was when the delegate
        // doesn't take changes.
        if (!listener->implementsUpdatedLinkPerson()) return;
        // Starting from the kept record preserves what the panel doesn't show, such as personId;
        // only the three texts are replaced.
        bus_tickets_link_person person = currentPerson_.value_or(bus_tickets_link_person());
        person.name = txtName_->text();
        person.idcard = txtIdCard_->text();
        person.mobile = txtMobileNumber_->text();
        currentPerson_ = person;
        // The delegate is given the local copy, so the reference stays good throughout the call
        // even if currentPerson_ is set anew in it.
        listener->bus_tickets_LinkPersonDetail_ViewController_updatedLinkPerson(*this, person);
        return;
    }
    // A fresh record without a personId, which the editor can't know; the delegate has to supply
    // it.
    bus_tickets_link_person person;
    person.name = txtName_->text();
    person.idcard = txtIdCard_->text();
    person.mobile = txtMobileNumber_->text();
    listener->bus_tickets_LinkPersonDetail_ViewController_createdLinkPerson(*this, person);
}

void bus_tickets_LinkPersonDetail_ViewController::onCancelClicked() {
    if (auto listener = delegate()) listener->bus_tickets_LinkPersonDetail_ViewControllerCancelled(*this);
}
