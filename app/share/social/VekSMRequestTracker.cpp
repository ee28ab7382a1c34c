/*
 * Keeps a prefix, a status and the received bytes for each connection from remember() until the
 * connection ends. A response sets the status and empties the bytes, data appends to them, and the
 * end of loading or an error takes the entry out and hands it to the matching callback. Events of
 * a connection that was not remembered reach neither callback, though its response still changes
 * lastStatus_.
 */
#include "app/share/social/VekSMRequestTracker.h"

#include "platform/net/URLResponse.h"

std::shared_ptr<VekSMRequestTracker> VekSMRequestTracker::create(NonHTTPStatus nonHTTPStatus, Finished finished,
                                                                 Failed failed) {
    // The constructor is private, so std::make_shared could not reach it.
    return std::shared_ptr<VekSMRequestTracker>(
        new VekSMRequestTracker(nonHTTPStatus, std::move(finished), std::move(failed)));
}

VekSMRequestTracker::VekSMRequestTracker(NonHTTPStatus nonHTTPStatus, Finished finished, Failed failed)
    : nonHTTPStatus_(nonHTTPStatus), finished_(std::move(finished)), failed_(std::move(failed)) {}

void VekSMRequestTracker::remember(const std::shared_ptr<net::URLConnection>& connection, std::string prefix) {
    // Remembering the same connection again replaces its prefix but keeps the status and bytes
    // gathered so far.
    if (connection) requests_[connection.get()].prefix = std::move(prefix);
}

void VekSMRequestTracker::didReceiveResponse(net::URLConnection& connection,
                                             const std::shared_ptr<const net::URLResponse>& response) {
    const auto* http = dynamic_cast<const net::HTTPURLResponse*>(response.get());
    // A null response fails the cast too and counts as not HTTP: 200 under Ok, 0 under None.
    lastStatus_ = http ? http->statusCode() : (nonHTTPStatus_ == NonHTTPStatus::Ok ? 200 : 0);
    const auto found = requests_.find(&connection);
    if (found == requests_.end()) return;
    // Each reply starts over: a redirect's bytes are not the answer.
    found->second.status = lastStatus_;
    found->second.bytes.clear();
}

void VekSMRequestTracker::didReceiveData(net::URLConnection& connection, const base::Data& data) {
    const auto found = requests_.find(&connection);
    if (found != requests_.end()) found->second.bytes.insert(found->second.bytes.end(), data.begin(), data.end());
}

std::optional<VekSMRequestTracker::Request> VekSMRequestTracker::take(const net::URLConnection& connection) {
    const auto found = requests_.find(&connection);
    if (found == requests_.end()) return std::nullopt;
    // The entry leaves the map before the caller runs its callback, so the callback may remember
    // new requests, and a second end event for this connection finds nothing.
    Request request = std::move(found->second);
    requests_.erase(found);
    return request;
}

void VekSMRequestTracker::didFinishLoading(net::URLConnection& connection) {
    if (auto request = take(connection)) finished_(request->prefix, request->status, request->bytes);
}

void VekSMRequestTracker::didFailWithError(net::URLConnection& connection, const fnd::Error&) {
    if (auto request = take(connection)) failed_(request->prefix);
}

std::map<const net::URLConnection*, std::string> VekSMRequestTracker::connectionSelectors() const {
    std::map<const net::URLConnection*, std::string> selectors;
    for (const auto& [connection, request] : requests_) selectors.emplace(connection, request.prefix);
    return selectors;
}

std::map<const net::URLConnection*, base::Data> VekSMRequestTracker::buffers() const {
    std::map<const net::URLConnection*, base::Data> bytes;
    for (const auto& [connection, request] : requests_) bytes.emplace(connection, request.bytes);
    return bytes;
}
