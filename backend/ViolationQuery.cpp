/*
 * Answers violation queries from reply files that are read a single time, when install runs.
 * install builds one constant Answers, and the registered handler shares its ownership. Each
 * request picks a reply by engine number, falls back to the plain one, and writes the asked plate
 * into a copy.
 */
#include "backend/ViolationQuery.h"

#include <map>
#include <memory>
#include <string>
#include <system_error>

#include <nlohmann/json.hpp>

#include "backend/Forms.h"
#include "backend/internal/JsonBody.h"
#include "backend/Server.h"

namespace backend {

namespace {

constexpr std::string_view kVariantPrefix = "query@engineno=";

class Answers {
public:
    // The plain reply and every engine number's own, read once.
    explicit Answers(const std::filesystem::path& folder) {
        if (auto plain = readJsonObject(folder / "query.json")) plain_ = std::move(*plain);
        std::error_code error;
        // With an error code passed, a folder that cannot be opened gives no entries instead of
        // throwing.
        for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
            const std::string name = entry.path().filename().string();
            if (name.rfind(kVariantPrefix, 0) != 0 || entry.path().extension() != ".json") continue;
            // The 5 is the length of ".json": "query@engineno=123456.json" has 26 characters, and
            // 26 - 15 - 5 leaves the six of "123456".
            const std::string engine = name.substr(kVariantPrefix.size(), name.size() - kVariantPrefix.size() - 5);
            if (auto reply = readJsonObject(entry.path())) byEngine_[engine] = std::move(*reply);
        }
    }

    bool loaded() const { return plain_.is_object(); }

    Reply answer(const RecordedRequest& request) const {
        const auto pairs = request.queryPairs();
        const auto found = byEngine_.find(formValue(pairs, "engineno"));
        // This has to be a copy, as the stored replies serve later requests too and must not keep
        // this one's plate.
        nlohmann::json reply = found != byEngine_.end() ? found->second : plain_;
        const std::string plate = formValue(pairs, "hphm");
        if (!plate.empty() && reply.contains("result") && reply["result"].is_object()) reply["result"]["hphm"] = plate;
        return Reply::json(reply.dump());
    }

private:
    nlohmann::json plain_;
    std::map<std::string, nlohmann::json> byEngine_;
};

}  // namespace

bool ViolationQuery::install(Server& server, const std::filesystem::path& dataDir) {
    auto answers = std::make_shared<const Answers>(dataDir / "host.provViolation" / "GET" / "wz");
    if (!answers->loaded()) return false;
    server.handle("host.provViolation", "GET", "/wz/query",
                  [answers](const RecordedRequest& request) { return answers->answer(request); });
    return true;
}

}  // namespace backend
