/*
 * Fetches the signed-in user's record into a form and sends the edited data back. viewDidLoad()
 * builds the controls and then starts the fetch; recordAnswered() fills the text fields as well as
 * the members for gender, birthday and profession, which have no text field of their own. Buttons
 * made by addButton() arrive in selectBirthday(), which chooses the action by tag, and the
 * birthday picker answers through clickedButtonAtIndex(). save() gathers fields and members into
 * one update. Both requests run on a detached thread and hand their reply to the main thread,
 * where the views are touched.
 */
#include "app/account/signin/ChangeDataViewController.h"

#include "app/account/record/InforResource.h"
#include "app/account/signin/AccountReplyValues.h"
#include "app/account/signin/AccountScreenFrame.h"
#include "app/account/signin/PersonalDataViewController.h"
#include "app/kit/frame/BaseScreenBuilders.h"
#include "platform/base/Guard.h"
#include "platform/runloop/Dispatch.h"
#include "platform/runloop/Thread.h"
#include "platform/sdk/analytics/AppAnalytics.h"
#include "platform/ui/controllers/NavigationController.h"
#include "platform/ui/image/Image.h"
#include "platform/ui/textinput/TextInput.h"
#include "platform/ui/views/Button.h"
#include "platform/ui/views/ImageView.h"
#include "platform/ui/views/Label.h"

namespace {

// buildForm() and restForm() both work out the scroll view's frame from these two values, so the
// form returns to exactly the place where it was built.
constexpr double kFormWidth = 320;
constexpr double kBarHeight = 44;

}  // namespace

std::shared_ptr<ChangeDataViewController> ChangeDataViewController::init() {
    // The constructor is protected, so std::make_shared cannot be used here.
    return std::shared_ptr<ChangeDataViewController>(new ChangeDataViewController());
}

void ChangeDataViewController::viewDidLoad() {
    kit::BaseScreen::viewDidLoad();
    // Comes before buildForm(), which takes the height of the scroll view from the view's bounds.
    kit::sizeViewToScreen(*this);
    view()->setBackgroundColor(ui::Color::grey255(239));
    buildForm();
    buildTitleBar();
    // The answer writes into the fields, labels and buttons, so they have to exist before the
    // request starts.
    loadRecord();
}

void ChangeDataViewController::viewWillAppear(bool animated) {
    kit::BaseScreen::viewWillAppear(animated);
    // Begin and end pass the same className(), which lets the two calls be matched as one page
    // view.
    sdk::AppAnalytics::beginLogPageView(className());
}

void ChangeDataViewController::viewWillDisappear(bool animated) {
    kit::BaseScreen::viewWillDisappear(animated);
    sdk::AppAnalytics::endLogPageView(className());
}

// The control returned by the title bar builder is wired straight to popSuperView() and does not
// pass through the tag switch.
void ChangeDataViewController::buildTitleBar() {
    account_frame::buildOrderTitleBar(*view(), kTitle, 17)
        ->addTarget(sharedFromThis<ChangeDataViewController>(), &ChangeDataViewController::popSuperView,
                    ui::ControlEvent::TouchUpInside);
}

void ChangeDataViewController::buildForm() {
    const double height = view()->bounds().size.height;
    mainView_ = ui::ScrollView::create(ui::Rect(0, kBarHeight, kFormWidth, height - kBarHeight));
    mainView_->setName("mainView");
    mainView_->setBackgroundColor(ui::Color::clearColor());
    // The content is as high as the whole view while the frame is 44 points lower, for example 480
    // against 436, which leaves 44 points to scroll.
    mainView_->setContentSize(ui::Size(kFormWidth, height));
    mainView_->setDelegate(std::weak_ptr<ui::ScrollViewDelegate>(sharedFromThis<ChangeDataViewController>()));
    view()->addSubview(mainView_);

    // Six rows of 50 points follow each other without a gap, from 30 to 330. The backgrounds are
    // added first so that they lie behind the controls. Text labels start 7 points below the top
    // of their row and fields 14, so the row at 80 has its label at 87 and its field at 94.
    for (double row : {30, 80, 130, 180, 230, 280}) {
        auto background = ui::ImageView::create(ui::Rect(0, row, kFormWidth, 50));
        background->setImage(ui::Image::imageNamed("User_cellBg.png"));
        mainView_->addSubview(background);
    }
    addLabel(ui::Rect(10, 37, 80, 35), "真实姓名:");
    tureName_ = addField(44);
    tureName_->setName("tureName");
    addLabel(ui::Rect(10, 87, 80, 35), "手机号码:");
    phoneNo_ = addField(94);
    phoneNo_->setName("phoneNo");
    phoneNo_->setKeyboardType(ui::KeyboardType::NumbersAndPunctuation);
    addLabel(ui::Rect(10, 137, 80, 35), "身份证号:");
    peoId_ = addField(144);
    peoId_->setName("peoId");

    addLabel(ui::Rect(10, 187, 80, 35), "性  别:");
    addLabel(ui::Rect(100, 187, 30, 35), "男");
    seleBtn1_ = addButton(ui::Rect(130, 195, 15, 15), kManTag);
    seleBtn1_->setName("man");
    seleBtn1_->setImage(ui::Image::imageNamed("User_manBtns.png"), ui::ControlState::Normal);
    seleBtn1_->setImage(ui::Image::imageNamed("User_manBtnsOn.png"), ui::ControlState::Selected);
    addLabel(ui::Rect(170, 187, 30, 35), "女");
    seleBtn2_ = addButton(ui::Rect(210, 195, 15, 15), kWomanTag);
    seleBtn2_->setName("woman");
    seleBtn2_->setImage(ui::Image::imageNamed("User_manBtns.png"), ui::ControlState::Normal);
    seleBtn2_->setImage(ui::Image::imageNamed("User_womanBtnsOn.png"), ui::ControlState::Selected);

    birthdayLabel_ = addLabel(ui::Rect(10, 237, 200, 35), "生  日:   ");
    birthdayLabel_->setName("birthday");
    // Each arrow starts 20 points below the top of its row: 230 + 20 = 250 for the birthday and
    // 280 + 20 = 300 for the profession.
    for (auto [top, tag] : {std::pair{250.0, kBirthdayTag}, std::pair{300.0, kProfessionTag}}) {
        auto arrow = addButton(ui::Rect(300, top, 11, 7), tag);
        arrow->setImage(ui::Image::imageNamed("User_selsectUp.png"), ui::ControlState::Normal);
        arrow->setImage(ui::Image::imageNamed("User_selsectUpOn.png"), ui::ControlState::Highlighted);
    }
    // The whole birthday row opens the picker, not only its small arrow.
    addButton(ui::Rect(0, 230, kFormWidth, 50), kBirthdayTag)->setName("birthdayRow");
    professionLabel_ = addLabel(ui::Rect(10, 287, 200, 35), "职  业:   ");
    professionLabel_->setName("profession");
    addLabel(ui::Rect(10, 340, 300, 30), "注：完善个人信息可以获得金币奖励哦!", 14);

    auto cancel = addButton(ui::Rect(3, 380, 156, 50), kCancelTag);
    // Kept as a member, unlike the cancel button, because recordAnswered() has to enable it later.
    sureButton_ = addButton(ui::Rect(160, 380, 156, 50), kConfirmTag);
    for (auto [button, name, title, image, pressed] :
         {std::tuple{cancel, "cancelButton", "取消", "User_registerBtn.png", "User_registerBtnOn.png"},
          std::tuple{sureButton_, "sureButton", "确定", "User_loginBtn.png", "User_loginBtnON.png"}}) {
        button->setName(name);
        button->setTitle(title, ui::ControlState::Normal);
        button->setTitleColor(ui::Color::whiteColor(), ui::ControlState::Normal);
        button->setTitleColor(ui::Color::blackColor(), ui::ControlState::Highlighted);
        button->setBackgroundImage(ui::Image::imageNamed(image), ui::ControlState::Normal);
        button->setBackgroundImage(ui::Image::imageNamed(pressed), ui::ControlState::Highlighted);
    }
    sureButton_->setEnabled(false);
}

std::shared_ptr<ui::Label> ChangeDataViewController::addLabel(const ui::Rect& frame, const std::string& text,
                                                              double size) {
    auto label = ui::Label::create(frame);
    label->setText(text);
    label->setFont(ui::Font::systemFontOfSize(size));
    label->setTextColor(ui::Color::blackColor());
    label->setBackgroundColor(ui::Color::clearColor());
    mainView_->addSubview(label);
    return label;
}

// The left edge at 100 clears the row labels, which run from 10 to 90. The return key of each
// field is answered in textFieldShouldReturn().
std::shared_ptr<ui::TextField> ChangeDataViewController::addField(double top) {
    auto field = ui::TextField::create(ui::Rect(100, top, 200, 35));
    field->setFont(ui::Font::systemFontOfSize(18));
    field->setReturnKeyType(ui::ReturnKeyType::Next);
    field->setDelegate(std::weak_ptr<ui::TextFieldDelegate>(sharedFromThis<ChangeDataViewController>()));
    mainView_->addSubview(field);
    return field;
}

// The tag alone decides what a tap does. A new button needs a case for its tag in
// selectBirthday(), or a tap on it merely ends editing.
std::shared_ptr<ui::Button> ChangeDataViewController::addButton(const ui::Rect& frame, ButtonTag tag) {
    auto button = ui::Button::create(frame);
    button->setTag(tag);
    button->addTarget(sharedFromThis<ChangeDataViewController>(), &ChangeDataViewController::selectBirthday,
                      ui::ControlEvent::TouchUpInside);
    mainView_->addSubview(button);
    return button;
}

// ---- the user's record ----

// The client blocks: a thread of its own, the reply on the main thread.
void ChangeDataViewController::loadRecord() {
    // The user id is read here, on the calling thread, and the weak pointer does not keep the
    // screen alive while the request runs.
    rt::Thread::detach([weak = weakSelf(), uid = InforResource::signedInUserId()] {
        GetUserCenterData client;
        auto reply = client.getuserinfo(uid);
        // recordAnswered() changes views, so the reply is moved into a block for the main queue
        // instead of being handled on the worker.
        rt::DispatchQueue::main()->async(base::guard(
            weak, [reply = std::move(reply)](ChangeDataViewController& self) { self.recordAnswered(reply); }));
    });
}

void ChangeDataViewController::recordAnswered(const GetUserCenterData::Reply& reply) {
    const base::Dictionary* data = reply ? reply->findDictionary("data") : nullptr;
    // Success means that "errorMsg" is present and empty. No reply, a reply without that key and a
    // reply with a text in it all count as failures, and here "data" must be present too.
    const std::optional<std::string> message = reply ? account_reply::textOf(reply->find("errorMsg")) : std::nullopt;
    if (!data || !message || !message->empty()) {
        requestError(kFailureNotice);
        return;
    }
    // Once set, this also lets save() through, which does nothing while there is no record.
    record_ = *data;
    // A missing key reads as an empty text, so an incomplete record leaves gaps in the form but
    // does not fail.
    auto text = [this](const char* key) { return account_reply::textOf(record_->find(key)).value_or(""); };
    tureName_->setText(text("realname"));
    phoneNo_->setText(text("mobile"));
    peoId_->setText(text("idcard"));
    const std::string gender = text("gender");
    // "1" becomes 1 and "2" becomes 2; anything else, including a missing gender, becomes 0, which
    // selects neither button and is sent as "0" if the user saves without choosing.
    chooseGender(gender == "1" ? 1 : gender == "2" ? 2 : 0);
    year_ = text("byear");
    month_ = text("bmonth");
    day_ = text("bday");
    showBirthday();
    // The id itself is kept because save() sends it back unchanged; professionName() serves the
    // label alone.
    profession_ = text("vocation_id");
    professionLabel_->setText("职  业:   " + PersonalDataViewController::professionName(profession_));
    sureButton_->setEnabled(true);
}

void ChangeDataViewController::showBirthday() {
    // One known part is enough to show the date. A year of 1990 without month and day gives
    // "1990--", while three empty parts leave just the caption.
    const bool known = !year_.empty() || !month_.empty() || !day_.empty();
    birthdayLabel_->setText("生  日:   " + (known ? year_ + "-" + month_ + "-" + day_ : std::string()));
}

// ---- the buttons ----

void ChangeDataViewController::selectBirthday(ui::Button& sender) {
    // Editing ends before any action, so the keyboard is not in the way when the picker comes in
    // at the bottom of the view.
    ui::endEditing(*view(), ui::Force::Yes);
    switch (sender.tag()) {
        case kBirthdayTag:
            // Each tap makes a new picker, which starts on the first rows of its list and not on
            // the birthday shown in the form. The result is null when the picker could not be
            // loaded, and nothing is shown then.
            picker_ = BirthdayPicker::initWithTitle(
                "出生日期", std::weak_ptr<ui::ActionSheetDelegate>(sharedFromThis<ChangeDataViewController>()));
            if (picker_) picker_->showInView(view());
            break;
        case kCancelTag: popSuperView(); break;
        case kConfirmTag: save(); break;
        case kManTag: chooseGender(1); break;
        case kWomanTag: chooseGender(2); break;
        default: break;  // the profession is not chosen here
    }
}

// Taps and the loaded record both come through here, which keeps gender_ and the two buttons in
// step: at most one is selected, and 0 clears both.
void ChangeDataViewController::chooseGender(int gender) {
    gender_ = gender;
    seleBtn1_->setSelected(gender == 1);
    seleBtn2_->setSelected(gender == 2);
}

void ChangeDataViewController::clickedButtonAtIndex(ui::ActionSheet& sheet, long index) {
    // The delegate interface passes a plain action sheet, so the cast finds out whether it is a
    // birthday picker; other sheets are ignored.
    auto* picker = dynamic_cast<BirthdayPicker*>(&sheet);
    if (picker == nullptr) return;
    // Index 0 is the cancel button, which leaves the birthday in the form as it was.
    if (index != 0) {
        year_ = picker->birthdayV().year;
        month_ = picker->birthdayV().month;
        day_ = picker->birthdayV().day;
        showBirthday();
    }
    // The comparison keeps a newer picker from being dropped when an older one reports. Releasing
    // it during its own call is possible because leave() holds a reference to itself.
    if (picker_.get() == picker) picker_.reset();
}

void ChangeDataViewController::popSuperView() {
    if (auto navigation = navigationController()) navigation->popViewControllerAnimated(ui::Animated::Yes);
}

// ---- saving ----

void ChangeDataViewController::save() {
    if (!record_) return;
    // All values are copied on the main thread at the moment of the tap, so the worker reads
    // neither views nor members, and later edits do not change what is sent.
    rt::Thread::detach([weak = weakSelf(), uid = InforResource::signedInUserId(), mobile = phoneNo_->text(),
                        realName = tureName_->text(), gender = std::to_string(gender_), year = year_, month = month_,
                        day = day_, idCard = peoId_->text(), job = profession_] {
        GetUserCenterData client;
        auto reply = client.updateuserinfo(uid, mobile, realName, gender, year, month, day, idCard, job);
        rt::DispatchQueue::main()->async(base::guard(
            weak, [reply = std::move(reply)](ChangeDataViewController& self) { self.saveAnswered(reply); }));
    });
}

void ChangeDataViewController::saveAnswered(const GetUserCenterData::Reply& reply) {
    const std::optional<std::string> message = reply ? account_reply::textOf(reply->find("errorMsg")) : std::nullopt;
    // Unlike the fetch, the update needs no "data" in its reply; an empty "errorMsg" is enough.
    // After a failure the form stays open with its entries and the confirm button still enabled,
    // so the user can try again.
    if (message && message->empty()) {
        popSuperView();
        return;
    }
    requestError(kFailureNotice);
}

// Each failure adds its notice over the view; notices stay until the screen goes.
void ChangeDataViewController::requestError(const std::string& message) {
    const double height = view()->bounds().size.height;
    // Centred by height: in a view 480 high the label starts at (480 - 80) / 2 = 200. tipLabel_
    // refers to the latest notice, while earlier ones are held by the view.
    tipLabel_ = ui::Label::create(ui::Rect(20, (height - 80) / 2, 280, 80));
    tipLabel_->setName("tipLabel");
    tipLabel_->setTag(kNoticeTag);
    tipLabel_->setText(message);
    tipLabel_->setBackgroundColor(ui::Color::colorWithWhite(200.0 / 255, 1));
    tipLabel_->setTextColor(ui::Color::redColor());
    tipLabel_->setFont(ui::Font::boldSystemFontOfSize(20));
    tipLabel_->setAdjustsFontSizeToFitWidth(true);
    tipLabel_->setMinimumFontSize(10);
    tipLabel_->setNumberOfLines(0);
    tipLabel_->setTextAlignment(ui::TextAlignment::Center);
    view()->addSubview(tipLabel_);
}

// ---- keyboard ----

bool ChangeDataViewController::textFieldShouldReturn(ui::TextField& field) {
    // Fields are told apart by address. The return key leads from name to phone to ID number, and
    // on the last field it closes the keyboard and puts the form back in place.
    if (&field == tureName_.get()) {
        phoneNo_->becomeFirstResponder();
    } else if (&field == phoneNo_.get()) {
        peoId_->becomeFirstResponder();
    } else {
        restForm();
        field.resignFirstResponder();
    }
    return true;
}

void ChangeDataViewController::scrollViewDidEndDecelerating(ui::ScrollView&) {
    restForm();
    // Nothing records which field is being edited, so all three are asked to give up the keyboard.
    for (const auto& field : {tureName_, phoneNo_, peoId_}) field->resignFirstResponder();
}

void ChangeDataViewController::restForm() {
    // The block holds the scroll view itself and a finished frame, so the animation does not need
    // the screen.
    auto form = mainView_;
    const ui::Rect frame(0, kBarHeight, kFormWidth, view()->bounds().size.height - kBarHeight);
    ui::View::animateWithDuration(0.3, [form, frame] { form->setFrame(frame); });
}
