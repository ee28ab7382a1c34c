#pragma once

namespace net {

// The shared URL cache (NSURLCache). Nothing is ever cached: every request
// loads from the server whatever its cache policy, so clearing has nothing to
// drop. It exists for the callers that clear it.
class URLCache {
public:
    static URLCache& sharedURLCache();
    void removeAllCachedResponses() {}

private:
    URLCache() = default;
};

}  // namespace net
