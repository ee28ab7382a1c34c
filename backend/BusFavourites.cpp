#include "backend/BusFavourites.h"

#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <tuple>

#include <nlohmann/json.hpp>

#include "backend/RecordedRequest.h"
#include "backend/Reply.h"
#include "backend/Server.h"

namespace backend {

namespace {

std::string busBodyText(const nlohmann::json& body, const char* key) {
    const auto found = body.find(key);
    if (found == body.end()) return {};
    return found->is_string() ? found->get<std::string>() : found->dump();
}

class BusFavouriteStore {
public:
    Reply toggle(const std::string& kind, const RecordedRequest& request) {
        const auto body = nlohmann::json::parse(request.body, nullptr, false);
        if (!body.is_object()) return refusal();
        const std::string uid = busBodyText(body, "uid");
        const std::string id = busBodyText(body, "Gid");
        if (uid.empty() || uid == "0" || id.empty()) return refusal();
        std::lock_guard lock(mutex_);
        const auto key = std::make_tuple(uid, kind, id);
        const bool saved = saved_.erase(key) == 0;
        if (saved) saved_.insert(key);
        return Reply::json(nlohmann::json{{"errorCode", 0}, {"data", {{"is_favorite", saved ? 1 : 0}}}}.dump());
    }

private:
    static Reply refusal() { return Reply::json(R"({"errorCode":1,"errorMsg":"请先登录"})"); }

    std::mutex mutex_;
    std::set<std::tuple<std::string, std::string, std::string>> saved_;
};

}  // namespace

void BusFavourites::install(Server& server) {
    auto store = std::make_shared<BusFavouriteStore>();
    for (const char* kind : {"Line", "Station"}) {
        server.handle("host.new", "POST", std::string("/serviceapi/bus/setFavorite") + kind,
                      [store, kind = std::string(kind)](const RecordedRequest& request) {
                          return store->toggle(kind, request);
                      });
    }
}

}  // namespace backend
