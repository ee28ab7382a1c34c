/*
 * Parses JSON request bodies leniently, so that handlers can look up members without an error
 * path, and wraps results in the common errorCode/errorMsg/data reply.
 */
#include "backend/JsonBody.h"

#include <utility>

namespace backend {

nlohmann::json parsedBody(const RecordedRequest& request) {
    // With exceptions off, malformed text yields a discarded value, which is not an object and so
    // becomes {}.
    auto body = nlohmann::json::parse(request.body, nullptr, false);
    return body.is_object() ? body : nlohmann::json::object();
}

std::string memberText(const nlohmann::json& body, const char* key) {
    const auto found = body.find(key);
    if (found == body.end() || found->is_null()) return {};
    if (found->is_string()) return found->get<std::string>();
    return found->dump();
}

Reply jsonEnvelope(int code, const std::string& message, nlohmann::json data) {
    nlohmann::json body{{"errorCode", code}, {"errorMsg", message}, {"data", std::move(data)}};
    return Reply::json(body.dump());
}

}  // namespace backend
