#pragma once

// The base of the social clients that authorise by OAuth 1.0. It holds one
// account's token credentials, runs the three-step authorisation with the
// login dialog (the request token on a thread of its own, the
// authorisation page in the dialog, the access token when the dialog
// returns the verifier), sends signed requests, and reports every outcome
// to its delegate, the account registry (see VekSMClientCore for the
// request results). Concrete clients add their network's parameters.
//
// Settings ("<class name>.plist"): "AppKey", "AppSecret",
// "RequestTokenURL", "AuthorizedURL" (the request token is appended),
// "AccessTokenURL", "RedirectURL" (the callback the dialog watches),
// "scope", "needle" (what precedes the verifier in the callback; "0": the
// verifier is shown in the page). Keys, secrets and tokens are never logged.
//
// Main thread, except the request-token exchange, whose reply is handed
// back to the main thread.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "app/share/social/VekEasyURLRequest.h"
#include "app/share/social/VekOAuthUserLoginVieController.h"
#include "app/share/social/VekOauthData.h"
#include "app/share/social/VekSMClientCore.h"
#include "platform/ui/image/Image.h"

class VekSMClient : public VekSMClientCore {
public:
    static constexpr const char* kRequestTokenError = "got request token error";
    static constexpr const char* kPinError = "got pin error";
    static constexpr const char* kAccessTokenError = "got access token error";
    static constexpr const char* kNotAuthorizedError =
        "no authorized yet, please call beginAuthorize or set accessTokenKey and accessTokenSecret";
    static constexpr const char* kServerError = "网络发生错误，该操作失败";
    static constexpr const char* kConnectionError = "网络链接错误，请检查你的网络";
    static constexpr const char* kErrorDomain = "VekSMClientErrorDomain";

    static std::shared_ptr<VekSMClient> create();
    std::string className() const override { return "VekSMClient"; }

    // --- VekSMClientProtocol ------------------------------------------------
    // Shows the dialog (made once) with its spinner and starts step one.
    void beginAuthorize() override;
    // Both access token key and secret are non-empty.
    bool isAuthorized() const override;
    void clearAuthorizeData() override;

    // --- operations -----------------------------------------------------------
    // The base versions report the "no authorized yet" failure when the
    // access token key or secret is missing, and then return false; true
    // when the client may go on and send its request.
    bool publishMessageWithContent(const std::string& content) override;
    void reportMessageWithContent(const std::string& content, const std::string& reportId) override;
    void publishMessageWithContent(const std::string& content, const std::string& imagePath) override;
    void publishMessageWithContent(const std::string& content, const ui::ImagePtr& image) override;
    void getUserInformation() override;
    virtual void getTimeLine() {}
    // Called before the authorisation page loads.
    virtual void prepareForSecondeStepGetPin() {}

    // A signed request in query mode with the access token; "pic" carries the
    // file when a path is given. The connection, or nullptr when none started.
    std::shared_ptr<net::URLConnection> asyncRequestWithURL(const std::optional<std::string>& url,
                                                            const std::string& method,
                                                            const base::Dictionary& parameters,
                                                            const std::string& delegateMethodName);
    std::shared_ptr<net::URLConnection> asyncRequestWithURL(const std::optional<std::string>& url,
                                                            const std::string& method,
                                                            const std::optional<std::string>& aFilePath,
                                                            const base::Dictionary& parameters,
                                                            const std::string& delegateMethodName);
    // The same with the file parts given.
    std::shared_ptr<net::URLConnection> asyncRequestWithURL(const std::optional<std::string>& url,
                                                            const std::string& method, const VekFileDictionary& files,
                                                            const base::Dictionary& parameters,
                                                            const std::string& delegateMethodName);
    // The same in header mode.
    std::shared_ptr<net::URLConnection> asyncRequest2WithURL(const std::optional<std::string>& url,
                                                             const std::string& method,
                                                             const std::optional<std::string>& queryString,
                                                             const std::optional<std::string>& filePath,
                                                             const std::string& delegateMethodName);

    // --- the login dialog's delegate ---------------------------------------------
    void dialogDidComplete(VekOauthViewController& dialog) override;
    void dialogDidNotCompleteWithUrl(const std::optional<std::string>& url) override;

    // Keeps the verifier and exchanges the request token for the access token.
    void gotUserAuthorizationDidFinish(const std::optional<std::string>& verifier);
    void gotUserAuthorizationDidFail(const std::string& error);

    // --- fields -------------------------------------------------------------------
    const std::optional<std::string>& accessTokenKey() const { return accessTokenKey_; }
    void setAccessTokenKey(std::optional<std::string> key) { accessTokenKey_ = std::move(key); }
    const std::optional<std::string>& accessTokenSecret() const { return accessTokenSecret_; }
    void setAccessTokenSecret(std::optional<std::string> secret) { accessTokenSecret_ = std::move(secret); }
    const std::optional<std::string>& requestTokenKey() const { return requestTokenKey_; }
    const std::optional<std::string>& requestTokenSecret() const { return requestTokenSecret_; }
    const std::optional<std::string>& userID() const { return userID_; }
    void setUserID(std::optional<std::string> id) { userID_ = std::move(id); }
    const std::optional<std::string>& requestURL() const { return requestURL_; }
    const std::optional<std::string>& authorizeURL() const { return authorizeURL_; }
    const std::optional<std::string>& accessURL() const { return accessURL_; }
    const std::optional<std::string>& pin() const { return pin_; }
    const std::optional<std::string>& scope() const { return scope_; }
    const std::optional<std::string>& callBackURL() const { return callBackURL_; }
    const std::shared_ptr<VekOAuthUserLoginVieController>& getPinController() const { return getPinController_; }
    // The HTTP status of the last reply received.
    std::uint64_t statusCode() const { return static_cast<std::uint64_t>(lastStatus()); }

protected:
    VekSMClient();
    // The "no authorized yet" check of the operations.
    bool checkAuthorized(const char* prefix);

private:
    void didGetRequestToken(const std::optional<std::string>& reply);
    void getAccessToken();
    VekOauthData credentials() const;

    std::optional<std::string> accessTokenKey_;
    std::optional<std::string> accessTokenSecret_;
    std::optional<std::string> requestTokenKey_;
    std::optional<std::string> requestTokenSecret_;
    std::optional<std::string> userID_;
    std::optional<std::string> requestURL_;
    std::optional<std::string> authorizeURL_;
    std::optional<std::string> accessURL_;
    std::optional<std::string> pin_;
    std::optional<std::string> scope_;
    std::shared_ptr<VekOAuthUserLoginVieController> getPinController_;
    std::optional<std::string> callBackURL_;
};
