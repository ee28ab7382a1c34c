#pragma once

#include <memory>
#include <string_view>

#include "app/network/QVHTTPRequestOperation.h"
#include "platform/base/Value.h"
#include "platform/net/URLRequest.h"
#include "platform/runloop/OperationQueue.h"

// Turns an address, parameters and two callbacks into a JSON request (GET
// with a query string, POST with a JSON body; both with a 50 s time-out),
// wraps it in a QVHTTPRequestOperation and queues it.
//
// Each parameter key and value is percent-encoded on its own, so a value
// holding "&" or "=" reaches the server as one value; the address is escaped
// once (an escape already in it is kept, never escaped again).
class QVHTTPRequestManager {
public:
    using Success = QVHTTPRequestOperation::Success;
    using Failure = QVHTTPRequestOperation::Failure;

    static constexpr double kTimeoutSeconds = 50.0;

    QVHTTPRequestManager();
    virtual ~QVHTTPRequestManager() = default;

    // A new operation for the request with its reply check; not queued.
    QVHTTPRequestOperation::Pointer HTTPRequestOperationWithRequest(net::URLRequest request, Success success,
                                                                   Failure failure) const;

    // The address with the parameters as a query ("?" or, when the address
    // already has a query, "&"). Queued; returned so the caller may cancel.
    QVHTTPRequestOperation::Pointer GET(std::string_view address, const base::Dictionary* parameters,
                                        Success success, Failure failure);
    QVHTTPRequestOperation::Pointer GET(std::string_view address, const base::Dictionary& parameters,
                                        Success success, Failure failure) {
        return GET(address, &parameters, std::move(success), std::move(failure));
    }
    // The parameters as a UTF-8 JSON body (none, and Content-Length 0, when
    // absent). The address goes as given, never escaped; one that is no
    // URL as it stands gives a request without a URL, which fails.
    QVHTTPRequestOperation::Pointer POST(std::string_view address, const base::Dictionary* parameters,
                                         Success success, Failure failure);
    QVHTTPRequestOperation::Pointer POST(std::string_view address, const base::Dictionary& parameters,
                                         Success success, Failure failure) {
        return POST(address, &parameters, std::move(success), std::move(failure));
    }

    // The requests themselves, as GET and POST send them.
    static net::URLRequest requestForGET(std::string_view address, const base::Dictionary* parameters);
    static net::URLRequest requestForPOST(std::string_view address, const base::Dictionary* parameters);

    const std::shared_ptr<rt::OperationQueue>& operationQueue() const { return operationQueue_; }
    void setOperationQueue(std::shared_ptr<rt::OperationQueue> queue) { operationQueue_ = std::move(queue); }

    QVHTTPRequestManager(const QVHTTPRequestManager&) = delete;
    QVHTTPRequestManager& operator=(const QVHTTPRequestManager&) = delete;

private:
    QVHTTPRequestOperation::Pointer enqueue(net::URLRequest request, Success success, Failure failure);

    std::shared_ptr<rt::OperationQueue> operationQueue_;
};
