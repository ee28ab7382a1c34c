/*
 * Plays an OAuth provider: signed token requests, consent pages and a signed resource in the OAuth
 * 1.0 manner, and the OAuth 2 page that returns a token in the address fragment. The oauth1
 * functions gather a request's parameters and check its HMAC-SHA1 signature; ProviderState uses
 * them and keeps the tokens and consents behind one mutex. In the three-step flow a request token
 * is issued, a person approves it and gets the verifier, and the token is then exchanged for an
 * access token that signs resource calls. install registers the endpoints, which share one
 * ProviderState.
 */
#include "backend/OAuthProvider.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/rand.h>

#include <algorithm>
#include <deque>
#include <fstream>
#include <memory>
#include <mutex>
#include <random>
#include <stdexcept>
#include <variant>

#include <nlohmann/json.hpp>

#include "backend/Forms.h"
#include "backend/RecordedRequest.h"
#include "backend/Server.h"
#include "backend/Text.h"

namespace backend {
namespace oauth1 {
namespace {

using Pairs = std::vector<std::pair<std::string, std::string>>;

// Base64 takes four characters for three bytes or a part of them, so a 20-byte SHA-1 digest gives
// 4 * (22 / 3) = 28. The encoder also writes a zero byte behind the text, which falls on the
// string's own terminator.
std::string base64(const unsigned char* bytes, std::size_t count) {
    std::string text(4 * ((count + 2) / 3), '\0');
    const int written = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(text.data()), bytes, static_cast<int>(count));
    text.resize(static_cast<std::size_t>(std::max(written, 0)));
    return text;
}

// `realm="", a="1", oauth_nonce="…"` after the "OAuth " scheme.
Pairs authorizationPairs(std::string_view header) {
    Pairs pairs;
    if (!text::startsWithIgnoringCase(header, "OAuth ")) return pairs;
    std::string_view rest = header.substr(6);
    while (!rest.empty()) {
        // Splitting at each comma relies on commas inside values arriving percent-encoded; the
        // values are decoded after the split.
        const auto comma = rest.find(',');
        const std::string_view item = text::trim(rest.substr(0, comma));
        rest = comma == std::string_view::npos ? std::string_view() : rest.substr(comma + 1);
        const auto equals = item.find('=');
        if (equals == std::string_view::npos) continue;
        std::string_view value = text::trim(item.substr(equals + 1));
        if (value.size() >= 2 && value.front() == '"' && value.back() == '"') value = value.substr(1, value.size() - 2);
        const std::string key(text::trim(item.substr(0, equals)));
        // realm is not a signed parameter in OAuth 1.0, so it must not reach the signature.
        if (key != "realm") pairs.emplace_back(key, percentDecode(value));
    }
    return pairs;
}

// The text fields of a form or multipart body.
Pairs bodyPairs(const RecordedRequest& request) {
    const std::string type = request.header("Content-Type").value_or("");
    if (text::startsWithIgnoringCase(type, "application/x-www-form-urlencoded")) return request.formPairs();
    Pairs pairs;
    if (const auto parts = request.multipartParts()) {
        for (const auto& part : *parts) {
            if (!part.filename) pairs.emplace_back(part.name, part.data);
        }
    }
    return pairs;
}

// Compares key and value together: a=1 in both lists is taken once, while a=2 beside a=1 is added
// as a second pair. A pair repeated inside from is also taken once.
void addMissing(Pairs& into, const Pairs& from) {
    for (const auto& pair : from) {
        if (std::find(into.begin(), into.end(), pair) == into.end()) into.push_back(pair);
    }
}

}  // namespace

std::string percentEncode(std::string_view text) { return backend::percentEncode(text); }

std::string signature(std::string_view method, std::string_view baseUri, Pairs parameters,
                      std::string_view consumerSecret, std::string_view tokenSecret) {
    for (auto& [key, value] : parameters) {
        key = percentEncode(key);
        value = percentEncode(value);
    }
    // Sorting comes after the encoding, as the standard orders the encoded bytes, by key and then
    // by value: a=2, b=3, a=1 becomes a=1&a=2&b=3.
    std::sort(parameters.begin(), parameters.end());
    std::string normalized;
    for (const auto& [key, value] : parameters) {
        if (!normalized.empty()) normalized += '&';
        normalized += key + "=" + value;
    }
    // The joined parameters are encoded a second time, so a=1&b=2 enters the base text as
    // a%3D1%26b%3D2 and its "&" cannot be taken for a separator.
    const std::string base =
        std::string(method) + "&" + percentEncode(baseUri) + "&" + percentEncode(normalized);
    // The "&" stays when there is no token secret yet, as in requestToken.
    const std::string key = percentEncode(consumerSecret) + "&" + percentEncode(tokenSecret);
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    HMAC(EVP_sha1(), key.data(), static_cast<int>(key.size()), reinterpret_cast<const unsigned char*>(base.data()),
         base.size(), digest, &length);
    return base64(digest, length);
}

std::optional<std::string> SignedRequest::value(std::string_view key) const {
    for (const auto& [name, value] : parameters) {
        if (name == key) return value;
    }
    return std::nullopt;
}

SignedRequest readSignedRequest(const RecordedRequest& request) {
    Pairs all = authorizationPairs(request.header("Authorization").value_or(""));
    // A header-mode client repeats its own pairs in the query; each counts once.
    addMissing(all, request.queryPairs());
    addMissing(all, bodyPairs(request));
    SignedRequest signedRequest;
    for (auto& pair : all) {
        if (pair.first == "oauth_signature") {
            signedRequest.signature = std::move(pair.second);
        } else {
            signedRequest.parameters.push_back(std::move(pair));
        }
    }
    return signedRequest;
}

// Signs the request anew from the collected parameters and compares. The address is the Host
// header and the path without the query, whose pairs are already among the parameters.
bool verify(const RecordedRequest& request, const SignedRequest& signedRequest, std::string_view consumerSecret,
            std::string_view tokenSecret) {
    if (signedRequest.signature.empty()) return false;
    const std::string authority = request.header("Host").value_or("");
    const std::string path(request.path());
    // The signed address includes the scheme, and nothing read here tells which one the client
    // used, so both are tried.
    for (const char* scheme : {"http://", "https://"}) {
        const std::string expected =
            signature(request.method, scheme + authority + path, signedRequest.parameters, consumerSecret, tokenSecret);
        // CRYPTO_memcmp reads the same count from both sides, so the lengths must match first; its
        // running time does not depend on where the bytes differ.
        if (expected.size() == signedRequest.signature.size() &&
            CRYPTO_memcmp(expected.data(), signedRequest.signature.data(), expected.size()) == 0) {
            return true;
        }
    }
    return false;
}

}  // namespace oauth1

namespace {

constexpr int kTokenExpirySeconds = 86400;
// Consent pages shown and not yet approved that the provider remembers.
constexpr std::size_t kMaxOutstandingConsents = 1024;

// A token on its way to approval: requestToken creates it with its verifier already drawn,
// authorize or authorizePin hands the verifier out, and accessToken erases the entry on exchange.
// The callback has passed isRegisteredRedirect before it is stored.
struct RequestToken {
    std::string secret;
    std::string consumerKey;
    std::string callback;
    std::string verifier;
};

struct AccessToken {
    std::string secret;
    std::string consumerKey;
};

Reply problem(std::string_view what, int status = 401) {
    return Reply::text("oauth_problem=" + std::string(what), status);
}

Reply redirect(std::string location) {
    return Reply{.status = 302, .headers = {{"Location", std::move(location)}}};
}

std::optional<std::string> queryValue(const RecordedRequest& request, std::string_view key) {
    for (const auto& [name, value] : request.queryPairs()) {
        if (name == key) return value;
    }
    return std::nullopt;
}

// The authorisation a page asks for: its path and query without the
// approval's own parameters, re-encoded. A consent is bound to it.
std::string authorisationAsked(const RecordedRequest& request) {
    std::string asked = std::string(request.path()) + "?";
    for (const auto& [key, value] : request.queryPairs()) {
        // Leaving these two out gives the same text before and after the approval:
        // /oauth/authorize?oauth_token=rt-1 and the same address with consent and approve added
        // both give /oauth/authorize?oauth_token=rt-1& here. The order of the other pairs counts.
        if (key == "approve" || key == "consent") continue;
        asked += oauth1::percentEncode(key) + "=" + oauth1::percentEncode(value) + "&";
    }
    return asked;
}

// Whether `address` may receive a client's grant: it is one of the client's
// registered addresses, or lies under one that ends in "/" (so its scheme
// and host are the registered ones), and holds no blank, control character
// or fragment (a line break would end up in the Location header).
bool isRegisteredRedirect(const OAuthProviderSettings& settings, const std::string& client, std::string_view address) {
    const bool clean = std::none_of(address.begin(), address.end(), [](char c) {
        // Where char is signed, a byte from 0x80 up would be negative and fall under the 0x20
        // test, so non-ASCII text would be refused.
        const auto u = static_cast<unsigned char>(c);
        return u <= 0x20 || u == 0x7f || c == '#';
    });
    const auto registered = settings.registeredRedirects.find(client);
    if (!clean || address.empty() || registered == settings.registeredRedirects.end()) return false;
    return std::any_of(registered->second.begin(), registered->second.end(), [&](const std::string& allowed) {
        // An entry ending in /cb/ admits /cb/done beneath it, while an entry ending in /cb admits
        // that address alone, so /cbx is refused.
        return address == allowed || (!allowed.empty() && allowed.back() == '/' && address.starts_with(allowed));
    });
}

// The page a social network shows before it grants anything: which
// application asks and what approving does, and the "授权" link that asks
// again with the same query, the page's single-use consent token and
// approve=1. The query is outside input, so it is re-encoded and everything
// shown is escaped.
Reply consentPage(const RecordedRequest& request, std::string_view application, const std::string& consent) {
    const std::string href = authorisationAsked(request) + "consent=" + consent + "&approve=1";
    return Reply::html("<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>授权登录</title></head><body>"
                       "<h1>授权登录</h1>"
                       "<p>应用“" + text::escapeHtml(application) + "”请求访问你的账号。"
                       "授权后它可以读取你的公开资料并以你的名义分享，然后返回该应用。</p>"
                       "<p><a href=\"" + text::escapeHtml(href) + "\">授权</a></p>"
                       "</body></html>");
}

// The provider's tokens, shared by the connection threads.
class ProviderState {
public:
    explicit ProviderState(OAuthProviderSettings settings) : settings_(std::move(settings)) {}

    // First step: checks the consumer, then the signature with an empty token secret, then the
    // callback, and issues a token. These checks read only the request and the constant settings,
    // so the lock is taken after them.
    Reply requestToken(const RecordedRequest& request) {
        const auto signedRequest = oauth1::readSignedRequest(request);
        const auto consumer = consumerOf(signedRequest);
        if (!consumer) return problem("consumer_key_unknown");
        if (!oauth1::verify(request, signedRequest, consumer->second, "")) return problem("signature_invalid");
        const auto callback = signedRequest.value("oauth_callback");
        if (!callback || callback->empty()) return problem("parameter_absent&oauth_parameters_absent=oauth_callback", 400);
        if (!isRegisteredRedirect(settings_, consumer->first, *callback)) {
            return problem("parameter_rejected&oauth_parameters_rejected=oauth_callback", 400);
        }
        std::lock_guard lock(mutex_);
        const std::string token = randomText("rt");
        const RequestToken issued{randomText("rs"), consumer->first, *callback, randomVerifier()};
        requestTokens_[token] = issued;
        return Reply::text("oauth_token=" + token + "&oauth_token_secret=" + issued.secret +
                           "&oauth_callback_confirmed=true");
    }

    // Runs twice for one approval. The first visit finds no consent and shows the page; its link
    // comes back with consent and approve=1, and that visit redirects to the callback with the
    // verifier. The lock is held throughout because issued points into requestTokens_.
    Reply authorize(const RecordedRequest& request) {
        std::lock_guard lock(mutex_);
        const auto token = queryValue(request, "oauth_token");
        const RequestToken* issued = pageToken(token);
        if (!issued) return unknownTokenPage();
        if (!takeConsent(request)) return consentPage(request, issued->consumerKey, issueConsent(request));
        const std::string& callback = issued->callback;
        return redirect(callback + (callback.find('?') == std::string::npos ? "?" : "&") + "oauth_token=" +
                        oauth1::percentEncode(*token) + "&oauth_verifier=" + issued->verifier);
    }

    // The same two visits as authorize, but the verifier is shown for typing in and the callback
    // is not used. Since the path is part of the consent's text, a consent from the authorize page
    // does not count here.
    Reply authorizePin(const RecordedRequest& request) {
        std::lock_guard lock(mutex_);
        const RequestToken* issued = pageToken(queryValue(request, "oauth_token"));
        if (!issued) return unknownTokenPage();
        if (!takeConsent(request)) return consentPage(request, issued->consumerKey, issueConsent(request));
        return Reply::html("<html><head><title>Authorise the application</title></head><body>"
                           "<p>You have authorised the application.</p>"
                           "<p>Your code: " + issued->verifier + " - type it in the application.</p>"
                           "</body></html>");
    }

    Reply accessToken(const RecordedRequest& request) {
        const auto signedRequest = oauth1::readSignedRequest(request);
        std::lock_guard lock(mutex_);
        auto checked = signedWithToken(request, signedRequest, requestTokens_);
        if (auto* refusal = std::get_if<Reply>(&checked)) return *refusal;
        const auto found = std::get<0>(checked);
        // An absent verifier is an empty optional and equals no text, so it is refused too. After
        // a refusal the request token stays in place.
        if (signedRequest.value("oauth_verifier") != found->second.verifier) return problem("verifier_invalid");
        // Copied out first, because the erase ends the life of the entry that found points to.
        // Erasing makes the exchange work once per request token.
        const std::string consumerKey = found->second.consumerKey;
        requestTokens_.erase(found);
        const std::string access = randomText("at");
        const AccessToken issued{randomText("as"), consumerKey};
        accessTokens_[access] = issued;
        return Reply::text("oauth_token=" + access + "&oauth_token_secret=" + issued.secret +
                           "&user_id=" + settings_.userId);
    }

    // Echoes the user and the request's own parameters, so a client can see what arrived:
    // status=hi adds &status=hi after the user id. The oauth_ pairs are signed as well but left
    // out of the echo.
    Reply resource(const RecordedRequest& request) {
        const auto signedRequest = oauth1::readSignedRequest(request);
        std::lock_guard lock(mutex_);
        const auto checked = signedWithToken(request, signedRequest, accessTokens_);
        if (const auto* refusal = std::get_if<Reply>(&checked)) return *refusal;
        std::string echo = "user_id=" + settings_.userId;
        for (const auto& [key, value] : signedRequest.parameters) {
            if (key.rfind("oauth_", 0) != 0) echo += "&" + oauth1::percentEncode(key) + "=" + oauth1::percentEncode(value);
        }
        return Reply::text(echo);
    }

    // No signature is involved: the client is known by its id and held to its registered
    // addresses. These checks come before the consent, so a bad request shows neither a consent
    // page nor a redirect.
    Reply authorize2(const RecordedRequest& request) {
        const auto clientId = queryValue(request, "client_id");
        const auto redirectUri = queryValue(request, "redirect_uri");
        // An address the client has not registered is never redirected to:
        // the error shows here (RFC 6749 section 4.2.2.1).
        if (!clientId || !settings_.consumerSecrets.count(*clientId) || !redirectUri ||
            !isRegisteredRedirect(settings_, *clientId, *redirectUri) ||
            queryValue(request, "response_type") != "token") {
            return Reply::html("<html><body>Invalid authorisation request</body></html>", 400);
        }
        std::lock_guard lock(mutex_);
        if (!takeConsent(request)) return consentPage(request, *clientId, issueConsent(request));
        // The token goes in the fragment, which a browser keeps to itself and does not send to the
        // server. The address holds no "#" of its own, as isRegisteredRedirect refuses one.
        std::string location = *redirectUri + "#access_token=" + randomText("t2") +
                               "&expires_in=" + std::to_string(kTokenExpirySeconds) + "&uid=" + settings_.userId;
        if (const auto state = queryValue(request, "state")) location += "&state=" + oauth1::percentEncode(*state);
        return redirect(std::move(location));
    }

private:
    // A single-use token for the consent page of this authorisation (lock
    // held). The oldest are forgotten past kMaxOutstandingConsents.
    std::string issueConsent(const RecordedRequest& request) {
        const std::string consent = randomText("c");
        // consents_ and consentOrder_ must hold the same tokens, one for lookup and one for age;
        // issueConsent and takeConsent change both together.
        consents_[consent] = authorisationAsked(request);
        consentOrder_.push_back(consent);
        // The 1025th open page pushes out the oldest, whose link then shows a new consent page
        // instead of approving.
        if (consentOrder_.size() > kMaxOutstandingConsents) {
            consents_.erase(consentOrder_.front());
            consentOrder_.pop_front();
        }
        return consent;
    }

    // Whether a person approved on the consent page of this very
    // authorisation: approve=1 with a consent token that page issued, spent
    // now (lock held). A plain approve=1, or a token of another page, is no
    // approval.
    bool takeConsent(const RecordedRequest& request) {
        if (queryValue(request, "approve") != "1") return false;
        const auto consent = queryValue(request, "consent");
        const auto found = consent ? consents_.find(*consent) : consents_.end();
        // A token shown with a different authorisation is refused but not spent, so it still works
        // for its own page.
        if (found == consents_.end() || found->second != authorisationAsked(request)) return false;
        consents_.erase(found);
        // Without this a spent token would still count towards the limit and push out open ones
        // too early.
        consentOrder_.erase(std::find(consentOrder_.begin(), consentOrder_.end(), *consent));
        return true;
    }

    // The token named by an authorisation page's address (lock held).
    const RequestToken* pageToken(const std::optional<std::string>& token) const {
        const auto found = token ? requestTokens_.find(*token) : requestTokens_.end();
        return found == requestTokens_.end() ? nullptr : &found->second;
    }

    static Reply unknownTokenPage() {
        return Reply::html("<html><body>Unknown request token</body></html>", 400);
    }

    // The entry of `tokens` that the request's "oauth_token" names, when the
    // request is signed with the secrets of its consumer and of that token;
    // otherwise the refusal (lock held).
    template <class Token>
    std::variant<typename std::map<std::string, Token>::iterator, Reply> signedWithToken(
        const RecordedRequest& request, const oauth1::SignedRequest& signedRequest,
        std::map<std::string, Token>& tokens) const {
        // Checks go from the consumer to the token, then to whether the token belongs to that
        // consumer, and last to the signature, which needs both secrets. The iterator is returned
        // so that accessToken can erase the entry.
        const auto consumer = consumerOf(signedRequest);
        if (!consumer) return problem("consumer_key_unknown");
        const auto token = signedRequest.value("oauth_token");
        const auto found = token ? tokens.find(*token) : tokens.end();
        if (found == tokens.end() || found->second.consumerKey != consumer->first) return problem("token_rejected");
        if (!oauth1::verify(request, signedRequest, consumer->second, found->second.secret)) {
            return problem("signature_invalid");
        }
        return found;
    }

    std::optional<std::pair<std::string, std::string>> consumerOf(const oauth1::SignedRequest& signedRequest) const {
        const auto key = signedRequest.value("oauth_consumer_key");
        if (!key) return std::nullopt;
        const auto found = settings_.consumerSecrets.find(*key);
        if (found == settings_.consumerSecrets.end()) return std::nullopt;
        return *found;
    }

    // Twelve bytes from the system's random source, in hex after `prefix`.
    static std::string randomText(std::string_view prefix) {
        static constexpr char kDigits[] = "0123456789abcdef";
        unsigned char bytes[12];
        if (RAND_bytes(bytes, sizeof bytes) != 1) throw std::runtime_error("no random bytes");
        std::string text(prefix);
        text += '-';
        // Two digits a byte, high half first: 0xa7 adds a7, so the prefix rt gives rt- and 24
        // digits.
        for (const unsigned char byte : bytes) {
            text += kDigits[byte >> 4];
            text += kDigits[byte & 0xF];
        }
        return text;
    }

    // Seven digits with no leading zero, short enough to type by hand. The generator keeps its
    // state in random_, so the lock must be held.
    std::string randomVerifier() { return std::to_string(std::uniform_int_distribution<int>(1000000, 9999999)(random_)); }

    const OAuthProviderSettings settings_;
    std::mutex mutex_;
    std::mt19937_64 random_{std::random_device{}()};
    std::map<std::string, RequestToken> requestTokens_;
    std::map<std::string, AccessToken> accessTokens_;
    std::map<std::string, std::string> consents_;  // consent token → the authorisation it was issued for
    std::deque<std::string> consentOrder_;         // consent tokens, oldest first
};

}  // namespace

std::filesystem::path OAuthProvider::defaultSettingsFile() { return defaultDataDir() / "oauth-provider.json"; }

std::optional<OAuthProviderSettings> OAuthProvider::loadSettings(const std::filesystem::path& file,
                                                                 std::string* error) {
    auto fail = [&](std::string why) -> std::optional<OAuthProviderSettings> {
        if (error) *error = file.string() + ": " + std::move(why);
        return std::nullopt;
    };
    std::ifstream in(file);
    if (!in) return fail("cannot be read");
    const auto json = nlohmann::json::parse(in, nullptr, false);
    if (json.is_discarded() || !json.is_object()) return fail("not a JSON object");
    const auto consumers = json.find("consumers");
    const auto userId = json.find("userId");
    if (consumers == json.end() || !consumers->is_object() || userId == json.end() || !userId->is_string()) {
        return fail("needs \"consumers\" (key → secret) and \"userId\"");
    }
    OAuthProviderSettings settings{.userId = userId->get<std::string>()};
    for (const auto& [key, secret] : consumers->items()) {
        if (!secret.is_string()) return fail("the secret of \"" + key + "\" is not a text");
        settings.consumerSecrets[key] = secret.get<std::string>();
    }
    // The section is required even if it is empty. A consumer with no address in it is refused at
    // requestToken and authorize2, since isRegisteredRedirect finds no entry.
    const auto redirects = json.find("redirectAddresses");
    if (redirects == json.end() || !redirects->is_object()) {
        return fail("needs \"redirectAddresses\" (key → the addresses its grants may go to)");
    }
    for (const auto& [key, addresses] : redirects->items()) {
        if (!addresses.is_array()) return fail("the redirect addresses of \"" + key + "\" are not a list");
        for (const auto& address : addresses) {
            if (!address.is_string()) return fail("a redirect address of \"" + key + "\" is not a text");
            settings.registeredRedirects[key].push_back(address.get<std::string>());
        }
    }
    return settings;
}

// Each handler holds the shared pointer, so the state lives as long as the routes do, and a token
// issued by one endpoint is known to the others.
void OAuthProvider::install(Server& server, OAuthProviderSettings settings) {
    const auto state = std::make_shared<ProviderState>(std::move(settings));
    auto bind = [state](Reply (ProviderState::*endpoint)(const RecordedRequest&)) {
        return [state, endpoint](const RecordedRequest& request) { return ((*state).*endpoint)(request); };
    };
    server.handle(kRole, "GET", "/oauth/request_token", bind(&ProviderState::requestToken));
    server.handle(kRole, "GET", "/oauth/authorize", bind(&ProviderState::authorize));
    server.handle(kRole, "GET", "/oauth/authorize_pin", bind(&ProviderState::authorizePin));
    server.handle(kRole, "GET", "/oauth/access_token", bind(&ProviderState::accessToken));
    // Any method is taken here; the signature covers the method, so a request signed as GET does
    // not pass as POST.
    server.handle(kRole, "*", "/oauth/resource", bind(&ProviderState::resource));
    server.handle(kRole, "GET", "/oauth2/authorize", bind(&ProviderState::authorize2));
}

// With unreadable or incomplete settings it returns false and registers no route.
bool OAuthProvider::install(Server& server, const std::filesystem::path& settingsFile, std::string* error) {
    auto settings = loadSettings(settingsFile, error);
    if (!settings) return false;
    install(server, std::move(*settings));
    return true;
}

}  // namespace backend
