/*
 * Answers the comment and favourite requests of the news services from records in the server's
 * state store. install builds one CommentStore and one FavouriteStore and binds their methods to
 * routes, and the handlers share those two objects. A request is parsed and checked first, then
 * opens a transaction, reads or rewrites JSON documents, and commits when it has written. A
 * Dialect lets the same list and post code serve services with different field names. When a video
 * favourite comes without a title, the store asks the server itself for the item's detail.
 */
#include "backend/NewsCommunity.h"

#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include <nlohmann/json.hpp>

#include "backend/Forms.h"
#include "backend/internal/JsonBody.h"
#include "backend/Server.h"
#include "backend/StateStore.h"
#include "backend/Text.h"

namespace backend {

namespace {

constexpr std::size_t kCommentPageSize = 10;
constexpr std::string_view kNewRole = "host.new";
constexpr std::string_view kOldRole = "host.old";

// One comment with the replies under it. The type nests to any depth, but post attaches replies to
// top-level comments alone, so the lists it builds go one level deep.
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

// What a comment may hold: the comment panel's text, a user centre's name.
constexpr std::size_t kMaxCommentCharacters = 500;
constexpr std::size_t kMaxCommentNameCharacters = 20;
// In bytes of the string, unlike the two limits above, which post compares with a character count.
constexpr std::size_t kMaxFavouriteFieldBytes = 1024;

nlohmann::json documentOf(const Comment& comment) {
    nlohmann::json replies = nlohmann::json::array();
    for (const auto& reply : comment.replies) replies.push_back(documentOf(reply));
    return {{"id", comment.id}, {"uname", comment.uname}, {"text", comment.text}, {"time", comment.time},
            {"replies", std::move(replies)}};
}

// A missing member becomes 0 or an empty text, so a document with fewer members still loads. A
// member of the wrong type makes value() throw.
Comment commentOf(const nlohmann::json& document) {
    Comment comment{document.value("id", 0L), document.value("uname", ""), document.value("text", ""),
                    document.value("time", ""), {}};
    if (document.contains("replies")) {
        for (const auto& reply : document["replies"]) comment.replies.push_back(commentOf(reply));
    }
    return comment;
}

// The comments of each item are one document of the state store (newest
// first, replies under their comment), read and written whole by a request.
class CommentStore {
public:
    explicit CommentStore(std::shared_ptr<StateStore> state) : state_(std::move(state)) {
        StateStore::Transaction transaction(*state_);
        // Seeding is done when the item has no document yet, so a store that already holds it
        // keeps its comments.
        if (!transaction.get(kKind, keyOf("news", "345"))) seed(transaction);
        transaction.commit();
    }

    Reply list(const std::string& service, const Dialect& dialect, const RecordedRequest& request) {
        const FormPairs query = request.queryPairs();
        const std::string item = formValue(query, dialect.itemKey);
        long page = std::atol(formValue(query, "page").c_str());
        // atol gives 0 for empty or non-numeric text, which becomes the first page. Without the
        // lower bound, the subtraction below would turn page 0 into a huge index.
        if (page < 1) page = 1;
        StateStore::Transaction transaction(*state_);
        const auto comments = commentsOf(transaction, service, item);
        nlohmann::json list = nlohmann::json::array();
        const std::size_t first = static_cast<std::size_t>(page - 1) * kCommentPageSize;
        for (std::size_t i = first; i < comments.size() && i < first + kCommentPageSize; ++i) {
            list.push_back(recordOf(comments[i], dialect));
        }
        // True when nothing follows this page, also past the end: with 10 comments page 1 gives 0
        // + 10 >= 10 and is the last, with 11 it is not.
        const bool end = first + kCommentPageSize >= comments.size();
        return jsonEnvelope(0, "", {{"isend", end ? 1 : 0}, {"list", list}});
    }

    // Checks the fields, then reads the item's whole list, places the new comment and writes the
    // list back in the same transaction. The checks come first so that a request refused for its
    // fields opens no transaction; an unknown fid shows up later, once the list is loaded.
    Reply post(const std::string& service, const Dialect& dialect, const RecordedRequest& request) {
        const nlohmann::json body = parsedBody(request);
        const std::string item = memberText(body, dialect.itemKey);
        const std::string text = memberText(body, dialect.textKey);
        const std::string uid = memberText(body, "uid");
        const long fid = std::atol(memberText(body, "fid").c_str());
        if (item.empty() || text.empty() || uid.empty()) return jsonEnvelope(1, "评论失败");
        if (text::characterCount(text) > kMaxCommentCharacters) return jsonEnvelope(1, "评论不能超过 500 字");
        if (text::characterCount(memberText(body, "uname")) > kMaxCommentNameCharacters || item.size() > 64) {
            return jsonEnvelope(1, "评论失败");
        }
        StateStore::Transaction transaction(*state_);
        auto comments = commentsOf(transaction, service, item);
        Comment comment{transaction.next("comment_id", kFirstCommentId), memberText(body, "uname"), text,
                        "2026-12-14 09:30", {}};
        bool placed = false;
        // New comments go to the front, which keeps the list newest first; replies go to the end
        // of their parent's list, oldest first.
        if (fid == 0) {
            comments.insert(comments.begin(), std::move(comment));
            placed = true;
        }
        for (auto& parent : comments) {
            // placed also guards the moved-from comment: once it has been handed over, no parent
            // takes it again. Replies are not searched, so a fid that names a reply is refused
            // like an unknown one.
            if (!placed && parent.id == fid) {
                parent.replies.push_back(std::move(comment));
                placed = true;
            }
        }
        if (!placed) return jsonEnvelope(1, "评论失败");
        keep(transaction, service, item, comments);
        transaction.commit();
        return jsonEnvelope(0, "");
    }

    Reply count(const std::string& service, const RecordedRequest& request) {
        const std::string item = formValue(request.queryPairs(), "newsid");
        StateStore::Transaction transaction(*state_);
        std::size_t total = 0;
        // A top-level comment counts as one plus its replies; the seeded item gives 10 + 2 = 12
        // until something is posted to it.
        for (const auto& comment : commentsOf(transaction, service, item)) total += 1 + comment.replies.size();
        return jsonEnvelope(0, "", {{"ct", total}});
    }

private:
    static constexpr const char* kKind = "comments";
    static constexpr long kFirstCommentId = 1001;

    // The pair is written as a JSON array, for example ["news","345"], so that no choice of
    // service and item text can run together into another pair's key.
    static std::string keyOf(const std::string& service, const std::string& item) {
        return nlohmann::json::array({service, item}).dump();
    }

    static std::vector<Comment> commentsOf(StateStore::Transaction& transaction, const std::string& service,
                                           const std::string& item) {
        std::vector<Comment> comments;
        const auto kept = transaction.get(kKind, keyOf(service, item));
        if (!kept) return comments;
        for (const auto& document : nlohmann::json::parse(*kept, nullptr, false)) comments.push_back(commentOf(document));
        return comments;
    }

    // Writes the whole list as the item's document and leaves the commit to the caller, so it can
    // share a transaction with the read before it.
    static void keep(StateStore::Transaction& transaction, const std::string& service, const std::string& item,
                     const std::vector<Comment>& comments) {
        nlohmann::json documents = nlohmann::json::array();
        for (const auto& comment : comments) documents.push_back(documentOf(comment));
        transaction.put(kKind, keyOf(service, item), documents.dump());
    }

    // Builds what a client sees. The fid is the id of the parent, 0 at the top, and ids go out as
    // text. The comment's text is under "message" for both dialects; the dialect changes the
    // time's name here.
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

    static void seed(StateStore::Transaction& transaction) {
        std::vector<Comment> comments;
        const auto nextId = [&] { return transaction.next("comment_id", kFirstCommentId); };
        // i runs down from 10 so that the first entry is the latest: 市民10 at 20:00 in front, 市民1
        // at 11:00 at the end. The two replies then go on the front entry, whose text is replaced.
        for (int i = 10; i >= 1; --i) {
            comments.push_back(Comment{nextId(), "市民" + std::to_string(i), "第" + std::to_string(i) + "条评论：方便了。",
                                       "2026-12-13 " + std::to_string(10 + i) + ":00", {}});
        }
        auto& first = comments.front();
        first.text = "地铁新线开通以后，早上通勤节省了二十分钟，希望公交接驳也能跟上，末班车再晚一点就更好了。";
        first.replies.push_back(Comment{nextId(), "小王", "同意，接驳公交很重要。", "2026-12-14 08:10", {}});
        first.replies.push_back(Comment{nextId(), "老李", "末班车确实应该延长。", "2026-12-14 08:20", {}});
        keep(transaction, "news", "345", comments);
    }

    std::shared_ptr<StateStore> state_;
};

// The title the video news service gives an item: its detail's "title",
// when the detail served for that id is the item's own; "" otherwise.
std::string videoNewsTitle(const Server& server, const std::string& newsId) {
    const auto host = server.hostForRole(kNewRole);
    if (!host) return {};
    RecordedRequest detail;
    detail.method = "GET";
    // The id is encoded so that an "&" or "=" in it stays part of the id and adds no parameter.
    detail.target = "/news/main/videoNewsDetail?id=" + percentEncode(newsId);
    detail.version = "HTTP/1.1";
    detail.headers = {{"Host", *host}};
    const auto reply = nlohmann::json::parse(server.answerDirectly(std::move(detail)).body, nullptr, false);
    if (!reply.is_object() || !reply.contains("data") || !reply["data"].is_object()) return {};
    const nlohmann::json& data = reply["data"];
    if (memberText(data, "videonews_id") != newsId) return {};
    return memberText(data, "title");
}

// The news favourites are kept in the state store, one record per user,
// item and type.
class FavouriteStore {
public:
    // `videoTitle` names a video news item (type "3") by its id, for an
    // added favourite that brings no title of its own.
    FavouriteStore(std::shared_ptr<StateStore> state, std::function<std::string(const std::string&)> videoTitle)
        : state_(std::move(state)), videoTitle_(std::move(videoTitle)) {}

    Reply add(const RecordedRequest& request) {
        const nlohmann::json body = parsedBody(request);
        const auto key = keyOf(body);
        if (!key) return jsonEnvelope(1, "参数错误");
        std::string title = memberText(body, "title");
        // The lookup is done before the transaction is opened, so this request holds none while
        // the server answers the detail request. A title found this way goes through the size
        // check below like a sent one.
        if (title.empty() && memberText(body, "newstype") == kVideoNewsType && videoTitle_) {
            title = videoTitle_(memberText(body, "newsid"));
        }
        nlohmann::json item{{"title", title}, {"url", memberText(body, "url")}, {"photo", memberText(body, "photo")}};
        for (const auto& [name, value] : item.items()) {
            if (value.get<std::string>().size() > kMaxFavouriteFieldBytes) return jsonEnvelope(1, "参数错误");
        }
        StateStore::Transaction transaction(*state_);
        transaction.put(kKind, *key, item.dump());
        transaction.commit();
        return jsonEnvelope(0, "");
    }

    // Reports success without checking whether a record was there, so removing twice gives the
    // same answer. The newstype must be the one the favourite was added with, as it is part of the
    // key.
    Reply remove(const RecordedRequest& request) {
        const auto key = keyOf(parsedBody(request));
        if (!key) return jsonEnvelope(1, "参数错误");
        StateStore::Transaction transaction(*state_);
        transaction.remove(kKind, *key);
        transaction.commit();
        return jsonEnvelope(0, "");
    }

    Reply isFavourite(const RecordedRequest& request) {
        const auto key = keyOf(parsedBody(request));
        if (!key) return jsonEnvelope(1, "参数错误");
        StateStore::Transaction transaction(*state_);
        const bool saved = transaction.get(kKind, *key).has_value();
        return jsonEnvelope(0, "", {{"isfav", saved ? 1 : 0}, {"status", saved ? "1" : "0"}});
    }

    Reply collected(const RecordedRequest& request) {
        const nlohmann::json body = parsedBody(request);
        const std::string uid = memberText(body, "uid");
        const std::string type = memberText(body, "newstype");
        if (uid.empty()) return jsonEnvelope(1, "参数错误");
        StateStore::Transaction transaction(*state_);
        nlohmann::json normal = nlohmann::json::array();
        // The rows are found by the first element of their key, the uid. Sorting by the key's text
        // puts item "10" before "9".
        for (const auto& row : transaction.query("SELECT key, body FROM records WHERE kind = ? AND "
                                                 "json_extract(key, '$[0]') = ? ORDER BY key",
                                                 {std::string(kKind), uid})) {
            const auto key = nlohmann::json::parse(row.text(0), nullptr, false);
            const auto item = nlohmann::json::parse(row.text(1), nullptr, false);
            // A row whose key or body does not have the form that add writes is left out of the
            // list.
            if (!key.is_array() || key.size() != 3 || !item.is_object()) continue;
            if (!type.empty() && key[2] != type) continue;
            normal.push_back({{"newsid", key[1]},
                              {"title", item.value("title", "")},
                              {"digest", ""},
                              {"img", item.value("photo", "")},
                              {"create_time", "2026-12-14 09:00"}});
        }
        return jsonEnvelope(0, "", {{"normal", normal}});
    }

private:
    static constexpr const char* kKind = "news_favourite";
    static constexpr const char* kVideoNewsType = "3";

    // [uid, newsid, newstype] as the record's key.
    static std::optional<std::string> keyOf(const nlohmann::json& body) {
        const std::string uid = memberText(body, "uid");
        const std::string newsId = memberText(body, "newsid");
        // An empty newstype is accepted and becomes part of the key as it is, so ["7","345",""]
        // and ["7","345","3"] are two favourites. The limits of 32 and 64 are bytes.
        if (uid.empty() || newsId.empty() || uid.size() > 32 || newsId.size() > 64) return std::nullopt;
        return nlohmann::json::array({uid, newsId, memberText(body, "newstype")}).dump();
    }

    std::shared_ptr<StateStore> state_;
    std::function<std::string(const std::string&)> videoTitle_;
};

}  // namespace

void NewsCommunity::install(Server& server) {
    auto comments = std::make_shared<CommentStore>(server.state());
    const struct {
        const char* service;
        const char* prefix;
    } newsServices[] = {{"news", "/news/main/"}, {"huodong", "/huodong/main/"}};
    for (const auto& service : newsServices) {
        // The handlers outlive this loop, so they hold copies of the name and of the shared
        // pointer to the store and no reference to the table.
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

    // The handlers live in the server, so it outlives every call.
    const Server* catalogue = &server;
    // The store gets the lookup as a function, so it needs to know nothing of the server. The
    // favourites' routes are under the old role, while the detail the lookup asks for is under the
    // new one.
    auto favourites = std::make_shared<FavouriteStore>(
        server.state(), [catalogue](const std::string& newsId) { return videoNewsTitle(*catalogue, newsId); });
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
