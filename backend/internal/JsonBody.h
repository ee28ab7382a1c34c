#pragma once

// What the services that take and give JSON share: a request's JSON body,
// a member of it as text, a reply file read as JSON, and the reply envelope
// of the application's servers. Private to backend/ (it brings nlohmann's
// header along).

#include <filesystem>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "backend/RecordedRequest.h"
#include "backend/Reply.h"

namespace backend {

// The request's body as a JSON object; an empty object when it is not one.
nlohmann::json parsedBody(const RecordedRequest& request);

// A member as text (numbers as their digits); "" when missing or null.
std::string memberText(const nlohmann::json& body, const char* key);

// A file's JSON object; nothing when it cannot be read or holds no object.
std::optional<nlohmann::json> readJsonObject(const std::filesystem::path& file);

// {"errorCode":code,"errorMsg":message,"data":data} as a JSON reply.
Reply jsonEnvelope(int code, const std::string& message, nlohmann::json data = nlohmann::json::object());

}  // namespace backend
