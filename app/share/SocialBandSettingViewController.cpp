/*
 * Builds the binding screen in code and keeps its buttons in step with the signed-in account and
 * the sharing client's authorisations. viewDidLoad creates the parts; each appearance, and each
 * authorisation reported to the delegate method, then rereads everything through
 * refreshForAppearance. A press travels by tag: the tag gives the network key for the client, and
 * the reply finds its button again through networkButton. Whether a network is bound is held on
 * the button itself, as its title, which showBound writes and isBound reads. The views must exist
 * before a refresh, since it dereferences them.
 */
#include "app/share/SocialBandSettingViewController.h"

#include "app/account/record/InforResource.h"
#include "app/kit/frame/BaseScreenBuilders.h"
#include "app/kit/frame/FrameMetrics.h"
#include "app/kit/nav/ScreenTable.h"
#include "app/share/ShareScreenParts.h"
#include "platform/base/Guard.h"
#include "platform/sdk/analytics/AppAnalytics.h"
#include "platform/sdk/share/ShareClient.h"
#include "platform/sdk/toast/Toast.h"
#include "platform/ui/alerts/AlertView.h"
#include "platform/ui/controllers/NavigationController.h"
#include "platform/ui/image/Image.h"
#include "platform/ui/views/Button.h"
#include "platform/ui/views/ImageView.h"
#include "platform/ui/views/Label.h"

namespace {

// Compared for equality, so a screen of any other height, taller ones included, keeps the nib name
// it was given.
constexpr double kTallScreenHeight = 568;
// The distance from one network row to the next. The row view is one point shorter, which leaves a
// line of background between rows.
constexpr double kRowHeight = 50;

std::shared_ptr<ui::Label> makeLabel(const ui::Rect& frame, const std::string& text, double size) {
    auto label = ui::Label::create(frame);
    label->setText(text);
    label->setFont(ui::Font::systemFontOfSize(size));
    return label;
}

}  // namespace

std::shared_ptr<SocialBandSettingViewController> SocialBandSettingViewController::initWithNibName(std::string nibName) {
    // The taller phones have an interface file of their own.
    if (kit::screenHeight() == kTallScreenHeight) nibName = kTallNibName;
    // std::make_shared cannot reach the protected constructor, hence the explicit new.
    return std::shared_ptr<SocialBandSettingViewController>(new SocialBandSettingViewController(std::move(nibName)));
}

// The kaixin tag maps to "qzone", in line with the QQ空间 title its row gets, so go by the key and
// not by the tag's name. An unknown tag gives an empty key.
std::string SocialBandSettingViewController::networkKeyOf(long tag) {
    switch (tag) {
        case kSinaTag: return "sina";
        case kTencentTag: return "tencent";
        case kKaixinTag: return "qzone";
        case kRenrenTag: return "renren";
        case kDoubanTag: return "douban";
        default: return {};
    }
}

// Account kinds are numbered apart from the network tags: sina is kind "5" here but tag 1 there,
// so the two must not be mixed.
std::string SocialBandSettingViewController::logoOf(const std::string& userType) {
    static constexpr std::pair<const char*, const char*> kLogos[] = {
        {"0", "logo58belvo.png"},  {"1", "logo58tencent.png"}, {"2", "logo58renren.png"},
        {"3", "logo58kaixin.png"}, {"4", "logo58douban.png"},  {"5", "logo58sina.png"},
    };
    for (const auto& [type, logo] : kLogos) {
        if (userType == type) return logo;
    }
    return {};
}

// A button without a title reads as "", which differs from the single blank of kBoundTitle, so it
// counts as unbound.
bool SocialBandSettingViewController::isBound(const ui::Button& button) {
    return button.titleForState(ui::ControlState::Normal).value_or("") == kBoundTitle;
}

// The title has to change together with the images: it is the state that isBound reads at the next
// press, while the images are what the user sees.
void SocialBandSettingViewController::showBound(ui::Button& button, bool bound) {
    button.setTitle(bound ? kBoundTitle : "", ui::ControlState::Normal);
    button.setBackgroundImage(ui::Image::imageNamed(bound ? "btn_cancel.png" : "btn_binding.png"),
                              ui::ControlState::Normal);
    button.setBackgroundImage(ui::Image::imageNamed(bound ? "btn_cancelON.png" : "btn_bindingON.png"),
                              ui::ControlState::Highlighted);
    if (bound) button.setTitleColor(ui::Color::blackColor(), ui::ControlState::Normal);
}

// --- building ----------------------------------------------------------------------

void SocialBandSettingViewController::viewDidLoad() {
    kit::BaseScreen::viewDidLoad();
    // From system 7 the view reaches under the status bar: its coordinates
    // start 20 points higher, so the layout is the same on every system.
    const double offset = kit::statusBarOffset();
    if (offset > 0) {
        // With an offset of 20 the bounds start at y = -20, so a subview at y = 0 is drawn 20
        // points below the view's top edge.
        const ui::Rect bounds = view()->bounds();
        view()->setBounds(ui::Rect(0, -offset, bounds.size.width, bounds.size.height));
    }
    view()->setBackgroundColor(ui::Color::grey255(242));
    // The bar also fills the strip behind the status bar: with an offset of 20 it runs from y =
    // -20 to 50 and is 70 points high, without one it is 50.
    auto bar = ui::ImageView::create(ui::Rect(0, -offset, 320, 50 + offset));
    bar->setName("titleBar");
    bar->setBackgroundColor(ui::Color::rgb255(87, 189, 235));
    view()->addSubview(bar);
    auto title = makeLabel(ui::Rect(0, 0, 320, 50), kTitle, 20);
    title->setName("title");
    // Replaces the regular font that makeLabel has just set.
    title->setFont(ui::Font::boldSystemFontOfSize(20));
    title->setTextColor(ui::Color::whiteColor());
    title->setTextAlignment(ui::TextAlignment::Center);
    view()->addSubview(title);
    auto back = kit::makeBarButton("back", ui::Rect(10, 5, 40, 40), "Public-BackBtn.png", "Public-BackBtnON.png");
    back->setHidden(false);
    back->setTag(kBackTag);
    back->addTarget(sharedFromThis<SocialBandSettingViewController>(), &SocialBandSettingViewController::btnPressed,
                    ui::ControlEvent::TouchUpInside);
    view()->addSubview(back);

    buildUserArea();
    // The user area ends at y = 145 (65 + 80), so the first row starts clear of it.
    double top = 160;
    sinaBtn_ = addNetworkRow(top, "sinaButton", "新浪微博", kSinaTag);
    // top is raised before it is passed on, so the rows lie at 160, 210, 260, 310 and 360, and the
    // order of these calls is the order on screen.
    tencentBtn_ = addNetworkRow(top += kRowHeight, "tencentButton", "腾讯微博", kTencentTag);
    kaixinBtn_ = addNetworkRow(top += kRowHeight, "kaixinButton", "QQ空间", kKaixinTag);
    renrenBtn_ = addNetworkRow(top += kRowHeight, "renrenButton", "人人网", kRenrenTag);
    doubanBtn_ = addNetworkRow(top += kRowHeight, "doubanButton", "豆瓣网", kDoubanTag);
}

// The background goes in first so that the picture, the name and the sign-out button lie above it.
// Both the signed-in parts and the login button are created here; showUserArea later decides which
// of them are visible.
void SocialBandSettingViewController::buildUserArea() {
    userbg_ = ui::ImageView::create(ui::Rect(10, 65, 300, 80));
    userbg_->setName("userbg");
    userbg_->setBackgroundColor(ui::Color::whiteColor());
    view()->addSubview(userbg_);
    userImage_ = ui::ImageView::create(ui::Rect(20, 76, 58, 58));
    userImage_->setName("userImage");
    view()->addSubview(userImage_);
    usernameLab_ = makeLabel(ui::Rect(90, 90, 140, 30), "", 16);
    usernameLab_->setName("usernameLab");
    view()->addSubview(usernameLab_);
    logoutBtn_ = addTextButton("logoutBtn", ui::Rect(240, 90, 60, 30), "注销", kSignOutTag);
    // Its frame overlaps that of usernameLab (x 110 to 210 against 90 to 230), so the two must not
    // be shown together.
    loginBtn_ = addTextButton("loginBtn", ui::Rect(110, 85, 100, 40), "登录", kLogInTag);
}

// The press goes to btnPressed, so the tag must be a ButtonTag. Network tags reuse the numbers 1
// to 3 and would be taken for back, sign-out and login.
std::shared_ptr<ui::Button> SocialBandSettingViewController::addTextButton(const char* name, const ui::Rect& frame,
                                                                           const char* title, ButtonTag tag) {
    auto button = makeTitledButton(name, frame, title, tag);
    button->setBackgroundColor(ui::Color::rgb255(87, 189, 235));
    button->addTarget(sharedFromThis<SocialBandSettingViewController>(), &SocialBandSettingViewController::btnPressed,
                      ui::ControlEvent::TouchUpInside);
    view()->addSubview(button);
    return button;
}

std::shared_ptr<ui::Button> SocialBandSettingViewController::addNetworkRow(double top, const char* name,
                                                                           const char* title, NetworkTag tag) {
    auto row = ui::View::create(ui::Rect(0, top, 320, kRowHeight - 1));
    row->setBackgroundColor(ui::Color::whiteColor());
    view()->addSubview(row);
    row->addSubview(makeLabel(ui::Rect(20, 10, 180, 30), title, 16));
    // The button is added to the screen's view and not to the row, so its frame is in the screen's
    // coordinates: for the row at 160 it lies at y = 170.
    auto button = ui::Button::create(ui::Rect(230, top + 10, 70, 30));
    button->setName(name);
    button->setTag(tag);
    button->addTarget(sharedFromThis<SocialBandSettingViewController>(),
                      &SocialBandSettingViewController::bandBtnPressed, ui::ControlEvent::TouchUpInside);
    // Only a starting state; viewWillAppear puts in the real one.
    showBound(*button, false);
    view()->addSubview(button);
    return button;
}

// Before viewDidLoad has built the rows, the known tags give nullptr as well.
std::shared_ptr<ui::Button> SocialBandSettingViewController::networkButton(long tag) const {
    switch (tag) {
        case kSinaTag: return sinaBtn_;
        case kTencentTag: return tencentBtn_;
        case kKaixinTag: return kaixinBtn_;
        case kRenrenTag: return renrenBtn_;
        case kDoubanTag: return doubanBtn_;
        default: return nullptr;
    }
}

// --- appearing ------------------------------------------------------------------------

void SocialBandSettingViewController::viewWillAppear(bool animated) {
    kit::BaseScreen::viewWillAppear(animated);
    sdk::AppAnalytics::beginLogPageView(className());
    // The screen draws its own title bar, so the navigation bar would be a second one. Without a
    // navigation controller there is nothing to hide.
    if (auto navigation = navigationController()) navigation->setNavigationBarHidden(true, ui::Animated::Yes);
    // Done at each appearance, because the login screen pushed from here may have changed the
    // account meanwhile.
    refreshForAppearance();
}

void SocialBandSettingViewController::viewWillDisappear(bool animated) {
    kit::BaseScreen::viewWillDisappear(animated);
    sdk::AppAnalytics::endLogPageView(className());
}

// The client's name is ignored, since the refresh asks for the state of all five networks anyway.
void SocialBandSettingViewController::authorizeDidFinishWithClient(const std::string&) { refreshForAppearance(); }

// The user area and every network button, read afresh.
void SocialBandSettingViewController::refreshForAppearance() {
    if (InforResource::getPersonalInfo()) {
        showUser();
    } else {
        showSignedOut();
    }
    refreshNetworks();
}

// The logo of the account kind, with the user name for the house's own
// accounts and the nickname for social ones; an unknown kind shows neither.
void SocialBandSettingViewController::showUser() {
    // Relies on the check in refreshForAppearance: the record is dereferenced here, so it must
    // exist.
    const auto user = InforResource::getPersonalInfo();
    const std::string type = user->userType.value_or("");
    const std::string logo = logoOf(type);
    // An unknown kind clears the image, or the logo of an earlier account would stay.
    userImage_->setImage(logo.empty() ? nullptr : ui::Image::imageNamed(logo));
    std::string name;
    // Kind "0" shows the username, kind "5" the nickname beside the sina logo. A field that is not
    // set leaves the label empty.
    if (!logo.empty()) name = (type == "0" ? user->username : user->nickname).value_or("");
    usernameLab_->setText(name);
    showUserArea(true);
}

// The former user's name and logo stay in the hidden views until the next showUser overwrites
// both.
void SocialBandSettingViewController::showSignedOut() { showUserArea(false); }

// The user's parts or the login button.
void SocialBandSettingViewController::showUserArea(bool signedIn) {
    loginBtn_->setHidden(signedIn);
    userImage_->setHidden(!signedIn);
    usernameLab_->setHidden(!signedIn);
    logoutBtn_->setHidden(!signedIn);
    userbg_->setHidden(!signedIn);
}

void SocialBandSettingViewController::refreshNetworks() {
    const auto& client = sdk::ShareClient::shared();
    // Needs the network tags to run from 1 to 5 without a gap: the button is dereferenced, and a
    // tag unknown to networkButton gives nullptr.
    for (long tag = kSinaTag; tag <= kDoubanTag; ++tag) showBound(*networkButton(tag), client.isAuthorized(networkKeyOf(tag)));
}

// --- actions ----------------------------------------------------------------------------

void SocialBandSettingViewController::bandBtnPressed(ui::Button& sender) {
    currentInt_ = static_cast<int>(sender.tag());
    auto self = sharedFromThis<SocialBandSettingViewController>();
    // A bound button just opens the sheet; the removal itself starts in clickedButtonAtIndex.
    if (isBound(sender)) {
        auto sheet = ui::ActionSheet::create("", std::weak_ptr<ui::ActionSheetDelegate>(self), "取消", kUnbindTitle);
        // The delegate method receives the sheet and an index, so the tag is what tells it the
        // network.
        sheet->setTag(sender.tag());
        sheet->showInView(view());
        return;
    }
    // Copied, because the reply comes later and should not depend on the reference to the button.
    const long tag = sender.tag();
    sdk::ShareClient::shared().loginWithPlatform(
        networkKeyOf(tag), self,
        base::guard(std::weak_ptr<SocialBandSettingViewController>(self),
                    [tag](SocialBandSettingViewController& screen, const sdk::ShareResponse& response) {
                        // Any other code leaves the button as it was, without a message, unlike a
                        // failed removal.
                        if (response.responseCode != sdk::kShareResponseSuccess) return;
                        if (auto button = screen.networkButton(tag)) showBound(*button, true);
                    }));
}

// The destructive button comes first. The button shows unbound only when
// the removal went through. The sheet's network is kept for the reply: a
// button pressed while the removal is on its way moves currentInt, and the
// reply must unbind the network it removed.
void SocialBandSettingViewController::clickedButtonAtIndex(ui::ActionSheet& sheet, long index) {
    // Any other index, cancel among them, leaves the authorisation alone.
    if (index != 0) return;
    auto self = sharedFromThis<SocialBandSettingViewController>();
    const long tag = sheet.tag();
    sdk::ShareClient::shared().removeAuthorization(
        networkKeyOf(tag),
        base::guard(std::weak_ptr<SocialBandSettingViewController>(self),
                    [tag](SocialBandSettingViewController& screen, const sdk::ShareResponse& response) {
                        if (response.responseCode != sdk::kShareResponseSuccess) {
                            // The button is not touched here, so it still reads as bound and the
                            // next press offers the removal again.
                            sdk::Toast::show(screen.view(), kUnbindFailedMessage);
                            return;
                        }
                        if (auto button = screen.networkButton(tag)) showBound(*button, false);
                    }));
}

void SocialBandSettingViewController::btnPressed(ui::Button& sender) {
    switch (sender.tag()) {
        case kLogInTag:
            // Without a navigation controller a press on login does nothing.
            if (auto navigation = navigationController()) {
                navigation->pushViewController(
                    ScreenTable::makeScreen("NewLoginViewController", base::Dictionary{{"backType", 1}}),
                    ui::Animated::Yes);
            }
            break;
        case kSignOutTag:
            // The user area changes only once the user is really signed out.
            if (InforResource::logOut()) {
                // Only the user area changes; the network buttons keep the state last read from
                // the sharing client.
                showSignedOut();
            } else {
                ui::AlertView::create("提示", InforResource::kSignOutFailedMessage, {}, "确定")->show();
            }
            break;
        case kBackTag:
            leave();
            break;
        default:
            break;
    }
}

// The order counts when both flags are set: bCalledFromRegister wins, so the view is removed and
// nothing is dismissed. With neither flag and no navigation controller, nothing happens.
void SocialBandSettingViewController::leave() {
    if (bCalledFromRegister_) {
        view()->removeFromSuperview();
    } else if (bCalledFromOtherModel_) {
        dismissViewControllerAnimated(ui::Animated::Yes);
    } else if (auto navigation = navigationController()) {
        navigation->popViewControllerAnimated(ui::Animated::Yes);
    }
}
