#include "platform/sdk/speech/SpeechResultParser.h"

#include "platform/base/Json.h"

namespace sdk {

std::string SpeechResultParser::textOfFragment(const std::string& json) {
    const auto parsed = base::json::parse(json);
    if (!parsed) return {};
    const base::Dictionary* fragment = parsed->asDictionary();
    const base::Array* words = fragment ? fragment->findArray("ws") : nullptr;
    if (!words) return {};
    std::string text;
    for (const base::Value& word : *words) {
        const base::Dictionary* entry = word.asDictionary();
        const base::Array* candidates = entry ? entry->findArray("cw") : nullptr;
        if (!candidates || candidates->empty()) continue;
        const base::Dictionary* best = candidates->front().asDictionary();
        if (const std::string* w = best ? best->findString("w") : nullptr) text += *w;
    }
    return text;
}

std::string SpeechResultParser::textOfResults(const base::Array& results) {
    std::string text;
    for (const base::Value& result : results) {
        const base::Dictionary* fragments = result.asDictionary();
        if (!fragments) continue;
        for (const auto& entry : *fragments) text += textOfFragment(entry.key);
    }
    return text;
}

}  // namespace sdk
