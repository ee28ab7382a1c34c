/*
 * Holds the matching rules that routes in code and reply files share: normalised paths, folder
 * patterns, and conditions on a request's pairs. Conditions parsed from a file name or a route's
 * query are tested by RequestPairs::hold(), which collects the pairs on first need and keeps them.
 * As hold() fills that cache although it is const, one RequestPairs must not be used by several
 * threads at once.
 */
#include "backend/Routing.h"

#include <algorithm>

#include <nlohmann/json.hpp>

namespace backend::routing {

namespace {

void appendBoth(FormPairs& pairs, std::string_view text) {
    for (auto decoding : {FormDecoding::Raw, FormDecoding::Percent}) {
        auto parsed = parseForm(text, decoding);
        pairs.insert(pairs.end(), parsed.begin(), parsed.end());
    }
}

FormPairs requestPairs(const RecordedRequest& request) {
    FormPairs pairs;
    appendBoth(pairs, request.query().value_or(""));
    // An upload's text fields count; its files do not.
    if (const auto parts = request.multipartParts()) {
        for (const auto& part : *parts) {
            if (!part.filename) pairs.emplace_back(part.name, part.data);
        }
        return pairs;
    }
    // A body that is not JSON gives a discarded value instead of an exception, and so falls
    // through to the form reading.
    const auto json = nlohmann::json::parse(request.body, nullptr, false);
    if (json.is_object()) {
        for (const auto& [key, value] : json.items()) {
            // Other values are compared by their JSON text, so {"id": 7} satisfies id=7.
            pairs.emplace_back(key, value.is_string() ? value.get<std::string>() : value.dump());
        }
    } else {
        appendBoth(pairs, request.body);
    }
    return pairs;
}

bool holds(const Condition& condition, const FormPairs& pairs) {
    return std::any_of(pairs.begin(), pairs.end(), [&](const auto& pair) {
        return pair.first == condition.key && (!condition.value || pair.second == *condition.value);
    });
}

}  // namespace

std::string normalizePath(std::string_view path) {
    // Removes one slash only: "/a//" becomes "/a/", and the root "/" stays.
    if (path.size() > 1 && path.back() == '/') {
        path.remove_suffix(1);
    }
    return std::string(path);
}

std::vector<std::string> pathAndFolderPatterns(std::string_view path) {
    // The path as asked comes first: a route may be registered with a
    // trailing slash ("/ad//").
    const std::string normalized = normalizePath(path);
    std::vector<std::string> patterns{std::string(path)};
    if (normalized != path) patterns.push_back(normalized);
    // A slash at 0 has to end the loop: slash - 1 would wrap around and rfind() would start again
    // from the end, for ever.
    for (auto slash = normalized.rfind('/'); slash != std::string_view::npos;
         slash = slash == 0 ? std::string_view::npos : normalized.rfind('/', slash - 1)) {
        patterns.push_back(std::string(normalized.substr(0, slash + 1)) + "*");
    }
    return patterns;
}

Conditions parseConditions(std::string_view text, char separator) {
    Conditions conditions;
    while (!text.empty()) {
        const auto end = text.find(separator);
        const auto piece = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
        if (piece.empty()) {
            continue;
        }
        // Splits at the first "=", so "k=a=b" asks for the value "a=b". "k=" asks for an empty
        // value, while "k" accepts any.
        const auto equals = piece.find('=');
        if (equals == std::string_view::npos) {
            conditions.push_back({std::string(piece), std::nullopt});
        } else {
            conditions.push_back({std::string(piece.substr(0, equals)), std::string(piece.substr(equals + 1))});
        }
    }
    return conditions;
}

bool RequestPairs::hold(const Conditions& conditions) const {
    if (conditions.empty()) {
        return true;
    }
    if (!pairs_) {
        pairs_ = requestPairs(request_);
    }
    return std::all_of(conditions.begin(), conditions.end(), [&](const auto& c) { return holds(c, *pairs_); });
}

}  // namespace backend::routing
