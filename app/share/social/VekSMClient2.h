#pragma once

// The base of the social clients that authorise by the OAuth 2.0 implicit
// flow: the access token comes back in the login dialog's redirect, and
// requests are unsigned, carrying the token as a parameter. Results reach
// the delegate by the same naming rule as VekSMClient's, with texts of
// their own.
//
// A client shows its login dialog at most once in its lifetime. The
// authorisation page gets a random "state", and the dialog takes a token
// only from a redirect that echoes it.
//
// See VekSMClientCore for the settings and the request results. Main
// thread only.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "app/share/social/VekEasyURLRequest.h"
#include "app/share/social/VekOAuthUserLoginVieController.h"
#include "app/share/social/VekSMClientCore.h"

class VekSMClient2 : public VekSMClientCore {
public:
    static constexpr const char* kAccessTokenError = "got access token error";
    static constexpr const char* kPinError = "got pin error";
    static constexpr const char* kServerError = "发生错误，该操作失败";
    static constexpr const char* kConnectionError = "网络链接失败，请检查你的网络";
    static constexpr const char* kStateParameter = "state";

    static std::shared_ptr<VekSMClient2> create();
    std::string className() const override { return "VekSMClient2"; }

    // --- VekSMClientProtocol ------------------------------------------------
    // Nothing here: each client builds its own authorisation page, through
    // presentAuthorizationPage.
    void beginAuthorize() override {}
    bool isAuthorized() const override { return accessToken_ && !accessToken_->empty(); }
    void clearAuthorizeData() override { accessToken_.reset(); }

    // base "?" the pairs, key "=" value joined by "&", each key and value
    // percent-encoded on its own (VekOauthCommon::normalizedURLParameters).
    static std::string getAuthedURLWithBaseURL(const std::string& baseURL, const base::Dictionary& parameters);
    // A fresh "state" for an authorisation page: 32 hex digits from the
    // system's random device, so nobody can guess it.
    static std::string newAuthorizationState();

    // An unsigned request; the connection, or nullptr when none started.
    std::shared_ptr<net::URLConnection> asyncRequestWithURL(const std::optional<std::string>& url,
                                                            const std::string& method,
                                                            const std::optional<std::string>& queryString,
                                                            const std::string& delegateMethodName);
    std::shared_ptr<net::URLConnection> asyncRequestWithURL(const std::optional<std::string>& url,
                                                            const std::string& method, const VekFileDictionary& afile,
                                                            const std::optional<std::string>& queryString,
                                                            const std::string& delegateMethodName);

    // A non-empty token authorises the client; nothing or "" fails.
    void gotUserAuthorizationDidFinish(const std::optional<std::string>& token);
    // Fails with "got access token error", whatever the text.
    void gotUserAuthorizationDidFail(const std::string& error);

    // --- the login dialog's delegate -----------------------------------------------
    void dialogDidComplete(VekOauthViewController& dialog) override;
    void dialogDidNotCompleteWithUrl(const std::optional<std::string>& url) override;

    // --- fields -------------------------------------------------------------------
    const std::optional<std::string>& authorizeURL() const { return authorizeURL_; }
    void setAuthorizeURL(std::optional<std::string> url) { authorizeURL_ = std::move(url); }
    const std::optional<std::string>& accessToken() const { return accessToken_; }
    void setAccessToken(std::optional<std::string> token) { accessToken_ = std::move(token); }
    const std::shared_ptr<VekOAuthUserLoginVieController>& getAccessTokenWebView() const {
        return getAccessTokenWebView_;
    }
    const std::optional<std::string>& callBackURL() const { return callBackURL_; }
    void setCallBackURL(std::optional<std::string> url) { callBackURL_ = std::move(url); }
    const std::optional<std::string>& userID() const { return userID_; }
    void setUserID(std::optional<std::string> id) { userID_ = std::move(id); }
    // The HTTP status of the last reply received (200 for one that is not HTTP).
    std::int64_t statusCode() const { return lastStatus(); }

protected:
    VekSMClient2();

    // What the clients' beginAuthorize does: nothing when the dialog exists;
    // otherwise the settings' "AuthorizedURL" "?" the parameters and a fresh
    // "state", shown in a new dialog that watches the settings'
    // "RedirectURL" for the "needle". True when a dialog was shown.
    bool presentAuthorizationPage(base::Dictionary parameters);

private:
    std::optional<std::string> authorizeURL_;
    std::optional<std::string> accessToken_;
    std::shared_ptr<VekOAuthUserLoginVieController> getAccessTokenWebView_;
    std::optional<std::string> callBackURL_;
    std::optional<std::string> userID_;
};
