#include "backend/TipOffs.h"

#include <cstdlib>
#include <cstdio>
#include <ctime>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "backend/Forms.h"
#include "backend/internal/JsonBody.h"
#include "backend/RequestSign.h"
#include "backend/Server.h"
#include "backend/ServiceTime.h"
#include "backend/StateStore.h"
#include "backend/Text.h"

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

// What a post may hold: the form's text (a few screens of it), a name as
// the user centre keeps one, the four photos the form offers and one video,
// each an address the upload gave. A request past them is refused whole.
constexpr std::size_t kMaxPostBytes = 64 * 1024;
constexpr std::size_t kMaxContentCharacters = 2000;
constexpr std::size_t kMaxNameCharacters = 20;
constexpr std::size_t kMaxAddressBytes = 512;
constexpr std::size_t kMaxCategoryBytes = 16;
// The posted tip-offs a list page holds.
constexpr long kPageSize = 10;
constexpr const char* kKind = "tipoff";

// Why a post cannot be kept; nothing when it can.
std::optional<std::string> postProblem(const nlohmann::json& body) {
    const std::string content = memberText(body, "content");
    if (memberText(body, "uid").empty() || content.empty()) return "爆料内容不能为空";
    if (text::characterCount(content) > kMaxContentCharacters) return "爆料内容不能超过 2000 字";
    if (text::characterCount(memberText(body, "uname")) > kMaxNameCharacters) return "昵称过长";
    if (memberText(body, "cateid").size() > kMaxCategoryBytes) return "爆料分类不正确";
    if (memberText(body, "video").size() > kMaxAddressBytes) return "视频地址不正确";
    for (const char* key : kPhotoKeys) {
        if (memberText(body, key).size() > kMaxAddressBytes) return "图片地址不正确";
    }
    return std::nullopt;
}

// The posted tip-offs are kept in the state store, one document each.
class TipOffStore {
public:
    TipOffStore(std::filesystem::path dataDir, std::shared_ptr<StateStore> state, ServiceClock clock)
        : folder_(std::move(dataDir) / "host.new"), state_(std::move(state)), clock_(std::move(clock)) {}

    Reply create(const RecordedRequest& request) {
        if (request.body.size() > kMaxPostBytes) return jsonEnvelope(1, "爆料内容过大，请删减后再发布");
        const nlohmann::json body = parsedBody(request);
        const std::string uid = memberText(body, "uid");
        if (!uid.empty() && !signMatches(memberText(body, "sign"), uid)) return wrongSignReply();
        if (const auto problem = postProblem(body)) return jsonEnvelope(1, *problem);
        const std::string content = memberText(body, "content");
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
        StateStore::Transaction transaction(*state_);
        const std::string id = std::to_string(transaction.next("disclose_id", kFirstTipOffId));
        record["disclose_id"] = id;
        transaction.put(kKind, id, record.dump());
        transaction.commit();
        return jsonEnvelope(0, "", {{"disclose_id", id}});
    }

    Reply categoryPage(const RecordedRequest& request) {
        const FormPairs query = request.queryPairs();
        const std::string category = formValue(query, "cateid");
        const long page = pageOf(formValue(query, "page"));
        const std::string pageName = "@page=" + std::to_string(page) + ".json";
        auto reply = readJsonObject(folder_ / "GET/disclosure/main" / ("list@cateid=" + category + pageName));
        if (!reply && page == 1) reply = readJsonObject(folder_ / "GET/disclosure/main/list.json");
        return withPosted(std::move(reply), "cateid", category, page);
    }

    Reply userPage(const RecordedRequest& request) {
        const nlohmann::json body = parsedBody(request);
        const std::string uid = memberText(body, "uid");
        const long page = pageOf(memberText(body, "page"));
        if (uid.empty()) return Reply::passToFiles();
        auto reply = readJsonObject(folder_ / "POST/disclosure/main" / ("list@page=" + std::to_string(page) + ".json"));
        return withPosted(std::move(reply), "uid", uid, page);
    }

    Reply show(const RecordedRequest& request) {
        const std::string id = formValue(request.queryPairs(), "id");
        std::optional<std::string> kept;
        {
            StateStore::Transaction transaction(*state_);
            kept = transaction.get(kKind, id);
        }
        if (!kept) return Reply::passToFiles();
        nlohmann::json data = nlohmann::json::parse(*kept, nullptr, false);
        data["share_link"] = "";
        return jsonEnvelope(0, "", std::move(data));
    }

private:
    // Page `page` of the posted tip-offs whose `key` is `value`, newest
    // first, ahead of the file's page of that number; "isend" stays "0"
    // while posted ones are left for a later page.
    Reply withPosted(std::optional<nlohmann::json> fileReply, const char* key, const std::string& value, long page) {
        std::vector<StateStore::Row> rows;
        {
            StateStore::Transaction transaction(*state_);
            rows = transaction.query("SELECT body FROM records WHERE kind = ? AND json_extract(body, ?) = ? "
                                     "ORDER BY rowid DESC LIMIT ? OFFSET ?",
                                     {std::string(kKind), std::string("$.") + key, value, kPageSize + 1,
                                      (page - 1) * kPageSize});
        }
        // Without posted ones the reply files answer the page as they are.
        if (rows.empty()) return Reply::passToFiles();
        nlohmann::json reply = fileReply.value_or(nlohmann::json{{"errorCode", 0}, {"errorMsg", ""}});
        nlohmann::json& data = reply["data"];
        if (!data.is_object()) data = {{"isend", "1"}, {"list", nlohmann::json::array()}};
        if (!data["list"].is_array()) data["list"] = nlohmann::json::array();
        nlohmann::json list = nlohmann::json::array();
        for (std::size_t i = 0; i < rows.size() && i < static_cast<std::size_t>(kPageSize); ++i) {
            list.push_back(nlohmann::json::parse(rows[i].text(0), nullptr, false));
        }
        if (rows.size() > static_cast<std::size_t>(kPageSize)) data["isend"] = "0";
        for (auto& record : data["list"]) list.push_back(std::move(record));
        data["list"] = std::move(list);
        return Reply::json(reply.dump());
    }

    const std::filesystem::path folder_;
    std::shared_ptr<StateStore> state_;
    ServiceClock clock_;
};

}  // namespace tip_off_store

void TipOffs::install(Server& server, const std::filesystem::path& dataDir, ServiceClock clock) {
    auto store = std::make_shared<tip_off_store::TipOffStore>(dataDir, server.state(), std::move(clock));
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
