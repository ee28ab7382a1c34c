// OAuth 1.0 signing: the example requests of RFC 5849, the normalized
// address, the signing key, the order of the signed parameters, the
// escaped "@", the header-mode authorisation string, nonces and time stamps.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/share/social/VekOauthedRequest.h"
#include "app/share/social/VekOauthedURLString.h"
#include "app/util/TextURLConversions.h"
#include "platform/base/Random.h"
#include "platform/base/Text.h"
#include "platform/testing/MainLoop.h"

namespace {

// Checks how OAuth 1.0 requests are signed, without any server: pairs are sorted and escaped into
// a base string, HMAC-SHA1 keyed with both secrets signs it, and Base64 turns the result into
// text. Fixed results come first, then the single pieces, then getOauthUrl, which puts them
// together, and last the nonce and the time stamp. The normalized address and parameters come back
// through reference arguments, so tests declare strings for them before the call. This helper
// keeps pairs in the order written, which lets a test pass them unsorted and see them sorted.
base::Dictionary pairs(std::initializer_list<std::pair<const char*, const char*>> list) {
    base::Dictionary dictionary;
    for (const auto& [key, value] : list) dictionary.set(key, base::Value(value));
    return dictionary;
}

// The keys of a query string, in order.
std::vector<std::string> keysOf(const std::string& query) {
    // Cuts at each "&" and then at the first "=". An "&" inside a value is sent as %26 and so does
    // not split it; a piece without "=" is kept whole.
    std::vector<std::string> keys;
    for (const auto& piece : base::text::componentsSeparatedByString(query, "&")) {
        keys.push_back(piece.substr(0, piece.find('=')));
    }
    return keys;
}

struct RfcExample {
    const char* name;
    const char* method;
    const char* url;
    // The pairs to sign, including those in the query of the address, because the signer does not
    // add the query by itself. The "photos" example therefore lists file and size in both places.
    base::Dictionary parameters;
    const char* tokenSecret;  // nullptr: none
    const char* signature;
};

// RFC 5849 section 1.2: the temporary credentials, the token credentials and
// the protected resource, with consumer secret "kd24iq12o263ja94".
TEST(OAuthSigningTest, TheRfc5849ExampleRequestsGetTheirPublishedSignatures) {
    const std::vector<RfcExample> examples = {
        {"initiate", "POST", "https://photos.example.net/initiate",
         pairs({{"oauth_consumer_key", "dpf43f3p2l4k3l03"},
                {"oauth_signature_method", "HMAC-SHA1"},
                {"oauth_timestamp", "137131200"},
                {"oauth_nonce", "wIjqoS"},
                {"oauth_callback", "http://printer.example.com/ready"}}),
         nullptr, "74KNZJeDHnMBp0EMJ9ZHt/XKycU="},
        {"token", "POST", "https://photos.example.net/token",
         pairs({{"oauth_consumer_key", "dpf43f3p2l4k3l03"},
                {"oauth_token", "hh8y41x9cueuliin"},
                {"oauth_signature_method", "HMAC-SHA1"},
                {"oauth_timestamp", "137131201"},
                {"oauth_nonce", "walatlh"},
                {"oauth_verifier", "hfdp7dh39dks9884"}}),
         "hdhd0244k9j7ao03", "gKgrFCywp7rO0OXSjdot/IHF7IU="},
        {"photos", "GET", "http://photos.example.net/photos?file=vacation.jpg&size=original",
         pairs({{"file", "vacation.jpg"},
                {"size", "original"},
                {"oauth_consumer_key", "dpf43f3p2l4k3l03"},
                {"oauth_token", "nnpp935s01sl7vtp"},
                {"oauth_signature_method", "HMAC-SHA1"},
                {"oauth_timestamp", "137131202"},
                {"oauth_nonce", "chapoH"}}),
         "pfkkdhi9sl3r4s00", "MdpQcU8iPSUjWoN/UDMsK2sui9I="},
    };
    for (const auto& example : examples) {
        SCOPED_TRACE(example.name);
        const auto url = net::URL::withString(example.url);
        ASSERT_TRUE(url.has_value());
        // The null pointer must become an empty optional here, since building a std::string from
        // nullptr is undefined.
        const std::optional<std::string> tokenSecret =
            example.tokenSecret ? std::optional<std::string>(example.tokenSecret) : std::nullopt;
        std::string normalizedUrl;
        std::string normalizedRequestParameters;
        EXPECT_EQ(VekOauthedURLString::generateSignatureWithUrl(*url, "kd24iq12o263ja94", tokenSecret, example.method,
                                                                example.parameters, normalizedUrl,
                                                                normalizedRequestParameters),
                  example.signature);
        // The expected address is what stands before the "?"; an address without one comes back
        // whole as the first component.
        EXPECT_EQ(normalizedUrl, base::text::componentsSeparatedByString(example.url, "?").front());
    }
}

TEST(OAuthSigningTest, TheBaseStringHasTheMethodTheEncodedAddressAndTheSortedEncodedPairs) {
    const auto url = net::URL::withString("http://photos.example.net/photos?file=vacation.jpg");
    std::string normalizedUrl;
    std::string normalizedRequestParameters;
    const std::string base = VekOauthedURLString::generateSignatureBaseWithUrl(
        *url, "GET", pairs({{"size", "original"}, {"file", "vacation.jpg"}, {"note", "a b&c"}}), normalizedUrl,
        normalizedRequestParameters);
    EXPECT_EQ(normalizedUrl, "http://photos.example.net/photos");
    // The pairs go in as size, file, note and come out sorted by key. The value "a b&c" becomes
    // a%20b%26c, so its "&" cannot be taken for a separator.
    EXPECT_EQ(normalizedRequestParameters, "file=vacation.jpg&note=a%20b%26c&size=original");
    // The joined pairs are escaped a second time as one block: "=" turns into %3D, "&" into %26,
    // and the %20 from the first round into %2520. That leaves exactly two bare "&", which part
    // method, address and pairs.
    EXPECT_EQ(base,
              "GET&http%3A%2F%2Fphotos.example.net%2Fphotos&file%3Dvacation.jpg%26note%3Da%2520b%2526c%26size%"
              "3Doriginal");
}

TEST(OAuthSigningTest, Base64UsesTheStandardAlphabetWithPaddingOnOneLine) {
    struct Case {
        std::string bytes;
        // A null pointer means that only the length and the absence of line breaks are checked.
        const char* encoded;
    };
    // One, two and three bytes give two, one and no padding signs. The bytes FB FF FE split into
    // the six-bit values 62, 63, 63, 62, which are the two symbols "+" and "/" of the standard
    // alphabet.
    for (const Case& c : {Case{"", ""}, Case{"f", "Zg=="}, Case{"fo", "Zm8="}, Case{"foo", "Zm9v"},
                          Case{"\xfb\xff\xfe", "+//+"}, Case{std::string(60, 'a'), nullptr}}) {
        SCOPED_TRACE(c.bytes.size());
        const std::string encoded = VekBase64Addition::base64EncodedString(c.bytes);
        if (c.encoded) {
            EXPECT_EQ(encoded, c.encoded);
        } else {
            // 60 bytes are 20 groups of three with four characters each, so 80. That is beyond the
            // 76 at which MIME encoders break lines, and a break inside a signature would spoil
            // it.
            EXPECT_EQ(encoded.size(), 80u);
            EXPECT_EQ(encoded.find_first_of("\r\n"), std::string::npos);
        }
    }
}

TEST(OAuthSigningTest, TheNormalizedAddressKeepsAPortOnlyWhenTheAddressNamesOne) {
    struct Case {
        const char* url;
        const char* normalized;
    };
    // Port 443 is kept although it is the default of https: what counts is whether the address
    // writes a port, not which one it is.
    for (const Case& c : {Case{"http://api.example.test:8080/1/statuses/update.json?x=1",
                               "http://api.example.test:8080/1/statuses/update.json"},
                          Case{"https://api.example.test:443/a", "https://api.example.test:443/a"},
                          Case{"https://api.example.test/a/b", "https://api.example.test/a/b"}}) {
        SCOPED_TRACE(c.url);
        std::string normalizedUrl;
        std::string normalizedRequestParameters;
        // The base string itself is ignored here; the call is made for the address it leaves in
        // normalizedUrl.
        VekOauthedURLString::generateSignatureBaseWithUrl(*net::URL::withString(c.url), "GET", {}, normalizedUrl,
                                                          normalizedRequestParameters);
        EXPECT_EQ(normalizedUrl, c.normalized);
    }
}

TEST(OAuthSigningTest, TheSigningKeyEncodesBothSecretsAndEndsWithTheSeparatorWithoutATokenSecret) {
    // The "&" stays even with nothing after it, so a request without a token secret is signed with
    // a key that ends in the separator.
    EXPECT_EQ(VekOauthedURLString::signingKey("kd24iq12o263ja94", std::nullopt), "kd24iq12o263ja94&");
    // An "&" inside a secret becomes %26, so the one bare "&" in the key is the separator.
    EXPECT_EQ(VekOauthedURLString::signingKey("a&b c", std::string("t/1")), "a%26b%20c&t%2F1");
}

TEST(OAuthSigningTest, CallerPairsAreSortedAmongTheOAuthOnesAndTheSignatureComesLast) {
    std::string query;
    // The caller's pairs are passed as b, a so that the sorted order in the query cannot be mere
    // chance.
    const auto normalized = VekOauthedURLString::getOauthUrl(
        "http://api.example.test/post", "GET", "ck", "cs", std::string("tk"), std::string("ts"), std::string("v1"),
        std::string("http://cb.test/x"), pairs({{"b", "2"}, {"a", "1"}}), query);
    ASSERT_TRUE(normalized.has_value());
    EXPECT_EQ(*normalized, "http://api.example.test/post");
    // By its name oauth_signature would sort before oauth_signature_method. It stands last because
    // it is computed from the other pairs and added afterwards.
    EXPECT_EQ(keysOf(query),
              (std::vector<std::string>{"a", "b", "oauth_callback", "oauth_consumer_key", "oauth_nonce",
                                        "oauth_signature_method", "oauth_timestamp", "oauth_token", "oauth_verifier",
                                        "oauth_version", "oauth_signature"}));
    EXPECT_NE(query.find("a=1&b=2&oauth_callback=http%3A%2F%2Fcb.test%2Fx&oauth_consumer_key=ck&"), std::string::npos);
    EXPECT_NE(query.find("&oauth_signature_method=HMAC-SHA1&"), std::string::npos);
    EXPECT_NE(query.find("&oauth_version=1.0&oauth_signature="), std::string::npos);

    // The signature is the one of exactly those pairs.
    base::Dictionary signedPairs = VekURLAdditions::parseURLQueryString(query);
    // Nonce and time stamp are made inside the call, so no fixed signature can be expected. The
    // test takes the signature out of the query and signs the remaining pairs again. It is copied
    // before the erase and must be erased, since a signature does not cover itself.
    const std::string signature = *signedPairs.findString("oauth_signature");
    signedPairs.erase("oauth_signature");
    std::string normalizedUrl;
    std::string normalizedRequestParameters;
    EXPECT_EQ(VekOauthedURLString::generateSignatureWithUrl(*net::URL::withString(*normalized), "cs",
                                                            std::string("ts"), "GET", signedPairs, normalizedUrl,
                                                            normalizedRequestParameters),
              signature);
    // Base64 can contain "+", "/" and "=", so the signature is escaped once more for the query.
    // Comparing the whole string shows that what is sent is exactly what was signed.
    EXPECT_EQ(query, normalizedRequestParameters + "&oauth_signature=" +
                         *VekEncodingAdditon::URLEncodedString001(signature));
}

TEST(OAuthSigningTest, AbsentTokenVerifierAndCallbackAreLeftOut) {
    std::string query;
    VekOauthedURLString::getOauthUrl("http://api.example.test/post", "POST", "ck", "cs", std::nullopt, std::nullopt,
                                     std::nullopt, std::nullopt, {}, query);
    // An absent value must leave no pair behind, not even one with an empty value, as that would
    // be signed and sent too.
    EXPECT_EQ(keysOf(query), (std::vector<std::string>{"oauth_consumer_key", "oauth_nonce", "oauth_signature_method",
                                                       "oauth_timestamp", "oauth_version", "oauth_signature"}));
}

TEST(OAuthSigningTest, TheFirstAtSignOfTheAddressIsSignedAndSentAsPercent40) {
    std::string query;
    const auto normalized =
        VekOauthedURLString::getOauthUrl("http://api.example.test/users/@me/tags/@home", "GET", "ck", "cs",
                                         std::nullopt, std::nullopt, std::nullopt, std::nullopt,
                                         pairs({{"q", "x y"}}), query);
    ASSERT_TRUE(normalized.has_value());
    // The second "@" stays as it is, which shows that the replacement stops after the first.
    EXPECT_EQ(*normalized, "http://api.example.test/users/%40me/tags/@home");
}

TEST(OAuthSigningTest, AnAddressThatIsNotHttpCannotBeSigned) {
    std::string query;
    EXPECT_FALSE(VekOauthedURLString::getOauthUrl("ftp://files.example.test/a", "GET", "ck", "cs", std::nullopt,
                                                  std::nullopt, std::nullopt, std::nullopt, {}, query)
                     .has_value());
    // An empty address and an empty method are refused as well. Failure shows as an empty
    // optional, so callers have to test the result before they use the query.
    EXPECT_FALSE(VekOauthedRequest::getOAuthUrl("", "GET", VekOauthData{}, query, {}).has_value());
    EXPECT_FALSE(VekOauthedRequest::getOAuthUrl("http://a.test/", "", VekOauthData{}, query, {}).has_value());
}

TEST(OAuthSigningTest, TheAuthorizationStringQuotesEveryValue) {
    // Values stay percent-encoded inside their quotes, as x%2By%3D shows; only the "&" between
    // pairs turns into a comma and a space.
    EXPECT_EQ(VekOauthedRequest::authorizationString("a=1&oauth_nonce=123&oauth_signature=x%2By%3D"),
              "a=\"1\", oauth_nonce=\"123\", oauth_signature=\"x%2By%3D\"");
}

TEST(OAuthSigningTest, NoncesStayWithinTheirRange) {
    // A fixed seed makes the draws repeat from run to run, so the checks on their spread cannot
    // fail by chance.
    base::Random::ScopedSeed seed(20240301);
    // The two start at opposite ends so that the first draw sets both.
    std::uint64_t lowest = UINT64_MAX;
    std::uint64_t highest = 0;
    for (int i = 0; i < 20000; ++i) {
        // stoull throws on text that does not begin with a number, so a nonce that is not numeric
        // fails the test as well.
        const std::uint64_t nonce = std::stoull(VekOauthedURLString::generateNonce());
        lowest = std::min(lowest, nonce);
        highest = std::max(highest, nonce);
    }
    EXPECT_GE(lowest, 123400u);
    EXPECT_LE(highest, 9999998u);
    // The draws spread over the range rather than sticking to one end.
    EXPECT_LT(lowest, 1000000u);
    // About a tenth of the range lies above this mark, so evenly spread draws would put some 2000
    // of the 20000 there.
    EXPECT_GT(highest, 9000000u);
}

TEST(OAuthSigningTest, TheTimeStampIsTheWholeSecondsOfTheApplicationClock) {
    testkit::MainLoop loop;
    // The .75 tells cutting from rounding: a rounded time would end in 801 instead of 800.
    loop.setNow(base::Date::fromTimeIntervalSince1970(1709254800.75));
    EXPECT_EQ(VekOauthedURLString::generateTimeStamp(), "1709254800");
}

TEST(OAuthSigningTest, NormalizedRequestParametersKeepTheDictionaryOrderUnescaped) {
    // This function neither sorts nor escapes: z stays before a, and the value "&" yields "a=&".
    // The reference argument of the same name in the signing calls holds the sorted, escaped form,
    // so one cannot stand in for the other.
    EXPECT_EQ(VekOauthedURLString::normalizedRequestParameters(pairs({{"z", "a b"}, {"a", "&"}})), "z=a b&a=&");
}

}  // namespace
