// The secure listener: HTTPS with certificates made for the test run, the
// same routes and log as plain HTTP, and clients that do not trust the CA
// turned away.

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "backend/Server.h"
#include "backend/TestCertificates.h"
#include "backend/tests/TestClient.h"

namespace {

namespace fs = std::filesystem;
using backend::Reply;

// Certificates are made once for all tests of the suite, while each test gets a fresh server, and
// with it an empty request log and no routes from the test before.
class TlsServer : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // Held by pointer because the suite's set-up runs before any fixture object exists and the
        // files have to last until its tear-down. mkdtemp fills in the name in place.
        folder_ = new std::string((fs::temp_directory_path() / "qv-backend-tls-XXXXXX").string());
        ASSERT_NE(::mkdtemp(folder_->data()), nullptr);
        std::string error;
        // The certificate covers one exact host, one wildcard domain and the loopback address; the
        // tests below rely on the first two.
        auto made = backend::generateTestCertificates(*folder_, {"api.quvimarsk.test", "*.broadcaster.test", "127.0.0.1"},
                                                      &error);
        ASSERT_TRUE(made) << error;
        files_ = new backend::TestCertificateFiles(*made);
    }
    static void TearDownTestSuite() {
        // The folder goes before the string that holds its name.
        fs::remove_all(*folder_);
        delete files_;
        delete folder_;
    }

    void SetUp() override {
        ASSERT_TRUE(server.start()) << server.lastError();
        // The ports are read once the server has started; the tests take them from the server and
        // do not assume a number.
        ASSERT_GT(server.tlsPort(), 0);
        ASSERT_NE(server.tlsPort(), server.port());
    }

    // The second argument names the file of authorities that the client trusts for this one
    // request.
    testclient::CurlResult get(const std::string& url, std::optional<std::string> ca) {
        return testclient::fetch(server.tlsPort(), {.url = url, .caFile = std::move(ca)});
    }

    static std::string* folder_;
    static backend::TestCertificateFiles* files_;
    // Built together with the fixture object, after SetUpTestSuite has run, so files_ is already
    // filled in when its paths are read here.
    backend::Server server{backend::ServerOptions{
        .dataDir = {},
        .tls = backend::TlsOptions{files_->serverCertificate, files_->serverKey, 0}}};
};

std::string* TlsServer::folder_ = nullptr;
backend::TestCertificateFiles* TlsServer::files_ = nullptr;

TEST_F(TlsServer, serves_the_same_routes_over_https_to_a_client_that_trusts_the_test_ca) {
    server.route("api.quvimarsk.test", "GET", "/secure", Reply::json(R"({"ok":1})"));
    server.route("live.broadcaster.test", "GET", "/list", Reply::text("wild"));

    const auto exact = get("https://api.quvimarsk.test/secure?x=1", files_->authorityCertificate.string());
    ASSERT_EQ(exact.code, CURLE_OK) << curl_easy_strerror(exact.code);
    EXPECT_EQ(exact.status, 200);
    EXPECT_EQ(exact.body, R"({"ok":1})");
    // Matched by the wildcard: "*" stands for the single label "live".
    const auto wildcard = get("https://live.broadcaster.test/list", files_->authorityCertificate.string());
    ASSERT_EQ(wildcard.code, CURLE_OK) << curl_easy_strerror(wildcard.code);
    EXPECT_EQ(wildcard.body, "wild");

    const auto log = server.requests();
    // Both requests are logged in the order they came, and the target keeps its query, as on the
    // plain listener.
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0].target, "/secure?x=1");
    EXPECT_EQ(log[0].header("Host"), "api.quvimarsk.test");
}

TEST_F(TlsServer, clients_that_cannot_verify_the_server_are_turned_away_and_it_keeps_serving) {
    server.route("api.quvimarsk.test", "GET", "/secure", Reply::text("yes"));
    // Nothing trusts the test CA by default.
    EXPECT_EQ(get("https://api.quvimarsk.test/secure", "/etc/ssl/certs/ca-certificates.crt").code,
              CURLE_PEER_FAILED_VERIFICATION);
    // A trusted certificate that does not name the host.
    EXPECT_EQ(get("https://other.quvimarsk.test/secure", files_->authorityCertificate.string()).code,
              CURLE_PEER_FAILED_VERIFICATION);
    // Plain HTTP sent to the secure port is not a TLS handshake.
    const auto plain = testclient::exchange(server.tlsPort(), "GET /secure HTTP/1.1\r\nHost: api.quvimarsk.test\r\n"
                                                              "Connection: close\r\n\r\n");
    // Status 0 means that no HTTP reply came back at all.
    EXPECT_EQ(plain.status, 0);
    // The three attempts above failed before a request could be read, so none of them may show up
    // in the log.
    EXPECT_TRUE(server.requests().empty());

    // The same address as in the first attempt. Just the trusted authority differs, so a failure
    // here would point at the listener.
    const auto after = get("https://api.quvimarsk.test/secure", files_->authorityCertificate.string());
    EXPECT_EQ(after.code, CURLE_OK);
    EXPECT_EQ(after.body, "yes");
}

TEST_F(TlsServer, the_plain_listener_works_beside_the_secure_one) {
    server.route("api.quvimarsk.test", "GET", "/both", Reply::text("plain"));
    // Goes to the plain port of the same server, with no authority file given.
    const auto result = testclient::fetch(server.port(), {.url = "http://api.quvimarsk.test/both"});
    EXPECT_EQ(result.code, CURLE_OK);
    EXPECT_EQ(result.body, "plain");
}

TEST_F(TlsServer, stop_closes_a_client_that_never_finishes_its_handshake) {
    const int fd = testclient::connectTo(server.tlsPort());
    ASSERT_GE(fd, 0);
    // A TLS record starts with a five-byte header. Three bytes leave the server waiting for the
    // rest, which is the state that stop has to break off.
    testclient::sendText(fd, "\x16\x03\x01");  // the start of a ClientHello, then nothing
    server.stop();  // joins the connection thread: returns only when it let go
    EXPECT_FALSE(server.running());
    ::close(fd);
}

TEST(TestCertificates, the_key_is_private_and_bad_files_stop_the_server_with_a_reason) {
    std::string folder = (fs::temp_directory_path() / "qv-backend-tls-XXXXXX").string();
    ASSERT_NE(::mkdtemp(folder.data()), nullptr);
    const auto files = backend::generateTestCertificates(folder, {"api.quvimarsk.test"});
    ASSERT_TRUE(files);
    struct stat info {};
    ASSERT_EQ(::stat(files->serverKey.c_str(), &info), 0);
    // The mask drops the file type from the mode, leaving read and write for the owner and nothing
    // for anyone else.
    EXPECT_EQ(info.st_mode & 0777, 0600u);

    std::string error;
    // A certificate needs at least one name; an empty list is refused, and the reason is written
    // to the string.
    EXPECT_FALSE(backend::generateTestCertificates(folder, {}, &error));
    EXPECT_FALSE(error.empty());

    // A key that does not belong to the certificate.
    const auto other = backend::generateTestCertificates(fs::path(folder) / "other", {"x.test"});
    // Each pair is valid in itself. The mismatch shows only when the certificate of one is held
    // against the key of the other.
    ASSERT_TRUE(other);
    backend::Server mismatched(backend::ServerOptions{
        .dataDir = {}, .tls = backend::TlsOptions{files->serverCertificate, other->serverKey, 0}});
    EXPECT_FALSE(mismatched.start());
    EXPECT_NE(mismatched.lastError().find("TLS key"), std::string::npos) << mismatched.lastError();
    backend::Server missing(backend::ServerOptions{
        .dataDir = {}, .tls = backend::TlsOptions{fs::path(folder) / "none.pem", files->serverKey, 0}});
    EXPECT_FALSE(missing.start());
    // The message has to name the file that could not be read, so that a wrong path in the
    // settings can be found.
    EXPECT_NE(missing.lastError().find("none.pem"), std::string::npos) << missing.lastError();
    fs::remove_all(folder);
}

}  // namespace
