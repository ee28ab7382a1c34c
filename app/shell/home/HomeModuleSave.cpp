/*
 * Keeps the user's module order as one comma-joined string of ids and applies it in two
 * directions. On the way out, send() writes the string under both defaults keys before it posts,
 * and a confirmed reply removes just the pending copy, so sendPending() can repeat a save that
 * failed. On the way in, arranged() reads the lasting copy and reorders a reply's lists with it
 * when both name the same ids. The two defaults keys are the shared state, and their values are
 * plain text.
 */
#include "app/shell/home/HomeModuleSave.h"

#include <algorithm>
#include <vector>

#include "app/account/record/InforResource.h"
#include "app/network/QVHTTPDomain.h"
#include "app/util/Utility.h"
#include "platform/foundation/UserDefaults.h"

std::string HomeModuleSave::icoDataOf(const base::Array& records) {
    // The first id plain, each further one after a ",", so an empty id
    // still keeps its place.
    std::string joined;
    // A flag and not joined.empty() decides about the comma: the ids "" and "7" give ",7", where a
    // test for an empty string would give "7" and lose a place.
    bool first = true;
    for (const auto& record : records) {
        const base::Dictionary* fields = record.asDictionary();
        const base::Value* id = fields ? fields->find("id") : nullptr;
        if (!id || id->isNull()) continue;
        if (!first) joined += ",";
        joined += id->description();
        first = false;
    }
    return joined;
}

std::optional<std::string> HomeModuleSave::pending() {
    auto stored = fnd::UserDefaults::standardUserDefaults()->objectForKey(kPendingKey);
    const std::string* text = stored ? stored->asString() : nullptr;
    // An empty text still counts as pending, while arrangement() takes an empty text for no
    // arrangement.
    return text ? std::optional<std::string>(*text) : std::nullopt;
}

void HomeModuleSave::send(const std::string& icoData, std::function<void(bool saved)> done) {
    auto defaults = fnd::UserDefaults::standardUserDefaults();
    defaults->setObject(base::Value(icoData), kPendingKey);
    defaults->setObject(base::Value(icoData), kArrangementKey);
    // Both keys are stored before the request leaves, so a save whose reply never comes is still
    // found by pending() later.
    defaults->synchronize();

    auto user = InforResource::getPersonalInfo();
    // Without a usable user id the uid is "0" and the signature is made from the device id instead
    // of the uid.
    const std::string uid = user && user->hasUsableUserId() ? user->userId : std::string("0");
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
            // This reports the arrangement that was sent; a newer one may still be pending at this
            // moment.
            if (done) done(true);
        },
        [done](const QVHTTPRequestOperation::Pointer&, const fnd::Error&) {
            // The pending key is left in place, so the next sendPending() tries the same
            // arrangement again.
            if (done) done(false);
        });
}

void HomeModuleSave::sendPending(std::function<void(bool saved)> done) {
    const auto waiting = pending();
    if (!waiting) {
        // Unlike in send(), `done` is called without a test, so the caller must pass a callable
        // function.
        done(true);
        return;
    }
    send(*waiting, std::move(done));
}

std::optional<std::string> HomeModuleSave::arrangement() {
    auto stored = fnd::UserDefaults::standardUserDefaults()->objectForKey(kArrangementKey);
    const std::string* text = stored ? stored->asString() : nullptr;
    return text && !text->empty() ? std::optional<std::string>(*text) : std::nullopt;
}

namespace {

std::vector<std::string> idsOf(const std::string& joined) {
    std::vector<std::string> ids;
    std::size_t start = 0;
    // With "<=" a trailing comma yields a last empty id, and an empty string yields one empty id.
    // For "1,2" the starts are 0 and 2; then start is 4, past the size 3, and the loop ends.
    while (start <= joined.size()) {
        const std::size_t comma = std::min(joined.find(',', start), joined.size());
        ids.push_back(joined.substr(start, comma - start));
        start = comma + 1;
    }
    return ids;
}

std::string idOf(const base::Value& record) {
    const base::Dictionary* fields = record.asDictionary();
    const base::Value* id = fields ? fields->find("id") : nullptr;
    return id && !id->isNull() ? id->description() : std::string();
}

}  // namespace

base::Dictionary HomeModuleSave::arranged(const base::Dictionary& dataList) {
    const auto saved = arrangement();
    const base::Array* home = dataList.findArray("com_app");
    if (!saved || !home) return dataList;
    base::Array all = *home;
    if (const base::Array* further = dataList.findArray("other_app")) all.insert(all.end(), further->begin(), further->end());

    // The same modules, each once, or the reply stands.
    std::vector<std::string> wanted = idsOf(*saved);
    std::vector<std::string> served;
    for (const auto& record : all) served.push_back(idOf(record));
    // Copies are sorted because `wanted` must keep the user's order and the positions in `served`
    // must keep matching those in `all`.
    std::vector<std::string> sortedWanted = wanted, sortedServed = served;
    std::sort(sortedWanted.begin(), sortedWanted.end());
    std::sort(sortedServed.begin(), sortedServed.end());
    // A repeated id would pass the comparison when both sides repeat it, but std::find would then
    // pick its first record twice and drop the other.
    const bool unique = std::adjacent_find(sortedServed.begin(), sortedServed.end()) == sortedServed.end();
    if (!unique || sortedWanted != sortedServed) return dataList;

    base::Array arrangedHome, arrangedFurther;
    for (const auto& id : wanted) {
        // The comparison above ensures that each wanted id is found, so the index lies within
        // `all`.
        const auto at = std::find(served.begin(), served.end(), id) - served.begin();
        // With "com_app" holding 1 and 2, "other_app" holding 3, and "3,1,2" saved, the home list
        // becomes 3 and 1, and 2 moves to the further list.
        auto& list = arrangedHome.size() < home->size() ? arrangedHome : arrangedFurther;
        list.push_back(all[static_cast<std::size_t>(at)]);
    }
    base::Dictionary result = dataList;
    result.set("com_app", base::Value(std::move(arrangedHome)));
    result.set("other_app", base::Value(std::move(arrangedFurther)));
    return result;
}
