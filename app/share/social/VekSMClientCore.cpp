/*
 * Loads a client's settings and routes the results of its requests to the delegate. track files a
 * connection under a prefix, the tracker calls back with that prefix, and reportFinish or
 * reportFailure passes it on.
 */
#include "app/share/social/VekSMClientCore.h"

#include "platform/base/Guard.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/PropertyList.h"

namespace {

// Without the file every key reads as nothing.
base::Dictionary loadSettings(std::string_view className) {
    const auto path = fnd::Bundle::mainBundle()->pathForResource(className, "plist");
    if (!path) return {};
    return fnd::dictionaryWithContentsOfFile(*path).value_or(base::Dictionary());
}

}  // namespace

// Needs a fully built object already owned by a shared_ptr: in a constructor className() would not
// reach the concrete class, and weak_from_this() would be empty.
void VekSMClientCore::initUserSettings() {
    settings_ = loadSettings(className());
    consumerKey_ = setting("AppKey");
    consumerSecret_ = setting("AppSecret");
    const std::weak_ptr<VekSMClientCore> weak = weak_from_this();
    // The client owns the tracker, so callbacks holding a strong pointer would keep both alive
    // forever.
    tracker_ = VekSMRequestTracker::create(
        texts_.nonHTTPStatus,
        base::guard(weak, [](VekSMClientCore& self, const std::string& prefix, std::int64_t status,
                             const base::Data& bytes) { self.requestDidFinish(prefix, status, bytes); }),
        base::guard(weak, [](VekSMClientCore& self, const std::string& prefix) {
            self.reportFailure(prefix, self.texts_.connectionError);
        }));
}

std::optional<std::string> VekSMClientCore::setting(std::string_view key) const {
    if (const std::string* value = settings_.findString(key)) return *value;
    return std::nullopt;
}

std::shared_ptr<net::URLConnection> VekSMClientCore::track(std::shared_ptr<net::URLConnection> connection,
                                                           const std::string& prefix) {
    // A request that did not start, or has no prefix, is returned unrecorded.
    if (connection && !prefix.empty()) tracker_->remember(connection, prefix);
    return connection;
}

void VekSMClientCore::requestDidFinish(const std::string& prefix, std::int64_t status, const base::Data& bytes) {
    // Only 200 succeeds; a 201 or 204 is reported as the server error, without its body.
    if (status == 200) {
        reportFinish(prefix, bytes);
    } else {
        reportFailure(prefix, texts_.serverError);
    }
}

void VekSMClientCore::reportFinish(const std::string& prefix, const std::optional<base::Data>& data) {
    // The delegate is held weakly: if it is gone the result is dropped, otherwise the lock keeps
    // it alive during the call.
    if (auto delegate = delegate_.lock()) VekSMClientDelegate::sendFinish(*delegate, prefix, *this, data);
}

void VekSMClientCore::reportFailure(const std::string& prefix, const std::string& error) {
    if (auto delegate = delegate_.lock()) VekSMClientDelegate::sendFail(*delegate, prefix, *this, error);
}
