/*
 * Walks a fragment's JSON from "ws" entries to their "cw" candidates and joins the "w" strings.
 * Entries of an unexpected shape are skipped, so malformed input shortens the text instead of
 * failing.
 */
#include "platform/sdk/speech/SpeechResultParser.h"

#include "platform/base/Json.h"

namespace sdk {

std::string SpeechResultParser::textOfFragment(const std::string& json, Candidates which) {
    const auto parsed = base::json::parse(json);
    if (!parsed) return {};
    const base::Dictionary* fragment = parsed->asDictionary();
    const base::Array* words = fragment ? fragment->findArray("ws") : nullptr;
    if (!words) return {};
    std::string text;
    for (const base::Value& word : *words) {
        const base::Dictionary* entry = word.asDictionary();
        const base::Array* candidates = entry ? entry->findArray("cw") : nullptr;
        if (!candidates) continue;
        for (const base::Value& candidate : *candidates) {
            const base::Dictionary* choice = candidate.asDictionary();
            if (const std::string* w = choice ? choice->findString("w") : nullptr) text += *w;
            // Stands outside the test for "w", so First looks at one candidate even if that has no
            // text. For candidates "a" and "b", First adds "a" and Every adds "ab".
            if (which == Candidates::First) break;
        }
    }
    return text;
}

std::string SpeechResultParser::textOfResults(const base::Array& results, Candidates which) {
    std::string text;
    for (const base::Value& result : results) {
        const base::Dictionary* fragments = result.asDictionary();
        if (!fragments) continue;
        // The fragment's JSON is the key; the value is ignored.
        for (const auto& entry : *fragments) text += textOfFragment(entry.key, which);
    }
    return text;
}

}  // namespace sdk
