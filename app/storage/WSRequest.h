#pragma once

// The request of one call of the old JSON web service: a form POST to
// "/Json" on the web-service host current when the call is made, whose body
// names the method and carries the call's fields.

#include <array>
#include <cstdint>
#include <memory>
#include <string_view>

#include "app/storage/DownloadRequest.h"

class WSRequest : public DownloadRequest {
public:
    static constexpr std::string_view kUserAgent = "rask";
    static const std::array<std::string_view, 48>& methodNames();

    static std::shared_ptr<WSRequest> requestWithType(std::int32_t type) { return initWithType(type); }
    // initWithType: the request, its address taken from the host current now.
    static std::shared_ptr<WSRequest> initWithType(std::int32_t type) { return std::make_shared<WSRequest>(type); }
    explicit WSRequest(std::int32_t type);

    std::int32_t type() const { return type_; }
    void setType(std::int32_t type) { type_ = type; }
    // The method name at the type's index ("" outside the table).
    std::string_view methodName() const;

    // "method=<name>", each field as "&key=value" in the order set, then
    // "&appVersion=<short version>". Every key and value is percent-encoded,
    // so typed text cannot add or change fields; booleans go as 0 or 1.
    // POST with Content-Length, User-Agent "rask" and Accept-Encoding gzip.
    void buildHttpBody() override;

private:
    std::int32_t type_ = 0;
};
