/*
 * Runs web view tests against a local server, so a test can load pages and then check what its
 * delegate was told. SetUp starts the server before mapping hosts to its port; a test then calls
 * makeView, starts a load and pumps the main loop with waitForEnds. The view reports to the shared
 * recorder, whose event strings and end counter are what tests wait on and compare. TearDown drops
 * the view first, then clears the static state that would otherwise reach the next test.
 */
#pragma once

// The fixture of the web view tests: the in-process backend with every host
// mapped to it, the test kit's main loop, a temporary application root (for
// the user agent default), and a delegate that records each call.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "backend/Server.h"
#include "platform/foundation/testing/TempAppRoot.h"
#include "platform/net/HostMap.h"
#include "platform/net/URLStubs.h"
#include "platform/testing/MainLoop.h"
#include "platform/ui/app/Application.h"
#include "platform/web/ExternalURLHandler.h"
#include "platform/web/PageFixtures.h"
#include "platform/web/WebView.h"
#include "platform/web/testing/WebViewDriver.h"

namespace webtest {

inline std::string typeName(web::NavigationType type) {
    switch (type) {
        case web::NavigationType::LinkClicked: return "link";
        case web::NavigationType::FormSubmitted: return "form";
        case web::NavigationType::BackForward: return "backforward";
        case web::NavigationType::Reload: return "reload";
        case web::NavigationType::FormResubmitted: return "resubmit";
        case web::NavigationType::Other: return "other";
    }
    // Reached only by a value outside the enumerators above; the switch has no default, so
    // compilers that check enum switches can point out a new one.
    return "?";
}

// Every delegate call in order: "should URL TYPE", "start", "finish",
// "fail CODE"; the should-start answer comes from `allow`.
class Recorder : public web::WebViewDelegate {
public:
    bool shouldStartLoadWithRequest(web::WebView&, const net::URLRequest& request, web::NavigationType type) override {
        const std::string url = request.url() ? request.url()->absoluteString() : "(none)";
        events.push_back("should " + url + " " + typeName(type));
        return allow ? allow(url, type) : true;
    }
    void webViewDidStartLoad(web::WebView&) override { events.push_back("start"); }
    void webViewDidFinishLoad(web::WebView& view) override {
        events.push_back("finish");
        // Counted before onFinish runs, so a callback that reads `ended` already sees this load.
        ++ended;
        if (onFinish) onFinish(view);
    }
    void didFailLoadWithError(web::WebView&, const fnd::Error& error) override {
        events.push_back("fail " + std::to_string(error.code));
        errors.push_back(error);
        ++ended;
    }
    bool runJavaScriptAlertPanel(web::WebView&, const std::string& message) override {
        alerts.push_back(message);
        return answersPanels;
    }
    std::optional<bool> runJavaScriptConfirmPanel(web::WebView&, const std::string& message) override {
        alerts.push_back(message);
        // With answersPanels off the result is nullopt, which stays distinct from a confirm
        // answered false.
        return answersPanels ? std::optional<bool>(confirmAnswer) : std::nullopt;
    }
    std::optional<std::string> runJavaScriptTextInputPanel(web::WebView&, const std::string& prompt,
                                                           const std::string& defaultText) override {
        alerts.push_back(prompt);
        return answersPanels ? std::optional<std::string>(promptAnswer) : std::nullopt;
    }

    std::vector<std::string> events;
    std::vector<fnd::Error> errors;
    std::vector<std::string> alerts;
    std::function<bool(const std::string& url, web::NavigationType)> allow;
    std::function<void(web::WebView&)> onFinish;
    // Finished and failed loads together, never set back here: a test notes the value before
    // loading and waits for one more, so with 2 ended it waits for 3.
    int ended = 0;
    bool answersPanels = true;
    bool confirmAnswer = false;
    std::string promptAnswer;
};

class WebTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A failed start leaves SetUp here, with `hosts` still empty.
        ASSERT_TRUE(server.start()) << server.lastError();
        hosts.emplace(server.port());
        ui::Application::resetForTesting();
    }
    void TearDown() override {
        view.reset();
        net::URLStubs::clear();
        web::ExternalURLHandler::set({});
        web::JavaScriptPanels::reset();
    }

    // A web view with the recorder as its delegate.
    std::shared_ptr<web::WebView> makeView() {
        // `view` holds only the latest one; a second call replaces the fixture's reference to the
        // first.
        view = web::WebView::create(ui::Rect(0, 0, 320, 480));
        view->setDelegate(recorder);
        return view;
    }

    static net::URLRequest get(const std::string& url) { return net::URLRequest(net::URL::withString(url)); }

    // Runs the main loop until `count` loads have ended (finished or failed).
    bool waitForEnds(int count) { return loop.runUntil([&] { return recorder->ended >= count; }); }

    testkit::MainLoop loop;
    fnd::testing::TempAppRoot root;
    web::PageFixtures::Scope fixtures;
    backend::Server server{
        backend::ServerOptions{.dataDir = {}, .hostsFile = backend::defaultDataDir() / "hosts.json"}};
    // Optional because the port is known only once the server runs; declared after `server`, so
    // the mapping is destroyed before it.
    std::optional<net::HostMap::Scope> hosts;
    std::shared_ptr<Recorder> recorder = std::make_shared<Recorder>();
    std::shared_ptr<web::WebView> view;
};

}  // namespace webtest
