#pragma once

// The fixture of the network tests: the in-process backend on 127.0.0.1 (port
// 0) with every host mapped to it, the test kit's main loop, and a delegate
// that records each call with the thread it arrived on.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "backend/Server.h"
#include "platform/net/HTTPCookieStorage.h"
#include "platform/net/HostMap.h"
#include "platform/net/URLConnection.h"
#include "platform/net/URLError.h"
#include "platform/net/URLStubs.h"
#include "platform/runloop/RunLoop.h"
#include "platform/runloop/Thread.h"
#include "platform/testing/MainLoop.h"

namespace nettest {

// Every delegate call in order ("response 200", "data", "finish",
// "fail -1001"), the body since the last response, and where calls ran.
class Recorder : public net::URLConnectionDelegate {
public:
    void didReceiveResponse(net::URLConnection&, const std::shared_ptr<const net::URLResponse>& r) override {
        note("response " + std::to_string(net::statusCodeOf(r.get())));
        responses.push_back(r);
        body.clear();
    }
    void didReceiveData(net::URLConnection&, const base::Data& data) override {
        if (events.empty() || events.back() != "data") note("data");
        else threads.push_back(std::this_thread::get_id());
        body.append(data.begin(), data.end());
    }
    void didSendBodyData(net::URLConnection&, std::int64_t, std::int64_t total, std::int64_t expected) override {
        uploaded = total;
        uploadExpected = expected;
        threads.push_back(std::this_thread::get_id());
    }
    void didFinishLoading(net::URLConnection&) override {
        note("finish");
        ++terminalCalls;
    }
    void didFailWithError(net::URLConnection&, const fnd::Error& e) override {
        note("fail " + std::to_string(e.code));
        error = e;
        ++terminalCalls;
    }

    bool done() const { return terminalCalls > 0; }
    bool allOn(std::thread::id thread) const {
        for (auto id : threads) {
            if (id != thread) return false;
        }
        return true;
    }

    std::vector<std::string> events;
    std::vector<std::thread::id> threads;
    std::vector<std::shared_ptr<const net::URLResponse>> responses;
    std::string body;
    std::optional<fnd::Error> error;
    std::int64_t uploaded = 0;
    std::int64_t uploadExpected = 0;
    int terminalCalls = 0;

private:
    void note(std::string event) {
        events.push_back(std::move(event));
        threads.push_back(std::this_thread::get_id());
    }
};

class NetTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(server.start()) << server.lastError();
        hosts.emplace(server.port());
    }
    void TearDown() override {
        // Nothing of this test may call into the next one.
        for (auto& connection : connections) connection->cancel();
        net::URLStubs::clear();
        net::HTTPCookieStorage::sharedHTTPCookieStorage().removeAllCookies();
    }

    static std::optional<net::URL> url(const std::string& text) { return net::URL::withString(text); }

    // Starts a connection scheduled on the main loop (the test thread).
    std::shared_ptr<net::URLConnection> load(net::URLRequest request, std::shared_ptr<Recorder> recorder) {
        auto connection = net::URLConnection::create(std::move(request), recorder, net::StartImmediately::No);
        connection->scheduleInRunLoop(rt::RunLoop::main(), rt::kDefaultMode);
        connection->start();
        connections.push_back(connection);
        return connection;
    }

    std::shared_ptr<Recorder> loadAndWait(net::URLRequest request) {
        auto recorder = std::make_shared<Recorder>();
        load(std::move(request), recorder);
        EXPECT_TRUE(loop.runUntil([&] { return recorder->done(); }));
        return recorder;
    }

    testkit::MainLoop loop;
    // Routes come from each test; the hosts file maps host names to roles.
    backend::Server server{
        backend::ServerOptions{.dataDir = {}, .hostsFile = backend::defaultDataDir() / "hosts.json"}};
    std::optional<net::HostMap::Scope> hosts;
    std::vector<std::shared_ptr<net::URLConnection>> connections;
};

}  // namespace nettest
