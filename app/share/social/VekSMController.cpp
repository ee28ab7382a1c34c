/*
 * Keeps the bound social accounts in step across three places: the live clients, the dictionary of
 * their tokens and the keychain archive. On first use the archive is decoded and each usable
 * record becomes a client with its tokens restored. A new authorisation runs on a separate client
 * held in myClient_, which is bound and saved only when it reports back with tokens. Clients call
 * the registry as their delegate, and it passes results on under the client's class name. A
 * shared_ptr has to own the registry before it registers a client, as it hands out weak pointers
 * to itself.
 */
#include "app/share/social/VekSMController.h"

#include <mutex>

#include "app/share/social/VekSMClient.h"
#include "app/share/social/VekSMClient2.h"
#include "app/share/social/VekSMClientData.h"
#include "app/share/social/VekSMNetworkClients.h"
#include "platform/foundation/Keychain.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/runloop/Lock.h"

namespace {

// The function-local static is built on first use. Both callers take the class lock before
// touching it.
std::shared_ptr<VekSMController>& sharedRegistrySlot() {
    static std::shared_ptr<VekSMController> controller;
    return controller;
}

// The stored archive: the keychain item, else (once) what an older version
// left in the user defaults, which moves into the keychain.
std::optional<base::Data> storedArchive() {
    if (auto data = fnd::Keychain::passwordData(VekSMController::kStoreKey, VekSMController::kStoreKey)) return data;
    auto defaults = fnd::UserDefaults::standardUserDefaults();
    auto legacy = defaults->dataForKey(VekSMController::kStoreKey);
    if (!legacy) return std::nullopt;
    // The old copy goes only after the keychain has accepted the data. If that write fails, the
    // defaults keep it, this run still uses it, and the next load tries the move again.
    if (fnd::Keychain::setPasswordData(*legacy, VekSMController::kStoreKey, VekSMController::kStoreKey)) {
        defaults->removeObjectForKey(VekSMController::kStoreKey);
        defaults->synchronize();
    }
    return legacy;
}

// The tokens a client holds, as its stored record; nothing without them.
std::shared_ptr<VekSMClientData> tokensOf(const VekSMClientCore& client) {
    if (auto* oauth1 = dynamic_cast<const VekSMClient*>(&client)) {
        if (!oauth1->isAuthorized()) return nullptr;
        return VekSMClientData::create(oauth1->accessTokenKey(), oauth1->accessTokenSecret());
    }
    if (auto* oauth2 = dynamic_cast<const VekSMClient2*>(&client)) {
        if (!oauth2->isAuthorized()) return nullptr;
        // OAuth 2.0 has one token and no secret, so it is stored as the token key, and
        // restoreTokens() reads it back from there.
        return VekSMClientData::create(oauth2->accessToken(), std::nullopt);
    }
    return nullptr;
}

void restoreTokens(VekSMClientCore& client, const VekSMClientData& data) {
    if (auto* oauth1 = dynamic_cast<VekSMClient*>(&client)) {
        oauth1->setAccessTokenKey(data.tokenKey);
        oauth1->setAccessTokenSecret(data.tokenSecret);
    } else if (auto* oauth2 = dynamic_cast<VekSMClient2*>(&client)) {
        oauth2->setAccessToken(data.tokenKey);
    }
}

}  // namespace

std::shared_ptr<VekSMController> VekSMController::sharedController() {
    // The lock spans the load as well, so a second caller waits and gets a registry whose clients
    // are already in place.
    std::lock_guard guard(rt::classLock<VekSMController>());
    auto& controller = sharedRegistrySlot();
    if (!controller) {
        controller.reset(new VekSMController());
        // This has to follow the reset(): registering a client calls shared_from_this(), which
        // throws std::bad_weak_ptr until a shared_ptr owns the object. The constructor could not
        // do it for the same reason.
        controller->loadStoredClients();
    }
    return controller;
}

void VekSMController::resetForTesting() {
    std::lock_guard guard(rt::classLock<VekSMController>());
    // Only the slot's reference goes; whoever still holds the pointer keeps the old registry
    // alive.
    sharedRegistrySlot().reset();
}

void VekSMController::loadStoredClients() {
    VekSMClientData::registerArchivable();
    const auto archive = storedArchive();
    const auto root = archive ? fnd::KeyedUnarchiver::unarchiveObjectWithData(*archive) : std::nullopt;
    const base::Dictionary* stored = root ? root->asDictionary() : nullptr;
    // No archive, one that cannot be decoded and one whose root is not a dictionary all end here,
    // with no account bound.
    if (!stored) return;
    // The stored records as they are: an entry this version cannot build a
    // client for is kept in the archive, only not bound.
    storeClientDatas_ = *stored;
    for (const auto& entry : *stored) {
        const auto data = entry.value.asObject<VekSMClientData>();
        auto client = makeSocialClient(entry.key);
        // A name of no client this version knows stays unbound.
        if (!data || !client) continue;
        // The tokens are set directly, so no authorisation runs and the delegate hears nothing
        // about accounts bound at start.
        restoreTokens(*client, *data);
        registerClient(entry.key, std::move(client));
    }
}

void VekSMController::saveStoredClients() const {
    const auto archive = fnd::KeyedArchiver::archivedDataWithRootObject(base::Value(storeClientDatas_));
    // If archiving yields nothing, the keychain item stays as it was.
    if (archive) fnd::Keychain::setPasswordData(*archive, kStoreKey, kStoreKey);
}

void VekSMController::registerClient(const std::string& name, std::shared_ptr<VekSMClientCore> client) {
    client->setDelegate(std::weak_ptr<VekSMClientDelegate>(shared_from_this()));
    // Binding a name again replaces the earlier client, so a network has at most one bound client.
    clients_[name] = std::move(client);
}

std::shared_ptr<VekSMClientCore> VekSMController::client(std::string_view clientName) const {
    const auto it = clients_.find(clientName);
    return it != clients_.end() ? it->second : nullptr;
}

std::vector<std::string> VekSMController::clientNames() const {
    std::vector<std::string> names;
    for (const auto& entry : clients_) names.push_back(entry.first);
    return names;
}

std::shared_ptr<VekSMClientCore> VekSMController::findClient(VekSMClientProtocol& reporter) const {
    // Clients are matched by address, because a bound client and one being authorised again can
    // share a class name.
    if (myClient_.get() == &reporter) return myClient_;
    for (const auto& entry : clients_) {
        if (entry.second.get() == &reporter) return entry.second;
    }
    // A client whose authorisation was started before the one under way
    // (or by the client itself) still reports for itself.
    if (auto* core = dynamic_cast<VekSMClientCore*>(&reporter)) return core->weak_from_this().lock();
    return nullptr;
}

// --- operations ------------------------------------------------------------------

void VekSMController::beginAuthorize(std::string_view clientName) {
    auto client = makeSocialClient(clientName);
    if (!client) return;
    // An account already bound under this name stays usable until the new client finishes with
    // tokens; a failed or abandoned attempt leaves it bound.
    myClient_ = std::move(client);
    // Set before beginAuthorize(), so that even an immediate result finds its listener.
    myClient_->setDelegate(std::weak_ptr<VekSMClientDelegate>(shared_from_this()));
    myClient_->beginAuthorize();
}

// Being bound is what counts here; the client's own isAuthorized() is not asked.
bool VekSMController::isAuthorized(std::string_view clientName) const { return client(clientName) != nullptr; }

void VekSMController::clearAuthorizeData(std::string_view clientName) {
    if (const auto it = clients_.find(clientName); it != clients_.end()) clients_.erase(it);
    storeClientDatas_.erase(clientName);
    saveStoredClients();
}

void VekSMController::clearSignedOutAccounts() {
    // Each name is cleared on its own, so the archive is written three times, also when a name is
    // not bound.
    for (const char* name : {"RenRenClient", "SinaWeiBoClient", "QQWeiBoClient"}) clearAuthorizeData(name);
}

void VekSMController::getUserInfoWithClient(std::string_view clientName) {
    if (auto bound = client(clientName)) bound->getUserInformation();
}

bool VekSMController::postMessageUseClient(std::string_view clientName, const std::string& content) {
    auto bound = client(clientName);
    return bound && bound->publishMessageWithContent(content);
}

void VekSMController::postMessageUseClient(std::string_view clientName, const std::string& content,
                                           const std::string& imagePath) {
    if (auto bound = client(clientName)) bound->publishMessageWithContent(content, imagePath);
}

void VekSMController::postMessageUseClient(std::string_view clientName, const std::string& content,
                                           const ui::ImagePtr& image) {
    if (auto bound = client(clientName)) bound->publishMessageWithContent(content, image);
}

void VekSMController::reportMessageUseClient(std::string_view clientName, const std::string& content,
                                             const std::string& reportId) {
    if (auto bound = client(clientName)) bound->reportMessageWithContent(content, reportId);
}

void VekSMController::postMessageUseAllCientWithContent(const std::string& content) {
    // A post's result may change the list (a refused token re-authorises).
    const auto bound = clients_;
    for (const auto& entry : bound) entry.second->publishMessageWithContent(content);
}

// --- the clients' results ----------------------------------------------------------

void VekSMController::authorizeDidFinishWithClient(VekSMClientProtocol& reporter, const std::optional<base::Data>&) {
    const std::string name = reporter.className();
    auto client = findClient(reporter);
    // The tokens are read from the client that reported; the data argument is ignored.
    auto tokens = client ? tokensOf(*client) : nullptr;
    if (!tokens) {
        authorizeDidFailWithClient(reporter, kAuthorizeFailed);
        return;
    }
    registerClient(name, client);
    storeClientDatas_.set(name, base::Value(tokens));
    // Saving comes before the listener is told, so a listener that asks the registry sees the new
    // binding.
    saveStoredClients();
    if (auto listener = delegate()) listener->authorizeDidFinishWithClient(name);
}

void VekSMController::authorizeDidFailWithClient(VekSMClientProtocol& reporter, const std::string&) {
    // The client's own text is dropped in favour of kAuthorizeFailed, while failed posts and user
    // information requests pass theirs on.
    if (auto listener = delegate()) listener->authorizeDidFailWithClient(reporter.className(), kAuthorizeFailed);
}

void VekSMController::publishMessageDidFinishWithClient(VekSMClientProtocol& reporter,
                                                        const std::optional<base::Data>&) {
    if (auto listener = delegate()) listener->publishMessageDidFinishWithClient(reporter.className());
}

void VekSMController::publishMessageDidFailWithClient(VekSMClientProtocol& reporter, const std::string& error) {
    if (auto listener = delegate()) listener->publishMessageDidFailWithClient(reporter.className(), error);
}

void VekSMController::getUserInformationDidFinishWithClient(VekSMClientProtocol& reporter,
                                                            const std::optional<base::Data>& data) {
    if (auto listener = delegate()) {
        // A success without data reaches the listener as empty data, since its method takes no
        // optional.
        listener->getUserInformationDidFinishWithClient(reporter.className(), data.value_or(base::Data()));
    }
}

void VekSMController::getUserInformationDidFailWithClient(VekSMClientProtocol& reporter, const std::string& error) {
    if (auto listener = delegate()) listener->getUserInformationDidFailWithClient(reporter.className(), error);
}
