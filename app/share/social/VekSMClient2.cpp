#include "app/share/social/VekSMClient2.h"

#include "app/network/VekOauthCommon.h"
#include "app/share/social/VekOauthRequest2.h"
#include "platform/base/Random.h"

std::shared_ptr<VekSMClient2> VekSMClient2::create() { return adopt(new VekSMClient2()); }

VekSMClient2::VekSMClient2()
    : VekSMClientCore({kServerError, kConnectionError, VekSMRequestTracker::NonHTTPStatus::Ok}) {}

std::string VekSMClient2::getAuthedURLWithBaseURL(const std::string& baseURL, const base::Dictionary& parameters) {
    return baseURL + "?" + VekOauthCommon::normalizedURLParameters(parameters);
}

bool VekSMClient2::presentAuthorizationPage(base::Dictionary parameters) {
    if (getAccessTokenWebView_) return false;
    const std::string state = base::uuidString();
    parameters.set(kStateParameter, base::Value(state));
    const std::string page = getAuthedURLWithBaseURL(setting("AuthorizedURL").value_or(""), parameters);
    getAccessTokenWebView_ = VekOAuthUserLoginVieController::initWithURL(page, weakSelf<VekSMClient2>());
    getAccessTokenWebView_->setRedirectURL(setting("RedirectURL"));
    getAccessTokenWebView_->setNeedle(setting("needle"));
    getAccessTokenWebView_->setExpectedState(state);
    getAccessTokenWebView_->show();
    return true;
}

std::shared_ptr<net::URLConnection> VekSMClient2::asyncRequestWithURL(const std::optional<std::string>& url,
                                                                      const std::string& method,
                                                                      const std::optional<std::string>& queryString,
                                                                      const std::string& delegateMethodName) {
    return asyncRequestWithURL(url, method, VekFileDictionary(), queryString, delegateMethodName);
}

std::shared_ptr<net::URLConnection> VekSMClient2::asyncRequestWithURL(const std::optional<std::string>& url,
                                                                      const std::string& method,
                                                                      const VekFileDictionary& afile,
                                                                      const std::optional<std::string>& queryString,
                                                                      const std::string& delegateMethodName) {
    return track(VekOauthRequest2::asyncRequestWithUrl(url.value_or(""), method, afile, queryString, tracker()),
                 delegateMethodName);
}

void VekSMClient2::gotUserAuthorizationDidFinish(const std::optional<std::string>& token) {
    if (!token || token->empty()) {
        gotUserAuthorizationDidFail(kAccessTokenError);
        return;
    }
    accessToken_ = token;
    if (auto listener = delegate()) listener->authorizeDidFinishWithClient(*this, std::nullopt);
}

void VekSMClient2::gotUserAuthorizationDidFail(const std::string&) {
    if (auto listener = delegate()) listener->authorizeDidFailWithClient(*this, kAccessTokenError);
}

void VekSMClient2::dialogDidComplete(VekOauthViewController&) {
    if (!getAccessTokenWebView_) return;
    userID_ = getAccessTokenWebView_->userId();
    gotUserAuthorizationDidFinish(getAccessTokenWebView_->verifier());
}

void VekSMClient2::dialogDidNotCompleteWithUrl(const std::optional<std::string>&) {
    gotUserAuthorizationDidFail(kPinError);
}
