#include "app/account/signin/UserCenterViewController.h"

#include "app/account/record/InforResource.h"
#include "app/account/signin/AccountReplyValues.h"
#include "app/account/signin/NewLoginViewController.h"
#include "app/kit/frame/BaseScreenBuilders.h"
#include "app/kit/frame/FrameMetrics.h"
#include "app/kit/nav/ScreenTable.h"
#include "app/network/CheckNetwork.h"
#include "app/network/QVHTTPRequestEngine.h"
#include "app/util/Util.h"
#include "platform/base/Guard.h"
#include "platform/base/Text.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/runloop/Dispatch.h"
#include "platform/runloop/OperationQueue.h"
#include "platform/sdk/analytics/AppAnalytics.h"
#include "platform/sdk/imagecache/WebImageViews.h"
#include "platform/sdk/toast/Toast.h"
#include "platform/ui/controllers/NavigationController.h"
#include "platform/ui/gestures/GestureRecognizer.h"
#include "platform/ui/image/Image.h"
#include "platform/ui/views/Button.h"
#include "platform/ui/views/ImageView.h"
#include "platform/ui/views/Label.h"

namespace {

constexpr const char* kFavouritesTitle = "我的收藏";
constexpr const char* kSecurityTitle = "安全中心";
constexpr const char* kBillsTitle = "我的账单";
constexpr double kCentreRowHeight = 45;

using account_reply::textOf;

ui::Color rowTextGrey() { return ui::Color::grey255(51); }

}  // namespace

std::shared_ptr<UserCenterViewController> UserCenterViewController::init() {
    return std::shared_ptr<UserCenterViewController>(new UserCenterViewController());
}

std::shared_ptr<UserCenterViewController> UserCenterViewController::initWithNibName(const std::string&) {
    return init();
}

// ---- the views ----

void UserCenterViewController::viewDidLoad() {
    kit::BaseScreen::viewDidLoad();
    operationQueue_ = rt::OperationQueue::create();
    operationQueue_->setMaxConcurrentOperationCount(1);
    account_frame::extendUnderStatusBar(*view());
    view()->setBackgroundColor(ui::Color::grey255(247));
    // The avatar and the name are made the first time a view of this screen
    // is filled: a view loaded again (after a memory warning under a pushed
    // screen) makes its own rather than updating the last view's.
    upView_.reset();
    userHead_.reset();
    userName_.reset();
    buildHeader();
    progress_ = ProgressPanel::initWithDiscloseView(view());
    progress_->setLabelText(kit::kLoadingText);
    view()->addSubview(progress_);
    // The bills are asked for whenever a user is signed in, offline too: a
    // request that cannot go out fails and leaves the list empty.
    if (auto user = InforResource::signedInUser()) loadOrderList(user->userId);
    showUserInfo();
}

// The bills row hands this list on; a failed fetch leaves it empty.
void UserCenterViewController::loadOrderList(const std::string& uid) {
    QVHTTPRequestEngine::getInstance()->getUserCenterOrderList(
        uid,
        base::guard(weakSelf(),
                    [](UserCenterViewController& self, const QVHTTPRequestOperation::Pointer&,
                       const QVHTTPRequestOperation::ResponseObject& reply) {
                        const base::Array* list = reply ? reply->findArray("data") : nullptr;
                        self.orderList_ = list ? *list : base::Array();
                    }),
        [](const QVHTTPRequestOperation::Pointer&, const fnd::Error&) {});
}

void UserCenterViewController::viewWillAppear(bool animated) {
    kit::BaseScreen::viewWillAppear(animated);
    sdk::AppAnalytics::beginLogPageView(className());
    dicForInfo_.reset();
    showUserInfo();
}

void UserCenterViewController::viewWillDisappear(bool animated) {
    kit::BaseScreen::viewWillDisappear(animated);
    sdk::AppAnalytics::endLogPageView(className());
}

void UserCenterViewController::buildHeader() {
    const double width = kit::screenWidth();
    auto self = sharedFromThis<UserCenterViewController>();
    auto picture = ui::ImageView::create(ui::Rect(0, -20, width, startHight_ + 20));
    picture->setName("headerPicture");
    picture->setImage(ui::Image::imageNamed("bg_usercenter_960.jpg"));
    picture->setUserInteractionEnabled(true);
    view()->addSubview(picture);

    auto title = kit::makeBarTitle(ui::Rect(0, 20, width, 50));
    title->setName("title");
    title->setText(kTitle);
    picture->addSubview(title);

    auto back = kit::makeBarButton("back", ui::Rect(0, 23, 50, 44), "Public-BackBtn.png", "Public-BackBtnON.png");
    back->setHidden(false);
    back->addTarget(self, &UserCenterViewController::popSuperView, ui::ControlEvent::TouchUpInside);
    picture->addSubview(back);

    auto more = kit::makeBarButton("more", ui::Rect(width - 50, 25, 40, 40), "UserCenter_more_normal.png",
                                   "UserCenter_more_pressed.png");
    more->setHidden(false);
    more->setTag(kMoreTag);
    more->addTarget(self, &UserCenterViewController::clickBtnEvent, ui::ControlEvent::TouchUpInside);
    picture->addSubview(more);
}

// The avatar and the name, made once; later builds update them.
void UserCenterViewController::buildContent() {
    const double width = kit::screenWidth();
    if (!upView_) {
        upView_ = ui::View::create(ui::Rect(0, 50, width, startHight_ - 50));
        upView_->setName("upView");
        view()->addSubview(upView_);

        userHead_ = ui::ImageView::create(ui::Rect((width - 70) / 2, startHight_ - 175, 70, 70));
        userHead_->setName("UserHead");
        userHead_->layer().setCornerRadius(35);
        userHead_->layer().setMasksToBounds(true);
        userHead_->setUserInteractionEnabled(true);
        userHead_->addGestureRecognizer(ui::TapGestureRecognizer::create(
            sharedFromThis<UserCenterViewController>(), &UserCenterViewController::clickImageEGO));
        upView_->addSubview(userHead_);

        userName_ = ui::Label::create(ui::Rect((width - 200) / 2, startHight_ - 95, 200, 20));
        userName_->setName("userName");
        userName_->setTextAlignment(ui::TextAlignment::Center);
        userName_->setTextColor(ui::Color::whiteColor());
        userName_->setFont(ui::Font::systemFontOfSize(18));
        upView_->addSubview(userName_);
    }
    const std::optional<std::string> avatar =
        dicForInfo_ ? textOf(dicForInfo_->find("avatar")) : std::optional<std::string>();
    const auto placeholder = ui::Image::imageNamed(kDefaultAvatar);
    if (avatar && !avatar->empty()) {
        sdk::setImageWithURL(userHead_, *avatar, placeholder);
    } else {
        sdk::cancelCurrentImageLoad(*userHead_);
        userHead_->setImage(placeholder);
    }
    showName();
    buildRows();
}

// An empty "uname" is the user's name as the service gives it and shows as
// it is; only a missing one reads "未登录".
void UserCenterViewController::showName() {
    const std::optional<std::string> name =
        dicForInfo_ ? textOf(dicForInfo_->find("uname")) : std::optional<std::string>();
    userName_->setText(name.value_or(kSignedOutName));
}

// Each build lays a new panel over the last one, in the same place.
void UserCenterViewController::buildRows() {
    rowsPanel_ = ui::View::create(ui::Rect(0, startHight_ + 10, kit::screenWidth(), 3 * kCentreRowHeight));
    rowsPanel_->setName("rows");
    rowsPanel_->setBackgroundColor(ui::Color::whiteColor());
    view()->addSubview(rowsPanel_);
    addRow(0, "个人中心_10.png", kFavouritesTitle, kFavouritesTag, false);
    addRow(kCentreRowHeight, "个人中心_15.png", kSecurityTitle, kSecurityTag, false);
    addRow(2 * kCentreRowHeight, "个人中心_12.png", kBillsTitle, kBillsTag, true);
}

void UserCenterViewController::addRow(double top, const char* icon, const char* title, ButtonTag tag, bool lastRow) {
    const double width = kit::screenWidth();
    auto image = ui::ImageView::create(ui::Rect(15, top + 5, 30, 30));
    image->setImage(ui::Image::imageNamed(icon));
    rowsPanel_->addSubview(image);

    auto label = ui::Label::create(ui::Rect(60, top + 5, 100, 30));
    label->setName(std::string(title) + ".label");
    label->setText(title);
    label->setTextColor(rowTextGrey());
    rowsPanel_->addSubview(label);

    auto arrow = ui::ImageView::create(ui::Rect(width - 26, top + 15, 10, 16));
    arrow->setImage(ui::Image::imageNamed("bus_tickets_kb_cell_rightarrow.png"));
    rowsPanel_->addSubview(arrow);

    auto separator = ui::View::create(ui::Rect(60, top + (lastRow ? 89.5 - kCentreRowHeight : 44.5), width, 0.5));
    separator->setBackgroundColor(ui::Color::grey255(204));
    rowsPanel_->addSubview(separator);

    auto button = ui::Button::create(ui::Rect(0, top, width, kCentreRowHeight));
    button->setName(title);
    button->setTag(tag);
    button->setBackgroundColor(ui::Color::clearColor());
    button->addTarget(sharedFromThis<UserCenterViewController>(), &UserCenterViewController::clickBtnEvent,
                      ui::ControlEvent::TouchUpInside);
    rowsPanel_->addSubview(button);
}

// ---- what to show ----

void UserCenterViewController::showUserInfo() {
    auto user = InforResource::signedInUser();
    if (!user) {
        dicForInfo_.reset();
        buildContent();
        return;
    }
    if (!CheckNetwork::isExistenceNetwork()) {
        useCachedInfo();
        buildContent();
        return;
    }
    if (!firstLoadShown_) {
        firstLoadShown_ = true;
        progress_->show(ui::Animated::Yes);
    }
    loadUserInfo(user->userId);
}

// Only the shown information comes from the kept copy: whether the server
// wants new security questions is known from a reply alone.
void UserCenterViewController::useCachedInfo() {
    dicForInfo_ = fnd::UserDefaults::standardUserDefaults()->dictionaryForKey(kCacheKey);
}

// The client blocks: the load runs on the screen's queue, one at a time, and
// hands the reply to the main thread.
void UserCenterViewController::loadUserInfo(const std::string& uid) {
    operationQueue_->addOperationWithBlock([weak = weakSelf(), uid] {
        GetUserCenterData client;
        auto reply = client.getuserinfo(uid);
        rt::DispatchQueue::main()->async(base::guard(
            weak, [reply = std::move(reply), uid](UserCenterViewController& self) { self.userInfoAnswered(reply, uid); }));
    });
}

void UserCenterViewController::userInfoAnswered(const GetUserCenterData::Reply& reply, const std::string& uid) {
    progress_->hide(ui::Animated::Yes);
    // A reply about a user who is no longer signed in here (signed out, or
    // another user signed in while it was on its way) is not this user's
    // information: it is dropped, and the centre shows whoever is signed in
    // now (nobody, or the next load).
    if (InforResource::signedInUserId() != uid) {
        showUserInfo();
        return;
    }
    const base::Dictionary* data = reply ? reply->findDictionary("data") : nullptr;
    isreSetSecretQ_ = data ? textOf(data->find("reset_secret_question")).value_or("(null)") : "(null)";
    if (!reply) {
        // A missing reply does not touch the kept copy, which goes on
        // standing for the user.
        useCachedInfo();
        buildContent();
        return;
    }
    auto defaults = fnd::UserDefaults::standardUserDefaults();
    if (data) {
        dicForInfo_ = *data;
        defaults->setObject(base::Value(*data), kCacheKey);
    } else {
        dicForInfo_.reset();
        defaults->removeObjectForKey(kCacheKey);
    }
    // A refusal says the server's message in the error panel, and the
    // centre stays as it was.
    if (const base::Value* code = reply->find("errorCode"); code != nullptr && code->intValue() != 0) {
        requestError(textOf(reply->find("errorMsg")).value_or(""));
        return;
    }
    // Only a message given as text is said; a number or an object is no message.
    if (const std::string* message = reply->findString("errorMsg"); message && !message->empty()) {
        sdk::Toast::show(*message);
    }
    std::optional<base::Value> avatar;
    if (data) {
        if (auto text = textOf(data->find("avatar"))) avatar = base::Value(*text);
    }
    Util::setPersonalInfoValue(std::move(avatar), "headerImage");
    buildContent();
}

// ---- actions ----

void UserCenterViewController::clickBtnEvent(ui::Button& sender) {
    if (sender.tag() == kMoreTag) {
        pushFromTable("SettingViewController", base::Dictionary{{"diffFirst", base::text::integerValue(firstRun_)}});
        return;
    }
    if (!InforResource::signedInUser()) {
        pushSignIn();
        return;
    }
    if (sender.tag() == kFavouritesTag) {
        pushFromTable("MyCollectingViewController");
    } else if (sender.tag() == kSecurityTag) {
        pushFromTable(isreSetSecretQ_ == "1" ? "OneSefetViewController" : "AccountSafety");
    } else if (sender.tag() == kBillsTag) {
        pushFromTable("QVOnlineOrderViewController", base::Dictionary{{"orderList", orderList_}});
    }
}

void UserCenterViewController::clickImageEGO(ui::GestureRecognizer&) {
    if (!InforResource::signedInUser()) {
        pushSignIn();
        return;
    }
    pushFromTable("PersonalDataViewController");
}

void UserCenterViewController::pushFromTable(const char* className, const base::Dictionary& properties) {
    auto navigation = navigationController();
    if (!navigation) return;
    navigation->pushViewController(ScreenTable::makeScreen(className, properties), ui::Animated::Yes);
}

void UserCenterViewController::pushSignIn() {
    auto navigation = navigationController();
    if (!navigation) return;
    auto login = NewLoginViewController::init();
    login->leaveOwnNavigationController();
    login->setBackType(NewLoginViewController::kBackPop);
    login->setIsComeFromTraffic(false);
    navigation->pushViewController(login, ui::Animated::Yes);
}

void UserCenterViewController::popSuperView() { dismissViewControllerAnimated(ui::Animated::Yes); }

// ---- the error panel ----

void UserCenterViewController::requestError(const std::string& message) {
    progress_->hide(ui::Animated::Yes);
    errorPanel_.show(*view(), ui::Rect(50, 180, kit::screenWidth() - 100, 150), kErrorTitle, message,
                     std::weak_ptr<showErrorDelegate>(sharedFromThis<UserCenterViewController>()));
}

void UserCenterViewController::backToMainUI() { errorPanel_.fadeOut(); }
