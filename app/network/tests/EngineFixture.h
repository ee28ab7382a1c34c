#pragma once

// The fixture of the request-engine tests: the in-process backend on port 0
// with its reply folder and every host mapped to it, the test kit's main loop,
// a temporary application root (for the personal-information file), default
// server settings, and a recorder of the callbacks with the thread each ran on.

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "app/account/record/InforResource.h"
#include "app/network/QVHTTPRequestOperation.h"
#include "app/network/ServerSettings.h"
#include "backend/Server.h"
#include "platform/foundation/PropertyList.h"
#include "platform/foundation/testing/TempAppRoot.h"
#include "platform/net/HostMap.h"
#include "platform/testing/MainLoop.h"
#include "platform/ui/app/DeviceProfile.h"

namespace enginetest {

// Both callbacks of a request: how often each ran, where, and with what.
struct Answers {
    int successes = 0;
    int failures = 0;
    bool allOnMainThread = true;
    std::optional<base::Value> reply;
    bool replyWasNothing = false;
    std::optional<fnd::Error> error;
    QVHTTPRequestOperation::Pointer operation;

    int total() const { return successes + failures; }
};

class Recorder {
public:
    QVHTTPRequestOperation::Success success() {
        return [answers = answers_](const QVHTTPRequestOperation::Pointer& op,
                                    const QVHTTPRequestOperation::ResponseObject& reply) {
            ++answers->successes;
            answers->allOnMainThread = answers->allOnMainThread && std::this_thread::get_id() == mainThread();
            answers->replyWasNothing = !reply.has_value();
            answers->reply = reply;
            answers->operation = op;
        };
    }
    QVHTTPRequestOperation::Failure failure() {
        return [answers = answers_](const QVHTTPRequestOperation::Pointer& op, const fnd::Error& error) {
            ++answers->failures;
            answers->allOnMainThread = answers->allOnMainThread && std::this_thread::get_id() == mainThread();
            answers->error = error;
            answers->operation = op;
        };
    }
    const Answers& answers() const { return *answers_; }
    bool answered() const { return answers_->total() > 0; }

    static std::thread::id& mainThread() {
        static std::thread::id id;
        return id;
    }

private:
    std::shared_ptr<Answers> answers_ = std::make_shared<Answers>();
};

class EngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        Recorder::mainThread() = std::this_thread::get_id();
        ServerSettings::resetToDefaults();
        ASSERT_TRUE(server.start()) << server.lastError();
        hosts.emplace(server.port());
    }
    void TearDown() override {
        for (auto& op : keep) op->cancel();
        loop.settle();
        ServerSettings::resetToDefaults();
    }

    // Writes the personal-information file of a signed-in user.
    static void signIn(const std::string& userId, std::optional<std::string> nickname = std::nullopt) {
        base::Dictionary file{{"userId", userId}, {"isDownLoad", true}};
        if (nickname) file.set("nickname", *nickname);
        ASSERT_TRUE(fnd::writePropertyListToFile(base::Value(file),
                                                 InforResource::dataFilePath(InforResource::kPersonalInfoFileName),
                                                 fnd::Atomically::Yes));
    }

    // Runs the main loop until the recorder has an answer.
    bool waitFor(const Recorder& recorder) {
        return loop.runUntil([&] { return recorder.answered(); });
    }
    // The one request the backend received.
    backend::RecordedRequest onlyRequest() {
        EXPECT_TRUE(server.waitForRequests(1, std::chrono::seconds(10)));
        auto log = server.requests();
        EXPECT_EQ(log.size(), 1u);
        return log.empty() ? backend::RecordedRequest{} : log.front();
    }
    // Runs the loop a few turns and lets background work settle, so that a
    // request that was going to be sent would have been.
    void settle() { loop.settle(); }

    // The device the request rows are written for: an iPhone on system 8.1.
    ui::ScopedDeviceProfile device{ui::DeviceProfile::iPhone4Inch().withSystemVersion("8.1")};
    testkit::MainLoop loop;
    fnd::testing::TempAppRoot root;
    backend::Server server;
    std::optional<net::HostMap::Scope> hosts;
    std::vector<QVHTTPRequestOperation::Pointer> keep;
};

}  // namespace enginetest
