#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/base/Value.h"
#include "platform/net/URLRequest.h"

// A URL request that carries body fields (key to value, in the order they
// were first set); subclasses turn them into a body in buildHttpBody(),
// which their operation (WSOperation for WSRequest) runs on the queue thread
// just before the request is sent. A plain download sends the request as
// it stands.
class DownloadRequest : public net::URLRequest {
public:
    DownloadRequest() = default;
    explicit DownloadRequest(net::URLRequest request) : net::URLRequest(std::move(request)) {}
    virtual ~DownloadRequest() = default;

    // Nothing removes the field.
    void addPostData(std::string_view key, std::optional<base::Value> value);
    void clearPostData() { bodyElements_.clear(); }
    const base::Value* getPostObject(std::string_view key) const { return bodyElements_.find(key); }
    const base::Dictionary& bodyElements() const { return bodyElements_; }

    // Writes the fields into the request; nothing here.
    virtual void buildHttpBody() {}

private:
    base::Dictionary bodyElements_;
};
