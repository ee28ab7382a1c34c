/*
 * Builds the requests each social network expects and hands them to the OAuth bases to send. A
 * publishing method checks for tokens and a non-empty text, takes the address from the client's
 * settings, fills in the parameters and starts the request under a prefix, by which the result
 * later finds its delegate method. The OAuth 1.0 clients call the base's version first, which
 * reports a missing authorisation; Renren and Facebook, on OAuth 2.0, test their access token and
 * return without a report. Renren also signs its parameters. makeSocialClient() turns a class name
 * into a new client, both for new authorisations and for stored accounts.
 */
#include "app/share/social/VekSMNetworkClients.h"

#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

#include "app/network/VekOauthCommon.h"
#include "app/share/social/SinaWeiBoClient.h"
#include "app/util/MarkupText.h"
#include "platform/base/Text.h"

namespace {

base::Dictionary contentParameters(const std::string& content) {
    base::Dictionary parameters;
    parameters.set("content", base::Value(content));
    return parameters;
}

// Tencent's posts carry the same "content" field as Kaixin's plus the reply format, so this
// extends contentParameters() instead of repeating it.
base::Dictionary tencentParameters(const std::string& content) {
    base::Dictionary parameters = contentParameters(content);
    parameters.set("Format", base::Value("json"));
    return parameters;
}

// VekUploadFile is made from either a path or an image, which lets both picture overloads of a
// client share one publishWithPicture().
VekFileDictionary picturePart(const char* name, VekUploadFile picture) {
    VekFileDictionary files;
    files.emplace_back(name, std::move(picture));
    return files;
}

// OAuth 1.0 signs with the token and its secret together, so one without the other does not count.
// Only presence is tested: an empty text still passes.
bool hasTokens(const VekSMClient& client) { return client.accessTokenKey() && client.accessTokenSecret(); }

}  // namespace

// --- Tencent Weibo ------------------------------------------------------------------

std::shared_ptr<QQWeiBoClient> QQWeiBoClient::create() { return adopt(new QQWeiBoClient()); }

bool QQWeiBoClient::publishMessageWithContent(const std::string& content) {
    // The base goes first so that a missing authorisation is reported even when the text is empty.
    // An empty text on an authorised client just answers false, with no failure reported.
    if (!VekSMClient::publishMessageWithContent(content) || content.empty()) return false;
    asyncRequestWithURL(setting("PostMessageURL"), "POST", tencentParameters(content), kPublishMessage);
    return true;
}

// Posts with a picture skip the base's report: without tokens nothing is sent.
void QQWeiBoClient::publishWithPicture(const std::string& content, VekUploadFile picture) {
    if (!hasTokens(*this) || content.empty()) return;
    // The picture travels as the file part "pic" and the text as ordinary parameters. The result
    // comes back under the same prefix as a plain post, so the delegate cannot tell the two apart.
    asyncRequestWithURL(setting("PostMessageWithImageURL"), "POST", picturePart("pic", std::move(picture)),
                        tencentParameters(content), kPublishMessage);
}

void QQWeiBoClient::publishMessageWithContent(const std::string& content, const std::string& imagePath) {
    publishWithPicture(content, imagePath);
}

void QQWeiBoClient::publishMessageWithContent(const std::string& content, const ui::ImagePtr& image) {
    publishWithPicture(content, image);
}

void QQWeiBoClient::getUserInformation() {
    VekSMClient::getUserInformation();
    // The base's version returns nothing, so its outcome cannot be tested. The tokens are checked
    // again here to keep an unauthorised client from sending after the failure was reported.
    if (!hasTokens(*this)) return;
    base::Dictionary parameters;
    parameters.set("Format", base::Value("json"));
    asyncRequestWithURL(setting("GetUserInfoURL"), "GET", parameters, kGetUserInformation);
}

// --- Kaixin ----------------------------------------------------------------------------

std::shared_ptr<KaiXinClient> KaiXinClient::create() { return adopt(new KaiXinClient()); }

bool KaiXinClient::publishMessageWithContent(const std::string& content) {
    if (!VekSMClient::publishMessageWithContent(content) || content.empty()) return false;
    asyncRequestWithURL(setting("PostMessageURL"), "POST", contentParameters(content), kPublishMessage);
    return true;
}

void KaiXinClient::publishWithPicture(const std::string& content, VekUploadFile picture) {
    if (!hasTokens(*this) || content.empty()) return;
    // Kaixin takes posts with and without a picture at the same address, unlike Tencent, which has
    // a separate setting for pictures.
    asyncRequestWithURL(setting("PostMessageURL"), "POST", picturePart("pic", std::move(picture)),
                        contentParameters(content), kPublishMessage);
}

void KaiXinClient::publishMessageWithContent(const std::string& content, const std::string& imagePath) {
    publishWithPicture(content, imagePath);
}

void KaiXinClient::publishMessageWithContent(const std::string& content, const ui::ImagePtr& image) {
    publishWithPicture(content, image);
}

void KaiXinClient::getUserInformation() {
    VekSMClient::getUserInformation();
    if (!hasTokens(*this)) return;
    asyncRequestWithURL(setting("GetUserInfoURL"), "GET", base::Dictionary(), kGetUserInformation);
}

// --- Douban -----------------------------------------------------------------------------

std::shared_ptr<DouBanWeiBoClient> DouBanWeiBoClient::create() { return adopt(new DouBanWeiBoClient()); }

// Builds the Atom entry that Douban takes as a post. The text is escaped because a bare "<" or "&"
// in it, as in "you & me", would make the XML malformed. The first piece is wrapped in std::string
// since two literals cannot be joined with "+".
std::string DouBanWeiBoClient::atomEntry(std::string_view content) {
    return std::string("<?xml version='1.0' encoding='UTF-8'?>") + "<entry xmlns:ns0=\"" + kAtomNamespace +
           "\" xmlns:db=\"" + kDoubanNamespace + "\"><content>" + escapeMarkup(content) + "</content></entry>";
}

bool DouBanWeiBoClient::publishMessageWithContent(const std::string& content) {
    if (!VekSMClient::publishMessageWithContent(content) || content.empty()) return false;
    // The body is finished XML rather than a parameter dictionary, hence asyncRequest2WithURL() in
    // place of the call the other OAuth 1.0 clients use.
    asyncRequest2WithURL(setting("PostMessageURL"), "POST", atomEntry(content), std::nullopt, kPublishMessage);
    return true;
}

void DouBanWeiBoClient::getUserInformation() {
    VekSMClient::getUserInformation();
    if (!hasTokens(*this)) return;
    asyncRequest2WithURL(setting("GetUserInfoURL"), "GET", std::nullopt, std::nullopt, kGetUserInformation);
}

// --- Sohu, NetEase, Twitter --------------------------------------------------------------

bool VekSMStatusClient::publishMessageWithContent(const std::string& content) {
    if (!VekSMClient::publishMessageWithContent(content) || content.empty()) return false;
    base::Dictionary parameters;
    // The text goes out as "status" here, not "content". The address comes from the settings file
    // named after the concrete class, so subclasses can share this body.
    parameters.set("status", base::Value(content));
    asyncRequestWithURL(setting("PostMessageURL"), "POST", parameters, kPublishMessage);
    return true;
}

std::shared_ptr<SouHuWeiBoClient> SouHuWeiBoClient::create() { return adopt(new SouHuWeiBoClient()); }
std::shared_ptr<WYWeiBoClient> WYWeiBoClient::create() { return adopt(new WYWeiBoClient()); }
std::shared_ptr<TwitterClient> TwitterClient::create() { return adopt(new TwitterClient()); }

void TwitterClient::prepareForSecondeStepGetPin() {
    // The PIN controller is told to look for the PIN in the web page itself and how long a PIN is.
    getPinController()->setBNeedLookingPinInWeb(true);
    getPinController()->setPinLength(kPinLength);
}

// --- Renren -------------------------------------------------------------------------------

std::shared_ptr<RenRenClient> RenRenClient::create() { return adopt(new RenRenClient()); }

void RenRenClient::beginAuthorize() {
    base::Dictionary parameters;
    parameters.set("client_id", base::Value(consumerKey().value_or("")));
    parameters.set("redirect_uri", base::Value(setting("RedirectURL").value_or("")));
    // "token" asks for OAuth 2.0's implicit grant: the access token comes back with the redirect,
    // so the consumer secret is not needed on this page.
    parameters.set("response_type", base::Value("token"));
    parameters.set("scope", base::Value(setting("Scope").value_or("")));
    presentAuthorizationPage(std::move(parameters));
}

// Makes the text that Renren's signature covers: name=value pairs in name order, joined with no
// separator. For method "m", v "1.0" and format "JSON" it is "format=JSONmethod=mv=1.0". Values
// that are not strings are left out, so a number has to be set as text to be signed.
std::string RenRenClient::normalizedRequestParameters(const base::Dictionary& parameters) {
    std::vector<std::pair<std::string, std::string>> pairs;
    for (const auto& entry : parameters) {
        if (const std::string* value = entry.value.asString()) pairs.emplace_back(entry.key, *value);
    }
    // Names are compared in lower case. Those that differ only in case count as equal, and the
    // stable sort keeps them in the dictionary's order, so the same parameters give the same text.
    std::stable_sort(pairs.begin(), pairs.end(), [](const auto& a, const auto& b) {
        return base::text::toLower(a.first) < base::text::toLower(b.first);
    });
    std::string text;
    for (const auto& [name, value] : pairs) text += name + "=" + value;
    return text;
}

std::string RenRenClient::signature(const base::Dictionary& parameters, std::string_view secret) {
    // The secret is appended directly to the parameter text before hashing; it goes into the
    // digest and is not itself sent as a parameter.
    return VekOauthCommon::md5HexDigest(base::Value(normalizedRequestParameters(parameters) + std::string(secret)));
}

std::string RenRenClient::signedQuery(base::Dictionary parameters) const {
    // The signature is taken before "sig" is set, so it covers the other parameters but not
    // itself. Anything added after this point would go out unsigned.
    const std::string sig = signature(parameters, consumerSecret().value_or(""));
    parameters.set("sig", base::Value(sig));
    return VekOauthCommon::normalizedURLParameters(parameters);
}

// Both kinds of Renren post use these parameters, and they are signed as they stand, including the
// single spaces in "name" and "url". A missing method setting becomes an empty text instead of
// dropping the parameter.
base::Dictionary RenRenClient::postParameters(const std::string& content) const {
    base::Dictionary parameters;
    parameters.set("method", base::Value(setting("PostMessageMethod").value_or("")));
    parameters.set("v", base::Value("1.0"));
    parameters.set("name", base::Value(" "));
    parameters.set("description", base::Value(content));
    parameters.set("url", base::Value(" "));
    parameters.set("access_token", base::Value(accessToken().value_or("")));
    return parameters;
}

bool RenRenClient::publishMessageWithContent(const std::string& content) {
    // No base call here, so unlike the OAuth 1.0 clients a missing token gives only false and the
    // delegate hears nothing.
    if (!accessToken() || content.empty()) return false;
    asyncRequestWithURL(setting("BaseServerURL"), "POST", signedQuery(postParameters(content)), kPublishMessage);
    return true;
}

void RenRenClient::publishMessageWithContent(const std::string& content, const std::string& imagePath) {
    if (!accessToken() || content.empty()) return;
    // Only the text parameters are signed; the picture goes beside them as the file part "image"
    // and does not enter the signature.
    asyncRequestWithURL(setting("BaseServerURL"), "POST", picturePart("image", imagePath),
                        signedQuery(postParameters(content)), kPublishMessage);
}

void RenRenClient::getUserInformation() {
    if (!accessToken()) return;
    base::Dictionary parameters;
    // Renren has one server address for its calls, and this parameter selects the operation. That
    // is why posting and reading user information share "BaseServerURL".
    parameters.set("method", base::Value(setting("GetUserInfoMethod").value_or("")));
    parameters.set("v", base::Value("1.0"));
    parameters.set("format", base::Value("JSON"));
    parameters.set("access_token", base::Value(accessToken().value_or("")));
    asyncRequestWithURL(setting("BaseServerURL"), "POST", signedQuery(std::move(parameters)), kGetUserInformation);
}

// --- Facebook ------------------------------------------------------------------------------

std::shared_ptr<FacebookClient> FacebookClient::create() { return adopt(new FacebookClient()); }

void FacebookClient::beginAuthorize() {
    base::Dictionary parameters;
    parameters.set("client_id", base::Value(consumerKey().value_or("")));
    // Facebook's page takes "type" where Renren's takes "response_type"; the rest of the flow goes
    // through the same presentAuthorizationPage().
    parameters.set("type", base::Value("user_agent"));
    parameters.set("redirect_uri", base::Value(setting("RedirectURL").value_or("")));
    parameters.set("scope", base::Value(setting("Scope").value_or("")));
    parameters.set("sdk", base::Value("2"));
    parameters.set("display", base::Value("touch"));
    presentAuthorizationPage(std::move(parameters));
}

bool FacebookClient::publishMessageWithContent(const std::string& content) {
    if (!accessToken() || content.empty()) return false;
    base::Dictionary parameters;
    parameters.set("message", base::Value(content));
    parameters.set("access_token", base::Value(accessToken().value_or("")));
    // Nothing is signed here: the access token sent with the message is the only credential.
    asyncRequestWithURL(setting("PostMessageURL"), "POST", VekOauthCommon::normalizedURLParameters(parameters),
                        kPublishMessage);
    return true;
}

// --- the factory ---------------------------------------------------------------------------

std::shared_ptr<VekSMClientCore> makeSocialClient(std::string_view className) {
    using Maker = std::shared_ptr<VekSMClientCore> (*)();
    // These names have to equal each client's className(). The registry stores an account under
    // className() and looks that key up here at the next start, so a renamed entry would leave
    // stored accounts unbound. Each lambda converts its client to the common base pointer so that
    // all fit one function type.
    static const std::pair<std::string_view, Maker> kMakers[] = {
        {"SinaWeiBoClient", []() -> std::shared_ptr<VekSMClientCore> { return SinaWeiBoClient::create(); }},
        {"QQWeiBoClient", []() -> std::shared_ptr<VekSMClientCore> { return QQWeiBoClient::create(); }},
        {"RenRenClient", []() -> std::shared_ptr<VekSMClientCore> { return RenRenClient::create(); }},
        {"KaiXinClient", []() -> std::shared_ptr<VekSMClientCore> { return KaiXinClient::create(); }},
        {"DouBanWeiBoClient", []() -> std::shared_ptr<VekSMClientCore> { return DouBanWeiBoClient::create(); }},
        {"WYWeiBoClient", []() -> std::shared_ptr<VekSMClientCore> { return WYWeiBoClient::create(); }},
        {"SouHuWeiBoClient", []() -> std::shared_ptr<VekSMClientCore> { return SouHuWeiBoClient::create(); }},
        {"TwitterClient", []() -> std::shared_ptr<VekSMClientCore> { return TwitterClient::create(); }},
        {"FacebookClient", []() -> std::shared_ptr<VekSMClientCore> { return FacebookClient::create(); }},
    };
    for (const auto& [name, make] : kMakers) {
        // The match is exact, including case. A name not in the table gives nullptr, which the
        // registry tests for before using the client.
        if (name == className) return make();
    }
    return nullptr;
}
