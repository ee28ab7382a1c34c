#pragma once

// The clients under test: small subclasses of the two bases, each named
// after a settings file of the fixture bundle, and a recorder of what their
// delegate heard.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/share/social/VekSMClient.h"
#include "app/share/social/VekSMClient2.h"
#include "app/share/social/tests/social_fixture.h"

namespace social_test {

inline constexpr const char* kOAuth1Settings = "FixtureOAuth1Client";
inline constexpr const char* kOAuth2Settings = "FixtureOAuth2Client";

// Every report a client's delegate received, as "prefix finished: body" or
// "prefix failed: text" (prefix "authorize" for the authorisation).
class ClientRecorder : public VekSMClientDelegate {
public:
    void authorizeDidFinishWithClient(VekSMClientProtocol&, const std::optional<base::Data>& data) override {
        add("authorize finished", data);
    }
    void authorizeDidFailWithClient(VekSMClientProtocol&, const std::string& error) override {
        events.push_back("authorize failed: " + error);
    }
    void publishMessageDidFinishWithClient(VekSMClientProtocol&, const std::optional<base::Data>& data) override {
        add("publishMessage finished", data);
    }
    void publishMessageDidFailWithClient(VekSMClientProtocol&, const std::string& error) override {
        events.push_back("publishMessage failed: " + error);
    }
    void getUserInformationDidFinishWithClient(VekSMClientProtocol&,
                                               const std::optional<base::Data>& data) override {
        add("getUserInformation finished", data);
    }
    void getUserInformationDidFailWithClient(VekSMClientProtocol&, const std::string& error) override {
        events.push_back("getUserInformation failed: " + error);
    }

    std::vector<std::string> events;

private:
    void add(const std::string& what, const std::optional<base::Data>& data) {
        events.push_back(data ? what + ": " + base::toString(*data) : what);
    }
};

// An OAuth 1.0 client that reads the settings file it is named after,
// posts "status" to "PostMessageURL" and, with a PIN length, looks for the
// verifier in the page as a number of that many digits.
class FixtureOAuth1Client : public VekSMClient {
public:
    static std::shared_ptr<FixtureOAuth1Client> create(std::string settingsName = kOAuth1Settings,
                                                       int pinLength = 0) {
        return adopt(new FixtureOAuth1Client(std::move(settingsName), pinLength));
    }
    std::string className() const override { return name_; }
    void prepareForSecondeStepGetPin() override {
        if (pinLength_ > 0) getPinController()->setPinLength(pinLength_);
    }
    using VekSMClient::publishMessageWithContent;
    bool publishMessageWithContent(const std::string& content) override {
        if (!VekSMClient::publishMessageWithContent(content)) return false;
        base::Dictionary parameters;
        parameters.set("status", base::Value(content));
        asyncRequestWithURL(setting("PostMessageURL"), "POST", parameters, kPublishMessage);
        return true;
    }
    using VekSMClient::setting;
    using VekSMClientCore::tracker;

private:
    FixtureOAuth1Client(std::string name, int pinLength) : name_(std::move(name)), pinLength_(pinLength) {}
    std::string name_;
    int pinLength_;
};

// An OAuth 2.0 client whose authorisation page asks for a token as the
// Sina client's does.
class FixtureOAuth2Client : public VekSMClient2 {
public:
    static std::shared_ptr<FixtureOAuth2Client> create(std::string settingsName = kOAuth2Settings) {
        return adopt(new FixtureOAuth2Client(std::move(settingsName)));
    }
    std::string className() const override { return name_; }
    void beginAuthorize() override {
        base::Dictionary parameters;
        parameters.set("client_id", base::Value(consumerKey().value_or("")));
        parameters.set("redirect_uri", base::Value(setting("RedirectURL").value_or("")));
        parameters.set("response_type", base::Value("token"));
        presentAuthorizationPage(std::move(parameters));
    }
    using VekSMClient2::setting;
    using VekSMClientCore::tracker;
    // Posts "status" unsigned with the token to "PostMessageURL".
    std::shared_ptr<net::URLConnection> publish(const std::string& content, const std::string& prefix = "publishMessage") {
        return asyncRequestWithURL(setting("PostMessageURL"), "POST",
                                   "access_token=" + accessToken().value_or("") + "&status=" + content, prefix);
    }

private:
    explicit FixtureOAuth2Client(std::string name) : name_(std::move(name)) {}
    std::string name_;
};

}  // namespace social_test
