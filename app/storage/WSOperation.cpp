#include "app/storage/WSOperation.h"

#include "platform/base/Format.h"
#include "platform/base/Json.h"
#include "platform/base/Text.h"

namespace {

fnd::Error wsError(std::int64_t code, std::optional<std::string> description) {
    if (!description) return fnd::Error("", code);
    return fnd::Error::withDescription("", code, std::move(*description));
}

}  // namespace

std::shared_ptr<WSOperation> WSOperation::operationWithType(std::int32_t type,
                                                            std::weak_ptr<WSOperationDelegate> delegate) {
    return initWithType(type, std::move(delegate));
}

std::shared_ptr<WSOperation> WSOperation::initWithType(std::int32_t type, std::weak_ptr<WSOperationDelegate> delegate) {
    auto made = std::shared_ptr<WSOperation>(new WSOperation(WSRequest::requestWithType(type)));
    made->setDelegate(std::static_pointer_cast<DownloadOperationDelegate>(made));
    made->setWsDeleaget(std::move(delegate));
    return made;
}

WSOperation::WSOperation(std::shared_ptr<WSRequest> request) : DownloadOperation(nullptr, request), wsRequest_(request) {}

std::shared_ptr<WSOperationDelegate> WSOperation::wsDeleaget() const {
    std::lock_guard lock(wsDelegateMutex_);
    return wsDelegate_.lock();
}

void WSOperation::setWsDeleaget(std::weak_ptr<WSOperationDelegate> delegate) {
    // Read while the caller still holds the delegate, outside the lock: a
    // last hold let go here would run the delegate's destructor, which
    // cancels through this operation.
    const void* identity = nullptr;
    if (auto held = delegate.lock()) identity = identityOf(held.get());
    std::lock_guard lock(wsDelegateMutex_);
    wsDelegate_ = std::move(delegate);
    wsDelegateIdentity_ = identity;
}

bool WSOperation::canBeCanceledBy(const void* object) const {
    {
        std::lock_guard lock(wsDelegateMutex_);
        if (object != nullptr && wsDelegateIdentity_ == object) return true;
    }
    return DownloadOperation::canBeCanceledBy(object);
}

void WSOperation::main() {
    wsRequest_->buildHttpBody();
    DownloadOperation::main();
}

std::optional<fnd::Error> WSOperation::operation(DownloadOperation&, const net::URLResponse& response) {
    const std::string& type = response.mimeType();
    if (base::text::contains(type, "text/xml") || base::text::contains(type, "text/html")) return std::nullopt;
    const int status = net::statusCodeOf(&response);
    if (status >= 400) return wsError(kHTTPError, net::HTTPURLResponse::localizedStringForStatusCode(status));
    return wsError(kUnexpectedContentType, base::format("Unexpected response MIME type to WS call:%@", type));
}

void WSOperation::operation(DownloadOperation&, const base::Data& data) {
    handleData(data);
}

bool WSOperation::operation(DownloadOperation&, const fnd::Error& error) {
    return reportError(error);
}

bool WSOperation::reportError(const fnd::Error& error) {
    auto delegate = wsDeleaget();
    return delegate && delegate->wsopt(*this, error);
}

// An error the WS delegate does not handle goes to the download layer's
// hook, as a failed load's does.
void WSOperation::failReply(const fnd::Error& error) {
    if (!reportError(error)) handleError(error);
}

void WSOperation::handleData(const base::Data& data) {
    if (auto delegate = wsDeleaget()) delegate->wsopt(*this, data);
    base::json::Error parseError;
    auto reply = base::json::parse(data, &parseError);
    if (!reply) {
        failReply(wsError(kNotJson, parseError.description()));
        return;
    }
    // A reply that is not an object carries no "errorCode" to test; it is
    // not what the service sends, so it counts as not JSON.
    if (!reply->isDictionary()) {
        failReply(wsError(kNotJson, std::string("The reply is not a JSON object.")));
        return;
    }
    const base::Value* code = reply->find("errorCode");
    if (code && code->intValue() != 0) {
        // Only a text is a message; a null or a value of another kind reads
        // as none, so the error carries no description.
        const base::Value* message = reply->find("errorMessage");
        const std::string* text = message ? message->asString() : nullptr;
        failReply(wsError(kServerError, text ? std::optional<std::string>(*text) : std::nullopt));
        return;
    }
    if (auto delegate = wsDeleaget()) delegate->wsopt(*this, *reply);
}
