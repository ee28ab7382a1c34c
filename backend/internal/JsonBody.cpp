/*
 * Parses JSON from requests and files without parse exceptions, and wraps replies in a common
 * envelope. Input that is malformed or not an object ends as an empty object or an empty optional,
 * which callers can test for.
 */
#include "backend/internal/JsonBody.h"

#include <fstream>
#include <sstream>
#include <utility>

namespace backend {

nlohmann::json parsedBody(const RecordedRequest& request) {
    auto body = nlohmann::json::parse(request.body, nullptr, false);
    return body.is_object() ? body : nlohmann::json::object();
}

std::string memberText(const nlohmann::json& body, const char* key) {
    const auto found = body.find(key);
    if (found == body.end() || found->is_null()) return {};
    if (found->is_string()) return found->get<std::string>();
    // dump gives the value's JSON text: 7 becomes "7", true becomes "true", and an array or object
    // its whole serialised form.
    return found->dump();
}

std::optional<nlohmann::json> readJsonObject(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    auto parsed = nlohmann::json::parse(text.str(), nullptr, false);
    if (parsed.is_discarded() || !parsed.is_object()) return std::nullopt;
    return parsed;
}

Reply jsonEnvelope(int code, const std::string& message, nlohmann::json data) {
    nlohmann::json body{{"errorCode", code}, {"errorMsg", message}, {"data", std::move(data)}};
    return Reply::json(body.dump());
}

}  // namespace backend
