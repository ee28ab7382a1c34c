/*
 * Builds the OAuth 2.0 authorisation page, takes the token from the login dialog and sends
 * unsigned requests. presentAuthorizationPage gives the page and the dialog the same state value;
 * on completion dialogDidComplete passes the dialog's verifier on as the access token, with no
 * second exchange. Requests go through track, so their results come back by way of
 * VekSMClientCore.
 */
#include "app/share/social/VekSMClient2.h"

#include "app/network/VekOauthCommon.h"
#include "app/share/social/VekOauthRequest2.h"
#include "platform/base/Digest.h"

#include <array>
#include <cstdint>
#include <random>

std::shared_ptr<VekSMClient2> VekSMClient2::create() { return adopt(new VekSMClient2()); }

// A reply that is not HTTP counts as status 200, which requestDidFinish treats as success.
VekSMClient2::VekSMClient2()
    : VekSMClientCore({kServerError, kConnectionError, VekSMRequestTracker::NonHTTPStatus::Ok}) {}

std::string VekSMClient2::getAuthedURLWithBaseURL(const std::string& baseURL, const base::Dictionary& parameters) {
    // The "?" is added unconditionally, so the base address must not carry a query already.
    return baseURL + "?" + VekOauthCommon::normalizedURLParameters(parameters);
}

// 128 bits from the system's random device: the state must not be
// guessable, and the process-wide generator's sequence can be followed
// from what it has given out (nonces travel in the clear).
std::string VekSMClient2::newAuthorizationState() {
    std::random_device device;
    std::array<std::uint8_t, 16> bytes{};
    // Each draw keeps only its low eight bits; sixteen draws give the 128 bits, written as 32 hex
    // digits.
    for (auto& byte : bytes) byte = static_cast<std::uint8_t>(device());
    return base::digest::hex(bytes);
}

bool VekSMClient2::presentAuthorizationPage(base::Dictionary parameters) {
    // The dialog is kept after it closes, so a second call returns false even when the first login
    // failed.
    if (getAccessTokenWebView_) return false;
    const std::string state = newAuthorizationState();
    // Set on this function's own copy of the parameters, before the address is built, because the
    // page has to carry the very value handed to setExpectedState.
    parameters.set(kStateParameter, base::Value(state));
    const std::string page = getAuthedURLWithBaseURL(setting("AuthorizedURL").value_or(""), parameters);
    getAccessTokenWebView_ = VekOAuthUserLoginVieController::initWithURL(page, sharedFromThis<VekSMClient2>());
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
    // Nothing here adds accessToken_; the caller must already have put it in the query string.
    return track(VekOauthRequest2::asyncRequestWithUrl(url.value_or(""), method, afile, queryString, tracker()),
                 delegateMethodName);
}

void VekSMClient2::gotUserAuthorizationDidFinish(const std::optional<std::string>& token) {
    if (!token || token->empty()) {
        gotUserAuthorizationDidFail(kAccessTokenError);
        return;
    }
    // Stored before the listener is told, so it can read the token at once. A failed login returns
    // earlier and leaves the previous token in place.
    accessToken_ = token;
    if (auto listener = delegate()) listener->authorizeDidFinishWithClient(*this, std::nullopt);
}

void VekSMClient2::gotUserAuthorizationDidFail(const std::string&) {
    // The error passed in is dropped, so the pin error from dialogDidNotCompleteWithUrl also
    // reaches the listener as the access-token error.
    if (auto listener = delegate()) listener->authorizeDidFailWithClient(*this, kAccessTokenError);
}

// A dialog that is not a login dialog carries no user or token, and so
// reports the failure of a missing token.
void VekSMClient2::dialogDidComplete(VekOauthViewController& dialog) {
    const auto* login = dynamic_cast<const VekOAuthUserLoginVieController*>(&dialog);
    // Set before the outcome is reported, so the listener sees the user that belongs to the token.
    // A login without a user ID clears the old one.
    userID_ = login ? login->userId() : std::nullopt;
    gotUserAuthorizationDidFinish(login ? login->verifier() : std::nullopt);
}

void VekSMClient2::dialogDidNotCompleteWithUrl(const std::optional<std::string>&) {
    gotUserAuthorizationDidFail(kPinError);
}
