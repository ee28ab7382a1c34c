/*
 * Takes an electricity account number from the user, checks it against the rows remembered on the
 * device, and passes it on or offers to bind it first. On loading, the newest remembered row
 * prefills the field; when there are none, a signed-in user's bindings are fetched on a detached
 * thread and stored from the main thread. The query button leads either straight to handOn or
 * through the bind question, whose answer arrives in clickedButtonAtIndex. Background work gets
 * copied strings, and only the reply to the fetch reaches back to the screen, through a weak
 * pointer.
 */
#include "app/utilities/electricity/account/ElectrictyLogViewController.h"

#include "app/requests/NewPublicNetWorkClass.h"
#include "app/util/Util.h"
#include "app/util/Utility.h"
#include "app/utilities/ElectricGridAccountCache.h"
#include "app/utilities/UtilitiesUser.h"
#include "app/utilities/WeatherModels.h"
#include "app/utilities/electricity/account/BudingViewController.h"
#include "app/utilities/electricity/grid/DetailHeader.h"
#include "app/utilities/electricity/grid/GridChannel.h"
#include "app/utilities/electricity/requests/ElectricityDeviceBinding.h"
#include "app/utilities/electricity/screens/ElectrictyBaseViewController.h"
#include "platform/base/Text.h"
#include "platform/runloop/Dispatch.h"
#include "platform/runloop/Perform.h"
#include "platform/runloop/Thread.h"
#include "platform/sdk/analytics/AppAnalytics.h"
#include "platform/ui/views/Button.h"
#include "platform/ui/views/ImageView.h"
#include "platform/ui/views/Label.h"

namespace {

// Index of "确定" in the bind question: the cancel title "取消" takes 0, so the first other title is
// 1. Every other index counts as declining.
constexpr long kBindAnswerIndex = 1;

// The rows the device keeps for the current user, oldest first.
base::Array rememberedRows() {
    // No answer from the cache counts as an empty list, so callers need only test for emptiness.
    // The key is read on each call, so the rows belong to whoever is the current user at that
    // moment.
    return ElectricGridAccountCache().queryuserHistoryMessage(UtilitiesUser::key()).value_or(base::Array{});
}

}  // namespace

// The constructor is private, which rules out make_shared; the new object goes straight into the
// shared pointer that sharedFromThis relies on later.
std::shared_ptr<ElectrictyLogViewController> ElectrictyLogViewController::initWithNibName(std::string nibName) {
    return std::shared_ptr<ElectrictyLogViewController>(new ElectrictyLogViewController(std::move(nibName)));
}

// Builds the bar and the panel before looking at the remembered rows, because the prefill writes
// to userNumber_, which buildInputPanel creates.
void ElectrictyLogViewController::viewDidLoad() {
    ui::ViewController::viewDidLoad();
    view()->setBackgroundColor(ui::Color::rgb255(248, 248, 248));
    auto self = sharedFromThis<ElectrictyLogViewController>();
    auto bar = addElectricityTitleBar(*view(), {60, 20, 200, 44});
    bar.title->setText("户号绑定");
    headBg_ = bar.background;
    backBtn_ = bar.back;
    backBtn_->addTarget(self, &ElectrictyLogViewController::backBtnSelect, ui::ControlEvent::TouchUpInside);

    myBudingButton_ = ui::Button::buttonWithType(ui::ButtonType::Custom);
    myBudingButton_->setName("bindBtn");
    myBudingButton_->setFrame({235, 20, 75, 44});
    myBudingButton_->setTitle("我的绑定", ui::ControlState::Normal);
    myBudingButton_->setTitleColor(ui::Color::rgb255(77, 188, 230), ui::ControlState::Normal);
    myBudingButton_->titleLabel()->setFont(ui::Font::fontWithName("Arial", 15));
    myBudingButton_->addTarget(self, &ElectrictyLogViewController::myBindingButtonPressed,
                               ui::ControlEvent::TouchUpInside);
    view()->addSubview(myBudingButton_);
    // Both members share one button, so a change made through either accessor shows in the other.
    bindBtn_ = myBudingButton_;

    // The title and the right-hand button end at 20 + 44 = 64, so the panel starts 2 points below
    // them.
    buildInputPanel(66);
    // The bar's picture stays at the layout's top, 20 points below the
    // status bar.
    electricity::layOutUnderStatusBar(*view(), nullptr);

    // With the oldest row first, back() is the number remembered last. The early return means the
    // server is asked only when the device has no rows.
    userList_ = rememberedRows();
    if (!userList_.empty()) {
        // Only a stored text prefills the field; a row without an account
        // leaves it empty.
        const std::string* last = userList_.back().findString("UserAccount");
        userNumber_->setText(last ? *last : std::string());
        return;
    }
    const std::string key = UtilitiesUser::key();
    // The reply goes to the device cache and userList_; it does not fill the text field.
    if (UtilitiesUser::isSignedIn(key)) getElectrictyBudingWithData(key);
}

// The backdrop is added to the panel first, so the caption, the field and the button lie over it.
void ElectrictyLogViewController::buildInputPanel(double top) {
    mainView_ = ui::View::create({0, top, 320, 190});
    mainView_->setName("mainView");
    view()->addSubview(mainView_);
    auto& mainView = mainView_;
    bg1_ = ui::ImageView::create(mainView->bounds());
    bg1_->setName("bg1");
    mainView->addSubview(bg1_);

    auto caption = ui::Label::create({20, 20, 60, 44});
    caption->setText("户号:");
    caption->setFont(ui::Font::systemFontOfSize(16));
    mainView->addSubview(caption);

    userNumber_ = ui::TextField::create({80, 27, 220, 30});
    userNumber_->setName("userNumber");
    userNumber_->setPlaceholder("请输入10位户号");
    userNumber_->setBorderStyle(ui::TextBorderStyle::RoundedRect);
    userNumber_->setFont(ui::Font::systemFontOfSize(15));
    userNumber_->setClearButtonMode(ui::TextFieldViewMode::WhileEditing);
    userNumber_->setReturnKeyType(ui::ReturnKeyType::Done);
    userNumber_->setAutocorrectionType(ui::TextAutocorrectionType::No);
    // The screen owns the field, so the field gets only a weak pointer back; a strong one would
    // keep both alive.
    userNumber_->setDelegate(std::weak_ptr<ui::TextFieldDelegate>(sharedFromThis<ElectrictyLogViewController>()));
    mainView->addSubview(userNumber_);

    sureButton_ = ui::Button::buttonWithType(ui::ButtonType::Custom);
    sureButton_->setName("sureButton");
    sureButton_->setFrame({20, 90, 280, 44});
    sureButton_->setTitle("查询", ui::ControlState::Normal);
    sureButton_->setBackgroundColor(ui::Color::rgb255(87, 189, 235));
    sureButton_->addTarget(sharedFromThis<ElectrictyLogViewController>(), &ElectrictyLogViewController::loginBtnSelect,
                           ui::ControlEvent::TouchUpInside);
    mainView->addSubview(sureButton_);
}

void ElectrictyLogViewController::viewWillAppear(bool animated) {
    ui::ViewController::viewWillAppear(animated);
    // The same name must be passed in viewDidDisappear, so that the end of the page view matches
    // its beginning.
    sdk::AppAnalytics::beginLogPageView(kClassName);
}

void ElectrictyLogViewController::viewDidDisappear(bool animated) {
    ui::ViewController::viewDidDisappear(animated);
    sdk::AppAnalytics::endLogPageView(kClassName);
}

// Runs the exchange on a detached thread and hands the reply to the main thread. Both closures
// carry their own copy of userId, so the bindings are stored under the user who was asked about,
// even if another has signed in meanwhile.
void ElectrictyLogViewController::getElectrictyBudingWithData(const std::string& userId) {
    std::weak_ptr<ElectrictyLogViewController> weak = sharedFromThis<ElectrictyLogViewController>();
    rt::Thread::detach([weak, userId] {
        auto reply = NewPublicNetWorkClass().getElectrictyBudingData(Utility::signedUserBody(userId));
        rt::DispatchQueue::main()->async(
            [weak, userId, reply] { finishRequestElectrictyBudingData(weak, userId, reply); });
    });
}

// An empty optional means a missing or refused reply, while an accepted reply without a "data"
// array gives an empty list, so callers can tell a failure from a user without bindings. The
// result holds the server's records unfiltered: for one record with a number and one without, one
// row is stored but two records are returned.
std::optional<base::Array> rememberServerBindings(const std::string& userId,
                                                  const std::optional<base::Value>& reply) {
    // The user-record service's success: code "0" and an empty message.
    if (!isAcceptedWeatherReply(reply)) return std::nullopt;
    const base::Array* records = reply->findArray("data");
    base::Array bindings = records ? *records : base::Array{};
    ElectricGridAccountCache store;
    for (const base::Value& record : bindings) {
        // A record without a number (or no record at all) gives no row: its
        // missing value would otherwise be remembered as the text "<null>".
        const base::Value& account = record.get("account");
        if (!account.isString() && !account.isNumber()) continue;
        // The pair is number first, then user, the same order as in clickedButtonAtIndex. A
        // numeric account is turned into text, since isRemembered compares text.
        store.insertUserHistoryArray(base::Array{base::Value(account.stringValue()), base::Value(userId)});
    }
    return bindings;
}

void ElectrictyLogViewController::finishRequestElectrictyBudingData(
    const std::weak_ptr<ElectrictyLogViewController>& screen, const std::string& userId,
    const std::optional<base::Value>& reply) {
    auto bindings = rememberServerBindings(userId, reply);
    if (!bindings) return;
    // The rows are already stored here; the lock only decides whether an open screen takes the
    // list. It holds server records keyed by "account", not device rows keyed by "UserAccount".
    if (auto self = screen.lock()) self->userList_ = std::move(*bindings);
}

// Reads the rows afresh, because the bindings list can remove some and a server reply can add some
// while this screen is open. The comparison is by exact text, and a row without a text
// "UserAccount" never matches.
bool ElectrictyLogViewController::isRemembered(const std::string& accountNumber) {
    userList_ = rememberedRows();
    for (const base::Value& row : userList_) {
        if (const std::string* stored = row.findString("UserAccount"); stored && *stored == accountNumber) return true;
    }
    return false;
}

void ElectrictyLogViewController::loginBtnSelect(ui::Button&) {
    const std::string accountNumber = userNumber_->text();
    // Counts UTF-16 units, not bytes: ten digits give 10, and so do ten common Chinese characters,
    // although they take 30 bytes in UTF-8. An empty field gives 0 and ends at the alert.
    if (base::text::utf16Length(accountNumber) != kAccountNumberLength) {
        Util::showAlertMessage(kWrongLengthMessage);
        return;
    }
    if (isRemembered(accountNumber)) {
        handOn(accountNumber);
        return;
    }
    // Nothing is stored or sent yet. The number stays in the field, where clickedButtonAtIndex
    // reads it again.
    ui::AlertView::create("消息", kBindQuestion,
                          std::weak_ptr<ui::AlertViewDelegate>(sharedFromThis<ElectrictyLogViewController>()), "取消",
                          {"确定"})
        ->show();
}

void ElectrictyLogViewController::clickedButtonAtIndex(ui::AlertView&, long index) {
    const std::string accountNumber = userNumber_->text();
    if (index == kBindAnswerIndex) {
        const std::string key = UtilitiesUser::key();
        // The user-record service binds numbers to a user: nobody signed
        // in, nothing goes there; the device still remembers the number.
        if (UtilitiesUser::isSignedIn(key)) sendInforAdvertisementData(accountNumber);
        // Does not wait for the request started above, so the number is remembered whatever the
        // service answers.
        ElectricGridAccountCache().insertUserHistoryArray(base::Array{accountNumber, key});
        handOn(accountNumber);
        return;
    }
    // Declining bypasses handOn, so the number reaches the overview without being remembered and
    // without a device binding being scheduled.
    if (diffID_ == kFromAccountOverview) GridChannel::postReload(accountNumber);
    dismissViewControllerAnimated(ui::Animated::Yes);
}

// The user key is captured on the calling thread before the detach, so a later change of user does
// not alter whom the number is bound to. The reply is not read.
void ElectrictyLogViewController::sendInforAdvertisementData(const std::string& accountNumber) {
    rt::Thread::detach([accountNumber, userId = UtilitiesUser::key()] {
        base::Dictionary body{{"account", accountNumber}};
        for (const auto& [name, value] : Utility::signedUserBody(userId)) body.set(name, value);
        NewPublicNetWorkClass().sendElectrictyBudingData(body);
    });
}

// Reached with a number already remembered as well as with a new one, so the device binding is
// sent again each time a remembered number is used.
void ElectrictyLogViewController::handOn(const std::string& accountNumber) {
    // The delayed call keeps the screen until it has run, so the device
    // binding is made although the screen is closing.
    rt::performAfterDelay(
        sharedFromThis<ElectrictyLogViewController>(), "useSoftRecord",
        [](ElectrictyLogViewController& self) { self.useSoftRecord(); }, kDeviceBindingDelay);
    if (diffID_ == kFromAccountOverview) GridChannel::postReload(accountNumber);
    dismissViewControllerAnimated(ui::Animated::Yes);
}

// Reads the field when the delayed call runs, not when it was scheduled. The text is copied before
// the detach, so the new thread does not touch the field.
void ElectrictyLogViewController::useSoftRecord() {
    rt::Thread::detach([accountNumber = userNumber_->text()] { postDatas(accountNumber); });
}

void ElectrictyLogViewController::postDatas(const std::string& accountNumber) {
    ElectricityDeviceBinding::bind(Utility::macaddress(), accountNumber);
}

// Only fills the field; the user still has to press the query button before the number is checked
// or handed on.
void ElectrictyLogViewController::ChangetextField(const std::string& accountNumber) {
    userNumber_->setText(accountNumber);
}

// The list holds this screen weakly and returns the picked number through ChangetextField.
void ElectrictyLogViewController::myBindingButtonPressed(ui::Button&) {
    auto list = BudingViewController::create();
    list->setDelegate(std::weak_ptr<ToChangeOperationDelegate>(sharedFromThis<ElectrictyLogViewController>()));
    presentViewController(list, ui::Animated::Yes);
}

// Leaves without posting a reload or scheduling a binding, so the overview keeps the number it
// had.
void ElectrictyLogViewController::backBtnSelect(ui::Button&) { dismissViewControllerAnimated(ui::Animated::Yes); }
