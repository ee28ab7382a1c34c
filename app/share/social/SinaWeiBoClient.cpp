/*
 * Builds the parameters for the Weibo requests and sorts out the replies that are not a plain
 * success. Each operation after authorisation checks for an access token, adds it to its
 * parameters and passes the encoded result to the inherited asynchronous request, with a prefix
 * naming the kind of operation. Replies arrive in requestDidFinish: a 200 goes on to the base
 * class, and anything else is decoded here into a new authorisation or a failure text.
 */
#include "app/share/social/SinaWeiBoClient.h"

#include "app/network/VekOauthCommon.h"
#include "platform/base/Json.h"

namespace {

// A reply value as a code: an integer, or the leading number of a text.
std::int64_t codeOf(const base::Value* value) {
    // 0 stands for "no code": it lies outside the authorisation range and matches no known
    // failure, so an absent field ends in the general error.
    if (!value) return 0;
    if (value->isString() || value->isNumber()) return value->intValue();
    return 0;
}

}  // namespace

std::shared_ptr<SinaWeiBoClient> SinaWeiBoClient::create() { return adopt(new SinaWeiBoClient()); }

void SinaWeiBoClient::beginAuthorize() {
    base::Dictionary parameters;
    parameters.set("client_id", base::Value(consumerKey().value_or("")));
    parameters.set("redirect_uri", base::Value(setting("RedirectURL").value_or("")));
    // The implicit grant of OAuth 2.0: the token itself comes back with the redirect, with no code
    // to exchange for it.
    parameters.set("response_type", base::Value("token"));
    parameters.set("display", base::Value(setting("display").value_or("")));
    presentAuthorizationPage(std::move(parameters));
}

// Both callers check the token beforehand, so the empty fallback is not reached through them.
base::Dictionary SinaWeiBoClient::tokenAndStatus(const std::string& content) const {
    base::Dictionary parameters;
    parameters.set("access_token", base::Value(accessToken().value_or("")));
    parameters.set("status", base::Value(content));
    return parameters;
}

bool SinaWeiBoClient::publishMessageWithContent(const std::string& content) {
    // false means that nothing was sent. true means just that the request was started, as its
    // outcome arrives later in requestDidFinish.
    if (!accessToken() || content.empty()) return false;
    asyncRequestWithURL(setting("PostMessageURL"), "POST",
                        VekOauthCommon::normalizedURLParameters(tokenAndStatus(content)), kPublishMessage);
    return true;
}

// Serves both picture overloads, since a path and an image each convert to VekUploadFile. Without
// a token or a text it returns silently and the picture is dropped.
void SinaWeiBoClient::publishWithPicture(const std::string& content, VekUploadFile picture) {
    if (!accessToken() || content.empty()) return;
    VekFileDictionary files;
    files.emplace_back("pic", std::move(picture));
    asyncRequestWithURL(setting("PostMessageWithImageURL"), "POST", files,
                        VekOauthCommon::normalizedURLParameters(tokenAndStatus(content)), kPublishMessage);
}

void SinaWeiBoClient::publishMessageWithContent(const std::string& content, const std::string& imagePath) {
    publishWithPicture(content, imagePath);
}

void SinaWeiBoClient::publishMessageWithContent(const std::string& content, const ui::ImagePtr& image) {
    publishWithPicture(content, image);
}

void SinaWeiBoClient::reportMessageWithContent(const std::string& content, const std::string& reportId) {
    if (!accessToken() || content.empty()) return;
    base::Dictionary parameters;
    parameters.set("access_token", base::Value(accessToken().value_or("")));
    parameters.set("id", base::Value(reportId));
    parameters.set("status", base::Value(content));
    // Reposts share the prefix of ordinary posts, so code that tells replies apart by prefix
    // cannot tell these two apart.
    asyncRequestWithURL(setting("ReportMessageURL"), "POST", VekOauthCommon::normalizedURLParameters(parameters),
                        kPublishMessage);
}

void SinaWeiBoClient::getUserInformation() {
    if (!accessToken()) return;
    base::Dictionary parameters;
    parameters.set("access_token", base::Value(accessToken().value_or("")));
    parameters.set("uid", base::Value(userID().value_or("")));
    asyncRequestWithURL(setting("GetUserInfoURL"), "GET", VekOauthCommon::normalizedURLParameters(parameters),
                        kGetUserInformation);
}

// Both ends count: 21301 and 21333 are inside, 21300 and 21334 are not.
bool SinaWeiBoClient::isAuthorizationError(std::int64_t code) { return code >= 21301 && code <= 21333; }

// The first table row that matches either number wins: error 20111 with errorCode 20016 gives
// kTooManyPostsError, because 20016 stands earlier in the table.
std::string SinaWeiBoClient::failureText(std::int64_t error, std::int64_t errorCode) {
    struct Known {
        std::int64_t code;
        const char* text;
    };
    static constexpr Known kKnown[] = {{20017, kTooManySimilarError},
                                       {20016, kTooManyPostsError},
                                       {20101, kNoSuchMessageError},
                                       {20103, kOwnMessageRepostError},
                                       {20111, kDuplicateMessageError}};
    for (const Known& known : kKnown) {
        if (error == known.code || errorCode == known.code) return known.text;
    }
    return kServerError;
}

// A refused token starts a new authorisation, whose success reaches the
// registry like any other. When none can start (this client's dialog is
// already there) the request's failure is reported rather than lost.
void SinaWeiBoClient::requestDidFinish(const std::string& prefix, std::int64_t status, const base::Data& bytes) {
    if (status == 200) {
        VekSMClient2::requestDidFinish(prefix, status, bytes);
        return;
    }
    // A body that is not a JSON object leaves both codes at 0, which leads to kServerError below.
    const auto reply = base::json::parse(bytes);
    const base::Dictionary* body = reply ? reply->asDictionary() : nullptr;
    const std::int64_t error = codeOf(body ? body->find("error") : nullptr);
    const std::int64_t errorCode = codeOf(body ? body->find("error_code") : nullptr);
    // One code in the range is enough: with "error" absent and "error_code" 21327, the pair is 0
    // and 21327 and a new authorisation starts.
    if ((isAuthorizationError(error) || isAuthorizationError(errorCode)) && !getAccessTokenWebView()) {
        // On this path the refused request is neither repeated nor reported as failed here.
        beginAuthorize();
        return;
    }
    reportFailure(prefix, failureText(error, errorCode));
}
