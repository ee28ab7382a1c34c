/*
 * Shows the signed-in user's record as a form and sends the changes back to the service.
 * viewDidLoad builds the frame of the screen and, when there is a network, queues the load; the
 * form's views exist only after userInfoAnswered has accepted the reply. Choices of gender,
 * birthday and profession collect in members until save sends them with the fields' texts, while
 * the nickname goes out in a request of its own. Client calls run off the main thread and hand
 * their replies back to it through a weak pointer. Save and avatar upload share replySucceeded,
 * which may also close the screen.
 */
#include "app/account/signin/PersonalDataViewController.h"

#include <algorithm>

#include "app/account/record/InforResource.h"
#include "app/account/signin/AccountReplyValues.h"
#include "app/account/signin/SocialSignOut.h"
#include "app/account/signin/UserCenterViewController.h"
#include "app/kit/frame/BaseScreenBuilders.h"
#include "app/kit/frame/FrameMetrics.h"
#include "app/network/CheckNetwork.h"
#include "app/requests/NewPublicNetWorkClass.h"
#include "app/util/Util.h"
#include "platform/base/Guard.h"
#include "platform/base/Text.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/runloop/Dispatch.h"
#include "platform/runloop/OperationQueue.h"
#include "platform/runloop/Thread.h"
#include "platform/sdk/analytics/AppAnalytics.h"
#include "platform/sdk/imagecache/WebImageViews.h"
#include "platform/sdk/push/PushService.h"
#include "platform/sdk/toast/Toast.h"
#include "platform/ui/controllers/NavigationController.h"
#include "platform/ui/gestures/GestureRecognizer.h"
#include "platform/ui/image/Image.h"
#include "platform/ui/textinput/TextInput.h"
#include "platform/ui/text/TextMetrics.h"
#include "platform/ui/views/Button.h"
#include "platform/ui/views/ImageView.h"
#include "platform/ui/views/Label.h"

namespace {

constexpr const char* kLoadingText = "正在加载...";
constexpr const char* kRenamingText = "正在修改昵称...";
constexpr const char* kSavingText = "正在上传数据...";
constexpr const char* kRenamedToast = "修改昵称成功";
constexpr const char* kSavedToast = "修改个人信息成功";
constexpr const char* kNoNetworkImage = "Public_NoNetworkObj_Image.png";
constexpr const char* kPickerTitle = "出生日期";
// The form begins where the 50-point title bar ends, and restForm brings it back to this top after
// a field had lifted it.
constexpr double kFormTop = 50;
constexpr double kRowHeight = 70;
constexpr double kSlideSeconds = 0.3;

using account_reply::textOf;

// A reply's "errorMsg", or nothing without a reply or a message.
std::optional<std::string> errorMessageOf(const GetUserCenterData::Reply& reply) {
    // Callers treat an empty message as success, so a missing one has to stay apart from it.
    // Turning nothing into "" here would make a lost reply look like a success.
    return reply ? textOf(reply->find("errorMsg")) : std::nullopt;
}

bool refusedWithCodeOne(const GetUserCenterData::Reply& reply) {
    const base::Value* code = reply ? reply->find("errorCode") : nullptr;
    // The code is compared as text, so the service may send it as the number 1 or as "1". A
    // missing code counts as no refusal.
    return code != nullptr && textOf(code).value_or("") == "1";
}

std::string builtBirthdayText(const std::string& year, const std::string& month, const std::string& day) {
    // The parts are joined as they come, without padding: 1990, 5 and 1 end in "1990-5-1". A
    // record without a birthday leaves just the two dashes.
    return "出生日期:   " + year + "-" + month + "-" + day;
}

}  // namespace

std::shared_ptr<PersonalDataViewController> PersonalDataViewController::init() {
    // The screen must be owned by a shared_ptr from the start, because viewDidLoad and the
    // builders call sharedFromThis to register it as target and delegate.
    return std::shared_ptr<PersonalDataViewController>(new PersonalDataViewController());
}

const std::vector<std::string>& PersonalDataViewController::myPickerData() {
    // The order is part of the stored data: a profession's id is its position here plus one.
    // Inserting or moving a name would change what ids already saved stand for; a new name belongs
    // at the end.
    static const std::vector<std::string> names{"学生", "公务员", "企业白领", "教师", "医生", "律师", "自由职业", "退休"};
    return names;
}

std::string PersonalDataViewController::professionName(const std::string& id) {
    const auto& names = myPickerData();
    for (std::size_t index = 0; index < names.size(); ++index) {
        // Ids are matched as exact text: "1" gives the first name and "8" the last, while "", "0",
        // "9" and "01" match nothing and give an empty name.
        if (id == std::to_string(index + 1)) return names[index];
    }
    return {};
}

// ---- loading ----

void PersonalDataViewController::viewDidLoad() {
    kit::BaseScreen::viewDidLoad();
    // From system 7 the view reaches under the status bar: its coordinates
    // start 20 points higher, so the layout is the same on every system.
    if (kit::statusBarOverlaps()) {
        const ui::Rect bounds = view()->bounds();
        // Only the origin moves; the height stays. On a view 568 points high, y now runs from -20
        // to 548, which matters to code that places things against the bottom edge.
        view()->setBounds(ui::Rect(0, -20, bounds.size.width, bounds.size.height));
    }
    view()->setBackgroundColor(ui::Color::whiteColor());
    // The profession panel is made at its first opening in this view: a view
    // loaded again (after a memory warning under the photo picker) makes its
    // own rather than filling the last view's.
    profession_.reset();
    pickerViewPro_.reset();
    const double width = kit::screenWidth();
    mainView_ = ui::ScrollView::create(ui::Rect(0, kFormTop, width, kit::screenHeight() - 64));
    mainView_->setName("mainView");
    // The content is 180 points higher than the frame, so the form scrolls. On a 568-point screen
    // that makes 684 points, past the confirm button, which ends at 613.
    mainView_->setContentSize(ui::Size(width, kit::screenHeight() - 64 + 180));
    mainView_->setBackgroundColor(ui::Color::clearColor());
    mainView_->setDelegate(std::weak_ptr<ui::ScrollViewDelegate>(weakSelf()));
    view()->addSubview(mainView_);
    buildTitleBar();

    // Without a network the screen stops here: the HUD, the queue, the avatar panel and the form's
    // views stay unmade. The title bar is already there, so going back and signing out still work,
    // and code they can reach must allow for the missing members.
    if (!CheckNetwork::isExistenceNetwork()) {
        auto noNetwork = ui::ImageView::create(ui::Rect(0, 170, width, 120));
        noNetwork->setName("noNetwork");
        noNetwork->setImage(ui::Image::imageNamed(kNoNetworkImage));
        view()->addSubview(noNetwork);
        return;
    }
    progress_ = ProgressPanel::initWithDiscloseView(mainView_);
    view()->addSubview(progress_);
    operationQueue_ = rt::OperationQueue::create();
    // One operation at a time keeps the load and the renames in the order they were queued, so of
    // two quick renames the later one also reaches the service later.
    operationQueue_->setMaxConcurrentOperationCount(1);
    buildAvatarPanel();
    progress_->setLabelText(kLoadingText);
    progress_->show(ui::Animated::Yes);
    // The HUD shown above stays until userInfoAnswered hides it, either directly or through
    // requestError.
    loadUserInfo(InforResource::signedInUserId());
}

void PersonalDataViewController::viewWillAppear(bool animated) {
    kit::BaseScreen::viewWillAppear(animated);
    // Paired with endLogPageView in viewWillDisappear; both must pass the same name for the page's
    // time to be counted.
    sdk::AppAnalytics::beginLogPageView(className());
}

void PersonalDataViewController::buildTitleBar() {
    const double width = kit::screenWidth();
    auto self = sharedFromThis<PersonalDataViewController>();
    // With shifted bounds the bar starts at -20 and is 70 points high, so its blue also fills the
    // strip behind the status bar. The title and the buttons keep their places between 0 and 50 on
    // either system.
    const double barTop = kit::statusBarOverlaps() ? -20 : 0;
    auto bar = ui::View::create(ui::Rect(0, barTop, width, 50 - barTop));
    bar->setName("titleBar");
    bar->setBackgroundColor(kit::houseBlue());
    view()->addSubview(bar);

    auto title = kit::makeBarTitle(ui::Rect(0, 0, width, 50));
    title->setName("title");
    title->setText(kTitle);
    title->setFont(ui::Font::fontWithName("Arial", 20));
    view()->addSubview(title);

    auto back = kit::makeBarButton("back", ui::Rect(0, 3, 50, 44), "Public-BackBtn.png", "Public-BackBtnON.png");
    back->setHidden(false);
    back->addTarget(self, &PersonalDataViewController::popSuperView, ui::ControlEvent::TouchUpInside);
    view()->addSubview(back);

    auto signOutButton = ui::Button::create(ui::Rect(width - 65, 10, 50, 30));
    signOutButton->setName("signOut");
    signOutButton->setTitle("注销", ui::ControlState::Normal);
    signOutButton->setTitleColor(ui::Color::whiteColor(), ui::ControlState::Normal);
    signOutButton->addTarget(self, &PersonalDataViewController::signOut, ui::ControlEvent::TouchUpInside);
    view()->addSubview(signOutButton);
}

// The client blocks: the load runs on the screen's queue.
void PersonalDataViewController::loadUserInfo(const std::string& uid) {
    // The block holds the screen weakly and the user id by value, so a load still waiting in the
    // queue neither keeps a closed screen alive nor depends on who is signed in later.
    operationQueue_->addOperationWithBlock([weak = weakSelf(), uid] {
        GetUserCenterData client;
        auto reply = client.getuserinfo(uid);
        rt::DispatchQueue::main()->async(base::guard(
            weak, [reply = std::move(reply)](PersonalDataViewController& self) { self.userInfoAnswered(reply); }));
    });
}

void PersonalDataViewController::userInfoAnswered(const GetUserCenterData::Reply& reply) {
    const std::optional<std::string> message = errorMessageOf(reply);
    // Success needs a message that is present and empty. A lost reply, or one without a message,
    // opens the error panel with no text, and the form is not built.
    if (!message || !message->empty()) {
        requestError(message.value_or(""));
        return;
    }
    // The reply can be used without a check here, because a message was found in it. If it has no
    // "data", an empty dictionary is stored and the form opens with blank fields.
    const base::Dictionary* data = reply->findDictionary("data");
    dataDic_ = data ? *data : base::Dictionary();
    progress_->hide(ui::Animated::Yes);
    // The form comes last since its builders read the record from dataDic_ through valueOf.
    buildForm();
}

// ---- the form ----

std::string PersonalDataViewController::valueOf(const char* key) const {
    // A missing record, a missing key and a value that is not readable as text all give "", so the
    // builders need no checks of their own.
    return dataDic_ ? textOf(dataDic_->find(key)).value_or("") : std::string();
}

void PersonalDataViewController::buildForm() {
    const double width = kit::screenWidth();
    // A 35-point field in a 70-point row leaves 17.5 points on each side, so an offset of 18 puts
    // it almost exactly in the middle.
    const double fieldOffset = kit::statusBarOverlaps() ? 18 : 24;
    // These members, not the labels, are what save sends. Filling them from the record means that
    // a birthday or profession the user never touches goes back unchanged.
    year_ = valueOf("byear");
    month_ = valueOf("bmonth");
    day_ = valueOf("bday");
    strProfession_ = valueOf("vocation_id");
    buildHeader();

    // The rows follow the 140-point header in steps of 70, from 140 to 490, and alternate between
    // the greys 253 and 247. Each row is added before its field or buttons, which would otherwise
    // be hidden behind it.
    addRow(140, 253, "真实姓名:");
    tureName_ = addField(140 + fieldOffset, valueOf("realname"), ui::ReturnKeyType::Default);
    tureName_->setName("tureName");

    addRow(210, 247, "手机号码:");
    phoneNo_ = addField(210 + fieldOffset, valueOf("mobile"), ui::ReturnKeyType::Next);
    phoneNo_->setName("phoneNo");
    phoneNo_->setKeyboardType(ui::KeyboardType::NumbersAndPunctuation);
    // The mobile number is only shown here; the field cannot be edited, yet save still sends its
    // text with the rest of the record.
    phoneNo_->setEnabled(false);

    addRow(280, 253, "性  别:");
    seleBtn1_ = addRowButton(ui::Rect(width - 142, 280, 70, 70), kManTag);
    seleBtn1_->setName("man");
    seleBtn1_->setImage(ui::Image::imageNamed("User_info_man_unselected.png"), ui::ControlState::Normal);
    seleBtn1_->setImage(ui::Image::imageNamed("User_info_man_selected.png"), ui::ControlState::Selected);
    seleBtn2_ = addRowButton(ui::Rect(width - 70, 280, 70, 70), kWomanTag);
    seleBtn2_->setName("woman");
    seleBtn2_->setImage(ui::Image::imageNamed("User_info_woman_unselected.png"), ui::ControlState::Normal);
    seleBtn2_->setImage(ui::Image::imageNamed("User_info_woman_selected.png"), ui::ControlState::Selected);
    // The gender is read as text and then as a number: "01" or 1.0 is a man.
    const int gender = base::text::intValue(valueOf("gender"));
    // Any other number, such as 0 or 3, selects neither button and leaves isManOrWoman_ as it was.
    if (gender == 1 || gender == 2) chooseGender(gender);

    // addRow returns its label typed as a plain view, so the cast finds a label. Its 90 points are
    // too narrow for the whole birthday text, hence the wider frame, which stops where the arrow
    // begins.
    bothW_ = std::dynamic_pointer_cast<ui::Label>(addRow(350, 247, ""));
    bothW_->setName("BothW");
    bothW_->setFrame(ui::Rect(10, 350, width - 80, kRowHeight));
    bothW_->setText(builtBirthdayText(year_, month_, day_));
    auto arrow = ui::ImageView::create(ui::Rect(width - 70, 350, 70, 70));
    arrow->setImage(ui::Image::imageNamed("UserCenter_personalDetail_arrow.png"));
    mainView_->addSubview(arrow);
    // The clear button is added last and spans the row, so a tap on the text or on the arrow opens
    // the picker alike.
    addRowButton(ui::Rect(0, 350, width, kRowHeight), kBirthdayTag)->setName("birthdayRow");

    addRow(420, 253, "身份证号:");
    // The ID-card field sits 2 points lower in its row than the other two.
    peoId_ = addField(420 + fieldOffset + 2, valueOf("idcard"), ui::ReturnKeyType::Next);
    peoId_->setName("peoId");

    jopW_ = std::dynamic_pointer_cast<ui::Label>(addRow(490, 247, ""));
    jopW_->setName("jopW");
    jopW_->setFrame(ui::Rect(10, 490, width - 80, kRowHeight));
    // An id that professionName does not know leaves the part after the caption blank;
    // strProfession_ keeps the id all the same.
    jopW_->setText("职  业:        " + professionName(strProfession_));
    auto jobArrow = ui::ImageView::create(ui::Rect(width - 70, 490, 70, 70));
    jobArrow->setImage(ui::Image::imageNamed("UserCenter_personalDetail_arrow.png"));
    mainView_->addSubview(jobArrow);
    addRowButton(ui::Rect(0, 490, width, kRowHeight), kProfessionTag)->setName("professionRow");

    // The confirm button starts 8 points below the last row, which ends at 560. It shares the
    // rows' tap handler, and its tag leads to save.
    sureBtn_ = addRowButton(ui::Rect(20, 568, width - 40, 45), kConfirmTag);
    sureBtn_->setName("sure");
    sureBtn_->layer().setCornerRadius(2);
    sureBtn_->setBackgroundColor(kit::houseBlue());
    sureBtn_->setTitle("确 定", ui::ControlState::Normal);
    sureBtn_->setTitleColor(ui::Color::whiteColor(), ui::ControlState::Normal);
}

void PersonalDataViewController::buildHeader() {
    const double width = kit::screenWidth();
    auto self = sharedFromThis<PersonalDataViewController>();
    auto header = ui::View::create(ui::Rect(0, 0, width, 140));
    header->setName("header");
    header->setBackgroundColor(kit::houseBlue());
    mainView_->addSubview(header);

    headI_ = ui::ImageView::create(ui::Rect((width - 90) / 2, 10, 90, 90));
    headI_->setName("headI");
    // A radius of 45 on a 90-point square makes a circle, and the mask is needed for the picture
    // itself to be cut to it.
    headI_->layer().setCornerRadius(45);
    headI_->layer().setMasksToBounds(true);
    headI_->setUserInteractionEnabled(true);
    headI_->addGestureRecognizer(ui::TapGestureRecognizer::create(self, &PersonalDataViewController::clickChanghead));
    const auto placeholder = ui::Image::imageNamed(kDefaultAvatar);
    const std::string avatar = valueOf("avatar");
    // Without an address the default picture is final; with one it only stands in until the avatar
    // has loaded.
    if (avatar.empty()) {
        headI_->setImage(placeholder);
    } else {
        sdk::setImageWithURL(headI_, avatar, placeholder);
    }
    mainView_->addSubview(headI_);

    // The three background pieces start with empty frames, which layoutNickname fills in at the
    // end. They are added before the text field so that the nickname is drawn over them.
    userNieBg_ = ui::ImageView::create(ui::Rect());
    userNieBg_->setImage(ui::Image::imageNamed("User_info_account_bg_middle.png"));
    userNieBgLeft_ = ui::ImageView::create(ui::Rect());
    userNieBgLeft_->setImage(ui::Image::imageNamed("User_info_account_bg_left.png"));
    userNieBgRight_ = ui::ImageView::create(ui::Rect());
    userNieBgRight_->setImage(ui::Image::imageNamed("User_info_account_bg_right.png"));
    for (const auto& piece : {userNieBg_, userNieBgLeft_, userNieBgRight_}) mainView_->addSubview(piece);

    userNie_ = ui::TextField::create(ui::Rect((width - 220) / 2, 110, 220, 20));
    userNie_->setName("userNie");
    userNie_->setText(valueOf("uname"));
    userNie_->setFont(ui::Font::systemFontOfSize(14));
    userNie_->setTextColor(ui::Color::whiteColor());
    userNie_->setTextAlignment(ui::TextAlignment::Center);
    userNie_->setReturnKeyType(ui::ReturnKeyType::Done);
    // The nickname can be typed in only after changeNickname has enabled the field.
    userNie_->setEnabled(false);
    userNie_->setDelegate(std::weak_ptr<ui::TextFieldDelegate>(self));
    userNie_->addTarget(self, &PersonalDataViewController::layoutNickname, ui::ControlEvent::EditingChanged);
    mainView_->addSubview(userNie_);

    changeUserName_ = ui::Button::create(ui::Rect());
    changeUserName_->setName("change_userName");
    changeUserName_->setImage(ui::Image::imageNamed("User_info_edit_normal.png"), ui::ControlState::Normal);
    changeUserName_->setImage(ui::Image::imageNamed("User_info_edit_pressed.png"), ui::ControlState::Highlighted);
    changeUserName_->addTarget(self, &PersonalDataViewController::changeNickname, ui::ControlEvent::TouchUpInside);
    mainView_->addSubview(changeUserName_);
    // This has to be the last step: the layout reads the field's font and width and moves the
    // background pieces and the edit button, so all of them must exist.
    layoutNickname();
}

// The nickname's background hugs its text (at most the field's width); the
// edit button stands right of it.
void PersonalDataViewController::layoutNickname() { layoutNicknameFor(userNie_->text()); }

void PersonalDataViewController::layoutNicknameFor(const std::string& nickname) {
    const double width = kit::screenWidth();
    const double fieldWidth = userNie_->frame().size.width;
    // Capping at the field's 220 points keeps the button on a narrow screen: at a width of 320 it
    // then stands at 300 and ends at 316.
    const double text = std::min(ui::TextMetrics::sizeWithFont(nickname, userNie_->font()).width, fieldWidth);
    // On a screen 320 wide, a text of 100 points puts the middle piece at 110 to 210, the caps at
    // 95 and 210, and the edit button at 240.
    userNieBg_->setFrame(ui::Rect(width / 2 - text / 2, 105, text, 30));
    userNieBgLeft_->setFrame(ui::Rect(width / 2 - text / 2 - 15, 105, 15, 30));
    userNieBgRight_->setFrame(ui::Rect(width / 2 + text / 2, 105, 15, 30));
    changeUserName_->setFrame(ui::Rect(width / 2 + text / 2 + 30, 110, 16, 16));
}

// A 70-point row of that grey with its label at the left; returns the label.
std::shared_ptr<ui::View> PersonalDataViewController::addRow(double top, int grey, const char* label) {
    auto row = ui::View::create(ui::Rect(0, top, kit::screenWidth(), kRowHeight));
    row->setBackgroundColor(ui::Color::grey255(grey));
    mainView_->addSubview(row);
    auto title = ui::Label::create(ui::Rect(10, top, 90, kRowHeight));
    title->setText(label);
    title->setFont(ui::Font::systemFontOfSize(18));
    title->setTextColor(ui::Color::grey255(51));
    mainView_->addSubview(title);
    return title;
}

std::shared_ptr<ui::TextField> PersonalDataViewController::addField(double top, const std::string& text,
                                                                    ui::ReturnKeyType returnKey) {
    auto field = ui::TextField::create(ui::Rect(100, top, 200, 35));
    field->setText(text);
    field->setFont(ui::Font::systemFontOfSize(18));
    field->setReturnKeyType(returnKey);
    // As their delegate, the screen learns when a field starts editing and when its return key is
    // pressed, and tells the fields apart by address.
    field->setDelegate(std::weak_ptr<ui::TextFieldDelegate>(sharedFromThis<PersonalDataViewController>()));
    mainView_->addSubview(field);
    return field;
}

std::shared_ptr<ui::Button> PersonalDataViewController::addRowButton(ui::Rect frame, RowTag tag) {
    auto button = ui::Button::create(frame);
    // The buttons made here share one action, so the tag alone decides what a tap does; a new
    // button needs a tag of its own and a case in selectBirthday.
    button->setTag(tag);
    button->setBackgroundColor(ui::Color::clearColor());
    button->addTarget(sharedFromThis<PersonalDataViewController>(), &PersonalDataViewController::selectBirthday,
                      ui::ControlEvent::TouchUpInside);
    mainView_->addSubview(button);
    return button;
}

void PersonalDataViewController::selectBirthday(ui::Button& sender) {
    // Handles the gender buttons and the confirm button as well as the two picker rows. An unknown
    // tag does nothing.
    switch (sender.tag()) {
        case kBirthdayTag: openBirthdayPicker(); break;
        case kProfessionTag: openProfessionPicker(); break;
        case kConfirmTag: save(); break;
        case kManTag: chooseGender(1); break;
        case kWomanTag: chooseGender(2); break;
        default: break;
    }
}

void PersonalDataViewController::chooseGender(int gender) {
    // Setting both buttons from the one value keeps them from being selected together. The number
    // kept here, 1 for a man and 2 for a woman, is what save sends.
    seleBtn1_->setSelected(gender == 1);
    seleBtn2_->setSelected(gender == 2);
    isManOrWoman_ = gender;
}

// ---- keyboard and scrolling ----

void PersonalDataViewController::moveForm(double top, double height) {
    auto form = mainView_;
    // The top is in the view's coordinates and may be negative, which pushes the upper part of the
    // form out of sight behind the title bar.
    const ui::Rect frame(0, top, kit::screenWidth(), height);
    ui::View::animateWithDuration(kSlideSeconds, [form, frame] { form->setFrame(frame); });
}

// The frame must match the one viewDidLoad gives the form, or the form would come to rest
// somewhere else after its first edit.
void PersonalDataViewController::restForm() { moveForm(kFormTop, kit::screenHeight() - 64); }

// Ends the editing of the form's fields and slides the form back.
void PersonalDataViewController::endFormEditing() {
    // Without an edit under way the form is already at rest, so the slide is skipped.
    if (!now_is_edit_) return;
    if (tureName_) tureName_->resignFirstResponder();
    if (peoId_) peoId_->resignFirstResponder();
    restForm();
    now_is_edit_ = false;
}

void PersonalDataViewController::textFieldDidBeginEditing(ui::TextField& field) {
    now_is_edit_ = true;
    const double height = view()->bounds().size.height;
    // Lower fields need a higher lift to stay clear of the keyboard. With the form unscrolled, the
    // ID-card row at 420 moves from 470 in the view to 240. The nickname sits near the top and
    // needs no lift.
    if (&field == tureName_.get()) moveForm(-100, height);
    if (&field == peoId_.get()) moveForm(-180, height - 44);
}

bool PersonalDataViewController::textFieldShouldReturn(ui::TextField& field) {
    if (&field == tureName_.get()) {
        phoneNo_->becomeFirstResponder();
        // Ends editing in the whole view. This path leaves now_is_edit_ set, so opening a picker
        // afterwards still makes endFormEditing slide the form back.
        ui::endEditing(*view(), ui::Force::Yes);
        return true;
    }
    restForm();
    // The return key acts like a tap on the nickname's confirm button: isEdit_ is already true by
    // then, so changeNickname takes its sending branch.
    if (&field == userNie_.get()) changeNickname();
    field.resignFirstResponder();
    now_is_edit_ = false;
    return true;
}

void PersonalDataViewController::scrollViewDidEndDecelerating(ui::ScrollView&) {
    restForm();
    for (const auto& field : {tureName_, phoneNo_, peoId_}) {
        // The scroll view is there before the form, so a scroll during the load finds these fields
        // still null.
        if (field) field->resignFirstResponder();
    }
    now_is_edit_ = false;
}

// The form cannot be pulled below its top.
void PersonalDataViewController::scrollViewDidScroll(ui::ScrollView& scrollView) {
    // Setting the offset may call this method again, but at 0 the test fails and it ends there.
    if (scrollView.contentOffset().y < 0) scrollView.setContentOffset(ui::Point(0, 0));
}

// Each typed change lays the nickname's background out for the text it
// leaves; the change observer does the same until the view first goes.
bool PersonalDataViewController::shouldChangeCharactersInRange(ui::TextField& field, base::Range range,
                                                               const std::string& replacement) {
    // The screen is the delegate of the other fields too; their changes need no layout and are let
    // through.
    if (&field != userNie_.get()) return true;
    // The range counts characters (UTF-16 units) of the field's text.
    const std::string& current = field.text();
    std::string changed = current;
    // The field still holds the old text at this point, so the new one is put together here: in
    // "abcd", replacing two characters from position 1 with "X" gives "aXd". A range that starts
    // past the end leaves the text as it is.
    if (range.location <= base::text::utf16Length(current)) {
        changed = base::text::substringToIndex(current, range.location) + replacement +
                  base::text::substringFromIndex(current, range.end());
    }
    layoutNicknameFor(changed);
    // The change is always accepted; this method only measures and does not limit what is typed.
    return true;
}

void PersonalDataViewController::viewWillDisappear(bool animated) {
    kit::BaseScreen::viewWillDisappear(animated);
    sdk::AppAnalytics::endLogPageView(className());
    // The field is null if the record never loaded. Once the observer is gone,
    // shouldChangeCharactersInRange alone keeps the background fitted when the view comes back.
    if (userNie_) {
        userNie_->removeTarget(sharedFromThis<PersonalDataViewController>(), &PersonalDataViewController::layoutNickname,
                               ui::ControlEvent::EditingChanged);
    }
}

// ---- the nickname ----

void PersonalDataViewController::changeNickname() {
    // One button serves two steps, and isEdit_ tells which is next: the first tap opens the field
    // and returns, the second closes it and sends the name.
    if (!isEdit_) {
        // The field is enabled before it is asked to take the focus, since a disabled field cannot
        // become first responder.
        userNie_->setEnabled(true);
        changeUserName_->setImage(ui::Image::imageNamed("UserCenter_confirm_normal.png"), ui::ControlState::Normal);
        changeUserName_->setImage(ui::Image::imageNamed("UserCenter_confirm_pressed.png"),
                                  ui::ControlState::Highlighted);
        isEdit_ = true;
        userNie_->becomeFirstResponder();
        return;
    }
    changeUserName_->setImage(ui::Image::imageNamed("User_info_edit_normal.png"), ui::ControlState::Normal);
    changeUserName_->setImage(ui::Image::imageNamed("User_info_edit_pressed.png"), ui::ControlState::Highlighted);
    // The button and the field go back to their resting state before the request is made, so a
    // rename that fails also leaves the field closed.
    isEdit_ = false;
    userNie_->resignFirstResponder();
    userNie_->setEnabled(false);
    auto user = InforResource::signedInUser();
    const std::string nickname = userNie_->text();
    // An unchanged name sends nothing. Without a stored user there is nothing to compare with, and
    // the request goes out.
    if (user && user->nickname == std::optional<std::string>(nickname)) return;
    progress_->setLabelText(kRenamingText);
    progress_->show(ui::Animated::Yes);
    // The name is copied into the block because the field may be edited again before the queue
    // reaches this request.
    operationQueue_->addOperationWithBlock([weak = weakSelf(), uid = InforResource::signedInUserId(), nickname] {
        GetUserCenterData client;
        auto reply = client.getUcenterUpdateNimane(uid, nickname);
        rt::DispatchQueue::main()->async(
            base::guard(weak, [reply = std::move(reply), nickname](PersonalDataViewController& self) {
                self.nicknameAnswered(reply, nickname);
            }));
    });
}

void PersonalDataViewController::nicknameAnswered(const GetUserCenterData::Reply& reply,
                                                  const std::string& nickname) {
    // A code that is no text or number (null, a list) reads as missing, as
    // no code at all does: the message decides.
    const std::optional<std::string> code = reply ? textOf(reply->find("errorCode")) : std::nullopt;
    // Any code other than "0" ends the rename with no message at all; the error panel is reached
    // only when the code is "0" or missing.
    if (code && *code != "0") {
        progress_->hide(ui::Animated::Yes);
        return;
    }
    const std::optional<std::string> message = errorMessageOf(reply);
    if (message && message->empty()) {
        progress_->hide(ui::Animated::Yes);
        sdk::Toast::show(kRenamedToast);
        // The stored user gets the name that was sent, not what the field holds by now.
        // changeNickname compares with this record, so it must change only after the service has
        // agreed.
        Util::setPersonalInfoValue(base::Value(nickname), "nickname");
        return;
    }
    requestError(message.value_or(""));
}

// ---- the birthday and the profession ----

void PersonalDataViewController::openBirthdayPicker() {
    endFormEditing();
    // The flag stays set until removePickerView clears it, so further taps on the row do not stack
    // a second picker.
    if (isShowPicker_) return;
    auto self = sharedFromThis<PersonalDataViewController>();
    birthdayPicker_ = BirthdayPicker::initWithTitle(kPickerTitle, std::weak_ptr<ui::ActionSheetDelegate>(self));
    if (birthdayPicker_) {
        birthdayPicker_->showInView(view());
        birthdayPicker_->setDelegatee(std::weak_ptr<cancelPickerDelegate>(self));
    }
    isShowPicker_ = true;
}

void PersonalDataViewController::clickedButtonAtIndex(ui::ActionSheet& sheet, long index) {
    // The callback receives a general sheet, so anything but the birthday picker is ignored.
    // Button 0 leaves the date as it was.
    auto* picker = dynamic_cast<BirthdayPicker*>(&sheet);
    if (picker == nullptr || index == 0) return;
    const YearAndMonthAndDay& value = picker->birthdayV();
    year_ = value.year;
    month_ = value.month;
    day_ = value.day;
    // Only the members and the label change here; the service hears of the new date when the user
    // confirms the form.
    bothW_->setText("出生日期：" + year_ + "-" + month_ + "-" + day_);
}

void PersonalDataViewController::removePickerView() {
    isShowPicker_ = false;
    // Letting go of the picker lets the next opening make a new one.
    birthdayPicker_.reset();
}

// Each opening adds a fresh bar and picker to the panel, over the earlier
// ones, so the picker starts at its first row.
void PersonalDataViewController::openProfessionPicker() {
    endFormEditing();
    const double width = kit::screenWidth();
    const double height = view()->bounds().size.height;
    auto self = sharedFromThis<PersonalDataViewController>();
    // The panel itself is made once for each loaded view and parked at the view's full height,
    // below the edge, ready to slide up.
    if (!profession_) {
        profession_ = ui::View::create(ui::Rect(0, height, width, kProfessionPanelHeight));
        profession_->setName("profession");
        view()->addSubview(profession_);
    }

    auto bar = ui::ImageView::create(ui::Rect(0, 0, width, 44));
    bar->setImage(ui::Image::imageNamed("bg_023@2x.png"));
    bar->setUserInteractionEnabled(true);
    profession_->addSubview(bar);
    auto title = ui::Label::create(ui::Rect(0, 0, width, 44));
    title->setText("职   业");
    title->setFont(ui::Font::systemFontOfSize(14));
    title->setTextColor(ui::Color::whiteColor());
    title->setTextAlignment(ui::TextAlignment::Center);
    bar->addSubview(title);
    auto back = ui::Button::create(ui::Rect(10, 1, 42, 42));
    back->setName("professionBack");
    back->setImage(ui::Image::imageNamed("btn_021.png"), ui::ControlState::Normal);
    back->addTarget(self, &PersonalDataViewController::professionBack, ui::ControlEvent::TouchUpInside);
    bar->addSubview(back);
    auto confirm = ui::Button::create(ui::Rect(width - 52, 1, 42, 42));
    confirm->setName("professionConfirm");
    confirm->setImage(ui::Image::imageNamed("btn_020.png"), ui::ControlState::Normal);
    confirm->addTarget(self, &PersonalDataViewController::professionConfirm, ui::ControlEvent::TouchUpInside);
    bar->addSubview(confirm);

    // The picker fills the panel below the 44-point bar and ends at 198. The member always refers
    // to the newest picker, the one on top, which is what professionConfirm reads.
    pickerViewPro_ = ui::PickerView::create(ui::Rect(0, 44, width, 154));
    pickerViewPro_->setName("pickerView_pro");
    pickerViewPro_->setBackgroundColor(ui::Color::grey255(100));
    pickerViewPro_->setShowsSelectionIndicator(true);
    pickerViewPro_->setDataSource(std::weak_ptr<ui::PickerViewDataSource>(self));
    pickerViewPro_->setDelegate(std::weak_ptr<ui::PickerViewDelegate>(self));
    profession_->addSubview(pickerViewPro_);
    slideProfessionPanel(height - kProfessionPanelHeight);
}

void PersonalDataViewController::slideProfessionPanel(double top) {
    auto panel = profession_;
    // Starting from the current frame and changing only y keeps the panel's width and height
    // through the slide.
    ui::Rect frame = panel->frame();
    frame.origin.y = top;
    ui::View::animateWithDuration(kPanelSlideSeconds, [panel, frame] { panel->setFrame(frame); });
}

// Closing only moves the panel down; the panel and its pickers stay in the view, and
// strProfession_ is not touched.
void PersonalDataViewController::professionBack() { slideProfessionPanel(view()->bounds().size.height); }

void PersonalDataViewController::professionConfirm() {
    professionBack();
    const long row = pickerViewPro_->selectedRowInComponent(0);
    // The row is checked before it is used as an index, since a picker can report a negative row
    // when nothing is selected; the old profession then stays.
    if (row < 0 || row >= static_cast<long>(myPickerData().size())) return;
    // Ids start at one, so row 0 is stored as "1", which professionName turns back into the same
    // first name.
    strProfession_ = std::to_string(row + 1);
    jopW_->setText("职  业:       " + myPickerData()[static_cast<std::size_t>(row)]);
}

long PersonalDataViewController::numberOfRowsInComponent(ui::PickerView&, long) {
    // The count comes from the same list that titleForRow and professionConfirm index, so the rows
    // and the names cannot drift apart.
    return static_cast<long>(myPickerData().size());
}

std::optional<std::string> PersonalDataViewController::titleForRow(ui::PickerView&, long row, long) {
    if (row < 0 || row >= static_cast<long>(myPickerData().size())) return std::nullopt;
    return myPickerData()[static_cast<std::size_t>(row)];
}

// The rows: centred bold labels that shrink to fit.
std::shared_ptr<ui::View> PersonalDataViewController::viewForRow(ui::PickerView& picker, long row, long component,
                                                                 std::shared_ptr<ui::View>) {
    // The view offered for reuse is ignored. A row outside the list gets an empty label, because
    // its title is nothing.
    return account_frame::pickerRowLabel(picker, component, titleForRow(picker, row, component).value_or(""));
}

// ---- saving ----

// The whole record in one update, on a thread of its own.
void PersonalDataViewController::save() {
    progress_->setLabelText(kSavingText);
    progress_->show(ui::Animated::Yes);
    // The texts and members are copied on the main thread before the new one starts, so the thread
    // touches no views and later typing does not alter this save. It does not wait for a rename in
    // operationQueue_.
    rt::Thread::detach([weak = weakSelf(), uid = InforResource::signedInUserId(), mobile = phoneNo_->text(),
                        realName = tureName_->text(), gender = std::to_string(isManOrWoman_), year = year_,
                        month = month_, day = day_, idCard = peoId_->text(), job = strProfession_] {
        GetUserCenterData client;
        auto reply = client.updateuserinfo(uid, mobile, realName, gender, year, month, day, idCard, job);
        rt::DispatchQueue::main()->async(base::guard(
            weak, [reply = std::move(reply)](PersonalDataViewController& self) { self.saveAnswered(reply); }));
    });
}

void PersonalDataViewController::saveAnswered(const GetUserCenterData::Reply& reply) {
    // On a failure there is nothing more to do: replySucceeded has shown the error or has already
    // closed the screen, and closing it again here could pop the screen underneath.
    if (!replySucceeded(reply)) return;
    sdk::Toast::show(kSavedToast);
    popSuperView();
}

// A save's or an upload's reply: true for a success (the HUD hidden). The
// service ends the screen with "errorCode" 1, whose message is shown first
// so that the refusal does not pass for a success; any other failure shows
// the error panel.
bool PersonalDataViewController::replySucceeded(const GetUserCenterData::Reply& reply) {
    progress_->hide(ui::Animated::Yes);
    // The code is tested before the message because a refusal may carry an empty message, which
    // the test further down would take for a success.
    if (refusedWithCodeOne(reply)) {
        if (auto message = errorMessageOf(reply); message && !message->empty()) sdk::Toast::show(*message);
        popSuperView();
        return false;
    }
    const std::optional<std::string> message = errorMessageOf(reply);
    if (message && message->empty()) return true;
    // A missing reply or message ends here as well, with a panel that has no text.
    requestError(message.value_or(""));
    return false;
}

// ---- signing out ----

void PersonalDataViewController::signOut() {
    auto alert = ui::AlertView::create("提示", "是否退出登录?", std::weak_ptr<ui::AlertViewDelegate>(weakSelf()),
                                       "取消", {"确定"});
    alert->show();
}

void PersonalDataViewController::clickedButtonAtIndex(ui::AlertView&, long index) {
    // The cancel button has index 0, so only the second button signs out.
    if (index == 1) confirmSignOut();
}

// Forgets the user on this device (with the social accounts bound for
// sharing) and unbinds the push identity from the user; the unbinding needs
// the push service's user id and is skipped without one. When the device
// cannot forget the user (a full disk), the user stays signed in, is told,
// and stays on the screen to try again.
void PersonalDataViewController::confirmSignOut() {
    // The id has to be read before logOut forgets the user, since the push unbinding further down
    // still needs it.
    const std::string uid = InforResource::signedInUserId();
    if (!InforResource::logOut()) {
        ui::AlertView::create("提示", InforResource::kSignOutFailedMessage, {}, "确定")->show();
        return;
    }
    // The user centre's cached data goes only after logOut has worked, so a failed sign-out leaves
    // it in place.
    fnd::UserDefaults::standardUserDefaults()->removeObjectForKey(UserCenterViewController::kCacheKey);
    const std::string pushUserId = sdk::ChannelPushService::getUserId();
    if (!pushUserId.empty()) {
        base::Dictionary body{{"user_id", pushUserId}, {"uid", uid}};
        // The reply is not used.
        rt::Thread::detach([body = std::move(body)] { NewPublicNetWorkClass().sendCancelBindInformation(body); });
    }
    SocialSignOut::run();
    popSuperView();
}

void PersonalDataViewController::popSuperView() {
    // Does nothing when the screen is not in a navigation controller. The back button, a finished
    // sign-out, a successful save and a refusal with code 1 all leave this way.
    if (auto navigation = navigationController()) navigation->popViewControllerAnimated(ui::Animated::Yes);
}

// ---- the error panel ----

void PersonalDataViewController::requestError(const std::string& message) {
    // The HUD is null when the screen opened without a network, hence the check.
    if (progress_) progress_->hide(ui::Animated::Yes);
    // The panel is centred across the screen: at a width of 320 its 220 points start at 50.
    errorPanel_.show(*view(), ui::Rect((kit::screenWidth() - 220) / 2, 180, 220, 150), kTitle, message,
                     std::weak_ptr<showErrorDelegate>(weakSelf()));
}

// Only the panel goes away; the screen stays open, with whatever the user had entered in the form.
void PersonalDataViewController::backToMainUI() { errorPanel_.fadeOut(); }
