/*
 * Saves the order in which an owner wants the home modules and applies it to the module list read
 * from a reply file. A save stores the ids under a user or device key and advances a shared
 * counter; a later list request looks up the same key, reorders the file's modules and adds the
 * counter to the file's stamp. The file stays the source of the modules themselves, so a saved
 * order can neither add nor remove one. When there is no owner, no saved order or no usable file,
 * the request is passed on to the plain reply files.
 */
#include "backend/HomeModules.h"

#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "backend/internal/JsonBody.h"
#include "backend/Server.h"
#include "backend/StateStore.h"

namespace backend {

// Named rather than anonymous: the target compiles in unity batches.
namespace home_module_store {

constexpr std::string_view kNewRole = "host.new";
constexpr const char* kModuleFile = "POST/systemapi_v38/ucmodule/getmymodule.json";

// Whose arrangement a request means: the user's, else the device's.
std::optional<std::string> ownerOf(const nlohmann::json& body) {
    // A uid of "0" counts as no user and falls back to the device. The prefixes keep user 7 and
    // device 7 from sharing one arrangement.
    const std::string uid = memberText(body, "uid");
    if (!uid.empty() && uid != "0") return "user:" + uid;
    const std::string device = memberText(body, "deviceid");
    if (!device.empty()) return "device:" + device;
    return std::nullopt;
}

// Empty pieces are skipped, so "3,,5" gives 3 and 5; repeated ids are kept here.
std::vector<std::string> idsOf(const std::string& joined) {
    std::vector<std::string> ids;
    std::istringstream in(joined);
    for (std::string id; std::getline(in, id, ',');) {
        if (!id.empty()) ids.push_back(id);
    }
    return ids;
}

// The reply file's lists in the order of `ids`; the number of home modules
// stays the file's.
nlohmann::json arrangedLists(const nlohmann::json& lists, const std::vector<std::string>& ids) {
    // A named value, because the two references below may bind to it and must stay valid to the
    // end of the function.
    const nlohmann::json empty = nlohmann::json::array();
    const nlohmann::json& home = lists.contains("com_app") && lists["com_app"].is_array() ? lists["com_app"] : empty;
    const nlohmann::json& further =
        lists.contains("other_app") && lists["other_app"].is_array() ? lists["other_app"] : empty;
    std::vector<nlohmann::json> all(home.begin(), home.end());
    all.insert(all.end(), further.begin(), further.end());
    // Marks modules already placed, so an id named twice does not put the same entry in the grid
    // twice.
    std::vector<bool> used(all.size(), false);
    std::vector<nlohmann::json> ordered;
    for (const auto& id : ids) {
        for (std::size_t i = 0; i < all.size(); ++i) {
            if (used[i] || memberText(all[i], "id") != id) continue;
            used[i] = true;
            ordered.push_back(all[i]);
            break;
        }
    }
    // With home modules 1 and 2, further ones 3 and 4 and the saved ids 4 and 1, the order becomes
    // 4, 1, 2, 3: home gets 4 and 1, the rest goes to the further list.
    for (std::size_t i = 0; i < all.size(); ++i) {
        if (!used[i]) ordered.push_back(all[i]);
    }
    // Starts from a copy so that other keys of the lists survive. `home` still refers to the
    // untouched original, which keeps its size right while the copy is refilled.
    nlohmann::json arranged = lists;
    arranged["com_app"] = nlohmann::json::array();
    arranged["other_app"] = nlohmann::json::array();
    for (std::size_t i = 0; i < ordered.size(); ++i) {
        arranged[i < home.size() ? "com_app" : "other_app"].push_back(ordered[i]);
    }
    return arranged;
}

constexpr const char* kKind = "module_arrangement";
// An arrangement names at most this many modules (the grid has some forty).
constexpr std::size_t kMaxModules = 200;

// The arrangements are kept in the state store, one per owner, with a
// series counting the saves (the reply's stamp).
class ModuleStore {
public:
    ModuleStore(std::filesystem::path file, std::shared_ptr<StateStore> state)
        : file_(std::move(file)), state_(std::move(state)) {}

    Reply save(const RecordedRequest& request) {
        const nlohmann::json body = parsedBody(request);
        const auto owner = ownerOf(body);
        const std::string icoData = memberText(body, "ico_data");
        if (!owner || icoData.empty()) return jsonEnvelope(1, "参数错误");
        const auto ids = idsOf(icoData);
        // Checked before the store is opened, so a refused request changes nothing.
        if (ids.size() > kMaxModules) return jsonEnvelope(1, "参数错误");
        // The order and the save counter go into one transaction, so that they change together.
        StateStore::Transaction transaction(*state_);
        transaction.put(kKind, *owner, nlohmann::json(ids).dump());
        transaction.next("module_saves", 1);
        transaction.commit();
        return jsonEnvelope(0, "", {{"status", 1}});
    }

    Reply list(const RecordedRequest& request) {
        const auto owner = ownerOf(parsedBody(request));
        if (!owner) return Reply::passToFiles();
        std::vector<std::string> ids;
        long saves = 0;
        {
            // The inner scope ends the transaction before the reply file is read. Nothing is
            // written here, so there is no commit.
            StateStore::Transaction transaction(*state_);
            const auto kept = transaction.get(kKind, *owner);
            if (!kept) return Reply::passToFiles();
            // Parsing without exceptions: a kept text that is not valid JSON yields no ids, and
            // the file's own order results.
            const auto parsed = nlohmann::json::parse(*kept, nullptr, false);
            for (const auto& id : parsed) {
                if (id.is_string()) ids.push_back(id.get<std::string>());
            }
            // One counter serves all owners, so the stamp also moves when somebody else saves. A
            // missing row counts as 0.
            saves = std::stol(transaction.scalar("SELECT value FROM series WHERE name = 'module_saves'").value_or("0"));
        }
        auto reply = readJsonObject(file_);
        if (!reply || !reply->contains("data") || !(*reply)["data"].is_object()) return Reply::passToFiles();
        nlohmann::json& data = (*reply)["data"];
        if (data.contains("dataList") && data["dataList"].is_object()) {
            data["dataList"] = arrangedLists(data["dataList"], ids);
        }
        // A new stamp for every save, so a client that compares stamps takes it.
        const long stamp = data.contains("lastTime") && data["lastTime"].is_number() ? data["lastTime"].get<long>() : 0;
        // A file stamp of 1000 and a counter of 3 give 1003.
        data["lastTime"] = stamp + saves;
        return Reply::json(reply->dump());
    }

private:
    const std::filesystem::path file_;
    std::shared_ptr<StateStore> state_;
};

}  // namespace home_module_store

void HomeModules::install(Server& server, const std::filesystem::path& dataDir) {
    // Both handlers hold the same store through the shared pointer, which keeps it alive as long
    // as either of them exists.
    auto store =
        std::make_shared<home_module_store::ModuleStore>(dataDir / "host.new" / home_module_store::kModuleFile,
                                                         server.state());
    server.handle(home_module_store::kNewRole, "POST", "/systemapi_v38/ucmodule/savemodule",
                  [store](const RecordedRequest& request) { return store->save(request); });
    server.handle(home_module_store::kNewRole, "POST", "/systemapi_v38/ucmodule/getmymodule",
                  [store](const RecordedRequest& request) { return store->list(request); });
}

}  // namespace backend
