/*
 * Flips a user's favourite line or station on each request and answers with the new state. Both
 * routes share one store object and differ only in the kind they pass to it. The state store holds
 * a record for as long as the favourite is set, so the record's presence is the whole state.
 */
#include "backend/BusFavourites.h"

#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "backend/RecordedRequest.h"
#include "backend/Reply.h"
#include "backend/Server.h"
#include "backend/StateStore.h"

namespace backend {

namespace {

// A number is turned into its JSON text, so a uid sent as 5 and one sent as "5" reach the same
// record.
std::string busBodyText(const nlohmann::json& body, const char* key) {
    const auto found = body.find(key);
    if (found == body.end()) return {};
    return found->is_string() ? found->get<std::string>() : found->dump();
}

// The favourites are kept in the state store, one record per user, kind and id.
class BusFavouriteStore {
public:
    explicit BusFavouriteStore(std::shared_ptr<StateStore> state) : state_(std::move(state)) {}

    Reply toggle(const std::string& kind, const RecordedRequest& request) {
        const auto body = nlohmann::json::parse(request.body, nullptr, false);
        if (!body.is_object()) return refusal();
        const std::string uid = busBodyText(body, "uid");
        const std::string id = busBodyText(body, "Gid");
        if (uid.empty() || uid == "0" || id.empty()) return refusal();
        // Lengths are in bytes and the limits themselves pass: a uid of 32 is taken, one of 33
        // refused.
        if (uid.size() > 32 || id.size() > 64) return refusal();
        // Written as a JSON array, such as ["5","Line","12"], so that the quoting keeps the parts
        // apart whatever characters they hold.
        const std::string key = nlohmann::json::array({uid, kind, id}).dump();
        StateStore::Transaction transaction(*state_);
        // Reading and changing the record share one transaction, so the answer below matches what
        // was written. No record yet means this toggle saves it.
        const bool saved = !transaction.get("bus_favourite", key);
        if (saved) {
            transaction.put("bus_favourite", key, "{}");
        } else {
            transaction.remove("bus_favourite", key);
        }
        transaction.commit();
        return Reply::json(nlohmann::json{{"errorCode", 0}, {"data", {{"is_favorite", saved ? 1 : 0}}}}.dump());
    }

private:
    static Reply refusal() { return Reply::json(R"({"errorCode":1,"errorMsg":"请先登录"})"); }

    std::shared_ptr<StateStore> state_;
};

}  // namespace

void BusFavourites::install(Server& server) {
    auto store = std::make_shared<BusFavouriteStore>(server.state());
    for (const char* kind : {"Line", "Station"}) {
        // The kind is copied into a string owned by the handler, and becomes the end of the path:
        // "Line" gives setFavoriteLine.
        server.handle("host.new", "POST", std::string("/serviceapi/bus/setFavorite") + kind,
                      [store, kind = std::string(kind)](const RecordedRequest& request) {
                          return store->toggle(kind, request);
                      });
    }
}

}  // namespace backend
