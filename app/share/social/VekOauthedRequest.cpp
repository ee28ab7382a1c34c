/*
 * Signs a request's parameters with the OAuth keys and hands the result to the blocking or the
 * asynchronous HTTP helper. The sending methods share one path: getOAuthUrl yields the address and
 * fills a signed query string, then the method and the presence of files choose between GET,
 * multipart POST and plain POST. asyncRequest2WithUrl also turns the signed string into header
 * text and passes the caller's own string beside it. Nothing is kept between calls, so each
 * request is signed afresh.
 */
#include "app/share/social/VekOauthedRequest.h"

#include "app/share/social/VekHttp.h"
#include "app/share/social/VekOauthedURLString.h"
#include "app/util/TextURLConversions.h"

namespace {

// An XML document: its escaped "&" and "=" of attributes must not be read
// as pairs to sign.
bool isMarkup(const std::string& text) { return !text.empty() && text.front() == '<'; }

}  // namespace

// Unpacks the key set into the signer's separate arguments. queryString is written only on
// success; after an empty result it still holds what the caller passed in.
std::optional<std::string> VekOauthedRequest::getOAuthUrl(std::string_view url, std::string_view httpMethod,
                                                          const VekOauthData& oauthKey, std::string& queryString,
                                                          const base::Dictionary& parameters) {
    if (url.empty() || httpMethod.empty()) return std::nullopt;
    return VekOauthedURLString::getOauthUrl(url, httpMethod, oauthKey.consumerKey, oauthKey.consumerSecret,
                                            oauthKey.tokenKey, oauthKey.tokenSecret, oauthKey.verify,
                                            oauthKey.callbackUrl, parameters, queryString);
}

std::optional<std::string> VekOauthedRequest::syncRequestWithUrl(std::string_view url, std::string_view httpMethod,
                                                                 const VekOauthData& oauthKey,
                                                                 const base::Dictionary& parameters,
                                                                 const VekFileDictionary& files) {
    std::string queryString;
    const auto address = getOAuthUrl(url, httpMethod, oauthKey, queryString, parameters);
    if (!address) return std::nullopt;
    // This test comes before the one for files, so files given with a GET are ignored.
    if (httpMethod == "GET") return VekSyncHttp::httpGet(*address, queryString);
    if (!files.empty()) return VekSyncHttp::httpPostWithFile(files, *address, queryString);
    return VekSyncHttp::httpPost(*address, queryString);
}

VekOauthedRequest::Connection VekOauthedRequest::asyncRequestWithUrl(std::string_view url,
                                                                     std::string_view httpMethod,
                                                                     const VekOauthData& oauthKey,
                                                                     const base::Dictionary& parameters,
                                                                     const VekFileDictionary& files,
                                                                     Delegate delegate) {
    // Unlike the blocking variant, this refuses other methods, and does so before anything is
    // signed. The comparison is case-sensitive, so "post" gives nullptr too.
    if (httpMethod != "GET" && httpMethod != "POST") return nullptr;
    std::string queryString;
    const auto address = getOAuthUrl(url, httpMethod, oauthKey, queryString, parameters);
    // No connection has been started and the delegate has been passed to nobody, so the nullptr is
    // the caller's only sign of failure.
    if (!address) return nullptr;
    if (httpMethod == "GET") return VekAsyncHttp::httpGet(*address, queryString, std::move(delegate));
    if (!files.empty()) return VekAsyncHttp::httpPostWithFile(files, *address, queryString, std::move(delegate));
    return VekAsyncHttp::httpPost(*address, queryString, std::move(delegate));
}

std::string VekOauthedRequest::authorizationString(std::string_view signedQueryString) {
    std::string text;
    // One pass without splitting: "=" opens a quote, "&" closes it and adds the separator. For
    // x=5&y=7 the loop leaves x="5", y="7 with the last quote still open. Values must arrive
    // encoded, because a bare "=" or "&" inside one would be taken for a delimiter.
    for (const char c : signedQueryString) {
        if (c == '=') {
            text += "=\"";
        } else if (c == '&') {
            text += "\", ";
        } else {
            text += c;
        }
    }
    // No "&" follows the last value, so its closing quote is added here.
    return text + "\"";
}

VekOauthedRequest::Connection VekOauthedRequest::asyncRequest2WithUrl(std::string_view url,
                                                                      std::string_view httpMethod,
                                                                      const VekOauthData& oauthKey,
                                                                      const std::optional<std::string>& queryString,
                                                                      const VekFileDictionary& files,
                                                                      Delegate delegate) {
    if (url.empty() || (httpMethod != "GET" && httpMethod != "POST")) return nullptr;
    // An Atom entry or any other text without pairs is not signed.
    const base::Dictionary pairs = queryString && !isMarkup(*queryString)
                                       ? VekURLAdditions::parseURLQueryString(*queryString)
                                       : base::Dictionary();
    // Without pairs the signature still covers the method, the address and the oauth parameters,
    // but not the caller's text.
    std::string signedQuery;
    const auto address = getOAuthUrl(url, httpMethod, oauthKey, signedQuery, pairs);
    if (!address) return nullptr;
    // signedQuery holds the caller's pairs as well as the oauth ones, so the header repeats them
    // while queryString goes out unchanged.
    const std::string authed = authorizationString(signedQuery);
    if (httpMethod == "GET") return VekAsyncHttp::httpGet(*address, authed, queryString, std::move(delegate));
    if (!files.empty()) {
        return VekAsyncHttp::httpPostWithFile(files, *address, authed, queryString, std::move(delegate));
    }
    return VekAsyncHttp::httpPost(*address, authed, queryString, std::move(delegate));
}
