#pragma once

// What the blocking senders of the older services share: the POST request
// with its headers in the order given and the body's byte count as
// "Content-Length", the blocking exchange that yields the reply only on
// status 200, and the body flavours (form text, JSON, gzip JSON, scrambled
// JSON) with the reply decodings that undo them.
//
// Every function blocks the calling worker thread for the whole exchange
// (up to the platform's default 60 s) and keeps no state.

#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "platform/base/Value.h"
#include "platform/net/URLRequest.h"

class SynchronousPost {
public:
    // A POST to the address with the platform's default cache policy and
    // time-out; the headers in order, then "Content-Length" when there is a
    // body. An address that is not a URL gives a request without one, which
    // fails when sent.
    static net::URLRequest request(std::string_view address, const net::HTTPHeaderFields& headers,
                                   std::optional<base::Data> body);
    // The reply body when the exchange ended with status 200; nothing for any
    // other status or a failed exchange.
    static std::optional<base::Data> send(const net::URLRequest& request);
    // send(), with the reply read as text in the charset it names (UTF-8
    // when it names none).
    static std::optional<std::string> sendForText(const net::URLRequest& request);
    // A POST of `body` when there is one (a dictionary that is not JSON gives
    // none, and then nothing is sent): send() or sendForText() of request().
    static std::optional<base::Data> post(std::string_view address, const net::HTTPHeaderFields& headers,
                                          std::optional<base::Data> body);
    static std::optional<std::string> postForText(std::string_view address, const net::HTTPHeaderFields& headers,
                                                  std::optional<base::Data> body);
    // "Content-Type" and "Accept" both "application/json".
    static const net::HTTPHeaderFields& jsonHeaders();

    // ---- bodies ----
    // The text's UTF-8 bytes as they stand (the caller joined the fields).
    static base::Data formBody(std::string_view text);
    // The JSON text of the dictionary; nothing when a value cannot be written
    // as JSON (the senders then send nothing and return nothing).
    static std::optional<base::Data> jsonBody(const base::Dictionary& dictionary);
    // The JSON text, gzip-compressed.
    static std::optional<base::Data> gzipJsonBody(const base::Dictionary& dictionary);
    // The JSON text as Base64, scrambled with the key, gzip-compressed.
    static std::optional<base::Data> scrambledJsonBody(const base::Dictionary& dictionary, std::string_view key);

    // ---- reply decodings ----
    // The reply inflated (gzip or zlib) and read as UTF-8.
    static std::optional<std::string> gunzippedText(const base::Data& reply);
    // The text scrambled again with the key and Base64-decoded.
    static std::optional<std::string> unscrambledText(std::string_view text, std::string_view key);
    // A reply text parsed as JSON; nothing without a text or when it is not JSON.
    static std::optional<base::Value> parsedJson(const std::optional<std::string>& text);

    // ---- form fields ----
    // "key=value" pairs joined with "&", each key and value percent-encoded on
    // its own, so typed text cannot add or change fields.
    static std::string formFields(std::initializer_list<std::pair<std::string_view, std::string_view>> fields);
};
