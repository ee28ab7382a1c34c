#pragma once

// What every in-house social client offers the account registry, and what
// the registry hears back. Results of requests are reported by name: a
// request's prefix P ("publishMessage", "getUserInformation") selects
// "PDidFinishWithClient:data:" on HTTP success and
// "PDidFailWithClient:error:" otherwise; a name the delegate does not
// answer is not sent.

#include <optional>
#include <string>
#include <string_view>

#include "platform/base/Value.h"

class VekSMClientProtocol {
public:
    virtual ~VekSMClientProtocol() = default;
    // The class name, which also names the client's settings file.
    virtual std::string className() const = 0;
    virtual void beginAuthorize() = 0;
    virtual bool isAuthorized() const = 0;
    virtual void clearAuthorizeData() = 0;
};

// Every method is optional.
class VekSMClientDelegate {
public:
    virtual ~VekSMClientDelegate() = default;
    // authorizeDidFinishWithClient:data: (the data is always nothing).
    virtual void authorizeDidFinishWithClient(VekSMClientProtocol& client, const std::optional<base::Data>& data) {}
    virtual void authorizeDidFailWithClient(VekSMClientProtocol& client, const std::string& error) {}
    virtual void publishMessageDidFinishWithClient(VekSMClientProtocol& client, const std::optional<base::Data>& data) {}
    virtual void publishMessageDidFailWithClient(VekSMClientProtocol& client, const std::string& error) {}
    virtual void getUserInformationDidFinishWithClient(VekSMClientProtocol& client,
                                                       const std::optional<base::Data>& data) {}
    virtual void getUserInformationDidFailWithClient(VekSMClientProtocol& client, const std::string& error) {}

    // Sends "<prefix>DidFinishWithClient:data:"; false when no such
    // operation exists.
    static bool sendFinish(VekSMClientDelegate& delegate, std::string_view prefix, VekSMClientProtocol& client,
                           const std::optional<base::Data>& data);
    // Sends "<prefix>DidFailWithClient:error:"; false when no such
    // operation exists.
    static bool sendFail(VekSMClientDelegate& delegate, std::string_view prefix, VekSMClientProtocol& client,
                         const std::string& error);
};
