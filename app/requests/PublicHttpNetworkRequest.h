#pragma once

// One request of the queued sender: a GET with the parameters appended to
// the address, or a POST with them as a JSON body, run as a URL connection
// on the calling thread's run loop (the shared queue's thread), which the
// send call keeps running until the connection has ended. 20 s time-out.
//
// Its delegate (the sender) hears once, on the thread that sent: the parsed
// reply (nothing when it does not parse), the connection's error, or an
// error of nothing for a status other than 200. Once cancelled it reports
// nothing.

#include <atomic>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "platform/base/Value.h"
#include "platform/foundation/Error.h"
#include "platform/net/URLConnection.h"

namespace rt {
class RunLoop;
}

class PublicHttpNetworkRequest;

class HttpNetworkRequestDelegate {
public:
    virtual ~HttpNetworkRequestDelegate() = default;
    // httpObj:completedWithInfo: the parsed reply, nothing when it did not parse.
    virtual void httpObj(const std::shared_ptr<PublicHttpNetworkRequest>& request, std::optional<base::Value> info) = 0;
    // httpObj:completedWithError: the connection's error; nothing for a
    // status other than 200.
    virtual void httpObj(const std::shared_ptr<PublicHttpNetworkRequest>& request, std::optional<fnd::Error> error) = 0;
};

class PublicHttpNetworkRequest : public net::URLConnectionDelegate,
                                 public std::enable_shared_from_this<PublicHttpNetworkRequest> {
public:
    static constexpr double kTimeoutInterval = 20.0;

    static std::shared_ptr<PublicHttpNetworkRequest> create() {
        return std::shared_ptr<PublicHttpNetworkRequest>(new PublicHttpNetworkRequest());
    }

    // The address followed by "&key=value" for each parameter in its order
    // (a method path that carries a query ends in "?"). Each key and value is
    // percent-encoded on its own and the address escaped once, so a value
    // cannot add or change parameters. Blocks until the connection ends.
    void sendHttpGetRequestWithURL(std::string_view address, const base::Dictionary& parameters);
    // The parameters as a JSON body with JSON Content-Type and Accept and
    // the body's byte count as Content-Length. Blocks until the connection ends.
    void sendHttpPostRequestWithURL(std::string_view address, const base::Dictionary& parameters);
    // Runs the request on this thread's run loop until it has ended.
    void creatRequestConnection(const net::URLRequest& request);
    std::shared_ptr<net::URLConnection> returnCurrenteRequestConnection() const { return requestConnection(); }
    // The running connection; empty before it is made.
    std::shared_ptr<net::URLConnection> requestConnection() const;
    // A copy of the reply bytes received so far (taken under the lock, as
    // the connection's thread appends to them).
    base::Data returnData() const;
    // Sets the cancel flag to `cancel`. Setting it cancels: the connection
    // stops, the waiting send returns, nothing is reported. Any thread.
    void changeCancle(bool cancel);
    // Set once cancelled; no result is reported after it.
    bool cancle() const { return cancle_.load(); }

    std::string requestType() const;
    void setRequestType(std::string type);
    std::shared_ptr<HttpNetworkRequestDelegate> delegate() const;
    void setDelegate(std::weak_ptr<HttpNetworkRequestDelegate> delegate);

    // The connection's events, on the sending thread.
    void didReceiveResponse(net::URLConnection& connection,
                            const std::shared_ptr<const net::URLResponse>& response) override;
    void didReceiveData(net::URLConnection& connection, const base::Data& data) override;
    void didFinishLoading(net::URLConnection& connection) override;
    void didFailWithError(net::URLConnection& connection, const fnd::Error& error) override;

protected:
    PublicHttpNetworkRequest() = default;

private:
    // After a cancel: runs `loop` until every delivery posted to it for
    // `connection` has run.
    static void runUntilLastDelivery(net::URLConnection& connection, rt::RunLoop& loop);
    // Marks the connection ended and lets the waiting send return.
    void finish();

    mutable std::mutex mutex_;
    base::Data returnData_;
    std::shared_ptr<const net::URLResponse> response_;  // whose charset the reply is read in
    std::shared_ptr<net::URLConnection> requestConnection_;
    std::weak_ptr<rt::RunLoop> loop_;
    std::atomic<bool> cancle_{false};
    std::atomic<bool> ended_{false};
    std::weak_ptr<HttpNetworkRequestDelegate> delegate_;
    std::string requestType_;
};
