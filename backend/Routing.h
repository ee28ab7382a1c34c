#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "backend/RecordedRequest.h"

// Rules shared by the routes given in code and the reply files.
namespace backend::routing {

// A route's path as matched: the query is not part of it, and one trailing
// "/" is ignored ("/appConf/index/" and "/appConf/index" are the same route).
std::string normalizePath(std::string_view path);

// The route paths a request path answers to, in the order they are tried:
// the path itself, then "/folder/*" for each folder holding it, deepest
// first, ending with "/*" ("/a/b.m3u8" → "/a/b.m3u8", "/a/*", "/*"). A route
// for "/folder/*" serves every path under that folder that has no route of
// its own.
std::vector<std::string> pathAndFolderPatterns(std::string_view path);

// "key=value" (the pair must be present) or "key" (the key must be present).
struct Condition {
    std::string key;
    std::optional<std::string> value;
};
using Conditions = std::vector<Condition>;

// Splits "k=v<sep>k2=v2<sep>k3" into conditions.
Conditions parseConditions(std::string_view text, char separator);

// The pairs conditions are checked against: a request's query pairs and its
// body's pairs (the members of a JSON object body, else form pairs), each
// both as sent and percent-decoded. The body is read once, when the first
// condition is checked, however many routes and variants are tried.
class RequestPairs {
public:
    explicit RequestPairs(const RecordedRequest& request) : request_(request) {}
    RequestPairs(const RequestPairs&) = delete;
    RequestPairs& operator=(const RequestPairs&) = delete;

    // Whether every condition holds.
    bool hold(const Conditions& conditions) const;

private:
    const RecordedRequest& request_;
    mutable std::optional<FormPairs> pairs_;
};

}  // namespace backend::routing
