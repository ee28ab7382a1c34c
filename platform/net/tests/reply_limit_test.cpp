// The reply size limit (NetworkSettings::maximumReplySize) on every path a
// reply body takes into memory, and the downloads that stream to a file.

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/net/NetworkSettings.h"
#include "platform/net/http/HTTPRequest.h"
#include "platform/net/tests/NetFixture.h"

namespace {

using backend::Reply;
namespace fs = std::filesystem;

// A small limit keeps the replies small; the default is checked apart.
constexpr std::size_t kLimit = 256 * 1024;

class ReplyLimitTest : public nettest::NetTest {
protected:
    void SetUp() override {
        NetTest::SetUp();
        net::NetworkSettings::setMaximumReplySize(kLimit);
    }
    void TearDown() override {
        net::NetworkSettings::setMaximumReplySize(net::NetworkSettings::kDefaultMaximumReplySize);
        NetTest::TearDown();
    }

    net::URLRequest request(const std::string& path) {
        // A short time-out: a load that waits for a body that never comes
        // fails quickly instead of holding the test.
        return net::URLRequest(url("http://api.quvimarsk.test" + path), {}, 2);
    }
};

TEST_F(ReplyLimitTest, TheDefaultLimitIs64Megabytes) {
    EXPECT_EQ(net::NetworkSettings::kDefaultMaximumReplySize, 64u * 1024 * 1024);
}

// Before the limit every one of these was taken whole into memory (or, for
// the announced 200 MB, waited for until the time-out).
TEST_F(ReplyLimitTest, RepliesLargerThanTheLimitFailWith1103OnTheAsynchronousAndTheBlockingPath) {
    struct Case {
        const char* name;
        Reply reply;
        bool accepted;
    };
    const std::string over(kLimit + 1, 'x');
    const Case cases[] = {
        {"a body one byte over the limit", Reply{.body = over}, false},
        {"the same body in chunks, with no length", Reply{.body = over, .transfer = backend::Transfer::Chunked,
                                                          .chunkSize = 16 * 1024},
         false},
        {"a gzip body that inflates past the limit",
         Reply{.body = std::string(4 * kLimit, '\0'), .encoding = backend::Encoding::Gzip}, false},
        {"a body announced as 200 MB", Reply{.headers = {{"Content-Length", "209715200"}}, .body = "x"}, false},
        {"a body exactly at the limit", Reply{.body = std::string(kLimit, 'x')}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        server.route("host.new", "GET", "/reply", c.reply);

        auto recorder = loadAndWait(request("/reply"));
        const auto blocking = net::URLConnection::sendSynchronousRequest(request("/reply"));

        if (c.accepted) {
            EXPECT_EQ(recorder->events.back(), "finish");
            EXPECT_EQ(recorder->body.size(), kLimit);
            ASSERT_TRUE(blocking.data);
            EXPECT_EQ(blocking.data->size(), kLimit);
            continue;
        }
        const fnd::Error failure = recorder->error.value_or(fnd::Error());
        EXPECT_EQ(failure.code, net::kURLErrorDataLengthExceedsMaximum);
        EXPECT_EQ(failure.localizedDescription(), "resource exceeds maximum size");
        EXPECT_LE(recorder->body.size(), kLimit);
        EXPECT_EQ(blocking.error.value_or(fnd::Error()).code, net::kURLErrorDataLengthExceedsMaximum);
        EXPECT_FALSE(blocking.data);
    }
}

// A download written to a file as it arrives holds nothing in memory, so only
// the disk bounds it; a reply kept in memory is held to the limit.
TEST_F(ReplyLimitTest, TheHttpClientKeepsLargeRepliesOnlyWhenTheyStreamToAFile) {
    const std::string body(2 * kLimit, 'x');
    server.route("host.new", "GET", "/big", Reply{.body = body});
    const fs::path destination = fs::temp_directory_path() / ("qv-reply-limit-" + std::to_string(::getpid()));

    auto download = net::HTTPRequest::requestWithURL(url("http://api.quvimarsk.test/big"));
    download->setDownloadDestinationPath(destination.string());
    download->startAsynchronous();
    ASSERT_TRUE(loop.runUntil([&] { return download->isFinished(); }));
    EXPECT_FALSE(download->error());
    std::stringstream written;
    written << std::ifstream(destination).rdbuf();
    EXPECT_EQ(written.str().size(), body.size());
    fs::remove(destination);

    auto inMemory = net::HTTPRequest::requestWithURL(url("http://api.quvimarsk.test/big"));
    inMemory->startAsynchronous();
    ASSERT_TRUE(loop.runUntil([&] { return inMemory->isFinished(); }));
    EXPECT_EQ(inMemory->error().value_or(fnd::Error()).code, net::kURLErrorDataLengthExceedsMaximum);

    auto blocking = net::HTTPRequest::requestWithURL(url("http://api.quvimarsk.test/big"));
    blocking->setDownloadDestinationPath(destination.string());
    blocking->startSynchronous();
    EXPECT_EQ(blocking->error().value_or(fnd::Error()).code, net::kURLErrorDataLengthExceedsMaximum);
    EXPECT_FALSE(fs::exists(destination));

    // A file that cannot be written stops the download at its first bytes,
    // not when the reply ends (this one would take an hour).
    server.route("host.new", "GET", "/endless",
                 Reply{.body = body, .transfer = backend::Transfer::Chunked, .chunkSize = 1024,
                       .chunkPauseSeconds = 3600});
    auto unwritable = net::HTTPRequest::requestWithURL(url("http://api.quvimarsk.test/endless"));
    unwritable->setDownloadDestinationPath(destination.string());
    unwritable->setTemporaryFileDownloadPath((destination / "no-such-folder" / "partial").string());
    unwritable->startAsynchronous();
    ASSERT_TRUE(loop.runUntil([&] { return unwritable->isFinished(); }));
    EXPECT_EQ(unwritable->error().value_or(fnd::Error()).code, net::kURLErrorCannotWriteToFile);
}

}  // namespace
