/*
 * Carries one account from login to signed requests. beginAuthorize starts the request-token
 * exchange, didGetRequestToken opens the page, and the dialog's callbacks lead through
 * gotUserAuthorizationDidFinish to getAccessToken, which stores the access token pair. Later steps
 * read the request token and verifier that earlier ones left in the fields, so the steps cannot be
 * reordered. Requests take the pair through credentials(), and track ties a connection to the name
 * its result is reported under.
 */
#include "app/share/social/VekSMClient.h"

#include "app/share/social/VekOauthBasicAPI.h"
#include "app/share/social/VekOauthedRequest.h"
#include "app/util/TextURLConversions.h"
#include "platform/base/Guard.h"
#include "platform/runloop/Thread.h"

namespace {

// Copies the text out, so the result outlives the dictionary it was found in. An empty string
// stays a value here, unlike in nonEmpty.
std::optional<std::string> present(const std::string* text) {
    if (!text) return std::nullopt;
    return *text;
}

// An empty token or secret signs nothing: it counts as none.
std::optional<std::string> nonEmpty(const std::string* text) {
    if (!text || text->empty()) return std::nullopt;
    return *text;
}

bool hasText(const std::optional<std::string>& text) { return text && !text->empty(); }

// The file of a post goes up as "pic".
VekFileDictionary pictureFile(const std::optional<std::string>& path) {
    VekFileDictionary files;
    // Without a path the dictionary stays empty, so a request with no picture takes the same route
    // as one with a picture.
    if (path) files.emplace_back("pic", *path);
    return files;
}

}  // namespace

std::shared_ptr<VekSMClient> VekSMClient::create() { return adopt(new VekSMClient()); }

VekSMClient::VekSMClient()
    : VekSMClientCore({kServerError, kConnectionError, VekSMRequestTracker::NonHTTPStatus::None}) {}

// Built anew for each request, so a token replaced later affects only later requests. Missing
// consumer settings become empty strings, while a missing token or token secret stays absent.
VekOauthData VekSMClient::credentials() const {
    return VekOauthData{consumerKey().value_or(""), consumerSecret().value_or(""), accessTokenKey_,
                        accessTokenSecret_};
}

// An empty string counts as missing, so an account restored with "" through the setters reads as
// not authorised.
bool VekSMClient::isAuthorized() const { return hasText(accessTokenKey_) && hasText(accessTokenSecret_); }

// Drops only the access token pair; the user ID, the request token and the dialog stay as they
// are.
void VekSMClient::clearAuthorizeData() {
    accessTokenKey_.reset();
    accessTokenSecret_.reset();
}

// --- authorisation ----------------------------------------------------------------

// Step one: the dialog shows its spinner while a thread of its own fetches
// the request token, which comes back to the main thread.
void VekSMClient::beginAuthorize() {
    if (!getPinController_) getPinController_ = VekOAuthUserLoginVieController::create();
    getPinController_->setDelegate(sharedFromThis<VekSMClient>());
    getPinController_->showLoadingSpinner();
    getPinController_->show();

    // Read again at each attempt and copied into the thread's closure below, so the worker never
    // touches this object's fields while the main thread may be changing them.
    requestURL_ = setting("RequestTokenURL");
    callBackURL_ = setting("RedirectURL");
    scope_ = setting("scope");
    // The closure holds only a weak pointer, so a slow exchange does not keep a released client
    // alive.
    const std::weak_ptr<VekSMClient> weak = sharedFromThis<VekSMClient>();
    rt::Thread::detach([weak, key = consumerKey().value_or(""),
                        secret = consumerSecret().value_or(""), url = requestURL_.value_or(""),
                        callback = callBackURL_, scope = scope_] {
        auto reply = VekOauthBasicAPI::getRequestTokenWithConsumerKey(key, secret, url, callback, "GET", scope);
        rt::performOnMainThread(base::guard(weak, [reply = std::move(reply)](VekSMClient& self) {
            self.didGetRequestToken(reply);
        }));
    });
}

// Step two: the authorisation page is the address followed by the token.
// A dialog the user closed meanwhile has ended this attempt.
void VekSMClient::didGetRequestToken(const std::optional<std::string>& reply) {
    if (!getPinController_->isShown()) return;
    // A failed exchange gives no reply, which parses as an empty string and yields no token; it
    // then ends in the failure branch below instead of needing a check of its own.
    const base::Dictionary pairs = VekURLAdditions::parseURLQueryString(reply.value_or(""));
    requestTokenKey_ = present(pairs.findString("oauth_token"));
    requestTokenSecret_ = present(pairs.findString("oauth_token_secret"));
    authorizeURL_ = setting("AuthorizedURL");
    // Plain concatenation: a setting ending in "oauth_token=" and the token "abc" give an address
    // ending in "oauth_token=abc". The setting must therefore end exactly where the token belongs.
    const std::string page = authorizeURL_.value_or("") + requestTokenKey_.value_or("");
    getPinController_->setRedirectURL(setting("RedirectURL"));
    getPinController_->setNeedle(setting("needle"));
    if (setting("needle") == "0") getPinController_->setBNeedLookingPinInWeb(true);
    // The hook runs after the dialog has its redirect address and needle, so an override can still
    // change them before the page loads. It is called even when the token turns out to be missing.
    prepareForSecondeStepGetPin();
    if (hasText(requestTokenKey_)) {
        getPinController_->loadURL(page);
        return;
    }
    // The dialog is dismissed before the listener hears of the failure.
    getPinController_->dismissWithError(fnd::Error::withDescription(kErrorDomain, 0, kRequestTokenError),
                                        ui::Animated::Yes);
    gotUserAuthorizationDidFail(kRequestTokenError);
}

// The verifier is read from the dialog this client holds, not from the argument. Without one,
// getAccessToken reports the access-token error.
void VekSMClient::dialogDidComplete(VekOauthViewController& dialog) {
    gotUserAuthorizationDidFinish(getPinController_ ? getPinController_->verifier() : std::nullopt);
}

// The address is ignored, so the listener gets the same pin error whatever page the dialog stopped
// at.
void VekSMClient::dialogDidNotCompleteWithUrl(const std::optional<std::string>&) {
    gotUserAuthorizationDidFail(kPinError);
}

void VekSMClient::gotUserAuthorizationDidFinish(const std::optional<std::string>& verifier) {
    // Must be stored before the next call, which takes the verifier from this field. An absent one
    // overwrites that of an earlier attempt, so an old verifier is not sent again.
    pin_ = verifier;
    getAccessToken();
}

void VekSMClient::gotUserAuthorizationDidFail(const std::string& error) {
    if (auto listener = delegate()) listener->authorizeDidFailWithClient(*this, error);
}

// Step three, on the main thread. A reply without both the token and its
// secret is a failure: the account would not be usable.
void VekSMClient::getAccessToken() {
    accessURL_ = setting("AccessTokenURL");
    // Stops before any request is made when the dialog returned no verifier.
    if (!pin_) {
        gotUserAuthorizationDidFail(kAccessTokenError);
        return;
    }
    // The reply is used directly below, so the calling thread waits here until the exchange ends.
    const auto reply = VekOauthBasicAPI::getAccessTokenWithConsumerKey(
        consumerKey().value_or(""), consumerSecret().value_or(""), requestTokenKey_, requestTokenSecret_, pin_,
        accessURL_.value_or(""), "GET");
    const base::Dictionary pairs = VekURLAdditions::parseURLQueryString(reply.value_or(""));
    // A reply such as "oauth_token=&oauth_token_secret=x" has the key but no token, and nonEmpty
    // makes it fail like a reply without the key.
    const auto token = nonEmpty(pairs.findString("oauth_token"));
    const auto secret = nonEmpty(pairs.findString("oauth_token_secret"));
    if (!token || !secret) {
        gotUserAuthorizationDidFail(kAccessTokenError);
        return;
    }
    // Assigned only once both values are known, so a failed exchange leaves an earlier pair
    // untouched, and a token is never stored beside another token's secret.
    accessTokenKey_ = token;
    accessTokenSecret_ = secret;
    userID_ = present(pairs.findString("user_id"));
    // Told last, so the listener can already read the tokens and the user ID from the client. The
    // user ID may be absent even on success.
    if (auto listener = delegate()) listener->authorizeDidFinishWithClient(*this, std::nullopt);
}

// --- operations -------------------------------------------------------------------

bool VekSMClient::checkAuthorized(const char* prefix) {
    if (accessTokenKey_ && accessTokenSecret_) return true;
    // The prefix names the operation, so the listener hears of the refusal as that operation's
    // failure, just as it would for a request that failed.
    reportFailure(prefix, kNotAuthorizedError);
    return false;
}

// The content is unused here: an override calls this first and sends only on true. The void
// overloads below drop the answer, so an override of those has to ask checkAuthorized itself.
bool VekSMClient::publishMessageWithContent(const std::string&) { return checkAuthorized(kPublishMessage); }

void VekSMClient::reportMessageWithContent(const std::string&, const std::string&) {
    checkAuthorized(kPublishMessage);
}

void VekSMClient::publishMessageWithContent(const std::string&, const std::string&) {
    checkAuthorized(kPublishMessage);
}

void VekSMClient::publishMessageWithContent(const std::string&, const ui::ImagePtr&) {
    checkAuthorized(kPublishMessage);
}

void VekSMClient::getUserInformation() { checkAuthorized(kGetUserInformation); }

std::shared_ptr<net::URLConnection> VekSMClient::asyncRequestWithURL(const std::optional<std::string>& url,
                                                                     const std::string& method,
                                                                     const base::Dictionary& parameters,
                                                                     const std::string& delegateMethodName) {
    // The overloads narrow down to the one taking files: no path becomes an absent path, and an
    // absent path an empty file dictionary.
    return asyncRequestWithURL(url, method, std::nullopt, parameters, delegateMethodName);
}

std::shared_ptr<net::URLConnection> VekSMClient::asyncRequestWithURL(const std::optional<std::string>& url,
                                                                     const std::string& method,
                                                                     const std::optional<std::string>& aFilePath,
                                                                     const base::Dictionary& parameters,
                                                                     const std::string& delegateMethodName) {
    return asyncRequestWithURL(url, method, pictureFile(aFilePath), parameters, delegateMethodName);
}

std::shared_ptr<net::URLConnection> VekSMClient::asyncRequestWithURL(const std::optional<std::string>& url,
                                                                     const std::string& method,
                                                                     const VekFileDictionary& files,
                                                                     const base::Dictionary& parameters,
                                                                     const std::string& delegateMethodName) {
    // A missing address is passed on as "". An empty delegateMethodName leaves the connection
    // untracked, so its result is not reported through this client.
    return track(VekOauthedRequest::asyncRequestWithUrl(url.value_or(""), method, credentials(), parameters, files,
                                                        tracker()),
                 delegateMethodName);
}

std::shared_ptr<net::URLConnection> VekSMClient::asyncRequest2WithURL(const std::optional<std::string>& url,
                                                                      const std::string& method,
                                                                      const std::optional<std::string>& queryString,
                                                                      const std::optional<std::string>& filePath,
                                                                      const std::string& delegateMethodName) {
    return track(VekOauthedRequest::asyncRequest2WithUrl(url.value_or(""), method, credentials(), queryString,
                                                         pictureFile(filePath), tracker()),
                 delegateMethodName);
}
