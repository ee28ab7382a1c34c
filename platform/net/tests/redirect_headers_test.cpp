// Which of the caller's headers follow a redirect.

#include <string>
#include <vector>

#include "platform/net/tests/NetFixture.h"

namespace {

using backend::Reply;
using Names = std::vector<std::string>;

// Posts a request carrying a full set of headers to a path that redirects, then compares the
// header names of the second request in the server's log with the list expected for that redirect.
// A redirect within the same origin keeps all of them; one to another host or port keeps a short
// list, plus the body's own headers when the body is sent again. Every case runs through the
// asynchronous and the blocking path, which must agree.
class RedirectHeadersTest : public nettest::NetTest {};

// Before, everything but Host, Authorization and Cookie followed a redirect
// to another host: the proxy's credentials and the application's own
// "token" and "X-Sign" went to whatever server the first one named.
TEST_F(RedirectHeadersTest, OnlyHeadersSafeAcrossOriginsFollowARedirectToAnotherOrigin) {
    // The star accepts whatever method arrives, which matters because a 302 can turn the POST into
    // a GET while a 307 repeats it. This Location has no host, so it resolves to the same origin.
    server.route("host.new", "*", "/same", Reply{.status = 307, .headers = {{"Location", "/target"}}});
    server.route("host.new", "*", "/other-host",
                 Reply{.status = 302, .headers = {{"Location", "http://old.quvimarsk.test/target"}}});
    server.route("host.new", "*", "/other-host-keeping-the-body",
                 Reply{.status = 307, .headers = {{"Location", "http://old.quvimarsk.test/target"}}});
    // The host name is the same and only the port differs, which is enough to make it another
    // origin.
    server.route("host.new", "*", "/other-port",
                 Reply{.status = 302, .headers = {{"Location", "http://api.quvimarsk.test:8080/target"}}});
    server.route("host.new", "*", "/target", Reply::text("here"));
    server.route("host.old", "*", "/target", Reply::text("there"));
    // The lists are compared as vectors, so order counts: Host comes first, then the caller's
    // headers in the order they are set below, and Content-Length last.
    const Names everything = {"Host",   "Authorization", "Proxy-Authorization", "Cookie", "token", "X-Sign",
                              "Accept", "Accept-Language", "Accept-Encoding", "User-Agent", "Content-Type",
                              "Content-Length"};
    // No content headers here: after a 302 the second request has no body for them to describe.
    const Names safe = {"Host", "Accept", "Accept-Language", "Accept-Encoding", "User-Agent"};
    const Names safeWithBody = {"Host", "Accept", "Accept-Language", "Accept-Encoding", "User-Agent", "Content-Type",
                                "Content-Length"};
    struct Case {
        const char* path;
        Names followed;  // what the second request carries, in order
    };
    const Case cases[] = {
        {"/same", everything},
        {"/other-host", safe},
        {"/other-host-keeping-the-body", safeWithBody},
        {"/other-port", safe},
    };
    for (bool blocking : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.path) + (blocking ? " (blocking)" : ""));
            // Without this the count of 2 and the index 1 below would include requests from
            // earlier cases.
            server.clearLog();
            net::URLRequest request(url(std::string("http://api.quvimarsk.test") + c.path));
            request.setHTTPMethod("POST");
            for (const char* name : {"Authorization", "Proxy-Authorization", "Cookie", "token", "X-Sign", "Accept",
                                     "Accept-Language", "Accept-Encoding", "User-Agent", "Content-Type"}) {
                // The values only tell the headers apart when reading a log; the test compares
                // names.
                request.setValue(std::string("value of ") + name, name);
            }
            request.setHTTPBody(std::string("a=1"));
            if (blocking) {
                ASSERT_TRUE(net::URLConnection::sendSynchronousRequest(request).data);
            } else {
                ASSERT_EQ(loadAndWait(request)->events.back(), "finish");
            }
            const auto requests = server.requests();
            // The original request and the one that followed the redirect. A fatal check, because
            // the next line reads the second entry.
            ASSERT_EQ(requests.size(), 2u);
            EXPECT_EQ(requests[1].headerNames(), c.followed);
        }
    }
}

}  // namespace
