#pragma once

// The login dialog the social clients show: it watches the pages for the
// OAuth 1.0 verifier or the OAuth 2.0 access token, either in the callback
// address a page redirects to, or, for networks that show a number, in the
// page text.
//
// A result is taken only from an address whose scheme, host, port and path
// are those of the redirect address (a text that merely begins like it does
// not count); when an expected state is set (the OAuth 2.0 flows), the
// redirect must also echo it. A number in the page text is looked for only
// on pages of the scheme, host and port that serve the authorisation page.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "app/share/social/VekOauthViewController.h"

class VekOAuthUserLoginVieController : public VekOauthViewController {
public:
    static std::shared_ptr<VekOAuthUserLoginVieController> create();
    static std::shared_ptr<VekOAuthUserLoginVieController> initWithURL(
        std::string url, std::weak_ptr<VekOauthViewControllerDelegate> delegate);
    std::string className() const override { return "VekOAuthUserLoginVieController"; }

    bool bNeedLookingPinInWeb() const { return bNeedLookingPinInWeb_; }
    void setBNeedLookingPinInWeb(bool look) { bNeedLookingPinInWeb_ = look; }
    std::int32_t pinLength() const { return pinLength_; }
    void setPinLength(std::int32_t length) { pinLength_ = length; }
    const std::optional<std::string>& redirectURL() const { return redirectURL_; }
    void setRedirectURL(std::optional<std::string> url) { redirectURL_ = std::move(url); }
    const std::optional<std::string>& needle() const { return needle_; }
    void setNeedle(std::optional<std::string> needle) { needle_ = std::move(needle); }
    const std::optional<std::string>& verifier() const { return verifier_; }
    void setVerifier(std::optional<std::string> verifier) { verifier_ = std::move(verifier); }
    const std::optional<std::string>& userId() const { return userId_; }
    void setUserId(std::optional<std::string> userId) { userId_ = std::move(userId); }
    // The "state" the redirect must carry; nothing: no state is asked for.
    const std::optional<std::string>& expectedState() const { return expectedState_; }
    void setExpectedState(std::optional<std::string> state) { expectedState_ = std::move(state); }

    // The text after the first occurrence of `needle` up to the next "&" or
    // the end, percent-decoded; nothing when the needle does not occur.
    static std::optional<std::string> getStringFromUrl(std::string_view url, std::string_view needle);
    // The first run of exactly pinLength ASCII digits in the page text that
    // a non-digit follows; "" when there is none.
    std::string locateAuthPinInWebView(web::WebView& webView) const;
    // The same scan over a text.
    static std::string findPin(std::string_view text, std::int32_t pinLength);

    bool shouldStartLoadWithRequest(web::WebView& webView, const net::URLRequest& request,
                                    web::NavigationType type) override;
    void webViewDidFinishLoad(web::WebView& webView) override;

protected:
    VekOAuthUserLoginVieController() = default;

private:
    bool isRedirectAddress(const net::URL& url) const;
    bool carriesExpectedState(const net::URL& url) const;
    bool isAuthorizationPage(const std::string& pageURL) const;

    bool bNeedLookingPinInWeb_ = false;
    std::int32_t pinLength_ = 0;
    std::optional<std::string> redirectURL_;
    std::optional<std::string> needle_;
    std::optional<std::string> verifier_;
    std::optional<std::string> userId_;
    std::optional<std::string> expectedState_;
};
