/*
 * Each call builds its request with VekEasyURLRequest and passes it to a net::URLConnection, with
 * no state kept between calls. The asynchronous calls end in start, which gives the caller the
 * connection while the delegate receives the events. The blocking ones end in
 * getResponseWithRequest, which reduces the whole reply to text or nothing.
 */
#include "app/share/social/VekHttp.h"

#include "platform/base/Text.h"

// The connection is created already started, so no separate start call follows and the delegate
// has to be ready for callbacks when it is passed in.
VekAsyncHttp::Connection VekAsyncHttp::start(net::URLRequest request, Delegate delegate) {
    return net::URLConnection::create(std::move(request), std::move(delegate), net::StartImmediately::Yes);
}

VekAsyncHttp::Connection VekAsyncHttp::httpGet(std::string_view url, const std::optional<std::string>& queryString,
                                               Delegate delegate) {
    return start(VekEasyURLRequest::requestGet(url, queryString), std::move(delegate));
}

// Told apart from the unsigned overload by its four arguments. The authorisation string goes into
// a header, while queryString still ends up in the address.
VekAsyncHttp::Connection VekAsyncHttp::httpGet(std::string_view url, std::string_view authedString,
                                               const std::optional<std::string>& queryString, Delegate delegate) {
    return start(VekEasyURLRequest::requestGet(url, authedString, queryString), std::move(delegate));
}

VekAsyncHttp::Connection VekAsyncHttp::httpPost(std::string_view url, const std::optional<std::string>& queryString,
                                                Delegate delegate) {
    return start(VekEasyURLRequest::requestPost(url, queryString), std::move(delegate));
}

VekAsyncHttp::Connection VekAsyncHttp::httpPostWithFile(const VekFileDictionary& files, std::string_view url,
                                                        const std::optional<std::string>& queryString,
                                                        Delegate delegate) {
    return start(VekEasyURLRequest::requestPostWithFile(files, url, queryString), std::move(delegate));
}

VekAsyncHttp::Connection VekAsyncHttp::httpPost(std::string_view url, std::string_view authedString,
                                                const std::optional<std::string>& queryString, Delegate delegate) {
    return start(VekEasyURLRequest::requestPost(url, authedString, queryString), std::move(delegate));
}

// The signed multipart builder is an overload of requestPost that takes the URL before the files,
// the reverse of the order here; requestPostWithFile would send no authorisation header.
VekAsyncHttp::Connection VekAsyncHttp::httpPostWithFile(const VekFileDictionary& files, std::string_view url,
                                                        std::string_view authedString,
                                                        const std::optional<std::string>& queryString,
                                                        Delegate delegate) {
    return start(VekEasyURLRequest::requestPost(url, files, authedString, queryString), std::move(delegate));
}

std::optional<std::string> VekSyncHttp::httpGet(std::string_view url, const std::optional<std::string>& queryString) {
    return getResponseWithRequest(VekEasyURLRequest::requestGet(url, queryString));
}

std::optional<std::string> VekSyncHttp::httpPost(std::string_view url, const std::optional<std::string>& queryString) {
    return getResponseWithRequest(VekEasyURLRequest::requestPost(url, queryString));
}

std::optional<std::string> VekSyncHttp::httpPostWithFile(const VekFileDictionary& files, std::string_view url,
                                                         const std::optional<std::string>& queryString) {
    return getResponseWithRequest(VekEasyURLRequest::requestPostWithFile(files, url, queryString));
}

std::optional<std::string> VekSyncHttp::getResponseWithRequest(const net::URLRequest& request) {
    const net::SynchronousReply reply = net::URLConnection::sendSynchronousRequest(request);
    // No body is not the same as an empty one: a zero-length body goes on and is returned as "".
    if (!reply.data) return std::nullopt;
    std::string body = base::toString(*reply.data);
    // A lone byte 0xE9, which is "é" in Latin-1, is not UTF-8, so such a reply gives nothing, and
    // the caller cannot tell it from a missing one.
    if (!base::text::isValidUtf8(body)) return std::nullopt;
    return body;
}
