#include "app/utilities/HomePageAdditionalRequest.h"

#include "app/account/record/InforResource.h"
#include "app/network/NullSafe.h"
#include "app/network/QVHTTPRequestEngine.h"
#include "app/utilities/WeatherModels.h"
#include "app/utilities/WeatherPostData.h"
#include "app/utilities/WeatherStores.h"
#include "platform/foundation/PropertyList.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/runloop/Thread.h"

namespace {

// The areas reply counts only with "errorCode" read as the integer 0 (a
// missing code reads as 0) and an "errorMsg" that is exactly the empty text:
// the engine also lets "获取成功" through, which this request does not take.
bool isAcceptedAreasReply(const base::Value* reply) {
    const base::Dictionary* top = reply ? reply->asDictionary() : nullptr;
    if (!top) return false;
    const base::Value* message = top->find("errorMsg");
    return top->get("errorCode").integerValue() == 0 && message && message->isString() &&
           message->stringValue().empty();
}

}  // namespace

const std::shared_ptr<HomePageAdditionalRequest>& HomePageAdditionalRequest::getInstance() {
    static const auto* const instance =
        new std::shared_ptr<HomePageAdditionalRequest>(std::make_shared<HomePageAdditionalRequest>());
    return *instance;
}

void HomePageAdditionalRequest::sendWeatherAllCityStorage() {
    std::weak_ptr<HomePageAdditionalRequest> weak = getInstance();
    rt::Thread::detach([weak] {
        if (auto self = weak.lock()) self->reloadAllCityData();
    });
}

void HomePageAdditionalRequest::reloadAllCityData() { storeAllCityReply(WeatherPostData().getAllWeatherCity()); }

void HomePageAdditionalRequest::storeAllCityReply(const std::optional<base::Value>& reply) {
    if (!isAcceptedWeatherReply(reply)) return;
    const base::Dictionary data = dictionaryObjectForKey(*reply, "data");
    const std::string updateTime = stringObjectForKey(data, "updatetime");
    auto defaults = fnd::UserDefaults::standardUserDefaults();
    if (defaults->stringForKey(kUpdateTimeKey) == updateTime) return;
    // The time is stored only once the whole list is in the table, so an
    // interrupted refill is tried again at the next start.
    if (!WeatherAllCityCache().replaceAllCities(arrayObjectForKey(data, "list"))) return;
    defaults->setObject(base::Value(updateTime), kUpdateTimeKey);
}

void HomePageAdditionalRequest::reloadAllShouHuoCityData() {
    std::weak_ptr<HomePageAdditionalRequest> weak = getInstance();
    QVHTTPRequestEngine::getInstance()->getShouHuoCityInfo(
        [weak](const QVHTTPRequestOperation::Pointer&, const QVHTTPRequestOperation::ResponseObject& reply) {
            if (auto self = weak.lock()) self->saveShouHuoCityReply(reply ? &*reply : nullptr);
        },
        nullptr);
}

void HomePageAdditionalRequest::saveShouHuoCityReply(const base::Value* reply) {
    if (!isAcceptedAreasReply(reply)) return;
    const base::Value* data = reply->asDictionary()->find("data");
    if (!data) return;
    fnd::writePropertyListToFile(*data, InforResource::dataFilePath(kAreasFileName), fnd::Atomically::Yes);
}
