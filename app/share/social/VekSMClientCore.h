#pragma once

// What the OAuth 1.0 and OAuth 2.0 client bases (VekSMClient,
// VekSMClient2) share: the delegate, the settings file "<class name>.plist"
// with the consumer key and secret, and the reporting of request results
// by name. A request started with a prefix P reports
// "PDidFinishWithClient:data:" with the received bytes when its reply has
// status 200, and "PDidFailWithClient:error:" with the base's server text
// for any other status or its connection text when the connection fails.
// Each request keeps the status of its own reply. The bases differ only in
// those texts and in what a reply that is not HTTP counts as.
//
// Made through a subclass's create() (adopt(new T)), which reads the
// settings once the client is owned. The delegate is held weakly; results
// of a client that has gone are dropped. Main thread.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "app/share/social/VekOauthViewController.h"
#include "app/share/social/VekSMClientProtocol.h"
#include "app/share/social/VekSMRequestTracker.h"
#include "platform/base/Value.h"
#include "platform/net/URLConnection.h"
#include "platform/ui/image/Image.h"

class VekSMClientCore : public VekSMClientProtocol,
                        public VekOauthViewControllerDelegate,
                        public std::enable_shared_from_this<VekSMClientCore> {
public:
    // The prefixes of the requests' results.
    static constexpr const char* kPublishMessage = "publishMessage";
    static constexpr const char* kGetUserInformation = "getUserInformation";

    std::shared_ptr<VekSMClientDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<VekSMClientDelegate> delegate) { delegate_ = std::move(delegate); }
    const std::optional<std::string>& consumerKey() const { return consumerKey_; }
    void setConsumerKey(std::optional<std::string> key) { consumerKey_ = std::move(key); }
    const std::optional<std::string>& consumerSecret() const { return consumerSecret_; }
    void setConsumerSecret(std::optional<std::string> secret) { consumerSecret_ = std::move(secret); }
    const base::Dictionary& settings() const { return settings_; }
    // The requests under way: connection → delegate-operation prefix, and
    // connection → bytes received.
    std::map<const net::URLConnection*, std::string> connectionSelectors() const {
        return tracker_ ? tracker_->connectionSelectors() : std::map<const net::URLConnection*, std::string>();
    }
    std::map<const net::URLConnection*, base::Data> buffers() const {
        return tracker_ ? tracker_->buffers() : std::map<const net::URLConnection*, base::Data>();
    }

    // --- operations -------------------------------------------------------
    // What the account registry asks of a bound client. A client without
    // the operation does nothing and answers false; the OAuth 1.0 base
    // reports its "no authorized yet" failure first. True when the client
    // went on to send its request.
    virtual bool publishMessageWithContent(const std::string& content) { return false; }
    virtual void publishMessageWithContent(const std::string& content, const std::string& imagePath) {}
    virtual void publishMessageWithContent(const std::string& content, const ui::ImagePtr& image) {}
    virtual void reportMessageWithContent(const std::string& content, const std::string& reportId) {}
    virtual void getUserInformation() {}

    // dialog:didFailWithError: is not reported; the bases report their own failure.
    void dialog(VekOauthViewController& dialog, const fnd::Error& error) override {}

protected:
    // How a base reports failed requests.
    struct RequestTexts {
        const char* serverError;      // a reply whose status is not 200
        const char* connectionError;  // no reply at all
        VekSMRequestTracker::NonHTTPStatus nonHTTPStatus;
    };

    explicit VekSMClientCore(RequestTexts texts) : texts_(texts) {}

    template <class T>
    static std::shared_ptr<T> adopt(T* raw) {
        std::shared_ptr<T> client(raw);
        static_cast<VekSMClientCore*>(client.get())->initUserSettings();
        return client;
    }
    // Loads "<className()>.plist" and the consumer key and secret from its
    // "AppKey" and "AppSecret".
    void initUserSettings();
    std::optional<std::string> setting(std::string_view key) const;
    // The typed shared pointer to self, named as the responders' one is.
    template <class T>
    std::shared_ptr<T> sharedFromThis() {
        return std::static_pointer_cast<T>(shared_from_this());
    }

    // The status of the last reply any request received.
    std::int64_t lastStatus() const { return tracker_ ? tracker_->lastStatus() : 0; }
    const std::shared_ptr<VekSMRequestTracker>& tracker() const { return tracker_; }
    // Remembers the prefix of a started connection; passes the connection on.
    std::shared_ptr<net::URLConnection> track(std::shared_ptr<net::URLConnection> connection,
                                              const std::string& prefix);
    // A request ended; clients with their own error decoding replace it.
    virtual void requestDidFinish(const std::string& prefix, std::int64_t status, const base::Data& bytes);
    void reportFinish(const std::string& prefix, const std::optional<base::Data>& data);
    void reportFailure(const std::string& prefix, const std::string& error);

private:
    const RequestTexts texts_;
    std::weak_ptr<VekSMClientDelegate> delegate_;
    std::optional<std::string> consumerKey_;
    std::optional<std::string> consumerSecret_;
    base::Dictionary settings_;
    std::shared_ptr<VekSMRequestTracker> tracker_;
};
