#pragma once

// The senders of the social kit's requests (VekEasyURLRequest). The
// asynchronous one starts a connection at once on the calling thread's run
// loop, reporting to the given delegate; the synchronous one blocks the
// calling thread (a worker, or the main thread for the last OAuth step)
// until the reply or the 20-second time-out.

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "app/share/social/VekEasyURLRequest.h"
#include "platform/net/URLConnection.h"

class VekAsyncHttp {
public:
    using Delegate = std::shared_ptr<net::URLConnectionDelegate>;
    using Connection = std::shared_ptr<net::URLConnection>;

    static Connection httpGet(std::string_view url, const std::optional<std::string>& queryString, Delegate delegate);
    static Connection httpGet(std::string_view url, std::string_view authedString,
                              const std::optional<std::string>& queryString, Delegate delegate);
    static Connection httpPost(std::string_view url, const std::optional<std::string>& queryString, Delegate delegate);
    static Connection httpPostWithFile(const VekFileDictionary& files, std::string_view url,
                                       const std::optional<std::string>& queryString, Delegate delegate);
    static Connection httpPost(std::string_view url, std::string_view authedString,
                               const std::optional<std::string>& queryString, Delegate delegate);
    static Connection httpPostWithFile(const VekFileDictionary& files, std::string_view url,
                                       std::string_view authedString, const std::optional<std::string>& queryString,
                                       Delegate delegate);

    // Starts `request` with `delegate` on the calling thread's run loop.
    static Connection start(net::URLRequest request, Delegate delegate);
};

class VekSyncHttp {
public:
    static std::optional<std::string> httpGet(std::string_view url, const std::optional<std::string>& queryString);
    static std::optional<std::string> httpPost(std::string_view url, const std::optional<std::string>& queryString);
    static std::optional<std::string> httpPostWithFile(const VekFileDictionary& files, std::string_view url,
                                                       const std::optional<std::string>& queryString);
    // Sends the request and returns the reply body when it is UTF-8; nothing
    // without a body or for other bytes. The status and the error are not
    // looked at: the callers read whatever the server answered.
    static std::optional<std::string> getResponseWithRequest(const net::URLRequest& request);
};
