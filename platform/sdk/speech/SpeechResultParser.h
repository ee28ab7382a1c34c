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
    // Which words of a "ws" entry count: its first candidate, as the service
    // reads it, or every candidate in order (callers that keep the raw
    // transcript).
    enum class Candidates { First, Every };

    // The text of one fragment's JSON.
    static std::string textOfFragment(const std::string& json, Candidates candidates = Candidates::First);
    // The texts of every fragment of every result, joined in order.
    static std::string textOfResults(const base::Array& results, Candidates candidates = Candidates::First);
};

}  // namespace sdk
