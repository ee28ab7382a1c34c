#pragma once

// The text of a reply body for the request senders: read in the charset its
// Content-Type names (GBK, GB18030, ISO-8859-1, …) and turned into UTF-8
// before anything parses it, so a reply in another charset reads as what it
// says instead of as nothing.

#include <optional>
#include <string>

#include "platform/base/Value.h"
#include "platform/net/URLResponse.h"

// The body as UTF-8 text: converted from the charset the response names;
// as it is when it names none, one the platform does not know, UTF-8 or
// ASCII (a superset the servers often mean). Nothing when the bytes are not
// valid in that charset, or, taken as they are, not valid UTF-8.
std::optional<std::string> replyText(const net::URLResponse* response, const base::Data& body);

// replyText parsed as JSON; nothing for an empty body, text that is not
// valid, or text that is not JSON.
std::optional<base::Value> replyJSON(const net::URLResponse* response, const base::Data& body);
