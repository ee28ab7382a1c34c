#include "app/shell/home/HomeModuleSave.h"

#include "app/account/record/InforResource.h"
#include "app/network/QVHTTPDomain.h"
#include "app/util/Utility.h"
#include "platform/foundation/UserDefaults.h"

std::string HomeModuleSave::icoDataOf(const base::Array& records) {
    std::string joined;
    for (const auto& record : records) {
        const base::Dictionary* fields = record.asDictionary();
        const base::Value* id = fields ? fields->find("id") : nullptr;
        if (!id || id->isNull()) continue;
        if (!joined.empty()) joined += ",";
        joined += id->description();
    }
    return joined;
}

std::optional<std::string> HomeModuleSave::pending() {
    auto stored = fnd::UserDefaults::standardUserDefaults()->objectForKey(kPendingKey);
    const std::string* text = stored ? stored->asString() : nullptr;
    return text ? std::optional<std::string>(*text) : std::nullopt;
}

void HomeModuleSave::send(const std::string& icoData, std::function<void(bool saved)> done) {
    auto defaults = fnd::UserDefaults::standardUserDefaults();
    defaults->setObject(base::Value(icoData), kPendingKey);
    defaults->synchronize();

    auto user = InforResource::getPersonalInfo();
    const std::string uid = user && user->hasUsableUserId() ? user->userId() : std::string("0");
    const std::string deviceid = Utility::macaddress();
    const base::Dictionary parameters{{"uid", uid},
                                      {"deviceid", deviceid},
                                      {"ico_data", icoData},
                                      {"sign", Utility::settingSign(uid == "0" ? deviceid : uid)}};
    QVHTTPDomain_New::POST(
        kSavePath, &parameters,
        [icoData, done](const QVHTTPRequestOperation::Pointer&, const QVHTTPRequestOperation::ResponseObject& reply) {
            // Only the servers' envelope (its success checked on the way)
            // says the arrangement was taken; any other body is a failure.
            const base::Dictionary* envelope = reply ? reply->asDictionary() : nullptr;
            if (!envelope || !envelope->contains("errorCode")) {
                if (done) done(false);
                return;
            }
            // A later arrangement saved meanwhile stays pending.
            if (pending() == icoData) {
                auto defaults = fnd::UserDefaults::standardUserDefaults();
                defaults->removeObjectForKey(kPendingKey);
                defaults->synchronize();
            }
            if (done) done(true);
        },
        [done](const QVHTTPRequestOperation::Pointer&, const fnd::Error&) {
            if (done) done(false);
        });
}

void HomeModuleSave::sendPending(std::function<void(bool saved)> done) {
    const auto waiting = pending();
    if (!waiting) {
        done(true);
        return;
    }
    send(*waiting, std::move(done));
}
