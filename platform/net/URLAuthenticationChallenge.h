#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace net {

// NSURLAuthenticationMethodServerTrust: the protection space of a secure
// host whose certificate the loader has checked.
inline constexpr std::string_view kURLAuthenticationMethodServerTrust = "NSURLAuthenticationMethodServerTrust";

// The certificate check a secure host passed (SecTrustRef). The loader
// verifies every certificate chain and host name itself and fails the load
// with -1202 when they do not hold, so a challenge only ever carries a trust
// that has passed: answering it cannot make an untrusted server trusted.
struct ServerTrust {
    std::string host;
    int port = 443;
    bool operator==(const ServerTrust&) const = default;
};

// NSURLProtectionSpace.
class URLProtectionSpace {
public:
    URLProtectionSpace(std::string host, int port, std::string protocol, std::string authenticationMethod,
                       std::optional<ServerTrust> serverTrust = std::nullopt)
        : host_(std::move(host)), port_(port), protocol_(std::move(protocol)),
          authenticationMethod_(std::move(authenticationMethod)), serverTrust_(std::move(serverTrust)) {}

    const std::string& host() const { return host_; }
    int port() const { return port_; }
    // "https" for a server-trust space.
    const std::string& protocol() const { return protocol_; }
    const std::string& authenticationMethod() const { return authenticationMethod_; }
    // The trust of a server-trust space; nothing for other methods.
    const std::optional<ServerTrust>& serverTrust() const { return serverTrust_; }

private:
    std::string host_;
    int port_;
    std::string protocol_;
    std::string authenticationMethod_;
    std::optional<ServerTrust> serverTrust_;
};

enum class URLCredentialPersistence { None, ForSession, Permanent };

// NSURLCredential: a user and password, or a server trust.
class URLCredential {
public:
    static URLCredential credentialWithUser(std::string user, std::string password, URLCredentialPersistence persistence) {
        URLCredential credential;
        credential.user_ = std::move(user);
        credential.password_ = std::move(password);
        credential.persistence_ = persistence;
        return credential;
    }
    static URLCredential credentialForTrust(ServerTrust trust) {
        URLCredential credential;
        credential.trust_ = std::move(trust);
        credential.persistence_ = URLCredentialPersistence::ForSession;
        return credential;
    }

    const std::string& user() const { return user_; }
    const std::string& password() const { return password_; }
    URLCredentialPersistence persistence() const { return persistence_; }
    const std::optional<ServerTrust>& serverTrust() const { return trust_; }

private:
    URLCredential() = default;
    std::string user_;
    std::string password_;
    URLCredentialPersistence persistence_ = URLCredentialPersistence::None;
    std::optional<ServerTrust> trust_;
};

class URLAuthenticationChallenge;

// NSURLAuthenticationChallengeSender: how a delegate answers. Answers are
// given on the run loop the connection reports on.
class URLAuthenticationChallengeSender {
public:
    virtual ~URLAuthenticationChallengeSender() = default;
    // The load goes on (a server trust was already verified).
    virtual void useCredential(const URLCredential& credential, const URLAuthenticationChallenge& challenge) = 0;
    virtual void continueWithoutCredentialForAuthenticationChallenge(const URLAuthenticationChallenge& challenge) = 0;
    // The load stops and fails with kURLErrorUserCancelledAuthentication (-1012).
    virtual void cancelAuthenticationChallenge(const URLAuthenticationChallenge& challenge) = 0;
};

// NSURLAuthenticationChallenge.
class URLAuthenticationChallenge {
public:
    URLAuthenticationChallenge(URLProtectionSpace protectionSpace, std::int64_t previousFailureCount,
                               std::weak_ptr<URLAuthenticationChallengeSender> sender)
        : protectionSpace_(std::move(protectionSpace)), previousFailureCount_(previousFailureCount),
          sender_(std::move(sender)) {}

    const URLProtectionSpace& protectionSpace() const { return protectionSpace_; }
    // How many times this space has been answered without success.
    std::int64_t previousFailureCount() const { return previousFailureCount_; }
    // The connection that asks; nothing once it has gone.
    std::shared_ptr<URLAuthenticationChallengeSender> sender() const { return sender_.lock(); }

private:
    URLProtectionSpace protectionSpace_;
    std::int64_t previousFailureCount_;
    std::weak_ptr<URLAuthenticationChallengeSender> sender_;
};

}  // namespace net
