#pragma once

// A connection delegate that passes each call on to an object it holds
// weakly. A connection keeps its delegate until the load ends, so a view or
// photo that was its own delegate would be kept alive by its own download;
// through this forwarder it can go away, and calls for it are dropped.

#include <memory>

#include "platform/net/URLConnection.h"

template <class T>
class WeakConnectionDelegate : public net::URLConnectionDelegate {
public:
    explicit WeakConnectionDelegate(std::weak_ptr<T> target) : target_(std::move(target)) {}

    void didReceiveResponse(net::URLConnection& connection,
                            const std::shared_ptr<const net::URLResponse>& response) override {
        if (auto target = target_.lock()) target->connectionDidReceiveResponse(connection, response);
    }
    void didReceiveData(net::URLConnection& connection, const base::Data& data) override {
        if (auto target = target_.lock()) target->connectionDidReceiveData(connection, data);
    }
    void didFinishLoading(net::URLConnection& connection) override {
        if (auto target = target_.lock()) target->connectionDidFinishLoading(connection);
    }
    void didFailWithError(net::URLConnection& connection, const fnd::Error& error) override {
        if (auto target = target_.lock()) target->connectionDidFailWithError(connection, error);
    }

private:
    std::weak_ptr<T> target_;
};
