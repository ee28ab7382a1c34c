#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "backend/RecordedRequest.h"
#include "backend/Reply.h"
#include "backend/Routing.h"

namespace backend {

// The replies that come from data: the hosts file (host name → role) and the
// reply folder <data>/<role>/<METHOD>/<path…>.<ext>, each file with an
// optional sidecar "<file>.meta.json" (see backend/README.md). Loaded once,
// read-only afterwards, so threads may share it.
class ReplyStore {
public:
    // Loads what it can; every file it cannot use is named in `problems`.
    // An empty `dataDir` gives a store with no replies; an empty `hostsFile`
    // one with no host names.
    static ReplyStore load(const std::filesystem::path& dataDir, const std::filesystem::path& hostsFile,
                           std::vector<std::string>& problems);

    // The role of a Host header value ("pay.quvimarsk.test:8090"): the entry
    // with that port first, then the host name alone. Empty when unknown.
    std::string roleForHost(std::string_view host) const;
    // The first host listed for a role, as written in the hosts file.
    std::optional<std::string> hostForRole(std::string_view role) const;
    // Every host name of the hosts file, without ports, sorted, each once.
    std::vector<std::string> hostNames() const;
    // Whether requests keyed by this role (or unknown host) have anything here.
    bool knows(std::string_view key) const;

    // The reply for a request routed to `key`: the file for its method, else
    // the one under ANY; among variants the one whose conditions hold with the
    // most conditions (checked against `pairs`, the request's).
    std::optional<Reply> find(std::string_view key, const RecordedRequest& request,
                              const routing::RequestPairs& pairs) const;

    std::size_t replyCount() const { return replyFiles_; }

private:
    struct Variant {
        routing::Conditions conditions;
        Reply reply;
        std::string file;
    };

    void loadHosts(const std::filesystem::path& hostsFile, std::vector<std::string>& problems);
    void loadReplies(const std::filesystem::path& dataDir, std::vector<std::string>& problems);
    void loadMethodFolder(const std::string& role, const std::string& method, const std::filesystem::path& folder,
                          std::vector<std::string>& problems);
    void addVariant(const std::string& routeKey, Variant variant, std::vector<std::string>& problems);
    const Reply* bestVariant(const std::string& routeKey, const routing::RequestPairs& pairs) const;

    std::map<std::string, std::string, std::less<>> roleByHost_;
    std::map<std::string, std::string, std::less<>> hostByRole_;
    std::set<std::string, std::less<>> keys_;
    std::map<std::string, std::vector<Variant>, std::less<>> variants_;  // by "role METHOD /path"
    std::size_t replyFiles_ = 0;
};

}  // namespace backend
