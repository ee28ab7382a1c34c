#include "backend/Envelope.h"

#include <nlohmann/json.hpp>

namespace backend {

std::string jsonString(std::string_view text) {
    // Invalid UTF-8 is replaced rather than thrown on: test data may be odd.
    return nlohmann::json(std::string(text)).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

std::string envelope(std::string_view dataJson) {
    return R"({"errorCode":0,"errorMsg":"","data":)" + std::string(dataJson) + "}";
}

std::string errorEnvelope(int code, std::string_view message) {
    return R"({"errorCode":)" + std::to_string(code) + R"(,"errorMsg":)" + jsonString(message) + R"(,"data":null})";
}

}  // namespace backend
