#pragma once

#include <string>
#include <string_view>

namespace backend {

// The new host's reply envelope, keys in the order that host sends them:
//   {"errorCode":0,"errorMsg":"","data":<dataJson>}
// `dataJson` is JSON text inserted as it is (an object, array, string or null).
std::string envelope(std::string_view dataJson = "{}");

// A failure envelope: {"errorCode":<code>,"errorMsg":"<message>","data":null}.
std::string errorEnvelope(int code, std::string_view message);

// `text` as a JSON string literal (quoted and escaped; UTF-8 kept as it is).
std::string jsonString(std::string_view text);

}  // namespace backend
