#pragma once

#include <string>
#include <string_view>

#include "backend/RecordedRequest.h"
#include "backend/Reply.h"

// The line the program prints for each request. Secrets stay out of it; the
// request recorded for tests keeps every byte.
namespace backend {

// The target with the value of every query pair whose name ends in "key",
// "sign", "password", "token", "session", "sessionid" or "sessid" (any case:
// "appKey", "deviceToken", "PHPSESSID"), or is "code" or "authcode", shown
// as "***".
std::string redactedTarget(std::string_view target);

// "POST api.quvimarsk.test /path?sign=*** -> 200 (host.new)"
std::string logLine(const RecordedRequest& request, const Reply& reply);

}  // namespace backend
