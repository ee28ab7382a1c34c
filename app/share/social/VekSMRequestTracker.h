#pragma once

// The bookkeeping both client bases share for their asynchronous requests:
// which delegate-operation prefix each connection was started for, the
// bytes it received and the status of its reply. It is the connections'
// delegate, so a client that has gone is not kept alive by its requests:
// its results are dropped. Main thread.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "platform/base/Value.h"
#include "platform/net/URLConnection.h"

class VekSMRequestTracker : public net::URLConnectionDelegate {
public:
    // What a reply that is not HTTP counts as.
    enum class NonHTTPStatus { None, Ok };
    // A connection ended: its prefix, its reply's status and bytes.
    using Finished = std::function<void(const std::string& prefix, std::int64_t status, const base::Data& bytes)>;
    // A connection failed.
    using Failed = std::function<void(const std::string& prefix)>;

    static std::shared_ptr<VekSMRequestTracker> create(NonHTTPStatus nonHTTPStatus, Finished finished, Failed failed);

    // Remembers the prefix of a started connection (nothing for none).
    void remember(const std::shared_ptr<net::URLConnection>& connection, std::string prefix);
    // The status of the last reply received by any connection.
    std::int64_t lastStatus() const { return lastStatus_; }
    // Connection → delegate-operation prefix, and connection → bytes
    // received, of the requests under way.
    std::map<const net::URLConnection*, std::string> connectionSelectors() const;
    std::map<const net::URLConnection*, base::Data> buffers() const;

    void didReceiveResponse(net::URLConnection& connection,
                            const std::shared_ptr<const net::URLResponse>& response) override;
    void didReceiveData(net::URLConnection& connection, const base::Data& data) override;
    void didFinishLoading(net::URLConnection& connection) override;
    void didFailWithError(net::URLConnection& connection, const fnd::Error& error) override;

private:
    struct Request {
        std::string prefix;
        std::int64_t status = 0;
        base::Data bytes;
    };

    VekSMRequestTracker(NonHTTPStatus nonHTTPStatus, Finished finished, Failed failed);
    // The entry of the connection, taken out: the connection has ended.
    std::optional<Request> take(const net::URLConnection& connection);

    const NonHTTPStatus nonHTTPStatus_;
    const Finished finished_;
    const Failed failed_;
    // Keyed by connection; each entry leaves when its connection ends.
    std::map<const net::URLConnection*, Request> requests_;
    std::int64_t lastStatus_ = 0;
};
