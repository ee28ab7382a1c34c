/*
 * Runs the share flow and the platform sign-ins for the whole app through one shared object. A
 * share goes from an open sheet to a chosen target; WeChat and QQ targets then wait as a hand-off
 * until a return URL or the app becoming active ends them, while the others finish at once. The
 * sheet and the hand-off are cleared before their outcome is reported, so each is ended once.
 * Share results and sign-in completions are posted to the main loop rather than called directly.
 * Sign-in keeps one pending login and a table of accounts by platform.
 */
#include "platform/sdk/share/ShareClient.h"

#include <algorithm>

#include "platform/base/Format.h"
#include "platform/base/Text.h"
#include "platform/runloop/RunLoop.h"
#include "platform/sdk/StandInLog.h"
#include "platform/sdk/payment/ReturnURL.h"
#include "platform/ui/alerts/ActionSheet.h"
#include "platform/ui/alerts/ModalStack.h"
#include "platform/ui/controllers/ViewController.h"

namespace sdk {

namespace {

constexpr const char* kShareFacility = "share";
// The host of the URL a social application opens to hand a share back.
constexpr const char* kShareReturnHost = "share";

using base::text::equalsIgnoringCase;

// WeChat and QQ targets are the ones that leave for another application; chooseTarget() and
// schemeForTarget() both rely on these two checks.
bool isWechatTarget(std::string_view t) { return t == kShareTargetWechatSession || t == kShareTargetWechatTimeline; }
bool isQQTarget(std::string_view t) { return t == kShareTargetQQ || t == kShareTargetQzone; }

}  // namespace

bool isKnownShareTarget(std::string_view target) {
    return isWechatTarget(target) || isQQTarget(target) || target == kShareTargetSina || target == kShareTargetEmail ||
           target == kShareTargetSms;
}

bool isLoginPlatform(std::string_view platform) {
    return platform == kLoginPlatformSina || platform == kLoginPlatformQzone ||
           platform == kLoginPlatformWechatSession || platform == kLoginPlatformRenren ||
           platform == kLoginPlatformTencent || platform == kLoginPlatformDouban;
}

std::string shareTargetName(std::string_view target) {
    if (target == kShareTargetWechatSession) return "微信好友";
    if (target == kShareTargetWechatTimeline) return "微信朋友圈";
    if (target == kShareTargetSina) return "新浪微博";
    if (target == kShareTargetQQ) return "QQ好友";
    if (target == kShareTargetQzone) return "QQ空间";
    if (target == kShareTargetEmail) return "邮件";
    if (target == kShareTargetSms) return "短信";
    // A target without a display name shows its own identifier.
    return std::string(target);
}

// The sheet's action sheet and the targets of its buttons, in order.
class ShareClient::SheetPanel : public ui::ActionSheetDelegate {
public:
    explicit SheetPanel(std::vector<std::string> targets) : targets_(std::move(targets)) {}

    // The action sheet gets only a weak reference to the panel, so the panel lives as long as the
    // client holds it in panel_. The names are built in the order of targets_, which lets a button
    // index be mapped back to a target.
    void show(const std::shared_ptr<ui::View>& over, const std::shared_ptr<SheetPanel>& self) {
        std::vector<std::string> names;
        for (const auto& target : targets_) names.push_back(shareTargetName(target));
        sheet_ = ui::ActionSheet::create(kSheetTitle, std::weak_ptr<ui::ActionSheetDelegate>(self), kSheetCancel,
                                         std::nullopt, std::move(names));
        sheet_->setName("shareSheet");
        sheet_->showInView(over);
    }

    // Takes the sheet off the screen without telling the client.
    void close() {
        // Emptying sheet_ first means a second close() finds nothing to do. A sheet that has
        // already left the modal stack is not dismissed again.
        auto sheet = std::move(sheet_);
        if (sheet && ui::ModalStack::shared().contains(*sheet)) {
            sheet->dismissWithClickedButtonIndex(sheet->cancelButtonIndex(), ui::Animated::No);
        }
    }

    void clickedButtonAtIndex(ui::ActionSheet& sheet, long index) override {
        // The sheet leaves on its own after the tap.
        sheet_.reset();
        // Button indexes count from the first target button: if that is 1, a tap on 3 picks
        // targets_[2]. An index that matches no target is treated like the cancel button.
        const long target = index - sheet.firstOtherButtonIndex();
        if (index == sheet.cancelButtonIndex() || target < 0 || target >= static_cast<long>(targets_.size())) {
            ShareClient::shared().cancelSheet();
            return;
        }
        ShareClient::shared().chooseTarget(targets_[static_cast<std::size_t>(target)]);
    }

private:
    std::vector<std::string> targets_;
    std::shared_ptr<ui::ActionSheet> sheet_;
};

ShareClient& ShareClient::shared() {
    static ShareClient client;
    return client;
}

void ShareClient::resetForTesting() {
    // Must come before the assignment, which would drop the panel but leave its sheet on the
    // screen. The assignment then puts configuration, accounts and pending work back to their
    // defaults; results already posted carry their own copies and still arrive.
    closeSheetPanel();
    *this = ShareClient();
}

void ShareClient::showSheetPanel(const std::shared_ptr<ui::ViewController>& controller,
                                 const std::vector<std::string>& targets) {
    // At most one panel is up at a time; an earlier one is closed without its delegate being told.
    closeSheetPanel();
    auto over = controller->view();
    if (!over) return;
    panel_ = std::make_shared<SheetPanel>(targets);
    panel_->show(over, panel_);
}

void ShareClient::closeSheetPanel() {
    // The panel is moved to a local first, so panel_ is already null while close() runs.
    if (auto panel = std::move(panel_)) panel->close();
}

void ShareClient::setLogEnabled(bool enabled) {
    configuration_.logEnabled = enabled;
    StandInLog::shared().record(kShareFacility, "setLogEnabled", enabled);
}

void ShareClient::setAppKey(const std::string& appKey) {
    configuration_.appKey = appKey;
    StandInLog::shared().record(kShareFacility, "setAppKey", appKey);
}

void ShareClient::setWechatAppId(const std::string& appId, const std::string& appSecret, const std::string& url) {
    configuration_.wechatAppId = appId;
    configuration_.wechatAppSecret = appSecret;
    configuration_.wechatURL = url;
    // The secret stays out of the log; only whether one was given shows.
    StandInLog::shared().record(kShareFacility, "setWechatAppId",
                                base::Dictionary{{"appId", appId}, {"appSecretGiven", !appSecret.empty()}, {"url", url}});
}

void ShareClient::openNewSinaSSO(const std::string& redirectURL) {
    configuration_.sinaRedirectURL = redirectURL;
    StandInLog::shared().record(kShareFacility, "openNewSinaSSO", redirectURL);
}

void ShareClient::setQQWithAppId(const std::string& appId, const std::string& appKey, const std::string& url) {
    configuration_.qqAppId = appId;
    configuration_.qqAppKey = appKey;
    configuration_.qqURL = url;
    // Like the WeChat secret, the key is logged only as given or not.
    StandInLog::shared().record(kShareFacility, "setQQWithAppId",
                                base::Dictionary{{"appId", appId}, {"appKeyGiven", !appKey.empty()}, {"url", url}});
}

bool ShareClient::presentShareSheet(const std::shared_ptr<ui::ViewController>& controller, const std::string& appKey,
                                    const std::string& shareText, std::shared_ptr<ui::Image> shareImage,
                                    const std::vector<std::string>& targets,
                                    std::weak_ptr<ShareSheetDelegate> delegate) {
    std::vector<std::string> known;
    base::Array listed;
    for (const auto& target : targets) {
        // Keeps the caller's order and drops unknown and repeated targets: Sina, an unknown name,
        // Sina, SMS becomes Sina, SMS. If nothing is left, the call is refused and any sheet
        // already open stays as it was.
        if (!isKnownShareTarget(target) || std::find(known.begin(), known.end(), target) != known.end()) continue;
        known.push_back(target);
        listed.push_back(target);
    }
    if (!controller || known.empty()) {
        StandInLog::shared().record(kShareFacility, "presentRefused",
                                    controller ? "no known target" : "no presenting controller");
        return false;
    }
    // Replaces any earlier sheet, delegate and unanswered hand-off, and the earlier share gets no
    // result. The controller is held weakly, so the sheet does not keep its screen alive.
    sheet_ = Sheet{controller, appKey, shareText, std::move(shareImage), known};
    delegate_ = std::move(delegate);
    handOff_.reset();
    showSheetPanel(controller, known);
    StandInLog::shared().record(
        kShareFacility, "presentShareSheet",
        base::Dictionary{{"appKey", appKey},
                         {"shareText", shareText},
                         {"hasImage", sheet_->shareImage != nullptr},
                         {"targets", std::move(listed)},
                         {"controller", controller->className()}});
    return true;
}

// WeChat returns through the bare application id, QQ through a prefix and the id: 100 becomes
// tencent100. An empty result means the share cannot be handed off.
std::string ShareClient::schemeForTarget(const std::string& target) const {
    if (isWechatTarget(target)) return configuration_.wechatAppId;
    if (isQQTarget(target) && !configuration_.qqAppId.empty()) return "tencent" + configuration_.qqAppId;
    return {};
}

bool ShareClient::chooseTarget(const std::string& target) {
    // All refusals come before the first change of state, so a false return leaves the sheet open
    // for another choice.
    if (!sheet_) return false;
    const auto& targets = sheet_->targets;
    if (std::find(targets.begin(), targets.end(), target) == targets.end()) return false;
    if (sheet_->controller.expired()) return false;

    // The text and image are copied out because sheet_ is reset before the delegate hears of the
    // choice.
    ShareData data;
    data.title = sheet_->shareText;
    data.shareText = sheet_->shareText;
    data.shareImage = sheet_->shareImage;
    auto delegate = delegate_.lock();
    // Cleared before the delegate calls, so a chooseTarget() or cancelSheet() made from inside
    // them does not find this sheet again.
    sheet_.reset();
    closeSheetPanel();
    StandInLog::shared().record(kShareFacility, "chooseTarget", target);
    if (delegate) {
        delegate->didSelectTarget(target, data);
        delegate->didCloseShareSheet();
    }
    posted_.push_back({target, data});

    // The preset result serves one share and then goes back to success. It is used up here even if
    // the share fails below for want of an application id.
    const int code = std::exchange(nextCode_, kShareResponseSuccess);
    const bool handsOff = isWechatTarget(target) || isQQTarget(target);
    // Targets inside the app have no return to wait for, so their result is posted straight away.
    if (!handsOff) {
        finish(code, target);
        return true;
    }
    const std::string scheme = schemeForTarget(target);
    if (scheme.empty()) {
        // No application id for that network: the share cannot leave.
        StandInLog::shared().record(kShareFacility, "notConfigured", target);
        finish(kShareResponseFailed, target);
        return true;
    }
    // The scheme is stored with the share, so the return is matched against the one it left with
    // even if the configuration changes meanwhile.
    handOff_ = HandOff{scheme, target, code};
    StandInLog::shared().record(kShareFacility, "handOff", base::Dictionary{{"target", target}, {"scheme", scheme}});
    return true;
}

// The delegate first hears directly that the sheet closed; the cancel result follows through the
// main loop with an empty target, as none was chosen.
bool ShareClient::cancelSheet() {
    if (!sheet_) return false;
    sheet_.reset();
    closeSheetPanel();
    StandInLog::shared().record(kShareFacility, "cancelSheet");
    if (auto delegate = delegate_.lock()) delegate->didCloseShareSheet();
    finish(kShareResponseCancel, {});
    return true;
}

std::optional<std::string> ShareClient::pendingReturnURL() const {
    if (!handOff_) return std::nullopt;
    // Builds the URL that handleOpenURL() accepts as the answer to this share, with the stored
    // result code under "ret". Reading it does not end the hand-off.
    ReturnURL url{handOff_->scheme, kShareReturnHost, base::Dictionary{{"ret", handOff_->code}}};
    return url.text();
}

// Answers only whether the URL's scheme belongs to a configured application. True does not mean
// that a share ended: that also needs a waiting hand-off, its own scheme and the share host.
bool ShareClient::handleOpenURL(const std::string& url) {
    const auto parsed = ReturnURL::parse(url);
    if (!parsed) {
        StandInLog::shared().record(kShareFacility, "handleOpenURL", base::Dictionary{{"url", url}, {"handled", false}});
        return false;
    }
    bool ours = false;
    if (!configuration_.wechatAppId.empty() && equalsIgnoringCase(parsed->scheme, configuration_.wechatAppId)) {
        ours = true;
    }
    if (!configuration_.qqAppId.empty()) {
        if (equalsIgnoringCase(parsed->scheme, "tencent" + configuration_.qqAppId)) ours = true;
        // A numeric QQ id has a second scheme, in upper-case hexadecimal padded to eight digits:
        // 100 becomes QQ00000064. An id that is not a whole number has only the tencent form.
        if (auto number = base::text::scanWholeInteger(configuration_.qqAppId)) {
            if (equalsIgnoringCase(parsed->scheme, base::format("QQ%08llX", static_cast<unsigned long long>(*number)))) {
                ours = true;
            }
        }
    }
    StandInLog::shared().record(kShareFacility, "handleOpenURL", base::Dictionary{{"url", url}, {"handled", ours}});
    // Only the application the share went to can end it, and only once.
    if (ours && handOff_ && equalsIgnoringCase(parsed->scheme, handOff_->scheme) && parsed->host == kShareReturnHost) {
        // A missing or non-numeric "ret" counts as a failed share, not a cancelled one.
        const std::string* ret = parsed->items.findString("ret");
        const auto code = ret ? base::text::scanWholeInteger(*ret) : std::nullopt;
        // Copied because the reset on the next line destroys the string it comes from.
        const std::string target = handOff_->target;
        handOff_.reset();
        finish(code ? static_cast<int>(*code) : kShareResponseFailed, target);
    }
    return ours;
}

// A return URL has to be handled before this call. Once the hand-off is cancelled here, a later
// URL still counts as ours but ends nothing.
void ShareClient::applicationDidBecomeActive() {
    StandInLog::shared().record(kShareFacility, "applicationDidBecomeActive");
    // Back without the other application's answer: the user gave up there.
    if (!handOff_) return;
    const std::string target = handOff_->target;
    handOff_.reset();
    finish(kShareResponseCancel, target);
}

// ---- sign-in with a platform account ----

bool ShareClient::loginWithPlatform(const std::string& platform, const std::shared_ptr<ui::ViewController>& controller,
                                    LoginCompletion completion) {
    // Checked before the waiting login is touched, so a refused request does not cancel it.
    if (!controller || !isLoginPlatform(platform)) {
        StandInLog::shared().record(kShareFacility, "loginRefused",
                                    base::Dictionary{{"platform", platform},
                                                     {"reason", controller ? "not a sign-in platform"
                                                                           : "no presenting controller"}});
        return false;
    }
    // Only one login waits at a time. The older one ends as cancelled, and its completion is
    // posted rather than run here, between the two logins.
    if (auto waiting = std::exchange(pendingLogin_, std::nullopt)) endLogin(std::move(*waiting), kShareResponseCancel);
    pendingLogin_ = PendingLogin{platform, controller, std::move(completion)};
    StandInLog::shared().record(kShareFacility, "loginWithPlatform",
                                base::Dictionary{{"platform", platform}, {"controller", controller->className()}});
    return true;
}

std::optional<std::string> ShareClient::pendingLoginPlatform() const {
    if (!pendingLogin_) return std::nullopt;
    return pendingLogin_->platform;
}

bool ShareClient::finishLogin(int responseCode, const std::string& accessToken) {
    // Takes the login out at once, so a second answer finds none and returns false.
    auto login = std::exchange(pendingLogin_, std::nullopt);
    if (!login) return false;
    // The page went with the screen it was presented over.
    if (login->controller.expired()) {
        StandInLog::shared().record(kShareFacility, "loginDropped", login->platform);
        return false;
    }
    int code = responseCode;
    // Success without a token is turned into a failure, so no account is stored with an empty
    // token by this path. A real success replaces the platform's earlier account.
    if (code == kShareResponseSuccess && accessToken.empty()) code = kShareResponseFailed;
    if (code == kShareResponseSuccess) accounts_[login->platform] = SocialAccount{login->platform, accessToken};
    endLogin(std::move(*login), code);
    return true;
}

// Takes the login by value, as both callers have already removed it from pendingLogin_ and its
// completion is moved on into the posted task.
void ShareClient::endLogin(PendingLogin login, int code) {
    // The token stays out of the log.
    StandInLog::shared().record(kShareFacility, "loginFinished",
                                base::Dictionary{{"platform", login.platform}, {"responseCode", code}});
    if (!login.completion) return;
    rt::postToMainLoop([completion = std::move(login.completion), response = ShareResponse{code, login.platform}] {
        completion(response);
    });
}

std::optional<SocialAccount> ShareClient::account(const std::string& platform) const {
    auto it = accounts_.find(platform);
    if (it == accounts_.end()) return std::nullopt;
    // Returns a copy, so it stays valid after the account is removed or replaced.
    return it->second;
}

bool ShareClient::isAuthorized(const std::string& platform) const { return accounts_.contains(platform); }

// Removes the account directly, with no preset result and no callback; the result tells whether
// there was one.
bool ShareClient::removeAuthorization(const std::string& platform) {
    const bool removed = accounts_.erase(platform) > 0;
    StandInLog::shared().record(kShareFacility, "removeAuthorization",
                                base::Dictionary{{"platform", platform}, {"removed", removed}});
    return removed;
}

void ShareClient::removeAuthorization(const std::string& platform, RemovalCompletion completion) {
    // The platform's server may refuse: the scripted result decides, and the
    // account stays when the removal failed.
    const int code = std::exchange(nextRemovalCode_, kShareResponseSuccess);
    bool removed = false;
    // With a success code but no stored account, removed is false in the log while the completion
    // still receives success.
    if (code == kShareResponseSuccess) removed = accounts_.erase(platform) > 0;
    StandInLog::shared().record(kShareFacility, "removeAuthorizationRequest",
                                base::Dictionary{{"platform", platform}, {"responseCode", code}, {"removed", removed}});
    if (!completion) return;
    rt::postToMainLoop([completion = std::move(completion), response = ShareResponse{code, platform}] {
        completion(response);
    });
}

// Every share outcome passes through here: finished, failed, cancelled on the sheet or given up in
// the other application.
void ShareClient::finish(int code, const std::string& target) {
    StandInLog::shared().record(kShareFacility, "finish", base::Dictionary{{"target", target}, {"responseCode", code}});
    // The weak delegate is copied into the task, so a sheet presented before it runs cannot
    // redirect the result to a new delegate. If the delegate has gone by then, the result is
    // dropped.
    rt::postToMainLoop([delegate = delegate_, response = ShareResponse{code, target}] {
        if (auto d = delegate.lock()) d->didFinishShare(response);
    });
}

}  // namespace sdk
