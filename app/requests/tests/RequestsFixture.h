#pragma once

// The older request paths against the in-process backend: every host goes
// to the local server, settings go back to their defaults after each test.
// The blocking senders run on the test thread (nothing else waits on it
// while the server answers from its own threads).
//
// Scrambled bodies are taken apart here with the backend's own inflater and
// a separate scramble loop, so the checks do not lean on the code under test.

#include <optional>
#include <string>
#include <string_view>

#include "app/storage/tests/StorageFixture.h"
#include "app/network/ServerSettings.h"
#include "backend/Codec.h"
#include "backend/Server.h"
#include "platform/base/Digest.h"
#include "platform/base/Json.h"
#include "platform/net/HostMap.h"

namespace requests_test {

// The odd-unit XOR scramble on ASCII text.
inline std::string scramble(std::string_view text, int key) {
    std::string out(text);
    for (std::size_t i = 1; i < out.size(); i += 2) out[i] = static_cast<char>(out[i] ^ key);
    return out;
}

// A body as the city-data server reads it: inflate, unscramble, Base64, JSON.
inline std::optional<base::Value> unscrambleBody(std::string_view body, int key) {
    const auto inflated = backend::inflate(body);
    if (!inflated) return std::nullopt;
    const auto json = base::base64::decodeToString(scramble(*inflated, key));
    if (!json) return std::nullopt;
    return base::json::parse(*json);
}

// A reply as the city-data server writes it: JSON as Base64, scrambled, in
// gzip bytes without a Content-Encoding header.
inline backend::Reply scrambledReply(std::string_view json, int key) {
    return backend::Reply{.contentType = "text/html; charset=utf-8",
                          .body = scramble(base::base64::encode(json), key),
                          .encoding = backend::Encoding::GzipWithoutHeader};
}

// The weather replies: the same scrambled Base64, as plain text.
inline backend::Reply scrambledTextReply(std::string_view json, int key) {
    return backend::Reply::text(scramble(base::base64::encode(json), key));
}

class RequestsFixture : public StorageFixture {
protected:
    RequestsFixture() {
        EXPECT_TRUE(server.start());
        hosts = std::make_unique<net::HostMap::Scope>(server.port());
    }
    ~RequestsFixture() override { ServerSettings::resetToDefaults(); }

    // The last request the server received.
    backend::RecordedRequest last() const {
        auto log = server.requests();
        return log.empty() ? backend::RecordedRequest{} : log.back();
    }

    backend::Server server;
    std::unique_ptr<net::HostMap::Scope> hosts;
};

}  // namespace requests_test
