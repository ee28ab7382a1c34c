#pragma once

// The social-sharing client: configured once at launch with the keys the
// application keeps in its settings, it presents a share sheet over a
// controller with ordered targets. When the user picks a target, the
// delegate fills a mutable share-data record; the share is then posted and
// ends with a response code (200 success).
//
// WeChat and QQ targets hand off to the other application; their result
// comes back through the application's URL handler, which passes the URL to
// handleOpenURL(). Coming back without a URL (the became-active hook with a
// hand-off still open) ends that share as cancelled. Sina, e-mail and SMS are
// posted in place. Every share-finished callback is posted to the main run
// loop; the delegate is held weakly and a gone delegate hears nothing.
//
// The same client signs users in with a platform account ("sina", "qzone",
// "wxsession", "renren", and for sharing "tencent" and "douban"): the platform's authorisation page is presented over
// a screen, and the sign-in ends with a response code (200 success) posted to
// the main run loop. A success leaves the platform's account, with its access
// token, in the client's account store until its authorisation is removed.
// Access tokens never enter the log.
//
// Tests drive the user's side: chooseTarget(), cancelSheet(), the result the
// next share gets, the return URL the other application would open, and
// finishLogin() for a sign-in waiting on the platform's page.
// Main thread only.

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/sdk/share/ShareData.h"

namespace ui {
class ViewController;
}

namespace sdk {

// The name a share target shows on the sheet ("微信好友", "新浪微博", …);
// the key itself for one it does not know.
std::string shareTargetName(std::string_view target);

class ShareSheetDelegate {
public:
    virtual ~ShareSheetDelegate() = default;
    // The user picked `target`; `data` is posted as the delegate leaves it.
    virtual void didSelectTarget(const std::string& target, ShareData& data) {}
    virtual void didFinishShare(const ShareResponse& response) {}
    // The sheet went away (a target was picked or the sheet was cancelled).
    virtual void didCloseShareSheet() {}
};

// What the client was configured with.
struct ShareConfiguration {
    bool logEnabled = false;
    std::string appKey;
    std::string wechatAppId;
    std::string wechatAppSecret;
    std::string wechatURL;
    std::string sinaRedirectURL;
    std::string qqAppId;
    std::string qqAppKey;
    std::string qqURL;
};

class ShareClient {
public:
    static ShareClient& shared();
    // Unconfigured, no sheet, no hand-off, next result success.
    void resetForTesting();

    // --- configuration -------------------------------------------------
    void setLogEnabled(bool enabled);
    void setAppKey(const std::string& appKey);
    void setWechatAppId(const std::string& appId, const std::string& appSecret, const std::string& url);
    // Single sign-on for Sina Weibo with its redirect address.
    void openNewSinaSSO(const std::string& redirectURL);
    void setQQWithAppId(const std::string& appId, const std::string& appKey, const std::string& url);
    const ShareConfiguration& configuration() const { return configuration_; }

    // --- the share sheet --------------------------------------------------
    // Presents the sheet over `controller`: an action sheet titled
    // kSheetTitle with a button per target (its name, shareTargetName) and
    // "取消"; a tap on a target's button is chooseTarget(), on "取消"
    // cancelSheet(). Unknown target keys are left out; false (and nothing
    // shown) without a controller or without any known target. A sheet
    // already open is replaced.
    static constexpr const char* kSheetTitle = "分享到";
    static constexpr const char* kSheetCancel = "取消";
    bool presentShareSheet(const std::shared_ptr<ui::ViewController>& controller, const std::string& appKey,
                           const std::string& shareText, std::shared_ptr<ui::Image> shareImage,
                           const std::vector<std::string>& targets, std::weak_ptr<ShareSheetDelegate> delegate);

    // --- application hooks ----------------------------------------------
    // True for the URLs of the configured social applications (WeChat's
    // application id, "tencent<QQ id>", "QQ<QQ id in 8 hex digits>"); a
    // share waiting for that application ends with the URL's result.
    bool handleOpenURL(const std::string& url);
    void applicationDidBecomeActive();

    // --- sign-in with a platform account -----------------------------------
    using LoginCompletion = std::function<void(const ShareResponse& response)>;
    // Presents the platform's authorisation over `controller`; the completion
    // hears the response code once, on the main run loop. False (and nothing
    // presented, no completion) for a platform that is not a sign-in
    // platform or without a controller. A sign-in still waiting ends as
    // cancelled first.
    bool loginWithPlatform(const std::string& platform, const std::shared_ptr<ui::ViewController>& controller,
                           LoginCompletion completion);
    // The account store: the platform's account after a successful sign-in.
    std::optional<SocialAccount> account(const std::string& platform) const;
    bool isAuthorized(const std::string& platform) const;
    // Forgets the platform's account (false when there was none).
    bool removeAuthorization(const std::string& platform);
    // The removal request of the platform's authorisation: it ends with a
    // response code (the scripted one, default 200) posted to the main run
    // loop; only a 200 forgets the account.
    using RemovalCompletion = std::function<void(const ShareResponse& response)>;
    void removeAuthorization(const std::string& platform, RemovalCompletion completion);

    // --- test driver ------------------------------------------------------
    struct Sheet {
        std::weak_ptr<ui::ViewController> controller;
        std::string appKey;
        std::string shareText;
        std::shared_ptr<ui::Image> shareImage;
        std::vector<std::string> targets;
    };
    bool isSheetPresented() const { return sheet_.has_value(); }
    const std::optional<Sheet>& sheet() const { return sheet_; }
    // The user taps `target` on the open sheet: the delegate fills the data,
    // then the share is posted. False without a sheet, for a target not on
    // it, or when the presenting controller has gone.
    bool chooseTarget(const std::string& target);
    // The user closes the sheet: the share ends as cancelled.
    bool cancelSheet();
    // The result the next posted share gets (default success); consumed.
    void setNextResponseCode(int code) { nextCode_ = code; }
    // The result the next removal request ends with (default success); consumed.
    void setNextRemovalResponseCode(int code) { nextRemovalCode_ = code; }
    // While a share waits in another application: the URL that application
    // opens to come back, carrying the scripted result.
    std::optional<std::string> pendingReturnURL() const;
    // Every posted share, in order, with the target it went to.
    struct Posted {
        std::string target;
        ShareData data;
    };
    const std::vector<Posted>& postedShares() const { return posted_; }
    // The platform of the sign-in waiting on its authorisation page.
    std::optional<std::string> pendingLoginPlatform() const;
    // The user ends the waiting sign-in with `responseCode`; a 200 stores
    // the account with `accessToken` (an empty token counts as a failed
    // sign-in: 510). False when no sign-in waits or its controller has gone
    // (it then ends silently).
    bool finishLogin(int responseCode, const std::string& accessToken = {});

private:
    ShareClient() = default;
    struct HandOff {
        std::string scheme;
        std::string target;
        int code;
    };
    struct PendingLogin {
        std::string platform;
        std::weak_ptr<ui::ViewController> controller;
        LoginCompletion completion;
    };
    // The sheet on screen; its buttons choose a target or cancel.
    class SheetPanel;
    void showSheetPanel(const std::shared_ptr<ui::ViewController>& controller, const std::vector<std::string>& targets);
    void closeSheetPanel();
    std::string schemeForTarget(const std::string& target) const;
    void finish(int code, const std::string& target);
    static void endLogin(PendingLogin login, int code);

    ShareConfiguration configuration_;
    std::optional<Sheet> sheet_;
    std::shared_ptr<SheetPanel> panel_;
    std::weak_ptr<ShareSheetDelegate> delegate_;
    std::optional<HandOff> handOff_;
    int nextCode_ = kShareResponseSuccess;
    int nextRemovalCode_ = kShareResponseSuccess;
    std::vector<Posted> posted_;
    std::optional<PendingLogin> pendingLogin_;
    std::map<std::string, SocialAccount, std::less<>> accounts_;
};

}  // namespace sdk
