/*
 * Computes OAuth 1.0 HMAC-SHA1 signatures over a request's method, address and parameters.
 * getOauthUrl drives the steps: it completes the address, adds the oauth parameters to a copy of
 * the caller's, has the signature generated, and returns the normalized address with a query
 * string that ends in the signature. The normalized texts are produced once, while the signature
 * base is built, and handed back through output references, so the caller receives the same texts
 * that were signed.
 */
#include "app/share/social/VekOauthedURLString.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "app/util/TextURLConversions.h"
#include "platform/base/Digest.h"
#include "platform/base/Format.h"
#include "platform/base/Random.h"
#include "platform/runloop/Clock.h"

namespace {

// enc(): a text that is not UTF-8 encodes as empty, as the platform's nil
// does in a format.
std::string enc(std::string_view text) { return VekEncodingAdditon::URLEncodedString001(text).value_or(""); }

// Rebuilt from four parts, so a query or fragment is dropped. The port appears only when the
// address names one: 8080 adds ":8080".
std::string normalizedUrlOf(const net::URL& url) {
    std::string text = url.scheme() + "://" + url.host().value_or("");
    if (url.port()) text += ":" + std::to_string(*url.port());
    return text + url.path();
}

// The pairs sorted by key, each written key "=" enc(value), joined by "&".
std::string sortedEncodedParameters(const base::Dictionary& parameters) {
    std::vector<std::pair<std::string, std::string>> pairs;
    pairs.reserve(parameters.size());
    for (const auto& entry : parameters) pairs.emplace_back(entry.key, entry.value.stringValue());
    // The signature depends on the order of the pairs, so they are sorted here instead of relying
    // on the dictionary's order. Sorting uses the raw values, before encoding: b=2 and a=x&y
    // become a=x%26y&b=2.
    std::sort(pairs.begin(), pairs.end());
    std::string text;
    for (const auto& [key, value] : pairs) {
        if (!text.empty()) text += "&";
        text += key + "=" + enc(value);
    }
    return text;
}

// The address as the signing sees it: the first "@" escaped, the caller's
// pairs appended, the whole escaped once more and completed to an http(s)
// address. Only its scheme, host, port and path are used.
std::optional<net::URL> signingURL(std::string_view url, const base::Dictionary& parameters) {
    std::string text(url);
    if (const auto at = text.find('@'); at != std::string::npos) text.replace(at, 1, "%40");
    const std::string pairs = VekOauthedURLString::normalizedRequestParameters(parameters);
    if (!pairs.empty()) text += "?" + pairs;
    return VekURLAdditions::smartURLForString(net::addingPercentEscapes(text));
}

}  // namespace

// Plain counterpart of sortedEncodedParameters: dictionary order, nothing encoded. Here it only
// serves to complete the address in signingURL; the text that gets signed comes from the other
// function.
std::string VekOauthedURLString::normalizedRequestParameters(const base::Dictionary& parameters) {
    std::string text;
    for (const auto& entry : parameters) {
        // The text is non-empty after the first pair, even one with an empty key and value,
        // because "=" is always written.
        if (!text.empty()) text += "&";
        text += entry.key + "=" + entry.value.stringValue();
    }
    return text;
}

std::string VekOauthedURLString::generateTimeStamp() {
    // Whole seconds, and an integer before printing, so that no decimals appear: 1700000000.9
    // gives "1700000000".
    const double seconds = std::trunc(rt::now().timeIntervalSince1970());
    return std::to_string(static_cast<std::int64_t>(seconds));
}

std::string VekOauthedURLString::generateNonce() {
    // The remainder runs from 0 to kNonceModulus - 1, so the offset sets the smallest nonce.
    return std::to_string(base::Random::next32() % kNonceModulus + kNonceOffset);
}

std::string VekOauthedURLString::generateSignatureBaseWithUrl(const net::URL& url, std::string_view httpMethod,
                                                              const base::Dictionary& parameters,
                                                              std::string& normalizedUrl,
                                                              std::string& normalizedRequestParameters) {
    normalizedUrl = normalizedUrlOf(url);
    normalizedRequestParameters = sortedEncodedParameters(parameters);
    // The parameter values are encoded a second time here, as OAuth asks: a value x&y is x%26y in
    // the parameter text and x%2526y in the base. The two "&" of the format stay bare, as they
    // separate the three parts.
    return base::format("%@&%@&%@", std::string(httpMethod), enc(normalizedUrl), enc(normalizedRequestParameters));
}

// The "&" stays even without a token secret, as when no token has been issued yet; the key is then
// the encoded consumer secret followed by "&".
std::string VekOauthedURLString::signingKey(std::string_view consumerSecret,
                                            const std::optional<std::string>& tokenSecret) {
    return base::format("%@&%@", enc(consumerSecret), tokenSecret ? enc(*tokenSecret) : std::string());
}

std::string VekOauthedURLString::generateSignatureWithUrl(const net::URL& url, std::string_view customeSecret,
                                                          const std::optional<std::string>& tokenSecret,
                                                          std::string_view httpMethod,
                                                          const base::Dictionary& parameters,
                                                          std::string& normalizedUrl,
                                                          std::string& normalizedRequestParameters) {
    // This call also fills both output references, which getOauthUrl reads afterwards.
    const std::string signatureBase =
        generateSignatureBaseWithUrl(url, httpMethod, parameters, normalizedUrl, normalizedRequestParameters);
    const auto digest = base::digest::hmacSha1(signingKey(customeSecret, tokenSecret), signatureBase);
    // The size is passed explicitly because the digest is binary and may contain zero bytes. Its
    // 20 bytes become 28 characters, the last one "=".
    return VekBase64Addition::base64EncodedString(
        std::string_view(reinterpret_cast<const char*>(digest.data()), digest.size()));
}

std::string VekBase64Addition::base64EncodedString(std::string_view bytes) { return base::base64::encode(bytes); }

std::optional<std::string> VekOauthedURLString::getOauthUrl(
    std::string_view url, std::string_view httpMethod, std::string_view consumerKey, std::string_view consumerSecret,
    const std::optional<std::string>& tokenKey, const std::optional<std::string>& tokenSecret,
    const std::optional<std::string>& verify, const std::optional<std::string>& callbackUrl,
    const base::Dictionary& parameters, std::string& queryString) {
    const auto address = signingURL(url, parameters);
    if (!address) return std::nullopt;
    // Works on a copy, so the caller's dictionary does not gain the oauth entries.
    base::Dictionary signedParameters = parameters;
    signedParameters.set("oauth_nonce", base::Value(generateNonce()));
    signedParameters.set("oauth_timestamp", base::Value(generateTimeStamp()));
    signedParameters.set("oauth_version", base::Value("1.0"));
    signedParameters.set("oauth_signature_method", base::Value("HMAC-SHA1"));
    signedParameters.set("oauth_consumer_key", base::Value(std::string(consumerKey)));
    // The optional entries are added only when present, since even an empty one would become part
    // of the signed text.
    if (tokenKey) signedParameters.set("oauth_token", base::Value(*tokenKey));
    if (verify) signedParameters.set("oauth_verifier", base::Value(*verify));
    if (callbackUrl) signedParameters.set("oauth_callback", base::Value(*callbackUrl));
    std::string normalizedUrl;
    std::string normalizedRequestParameters;
    const std::string signature = generateSignatureWithUrl(*address, consumerSecret, tokenSecret, httpMethod,
                                                           signedParameters, normalizedUrl,
                                                           normalizedRequestParameters);
    // The signature is appended after signing because it cannot be part of its own input. It is
    // encoded since Base64 text may contain "+", "/" and "=". The oauth entries set above
    // guarantee that a pair precedes this "&".
    queryString = normalizedRequestParameters + "&oauth_signature=" + enc(signature);
    return normalizedUrl;
}
