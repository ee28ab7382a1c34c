#pragma once

#include "platform/base/Value.h"

namespace fnd {
class Error;
}

// A second, stricter test of a reply of the application's servers for the
// screens that need it, with the server's message shown in the house alert
// ("提示", button "确定") when asked. Main thread (the alert is shown on the
// calling thread).
//
// Reads "errorCode" (a missing key reads as 0) and the message: "errorMessage"
// when present, else "errorMsg". A numeric text reads as its number (" 0",
// "0.0" are 0); a code that is neither a number nor a numeric text (null
// included) is unreadable and fails the test; a message that is neither a
// text nor a number counts as absent.
class QVHTTPResponseProgress {
public:
    enum class Show { No, Yes };

    // YES only for a dictionary whose code is 0 and whose message is present
    // and empty. Otherwise NO; with Show::Yes the alert shows the message when
    // the code is 0 and a non-empty message is present, and always when the
    // code is not 0 (empty when there is no message).
    static bool verifyResponseObjectWithErrorMessage(const base::Value& responseObject, Show show = Show::No);
    // The lenient test: YES for a dictionary whose code is 0, whatever the
    // message; with Show::Yes a failure shows a present, non-empty message.
    static bool newVerifyResponseObjectWithErrorMessage(const base::Value& responseObject, Show show = Show::No);
    // The hook screens call from their failure callbacks; it does nothing.
    static void httpRequestError(const fnd::Error& error);
};
