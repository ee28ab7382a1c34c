#pragma once

// The traffic server's reply envelope: every endpoint answers a JSON object
// whose "errorCode" in its text form is exactly "0" on success, with the
// payload under "data".

#include "platform/base/Value.h"

// Whether the reply is an object whose "errorCode" reads as the text "0"
// (the number 0 does too; "00", a missing code or a reply that is not an
// object do not).
bool trafficReplySucceeded(const base::Value& reply);
// The reply's "data", or null when the reply is not an object or has none.
base::Value trafficReplyData(const base::Value& reply);
