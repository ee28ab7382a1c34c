// The HTTP client package's uploads and downloads: multipart bodies as the
// server reads them, progress on the main thread, and download files that
// appear only when complete.

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "backend/Forms.h"
#include "platform/net/http/FormDataRequest.h"
#include "platform/net/http/HTTPRequest.h"
#include "platform/net/tests/NetFixture.h"

namespace {

namespace fs = std::filesystem;
using backend::Reply;

// Moves bodies in both directions between the request classes and a local server, and checks the
// bytes, the progress reports and the files left on disk. One object serves as both ending
// delegate and progress delegate; its event list is what the waits look at, while the byte counts
// are read after the request has ended. Files live in a temporary folder made for each test. A
// watcher that has seen one ending cannot be waited on again, so a second asynchronous request in
// the same test needs a new one.
class Watcher : public net::HTTPRequestDelegate, public net::HTTPRequestProgressDelegate {
public:
    void requestFinished(net::HTTPRequest&) override { note("finished"); }
    // The code is part of the event text, so one comparison checks both the ending and its cause,
    // as in "failed -1100". The error is dereferenced, so a failed request must carry one.
    void requestFailed(net::HTTPRequest& request) override { note("failed " + std::to_string(request.error()->code)); }
    // Each running count is kept so that the order can be checked later; of the totals only the
    // latest is kept.
    void didSendBytes(net::HTTPRequest&, std::int64_t sent, std::int64_t total) override {
        sentSoFar.push_back(sent);
        sendTotal = total;
        onMainThread = onMainThread && rt::isMainThread();
    }
    void didReceiveBytes(net::HTTPRequest&, std::int64_t received, std::int64_t expected) override {
        receivedSoFar.push_back(received);
        expectedLength = expected;
        onMainThread = onMainThread && rt::isMainThread();
    }

    std::vector<std::string> events;
    std::vector<std::int64_t> sentSoFar;
    std::vector<std::int64_t> receivedSoFar;
    std::int64_t sendTotal = 0;
    std::int64_t expectedLength = 0;
    bool onMainThread = true;

private:
    void note(std::string event) {
        events.push_back(std::move(event));
        onMainThread = onMainThread && rt::isMainThread();
    }
};

class HTTPTransferTest : public nettest::NetTest {
protected:
    // mkdtemp replaces the six X characters inside the string it is given, so it needs the
    // writable buffer, and afterwards the member holds the real folder name. The base set-up runs
    // first and its tear-down last.
    void SetUp() override {
        NetTest::SetUp();
        folder = (fs::temp_directory_path() / "qv-net-transfer-XXXXXX").string();
        ASSERT_NE(::mkdtemp(folder.data()), nullptr);
    }
    void TearDown() override {
        fs::remove_all(folder);
        NetTest::TearDown();
    }
    // The unnamed stream is destroyed at the end of its statement, which flushes and closes the
    // file before the path is handed to a request. Binary mode keeps the bytes as given.
    fs::path file(const std::string& name, const std::string& contents) const {
        const auto path = fs::path(folder) / name;
        std::ofstream(path, std::ios::binary) << contents;
        return path;
    }
    // A file that cannot be opened reads as an empty string, so a missing download shows up as a
    // failed comparison, not as a crash.
    static std::string read(const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        std::stringstream out;
        out << in.rdbuf();
        return out.str();
    }
    // Returns at once if the watcher already holds an event, so use it for one asynchronous
    // request per test.
    bool runUntilEnded() { return loop.runUntil([&] { return !watcher->events.empty(); }); }

    std::string folder;
    std::shared_ptr<Watcher> watcher = std::make_shared<Watcher>();
};

TEST_F(HTTPTransferTest, a_multipart_upload_sends_fields_then_parts_with_exact_bytes_and_reports_progress) {
    server.route("host.trafficUpload", "POST", "/api/usercenter/file_upload", Reply::json(R"({"code":0})"));
    // Data that looks like a line break followed by a part delimiter, to show that parts are split
    // only at the real boundary. The explicit length keeps the zero byte, at which a plain C
    // string would stop.
    const std::string binary("\xff\xd8\r\n--0xKhTmLbOuNdArY\0\r\n", 22);
    const std::string big(300 * 1024, 'v');
    const auto voice = file("memo.AMR", big);

    auto upload = net::FormDataRequest::requestWithURL(url("http://upload.traffic.quvimarsk.test/api/usercenter/file_upload"));
    upload->addPostValue("uid", "42");
    upload->addPostValue("note", "路况 \"ok\"");
    upload->addData(base::toData(binary), "picture", "shot.jpg", "image/jpeg");
    upload->addFile(voice.string(), "voice");
    // The part name tries to close its quotes and start a header line of its own. No file name or
    // type is given, so this part also shows the defaults.
    upload->addData(base::toData("raw"), "evil\"\r\nX-Injected: 1");
    upload->setDelegate(watcher);
    upload->setUploadProgressDelegate(watcher);
    upload->startAsynchronous();
    ASSERT_TRUE(runUntilEnded());
    EXPECT_EQ(watcher->events, std::vector<std::string>{"finished"});
    EXPECT_EQ(upload->responseStatusCode(), 200);

    const auto sent = server.requests().at(0);
    // A missing header becomes an empty string, so the checks below fail with a message and no
    // empty optional is read.
    const auto contentType = sent.header("Content-Type").value_or("");
    // Only the fixed start of the boundary is matched here; the full value is compared with the
    // request's own below. The picture's data contains this start, so what follows it is what sets
    // the real delimiter apart.
    EXPECT_TRUE(contentType.starts_with("multipart/form-data; charset=utf-8; boundary=0xKhTmLbOuNdArY-")) << contentType;
    EXPECT_EQ(backend::multipartBoundary(contentType), upload->boundary());
    const auto parts = sent.multipartParts();
    ASSERT_TRUE(parts);
    // Two fields and three data or file parts make five. The count is asserted because the lines
    // below index up to 4.
    ASSERT_EQ(parts->size(), 5u);
    EXPECT_EQ((*parts)[0].name, "uid");
    EXPECT_EQ((*parts)[0].data, "42");
    EXPECT_FALSE((*parts)[0].filename);
    EXPECT_EQ((*parts)[1].data, "路况 \"ok\"");
    EXPECT_EQ((*parts)[2].name, "picture");
    EXPECT_EQ((*parts)[2].filename, "shot.jpg");
    EXPECT_EQ((*parts)[2].contentType, "image/jpeg");
    EXPECT_EQ((*parts)[2].data, binary);
    // For a file added by path, the file name is the last path component. The type comes from the
    // extension, and the upper-case AMR is still recognised.
    EXPECT_EQ((*parts)[3].filename, "memo.AMR");
    EXPECT_EQ((*parts)[3].contentType, "audio/amr");
    EXPECT_EQ((*parts)[3].data, big);
    // A quote or line break in a name cannot end the header early.
    EXPECT_EQ((*parts)[4].name, "evil%22%0D%0AX-Injected: 1");
    EXPECT_EQ((*parts)[4].filename, "file");
    EXPECT_EQ((*parts)[4].contentType, "application/octet-stream");
    // One header for the disposition and one for the type. Had the line break in the name got
    // through, the injected line would make a third.
    EXPECT_EQ((*parts)[4].headers.size(), 2u);

    // Progress: rising totals on the main thread, ending at the body's size.
    ASSERT_FALSE(watcher->sentSoFar.empty());
    // Equal neighbours are allowed, so a repeated count is fine; a falling one is not.
    EXPECT_TRUE(std::is_sorted(watcher->sentSoFar.begin(), watcher->sentSoFar.end()));
    // The total covers the whole multipart body, with its delimiters and part headers, so it is
    // larger than the 307200 bytes of the voice file alone.
    EXPECT_EQ(watcher->sentSoFar.back(), static_cast<std::int64_t>(sent.body.size()));
    EXPECT_EQ(watcher->sendTotal, static_cast<std::int64_t>(sent.body.size()));
    EXPECT_TRUE(watcher->onMainThread);
}

TEST_F(HTTPTransferTest, an_upload_whose_file_cannot_be_read_fails_unsent) {
    auto upload = net::FormDataRequest::requestWithURL(url("http://upload.traffic.quvimarsk.test/up"));
    // The file is never created. No route exists yet either, and the empty server log below shows
    // that the failure comes before anything is sent.
    upload->addFile((fs::path(folder) / "gone.jpg").string(), "picture");
    upload->setDelegate(watcher);
    upload->startAsynchronous();
    ASSERT_TRUE(runUntilEnded());
    EXPECT_EQ(watcher->events, std::vector<std::string>{"failed -1100"});
    EXPECT_TRUE(server.requests().empty());

    // An explicit multipart format with fields only, sent synchronously.
    server.route("host.trafficUpload", "POST", "/up", Reply::text("ok"));
    auto fields = net::FormDataRequest::requestWithURL(url("http://upload.traffic.quvimarsk.test/up"));
    // A form with only plain fields would otherwise go out URL-encoded, so the format has to be
    // asked for.
    fields->setPostFormat(net::PostFormat::Multipart);
    fields->setBoundary("14737809831466499882746641449");
    fields->addPostValue("k", "v");
    fields->startSynchronous();
    ASSERT_FALSE(fields->error());
    // Index 0 is this request, since the failed upload left nothing in the log. Each part opens
    // with two dashes and the boundary; the closing delimiter has two more dashes at its end.
    EXPECT_EQ(server.requests().at(0).body, "--14737809831466499882746641449\r\n"
                                            "Content-Disposition: form-data; name=\"k\"\r\n\r\nv\r\n"
                                            "--14737809831466499882746641449--\r\n");
}

TEST_F(HTTPTransferTest, a_download_lands_in_its_file_only_when_complete_whatever_the_status) {
    const std::string payload(200 * 1024, 'd');
    server.route("host.vod", "GET", "/movie.mp4", Reply{.contentType = "video/mp4", .body = payload});
    server.route("host.vod", "GET", "/missing.mp4", Reply::text("no such movie", 404));
    const auto destination = fs::path(folder) / "movie.mp4";

    auto download = net::HTTPRequest::requestWithURL(url("http://vod.broadcaster.test/movie.mp4"));
    download->setDownloadDestinationPath(destination.string());
    download->setDelegate(watcher);
    download->setDownloadProgressDelegate(watcher);
    download->startAsynchronous();
    ASSERT_TRUE(runUntilEnded());
    EXPECT_EQ(watcher->events, std::vector<std::string>{"finished"});
    EXPECT_EQ(read(destination), payload);
    // The bytes went to the file, so the in-memory body stays empty even though the request
    // succeeded.
    EXPECT_TRUE(download->responseData().empty());
    EXPECT_FALSE(fs::exists(download->temporaryFileDownloadPath()));
    EXPECT_EQ(watcher->receivedSoFar.back(), static_cast<std::int64_t>(payload.size()));
    EXPECT_EQ(watcher->expectedLength, static_cast<std::int64_t>(payload.size()));
    EXPECT_TRUE(watcher->onMainThread);

    // Blocking: a 404 page is still the reply; the caller reads the status.
    const auto page = fs::path(folder) / "page.html";
    auto missing = net::HTTPRequest::requestWithURL(url("http://vod.broadcaster.test/missing.mp4"));
    missing->setDownloadDestinationPath(page.string());
    // No delegate is needed: the file and the status can be read once this call returns.
    missing->startSynchronous();
    EXPECT_FALSE(missing->error());
    EXPECT_EQ(missing->responseStatusCode(), 404);
    EXPECT_EQ(read(page), "no such movie");
}

TEST_F(HTTPTransferTest, a_failed_or_cancelled_download_leaves_the_earlier_file_and_no_temporary_one) {
    // The reply is cut off partway, so the request fails after the transfer has begun. This is the
    // case where writing straight to the destination would destroy the earlier file.
    server.route("host.vod", "GET", "/cut.mp4", Reply{.body = std::string(64 * 1024, 'x'), .fault = backend::Fault::Truncate});
    server.route("host.vod", "GET", "/held.mp4", Reply{.fault = backend::Fault::Hang});
    // The destination already exists with known contents, so any early write to it would be seen.
    const auto destination = file("movie.mp4", "the earlier download");

    auto cut = net::HTTPRequest::requestWithURL(url("http://vod.broadcaster.test/cut.mp4"));
    cut->setDownloadDestinationPath(destination.string());
    cut->setDelegate(watcher);
    cut->startAsynchronous();
    ASSERT_TRUE(runUntilEnded());
    EXPECT_EQ(watcher->events, std::vector<std::string>{"failed -1005"});
    EXPECT_EQ(read(destination), "the earlier download");
    EXPECT_FALSE(fs::exists(cut->temporaryFileDownloadPath()));

    // The first watcher already holds a failure, so a new one is needed to show that no call
    // arrives.
    auto silent = std::make_shared<Watcher>();
    auto held = net::HTTPRequest::requestWithURL(url("http://vod.broadcaster.test/held.mp4"));
    held->setDownloadDestinationPath(destination.string());
    // A path chosen by the test can be checked after the cancel without asking the request for it.
    held->setTemporaryFileDownloadPath((fs::path(folder) / "partial").string());
    held->setDelegate(silent);
    held->setDownloadProgressDelegate(silent);
    held->startAsynchronous();
    loop.runUntilIdle();
    // The log still holds the cut download, so the held one is request number 2.
    ASSERT_TRUE(server.waitForRequests(2, std::chrono::seconds(10)));
    held->clearDelegatesAndCancel();
    // Lets work posted before or by the cancel run, so that a late callback or a leftover
    // temporary file would show in the checks below.
    loop.runUntilIdle();
    EXPECT_TRUE(silent->events.empty());
    EXPECT_EQ(read(destination), "the earlier download");
    EXPECT_FALSE(fs::exists(fs::path(folder) / "partial"));
}

}  // namespace
