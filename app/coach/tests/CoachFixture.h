#pragma once

// The coach module against the in-process backend with the coach operator's
// responder: every host goes to the local server, the main loop runs on the
// virtual clock, and the application root, settings, network switches and
// the shared core manager start fresh in each test.

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/coach/core/bus_tickets_CoreMgr.h"
#include "app/coach/core/bus_tickets_ticketBuyProxy.h"
#include "app/network/ServerSettings.h"
#include "backend/CoachOperator.h"
#include "backend/Server.h"
#include "platform/foundation/testing/TempAppRoot.h"
#include "platform/net/HostMap.h"
#include "platform/net/URLStubs.h"
#include "platform/runloop/Dispatch.h"
#include "platform/sdk/reachability/Reachability.h"
#include "platform/testing/MainLoop.h"

namespace coach_test {

// What a proxy told its delegate, in order.
class ProxyRecorder : public bus_tickets_Wsdl2CodeProxyDelegate {
public:
    struct Report {
        std::string method;
        std::optional<std::string> payload;
        std::optional<fnd::Error> error;
    };

    void proxyRecievedError(const fnd::Error& error, std::string_view method) override {
        reports.push_back({std::string(method), std::nullopt, error});
    }
    void proxydidFinishLoadingData(const std::optional<std::string>& data, std::string_view method) override {
        reports.push_back({std::string(method), data, std::nullopt});
    }

    std::vector<Report> reports;
};

class CoachTest : public ::testing::Test {
protected:
    CoachTest() {
        EXPECT_TRUE(server.start());
        coachOperator = backend::CoachOperator::install(server);
        hosts = std::make_unique<net::HostMap::Scope>(server.port());
    }
    ~CoachTest() override {
        bus_tickets_CoreMgr::releaseInstance();
        ServerSettings::resetToDefaults();
        net::URLStubs::clear();
        sdk::Reachability::resetSimulation();
    }

    // A proxy at the service address of the settings, reporting to `recorder`.
    std::shared_ptr<bus_tickets_ticketBuyProxy> makeProxy() {
        return bus_tickets_ticketBuyProxy::initWithUrl(ServerSettings::value(ServerSettings::kCoachOperatorService),
                                                       recorder);
    }
    // Runs the main loop until the recorder holds `count` reports.
    bool awaitReports(std::size_t count) {
        return loop.runUntil([&] { return recorder->reports.size() >= count; });
    }
    // Runs a blocking request on a worker thread while the main loop runs.
    template <class Result>
    Result onWorker(const std::function<Result()>& request) {
        Result result{};
        std::atomic<bool> done = false;
        rt::DispatchQueue::global()->async([&] {
            result = request();
            done = true;
        });
        EXPECT_TRUE(loop.runUntil([&] { return done.load(); }));
        return result;
    }
    backend::RecordedRequest lastRequest() const {
        const auto log = server.requests();
        return log.empty() ? backend::RecordedRequest{} : log.back();
    }

    testkit::MainLoop loop;
    fnd::testing::TempAppRoot root;
    // Only the hosts file of the data folder: the coach replies come from
    // the responder.
    backend::Server server{backend::ServerOptions{.dataDir = {}, .hostsFile = backend::defaultDataDir() / "hosts.json"}};
    std::shared_ptr<backend::CoachOperator> coachOperator;
    std::unique_ptr<net::HostMap::Scope> hosts;
    std::shared_ptr<ProxyRecorder> recorder = std::make_shared<ProxyRecorder>();
};

}  // namespace coach_test
