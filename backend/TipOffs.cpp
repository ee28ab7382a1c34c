#include "backend/TipOffs.h"

#include <cstdlib>
#include <cstdio>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "backend/Forms.h"
#include "backend/JsonBody.h"
#include "backend/Server.h"
#include "backend/ServiceTime.h"

namespace backend {

// Named rather than anonymous: the target compiles in unity batches.
namespace tip_off_store {

constexpr std::string_view kNewRole = "host.new";
constexpr const char* kListPath = "/disclosure/main/list";
constexpr long kFirstTipOffId = 5001;
// A title is the text's first characters, as the list shows a title line.
constexpr std::size_t kTitleCharacters = 12;
constexpr const char* kPhotoKeys[] = {"img1", "img2", "img3", "img4"};

long pageOf(const std::string& text) {
    const long page = std::atol(text.c_str());
    return page < 1 ? 1 : page;
}

// The first `count` characters of UTF-8 text (continuation bytes stay with
// their character).
std::string leadingCharacters(const std::string& text, std::size_t count) {
    std::size_t characters = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if ((byte & 0xC0) == 0x80) continue;
        if (byte == '\n' || characters == count) return text.substr(0, i);
        ++characters;
    }
    return text;
}

// "MM-DD HH:MM" in the service city's time, as the community's lists show
// a posting time.
std::string postingStamp(const ServiceClock& clock) {
    const CityTime now = cityTime(timeOf(clock));
    char stamp[32];
    std::snprintf(stamp, sizeof stamp, "%02d-%02d %02d:%02d", now.month, now.day, now.hour, now.minute);
    return stamp;
}

class TipOffStore {
public:
    TipOffStore(std::filesystem::path dataDir, ServiceClock clock)
        : folder_(std::move(dataDir) / "host.new"), clock_(std::move(clock)) {}

    Reply create(const RecordedRequest& request) {
        const nlohmann::json body = parsedBody(request);
        const std::string uid = memberText(body, "uid");
        const std::string content = memberText(body, "content");
        if (uid.empty() || content.empty()) return jsonEnvelope(1, "爆料内容不能为空");
        nlohmann::json record{{"uid", uid},
                              {"uname", memberText(body, "uname")},
                              {"title", leadingCharacters(content, kTitleCharacters)},
                              {"content", content},
                              {"video", memberText(body, "video")},
                              {"cateid", memberText(body, "cateid")},
                              {"commentnum", "0"},
                              {"status", "0"},
                              {"create_time", postingStamp(clock_)}};
        int photos = 0;
        for (const char* key : kPhotoKeys) {
            const std::string address = memberText(body, key);
            if (address.empty()) continue;
            record[kPhotoKeys[photos++]] = address;
        }
        record["imgnum"] = std::to_string(photos);
        std::lock_guard lock(mutex_);
        const std::string id = std::to_string(nextId_++);
        record["disclose_id"] = id;
        posted_.insert(posted_.begin(), std::move(record));
        return jsonEnvelope(0, "", {{"disclose_id", id}});
    }

    Reply categoryPage(const RecordedRequest& request) {
        const FormPairs query = request.queryPairs();
        const std::string category = formValue(query, "cateid");
        const long page = pageOf(formValue(query, "page"));
        if (page != 1) return Reply::passToFiles();
        auto reply = readJsonObject(folder_ / "GET/disclosure/main" / ("list@cateid=" + category + "@page=1.json"));
        if (!reply) reply = readJsonObject(folder_ / "GET/disclosure/main/list.json");
        return withPosted(std::move(reply), "cateid", category);
    }

    Reply userPage(const RecordedRequest& request) {
        const nlohmann::json body = parsedBody(request);
        const std::string uid = memberText(body, "uid");
        const long page = pageOf(memberText(body, "page"));
        if (page != 1 || uid.empty()) return Reply::passToFiles();
        return withPosted(readJsonObject(folder_ / "POST/disclosure/main/list@page=1.json"), "uid", uid);
    }

    Reply show(const RecordedRequest& request) {
        const std::string id = formValue(request.queryPairs(), "id");
        std::lock_guard lock(mutex_);
        for (const auto& record : posted_) {
            if (record["disclose_id"] != id) continue;
            nlohmann::json data = record;
            data["share_link"] = "";
            return jsonEnvelope(0, "", std::move(data));
        }
        return Reply::passToFiles();
    }

private:
    // The run's tip-offs whose `key` is `value`, newest first, ahead of the
    // file's page (an empty last page when there is none).
    Reply withPosted(std::optional<nlohmann::json> fileReply, const char* key, const std::string& value) {
        nlohmann::json reply = fileReply.value_or(nlohmann::json{{"errorCode", 0}, {"errorMsg", ""}});
        nlohmann::json& data = reply["data"];
        if (!data.is_object()) data = {{"isend", "1"}, {"list", nlohmann::json::array()}};
        if (!data["list"].is_array()) data["list"] = nlohmann::json::array();
        nlohmann::json list = nlohmann::json::array();
        {
            std::lock_guard lock(mutex_);
            for (const auto& record : posted_) {
                if (record[key] == value) list.push_back(record);
            }
        }
        for (auto& record : data["list"]) list.push_back(std::move(record));
        data["list"] = std::move(list);
        return Reply::json(reply.dump());
    }

    const std::filesystem::path folder_;
    std::mutex mutex_;
    std::vector<nlohmann::json> posted_;  // newest first
    long nextId_ = kFirstTipOffId;
    ServiceClock clock_;
};

}  // namespace tip_off_store

void TipOffs::install(Server& server, const std::filesystem::path& dataDir, ServiceClock clock) {
    auto store = std::make_shared<tip_off_store::TipOffStore>(dataDir, std::move(clock));
    server.handle(tip_off_store::kNewRole, "POST", "/disclosure/main/create",
                  [store](const RecordedRequest& request) { return store->create(request); });
    server.handle(tip_off_store::kNewRole, "GET", tip_off_store::kListPath,
                  [store](const RecordedRequest& request) { return store->categoryPage(request); });
    server.handle(tip_off_store::kNewRole, "POST", tip_off_store::kListPath,
                  [store](const RecordedRequest& request) { return store->userPage(request); });
    server.handle(tip_off_store::kNewRole, "GET", "/disclosure/main/show",
                  [store](const RecordedRequest& request) { return store->show(request); });
}

}  // namespace backend
