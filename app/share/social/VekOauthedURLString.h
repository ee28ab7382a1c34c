#pragma once

// OAuth 1.0 signing with HMAC-SHA1 (RFC 5849): the normalized address and
// parameters, the signature base string, the signature, and the signed
// query string of a request. Values are percent-encoded with
// VekEncodingAdditon::URLEncodedString001 (only ASCII letters, digits and
// "-._~" stay); keys are written as they are. Signing never fails: absent
// token, verifier and callback are left out, an absent token secret signs
// as empty. No state; any thread.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/base/Value.h"
#include "platform/net/URL.h"

// Base64 of a byte string, as the signature carries it.
class VekBase64Addition {
public:
    // Standard Base64 of the bytes (RFC 4648 alphabet, "=" padding, no line
    // breaks).
    static std::string base64EncodedString(std::string_view bytes);
};

class VekOauthedURLString {
public:
    static constexpr std::uint32_t kNonceModulus = 9876599;
    static constexpr std::uint32_t kNonceOffset = 123400;

    // The pairs as key "=" value (unescaped), joined by "&", in the
    // dictionary's order.
    static std::string normalizedRequestParameters(const base::Dictionary& parameters);
    // Whole seconds since 1970 of rt::now(), truncated.
    static std::string generateTimeStamp();
    // A random number from 123400 to 9999998.
    static std::string generateNonce();

    // method "&" enc(normalized URL) "&" enc(normalized parameters). Writes
    // the normalized URL (scheme "://" host [":" port] path, without the
    // query) to `normalizedUrl` and the pairs sorted by key, each key "="
    // enc(value), joined by "&", to `normalizedRequestParameters`.
    static std::string generateSignatureBaseWithUrl(const net::URL& url, std::string_view httpMethod,
                                                    const base::Dictionary& parameters, std::string& normalizedUrl,
                                                    std::string& normalizedRequestParameters);
    // Base64 of HMAC-SHA1 over the base string, keyed by
    // enc(consumer secret) "&" enc(token secret); writes the same two texts
    // as generateSignatureBaseWithUrl.
    static std::string generateSignatureWithUrl(const net::URL& url, std::string_view customeSecret,
                                                const std::optional<std::string>& tokenSecret,
                                                std::string_view httpMethod, const base::Dictionary& parameters,
                                                std::string& normalizedUrl, std::string& normalizedRequestParameters);
    // The key generateSignatureWithUrl signs with.
    static std::string signingKey(std::string_view consumerSecret, const std::optional<std::string>& tokenSecret);

    // Signs a request to `url` with the caller's parameters and the OAuth
    // ones. Returns the normalized URL and writes the signed query string
    // (the normalized parameters, then "&oauth_signature=" and the encoded
    // signature); nothing when `url` cannot be made an http(s) address.
    static std::optional<std::string> getOauthUrl(std::string_view url, std::string_view httpMethod,
                                                  std::string_view consumerKey, std::string_view consumerSecret,
                                                  const std::optional<std::string>& tokenKey,
                                                  const std::optional<std::string>& tokenSecret,
                                                  const std::optional<std::string>& verify,
                                                  const std::optional<std::string>& callbackUrl,
                                                  const base::Dictionary& parameters, std::string& queryString);
};
