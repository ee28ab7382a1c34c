#include "backend/NewsCommunity.h"

#include <cstdlib>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include <nlohmann/json.hpp>

#include "backend/Forms.h"
#include "backend/JsonBody.h"
#include "backend/Server.h"

namespace backend {

namespace {

constexpr std::size_t kCommentPageSize = 10;
constexpr std::string_view kNewRole = "host.new";
constexpr std::string_view kOldRole = "host.old";

struct Comment {
    long id = 0;
    std::string uname;
    std::string text;
    std::string time;
    std::vector<Comment> replies;
};

// The services' fields: the news and activity services speak "newsid",
// "message" and "dateline", the video-activity service "aid", "content" and
// "create_time".
struct Dialect {
    const char* itemKey;
    const char* textKey;
    const char* timeKey;
};
constexpr Dialect kNewsDialect{"newsid", "message", "dateline"};
constexpr Dialect kVideoDialect{"aid", "content", "create_time"};

class CommentStore {
public:
    CommentStore() { seed(); }

    Reply list(const std::string& service, const Dialect& dialect, const RecordedRequest& request) {
        const FormPairs query = request.queryPairs();
        const std::string item = formValue(query, dialect.itemKey);
        long page = std::atol(formValue(query, "page").c_str());
        if (page < 1) page = 1;
        std::lock_guard lock(mutex_);
        const auto& comments = items_[{service, item}];
        nlohmann::json list = nlohmann::json::array();
        const std::size_t first = static_cast<std::size_t>(page - 1) * kCommentPageSize;
        for (std::size_t i = first; i < comments.size() && i < first + kCommentPageSize; ++i) {
            list.push_back(recordOf(comments[i], dialect));
        }
        const bool end = first + kCommentPageSize >= comments.size();
        return jsonEnvelope(0, "", {{"isend", end ? 1 : 0}, {"list", list}});
    }

    Reply post(const std::string& service, const Dialect& dialect, const RecordedRequest& request) {
        const nlohmann::json body = parsedBody(request);
        const std::string item = memberText(body, dialect.itemKey);
        const std::string text = memberText(body, dialect.textKey);
        const std::string uid = memberText(body, "uid");
        const long fid = std::atol(memberText(body, "fid").c_str());
        if (item.empty() || text.empty() || uid.empty()) return jsonEnvelope(1, "评论失败");
        std::lock_guard lock(mutex_);
        auto& comments = items_[{service, item}];
        Comment comment{++lastId_, memberText(body, "uname"), text, "2026-12-14 09:30", {}};
        if (fid == 0) {
            comments.insert(comments.begin(), std::move(comment));
            return jsonEnvelope(0, "");
        }
        for (auto& parent : comments) {
            if (parent.id == fid) {
                parent.replies.push_back(std::move(comment));
                return jsonEnvelope(0, "");
            }
        }
        return jsonEnvelope(1, "评论失败");
    }

    Reply count(const std::string& service, const RecordedRequest& request) {
        const std::string item = formValue(request.queryPairs(), "newsid");
        std::lock_guard lock(mutex_);
        std::size_t total = 0;
        for (const auto& comment : items_[{service, item}]) total += 1 + comment.replies.size();
        return jsonEnvelope(0, "", {{"ct", total}});
    }

private:
    static nlohmann::json recordOf(const Comment& comment, const Dialect& dialect, long fid = 0) {
        nlohmann::json record{{"id", std::to_string(comment.id)},
                              {"fid", std::to_string(fid)},
                              {"uname", comment.uname},
                              {"message", comment.text},
                              {dialect.timeKey, comment.time}};
        nlohmann::json replies = nlohmann::json::array();
        for (const auto& reply : comment.replies) replies.push_back(recordOf(reply, dialect, comment.id));
        record["child"] = std::move(replies);
        return record;
    }

    void seed() {
        auto& comments = items_[{"news", "345"}];
        for (int i = 10; i >= 1; --i) {
            comments.push_back(Comment{++lastId_, "市民" + std::to_string(i),
                                       "第" + std::to_string(i) + "条评论：方便了。",
                                       "2026-12-13 " + std::to_string(10 + i) + ":00", {}});
        }
        auto& first = comments.front();
        first.text = "地铁新线开通以后，早上通勤节省了二十分钟，希望公交接驳也能跟上，末班车再晚一点就更好了。";
        first.replies.push_back(Comment{++lastId_, "小王", "同意，接驳公交很重要。", "2026-12-14 08:10", {}});
        first.replies.push_back(Comment{++lastId_, "老李", "末班车确实应该延长。", "2026-12-14 08:20", {}});
    }

    std::mutex mutex_;
    std::map<std::pair<std::string, std::string>, std::vector<Comment>> items_;
    long lastId_ = 1000;
};

class FavouriteStore {
public:
    Reply add(const RecordedRequest& request) {
        const nlohmann::json body = parsedBody(request);
        const auto key = keyOf(body);
        if (!key) return jsonEnvelope(1, "参数错误");
        std::lock_guard lock(mutex_);
        favourites_[*key] = {memberText(body, "title"), memberText(body, "url"), memberText(body, "photo")};
        return jsonEnvelope(0, "");
    }

    Reply remove(const RecordedRequest& request) {
        const auto key = keyOf(parsedBody(request));
        if (!key) return jsonEnvelope(1, "参数错误");
        std::lock_guard lock(mutex_);
        favourites_.erase(*key);
        return jsonEnvelope(0, "");
    }

    Reply isFavourite(const RecordedRequest& request) {
        const auto key = keyOf(parsedBody(request));
        if (!key) return jsonEnvelope(1, "参数错误");
        std::lock_guard lock(mutex_);
        const bool saved = favourites_.count(*key) > 0;
        return jsonEnvelope(0, "", {{"isfav", saved ? 1 : 0}, {"status", saved ? "1" : "0"}});
    }

    Reply collected(const RecordedRequest& request) {
        const nlohmann::json body = parsedBody(request);
        const std::string uid = memberText(body, "uid");
        const std::string type = memberText(body, "newstype");
        if (uid.empty()) return jsonEnvelope(1, "参数错误");
        std::lock_guard lock(mutex_);
        nlohmann::json normal = nlohmann::json::array();
        for (const auto& [key, item] : favourites_) {
            if (std::get<0>(key) != uid || (!type.empty() && std::get<2>(key) != type)) continue;
            normal.push_back({{"newsid", std::get<1>(key)},
                              {"title", item.title},
                              {"digest", ""},
                              {"img", item.photo},
                              {"create_time", "2026-12-14 09:00"}});
        }
        return jsonEnvelope(0, "", {{"normal", normal}});
    }

private:
    using Key = std::tuple<std::string, std::string, std::string>;  // uid, newsid, newstype
    struct Item {
        std::string title, url, photo;
    };

    static std::optional<Key> keyOf(const nlohmann::json& body) {
        const std::string uid = memberText(body, "uid");
        const std::string newsId = memberText(body, "newsid");
        if (uid.empty() || newsId.empty()) return std::nullopt;
        return Key{uid, newsId, memberText(body, "newstype")};
    }

    std::mutex mutex_;
    std::map<Key, Item> favourites_;
};

}  // namespace

void NewsCommunity::install(Server& server) {
    auto comments = std::make_shared<CommentStore>();
    const struct {
        const char* service;
        const char* prefix;
    } newsServices[] = {{"news", "/news/main/"}, {"huodong", "/huodong/main/"}};
    for (const auto& service : newsServices) {
        const std::string name = service.service;
        const std::string prefix = service.prefix;
        server.handle(kNewRole, "GET", prefix + "commentlist", [comments, name](const RecordedRequest& request) {
            return comments->list(name, kNewsDialect, request);
        });
        server.handle(kNewRole, "POST", prefix + "comment", [comments, name](const RecordedRequest& request) {
            return comments->post(name, kNewsDialect, request);
        });
        server.handle(kNewRole, "GET", prefix + "commentnum",
                      [comments, name](const RecordedRequest& request) { return comments->count(name, request); });
    }
    server.handle(kNewRole, "GET", "/video/activity/commentList", [comments](const RecordedRequest& request) {
        return comments->list("video", kVideoDialect, request);
    });
    server.handle(kNewRole, "POST", "/video/activity/comment", [comments](const RecordedRequest& request) {
        return comments->post("video", kVideoDialect, request);
    });

    auto favourites = std::make_shared<FavouriteStore>();
    server.handle(kOldRole, "POST", "/news/favs/addfav",
                  [favourites](const RecordedRequest& request) { return favourites->add(request); });
    server.handle(kOldRole, "POST", "/news/favs/delfav",
                  [favourites](const RecordedRequest& request) { return favourites->remove(request); });
    server.handle(kOldRole, "POST", "/news/favs/isfav",
                  [favourites](const RecordedRequest& request) { return favourites->isFavourite(request); });
    server.handle(kOldRole, "POST", "/json?method=getcollectednews",
                  [favourites](const RecordedRequest& request) { return favourites->collected(request); });
}

}  // namespace backend
