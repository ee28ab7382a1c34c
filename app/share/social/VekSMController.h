#pragma once

// The account registry: the one owner of the social accounts the user has
// bound, one authorised client per network keyed by its class name
// ("SinaWeiBoClient", "QQWeiBoClient", "RenRenClient", "KaiXinClient",
// "DouBanWeiBoClient", "WYWeiBoClient", "SouHuWeiBoClient",
// "TwitterClient", "FacebookClient"). It rebuilds the bound clients at
// start, starts new authorisations, posts through a bound account by name
// and forwards every client's result to its one delegate (the screen that
// set it last; weakly held).
//
// The accounts' tokens are secrets: the archive of name → VekSMClientData
// lives in the keychain (service and account "VekTaSMClients"), rewritten
// in full after every change. An archive an older version left in the user
// defaults under the same key is moved there at start.
//
// A client that reports a finished authorisation without tokens is not
// bound: the delegate hears that the authorisation failed. A name that is
// not bound makes every operation do nothing. Main thread, except the
// first sharedController(), which is serialised.

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/share/social/VekSMClientCore.h"
#include "platform/base/Value.h"
#include "platform/ui/image/Image.h"

// Every operation is optional; the client is named by its class name.
class VekSMControllerDelegate {
public:
    virtual ~VekSMControllerDelegate() = default;
    virtual void authorizeDidFinishWithClient(const std::string& clientName) {}
    virtual void authorizeDidFailWithClient(const std::string& clientName, const std::string& error) {}
    virtual void publishMessageDidFinishWithClient(const std::string& clientName) {}
    virtual void publishMessageDidFailWithClient(const std::string& clientName, const std::string& error) {}
    virtual void getUserInformationDidFinishWithClient(const std::string& clientName, const base::Data& data) {}
    virtual void getUserInformationDidFailWithClient(const std::string& clientName, const std::string& error) {}
};

class VekSMController : public VekSMClientDelegate, public std::enable_shared_from_this<VekSMController> {
public:
    static constexpr const char* kStoreKey = "VekTaSMClients";
    static constexpr const char* kAuthorizeFailed = "authorize failed";

    // The shared registry, made (and its bound clients rebuilt) on first use.
    static std::shared_ptr<VekSMController> sharedController();
    // Drops the shared registry, as the end of the run does; the next
    // sharedController() starts afresh from the stored archive.
    static void resetForTesting();

    std::shared_ptr<VekSMControllerDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<VekSMControllerDelegate> delegate) { delegate_ = std::move(delegate); }
    bool bHideProcessIndicator() const { return bHideProcessIndicator_; }
    void setBHideProcessIndicator(bool hide) { bHideProcessIndicator_ = hide; }

    // A new client of that class starts its authorisation; its result comes
    // back through the delegate. Nothing for an unknown name.
    void beginAuthorize(std::string_view clientName);
    bool isAuthorized(std::string_view clientName) const;
    bool isAuthorizedAny() const { return !clients_.empty(); }
    // Unbinds the network and rewrites the stored archive.
    void clearAuthorizeData(std::string_view clientName);
    // What signing out and a new version's cache reset unbind: the Renren,
    // Sina Weibo and Tencent Weibo accounts.
    void clearSignedOutAccounts();
    void getUserInfoWithClient(std::string_view clientName);
    // The posts answer whether a request went out (false also when the
    // client refused the text, e.g. an empty one).
    bool postMessageUseClient(std::string_view clientName, const std::string& content);
    void postMessageUseClient(std::string_view clientName, const std::string& content, const std::string& imagePath);
    void postMessageUseClient(std::string_view clientName, const std::string& content, const ui::ImagePtr& image);
    void reportMessageUseClient(std::string_view clientName, const std::string& content, const std::string& reportId);
    // Posts through every bound client, in the dictionary's (name) order.
    void postMessageUseAllCientWithContent(const std::string& content);

    // The bound client of that name; nullptr when none.
    std::shared_ptr<VekSMClientCore> client(std::string_view clientName) const;
    // The bound networks' names, in the dictionary's (name) order.
    std::vector<std::string> clientNames() const;
    // The authorisation under way.
    const std::shared_ptr<VekSMClientCore>& myClient() const { return myClient_; }
    // Client class name → bound client.
    const std::map<std::string, std::shared_ptr<VekSMClientCore>, std::less<>>& clients() const { return clients_; }
    const base::Dictionary& storeClientDatas() const { return storeClientDatas_; }

    // --- the clients' delegate ---------------------------------------------
    void authorizeDidFinishWithClient(VekSMClientProtocol& client, const std::optional<base::Data>& data) override;
    void authorizeDidFailWithClient(VekSMClientProtocol& client, const std::string& error) override;
    void publishMessageDidFinishWithClient(VekSMClientProtocol& client, const std::optional<base::Data>& data) override;
    void publishMessageDidFailWithClient(VekSMClientProtocol& client, const std::string& error) override;
    void getUserInformationDidFinishWithClient(VekSMClientProtocol& client,
                                               const std::optional<base::Data>& data) override;
    void getUserInformationDidFailWithClient(VekSMClientProtocol& client, const std::string& error) override;

private:
    VekSMController() = default;
    void loadStoredClients();
    void saveStoredClients() const;
    void registerClient(const std::string& name, std::shared_ptr<VekSMClientCore> client);
    std::shared_ptr<VekSMClientCore> findClient(VekSMClientProtocol& client) const;

    std::weak_ptr<VekSMControllerDelegate> delegate_;
    bool bHideProcessIndicator_ = false;
    // Name → bound client and name → stored tokens.
    std::map<std::string, std::shared_ptr<VekSMClientCore>, std::less<>> clients_;
    base::Dictionary storeClientDatas_;
    std::shared_ptr<VekSMClientCore> myClient_;
};
