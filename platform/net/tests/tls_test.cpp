// Secure loads against the backend's HTTPS listener with a CA made for the
// run: verification is always on, a test CA can only be added, and the
// server-trust challenge lets a delegate observe (or refuse) a verified host.

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>

#include "backend/TestCertificates.h"
#include "platform/net/NetworkSettings.h"
#include "platform/net/tests/NetFixture.h"

namespace {

namespace fs = std::filesystem;
using backend::Reply;
using Events = std::vector<std::string>;

// Records the challenge and answers it as told (at once, or later through
// `pending`).
class TrustRecorder : public nettest::Recorder {
public:
    // Refuse says no when asked whether it can authenticate, so no challenge is expected. The
    // other three say yes and differ in what they do with the challenge; Later stores it and
    // leaves the load waiting.
    enum class Answer { Refuse, UseCredential, Cancel, Later };
    explicit TrustRecorder(Answer answer) : answer_(answer) {}

    bool canAuthenticateAgainstProtectionSpace(net::URLConnection&, const net::URLProtectionSpace& space) override {
        events.push_back("can " + space.authenticationMethod());
        return answer_ != Answer::Refuse;
    }
    // The host, port and failure count go into one event string, so a test can check the challenge
    // and its place among the other events in one comparison.
    void didReceiveAuthenticationChallenge(net::URLConnection&, const net::URLAuthenticationChallenge& challenge) override {
        events.push_back("challenge " + challenge.protectionSpace().host() + ":" +
                         std::to_string(challenge.protectionSpace().port()) + " failures " +
                         std::to_string(challenge.previousFailureCount()));
        // Stored before answering because the credential is built from it, and because tests read
        // it after the load.
        trust = challenge.protectionSpace().serverTrust();
        if (answer_ == Answer::UseCredential) {
            challenge.sender()->useCredential(net::URLCredential::credentialForTrust(*trust), challenge);
        } else if (answer_ == Answer::Cancel) {
            challenge.sender()->cancelAuthenticationChallenge(challenge);
        } else {
            // The challenge is copied, since the reference is only good for this call. The copy
            // gives the test both the sender and the challenge it needs to answer later.
            pending.emplace(challenge);
        }
    }

    std::optional<net::ServerTrust> trust;
    std::optional<net::URLAuthenticationChallenge> pending;

private:
    Answer answer_;
};

// Builds its own server instead of using the common network fixture, because the server needs a
// certificate and key when it is constructed.
class SecureLoadTest : public ::testing::Test {
protected:
    // Runs once for the whole suite, so all tests share one authority and one server certificate.
    // The certificate names only the api and pay hosts, which the wrong-host test depends on.
    static void SetUpTestSuite() {
        folder_ = new std::string((fs::temp_directory_path() / "qv-net-tls-XXXXXX").string());
        ASSERT_NE(::mkdtemp(folder_->data()), nullptr);
        std::string error;
        const auto made = backend::generateTestCertificates(*folder_, {"api.quvimarsk.test", "pay.quvimarsk.test"}, &error);
        ASSERT_TRUE(made) << error;
        files_ = new backend::TestCertificateFiles(*made);
    }
    // The folder is removed first because its name is read from the string deleted below.
    static void TearDownTestSuite() {
        fs::remove_all(*folder_);
        delete files_;
        delete folder_;
    }

    // The server has to be listening before its ports can be read for the two mappings.
    void SetUp() override {
        ASSERT_TRUE(server.start()) << server.lastError();
        hosts.emplace(server.port());
        // Every host's default https port goes to the secure listener.
        net::HostMap::map({}, 443, "127.0.0.1", server.tlsPort());
        server.route("api.quvimarsk.test", "GET", "/secure", Reply::json(R"({"errorCode":0})"));
    }
    void TearDown() override {
        // Ends loads that a failed check may have left running. The extra authority is a
        // process-wide setting, so it is cleared as well; otherwise the next test would start out
        // trusting the server.
        for (auto& connection : connections) connection->cancel();
        net::NetworkSettings::setAdditionalCertificateAuthorityFile(std::nullopt);
    }
    static void trustTestCA() {
        net::NetworkSettings::setAdditionalCertificateAuthorityFile(files_->authorityCertificate.string());
    }

    // Returns the recorder with its own type, so callers can reach the trust and pending members
    // without a cast.
    template <typename R>
    std::shared_ptr<R> load(const std::string& address, std::shared_ptr<R> recorder) {
        auto connection = net::URLConnection::create(net::URLRequest(net::URL::withString(address)), recorder,
                                                     net::StartImmediately::No);
        // The connection is created unstarted so that it can be tied to the main run loop before
        // any callback is due.
        connection->scheduleInRunLoop(rt::RunLoop::main(), rt::kDefaultMode);
        connection->start();
        connections.push_back(connection);
        return recorder;
    }

    static std::string* folder_;
    static backend::TestCertificateFiles* files_;
    // Members are destroyed in reverse order, so the connections go first, then the host mapping
    // and the server, and the loop they ran on goes last.
    testkit::MainLoop loop;
    // Reads the shared certificate files while the fixture is being constructed, so the suite
    // set-up must have succeeded by then.
    backend::Server server{backend::ServerOptions{
        .dataDir = {}, .tls = backend::TlsOptions{files_->serverCertificate, files_->serverKey, 0}}};
    std::optional<net::HostMap::Scope> hosts;
    std::vector<std::shared_ptr<net::URLConnection>> connections;
};

std::string* SecureLoadTest::folder_ = nullptr;
backend::TestCertificateFiles* SecureLoadTest::files_ = nullptr;

TEST_F(SecureLoadTest, an_https_load_succeeds_only_once_the_test_ca_is_added) {
    auto untrusted = load("https://api.quvimarsk.test/secure", std::make_shared<nettest::Recorder>());
    ASSERT_TRUE(loop.runUntil([&] { return untrusted->done(); }));
    // No response event comes before the failure: the certificate is rejected before any reply is
    // read.
    EXPECT_EQ(untrusted->events, (Events{"fail -1202"}));
    EXPECT_TRUE(untrusted->error->userInfo.findString(std::string(net::kURLErrorFailingURLStringErrorKey)));

    trustTestCA();
    auto trusted = load("https://api.quvimarsk.test/secure", std::make_shared<nettest::Recorder>());
    ASSERT_TRUE(loop.runUntil([&] { return trusted->done(); }));
    EXPECT_EQ(trusted->events, (Events{"response 200", "data", "finish"}));
    EXPECT_EQ(trusted->body, R"({"errorCode":0})");
    // Two loads but one logged request: the untrusted one was stopped before it could send
    // anything.
    ASSERT_EQ(server.requests().size(), 1u);
    EXPECT_EQ(server.requests()[0].header("Host"), "api.quvimarsk.test");
}

TEST_F(SecureLoadTest, a_trusted_ca_does_not_vouch_for_a_host_its_certificate_does_not_name) {
    trustTestCA();
    // The port mapping sends this name to the same listener, which shows a certificate from a
    // trusted authority that does not list the old host.
    auto wrongHost = load("https://old.quvimarsk.test/secure", std::make_shared<nettest::Recorder>());
    ASSERT_TRUE(loop.runUntil([&] { return wrongHost->done(); }));
    EXPECT_EQ(wrongHost->events, (Events{"fail -1202"}));
    // Blocking sends verify the same way.
    net::NetworkSettings::setAdditionalCertificateAuthorityFile(std::nullopt);
    const auto reply =
        net::URLConnection::sendSynchronousRequest(net::URLRequest(net::URL::withString("https://api.quvimarsk.test/secure")));
    ASSERT_TRUE(reply.error);
    EXPECT_EQ(reply.error->code, net::kURLErrorServerCertificateUntrusted);
    trustTestCA();
    EXPECT_TRUE(net::URLConnection::sendSynchronousRequest(
                    net::URLRequest(net::URL::withString("https://api.quvimarsk.test/secure")))
                    .data);
    // Of the three loads in this test only the last got through. The wrong host and the untrusted
    // blocking send never reached the server's log.
    EXPECT_EQ(server.requests().size(), 1u);
}

TEST_F(SecureLoadTest, the_server_trust_challenge_comes_first_and_holds_the_load_until_answered) {
    trustTestCA();
    using Answer = TrustRecorder::Answer;
    auto accepted = load("https://api.quvimarsk.test/secure", std::make_shared<TrustRecorder>(Answer::UseCredential));
    ASSERT_TRUE(loop.runUntil([&] { return accepted->done(); }));
    // The question and the challenge both come before the response. The port is 443, as in the
    // address, not the listener's real one, so the delegate sees the host it asked for.
    EXPECT_EQ(accepted->events, (Events{"can NSURLAuthenticationMethodServerTrust",
                                        "challenge api.quvimarsk.test:443 failures 0", "response 200", "data", "finish"}));
    EXPECT_EQ(accepted->trust, (net::ServerTrust{"api.quvimarsk.test", 443}));

    auto declined = load("https://api.quvimarsk.test/secure", std::make_shared<TrustRecorder>(Answer::Refuse));
    ASSERT_TRUE(loop.runUntil([&] { return declined->done(); }));
    // Declining to authenticate does not stop the load: it goes on without a challenge, since the
    // certificate has already passed verification.
    EXPECT_EQ(declined->events,
              (Events{"can NSURLAuthenticationMethodServerTrust", "response 200", "data", "finish"}));

    // Answered later: the whole reply arrives meanwhile (its transfer ends
    // and its calls are posted and run), yet nothing reaches the delegate.
    auto later = load("https://api.quvimarsk.test/secure", std::make_shared<TrustRecorder>(Answer::Later));
    ASSERT_TRUE(loop.runUntil([&] { return later->pending.has_value(); }));
    // The accepted and declined loads made requests 1 and 2, so this is number 3. It reaches the
    // server although the challenge is still unanswered.
    ASSERT_TRUE(server.waitForRequests(3, std::chrono::seconds(10)));
    // Equal counts mean no transfer is still running, so what is missing from the event list is
    // being held back, not still on its way.
    ASSERT_TRUE(loop.runUntil([] {
        const auto figures = net::URLConnection::loaderStatistics();
        return figures.transfersEnded == figures.transfersStarted;
    }));
    ASSERT_TRUE(loop.settleLeaving(1));  // the held load
    // The two events are the question and the challenge. The response and data are waiting behind
    // the answer.
    EXPECT_EQ(later->events.size(), 2u);
    // Going on without a credential is enough to release the held events, and the body then
    // arrives complete.
    later->pending->sender()->continueWithoutCredentialForAuthenticationChallenge(*later->pending);
    ASSERT_TRUE(loop.runUntil([&] { return later->done(); }));
    EXPECT_EQ(later->events.back(), "finish");
    EXPECT_EQ(later->body, R"({"errorCode":0})");
}

TEST_F(SecureLoadTest, a_cancelled_challenge_fails_the_load_and_an_untrusted_host_is_never_offered_one) {
    trustTestCA();
    auto cancelled = load("https://api.quvimarsk.test/secure", std::make_shared<TrustRecorder>(TrustRecorder::Answer::Cancel));
    ASSERT_TRUE(loop.runUntil([&] { return cancelled->done(); }));
    // Runs whatever is still queued after the failure, so that a second ending would be counted in
    // terminalCalls below.
    loop.settle();
    // Cancelling the challenge ends the load with its own code, different from the -1202 of a
    // rejected certificate, and no response is reported.
    EXPECT_EQ(cancelled->events, (Events{"can NSURLAuthenticationMethodServerTrust",
                                         "challenge api.quvimarsk.test:443 failures 0", "fail -1012"}));
    EXPECT_EQ(cancelled->terminalCalls, 1);

    net::NetworkSettings::setAdditionalCertificateAuthorityFile(std::nullopt);
    // This recorder would accept any challenge, so the lone failure below shows that it was not
    // even asked: verification comes first and a delegate cannot overrule it.
    auto untrusted = load("https://api.quvimarsk.test/secure",
                          std::make_shared<TrustRecorder>(TrustRecorder::Answer::UseCredential));
    ASSERT_TRUE(loop.runUntil([&] { return untrusted->done(); }));
    EXPECT_EQ(untrusted->events, (Events{"fail -1202"}));
}

}  // namespace
