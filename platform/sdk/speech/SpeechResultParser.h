#pragma once

// The speech service's result parser: turns the results that a recognizer
// hands its delegate into text. Each result is a dictionary whose keys are
// the JSON texts of the fragments; a fragment's text is its words in order,
// each word the first candidate of its "ws" entry:
//   {"ws":[{"cw":[{"w":"阜成"}]},{"cw":[{"w":"路"}]}]}  ->  "阜成路"
// A fragment that is not JSON or has no words adds nothing.

#include <string>

#include "platform/base/Value.h"

namespace sdk {

class SpeechResultParser {
public:
    // The text of one fragment's JSON.
    static std::string textOfFragment(const std::string& json);
    // The texts of every fragment of every result, joined in order.
    static std::string textOfResults(const base::Array& results);
};

}  // namespace sdk
