/*
 * Serves the advert list for videos as JSON: one resource each for the start, the pause and the
 * end. install binds one GET route to answer, which reads the query through advertPair and checks
 * its signature with expectedSign before it builds any data. No state is kept between requests.
 */
#include "backend/VideoAdverts.h"

#include <openssl/evp.h>

#include <nlohmann/json.hpp>

#include "backend/Forms.h"
#include "backend/RecordedRequest.h"
#include "backend/Reply.h"
#include "backend/Server.h"

namespace backend {

namespace {

// The first pair wins when a name repeats; a missing name reads the same as an empty value.
std::string advertPair(const FormPairs& pairs, std::string_view key) {
    for (const auto& [name, value] : pairs) {
        if (name == key) return value;
    }
    return {};
}

// High nibble first with zeros kept, so byte 0x0a gives "0a" and an MD5 is 32 characters.
std::string md5LowerHex(const std::string& text) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    EVP_Digest(text.data(), text.size(), digest, &length, EVP_md5(), nullptr);
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    for (unsigned int i = 0; i < length; ++i) {
        out += kHex[digest[i] >> 4];
        out += kHex[digest[i] & 0xf];
    }
    return out;
}

nlohmann::json resource(const char* key, const char* value) {
    return nlohmann::json{{"resource", nlohmann::json::array({nlohmann::json{{key, value}}})}};
}

Reply answer(const RecordedRequest& request) {
    const FormPairs query = request.queryPairs();
    const std::string sign = advertPair(query, "sign");
    // The comparison is case-sensitive, so an upper-case digest is refused.
    if (advertPair(query, "service") != "VideoJsonData.getJsonData" || sign.empty() ||
        sign != VideoAdverts::expectedSign(advertPair(query, "time"), advertPair(query, "randstr"))) {
        return Reply::json(R"({"code":1,"msg":"sign error"})");
    }
    // Here "data" is a string, not an object, though the code is still 0.
    if (advertPair(query, "nodeid") == "empty") return Reply::json(R"({"code":0,"data":""})");
    nlohmann::json data{{"start_AD", resource("address", VideoAdverts::kStartAdvert)},
                        {"pause_AD", resource("link", VideoAdverts::kPausePicture)},
                        {"end_AD", resource("address", VideoAdverts::kEndAdvert)}};
    return Reply::json(nlohmann::json{{"code", 0}, {"data", data}}.dump());
}

}  // namespace

// Joined without separators: time "12" and randstr "ab" hash the prefix followed by "12ab".
std::string VideoAdverts::expectedSign(const std::string& time, const std::string& randstr) {
    return md5LowerHex(std::string(kSignPrefix) + time + randstr);
}

void VideoAdverts::install(Server& server) { server.handle("host.ad", "GET", "/apis/Public/Video", answer); }

}  // namespace backend
