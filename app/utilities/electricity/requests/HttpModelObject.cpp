/*
 * Sends a query to the grid server and turns its JSON reply into model objects.
 * getResourceWithParameters stores the callbacks, builds the address and starts an asynchronous
 * request with this object as its delegate. The request then ends in requestFinished or
 * requestFailed, and either a non-empty set of models goes to the completion block or an error
 * goes to the failure block. The replaceable base address is shared by all instances and guarded
 * by a mutex.
 */
#include "app/utilities/electricity/requests/HttpModelObject.h"

#include <mutex>
#include <utility>

#include "app/network/ReplyText.h"
#include "app/network/ServerSettings.h"
#include "platform/base/Json.h"
#include "platform/base/Text.h"
#include "platform/net/URL.h"
#include "platform/net/URLError.h"
#include "platform/net/URLResponse.h"

namespace {

struct GridBaseAddress {
    std::mutex mutex;
    std::optional<std::string> replaced;
};

// Made on first use and deliberately not deleted, so the mutex and address stay usable while other
// statics are destroyed at exit.
GridBaseAddress& gridBaseAddress() {
    static GridBaseAddress* shared = new GridBaseAddress();
    return *shared;
}

// The models of a reply text: one per object of its "list", in order;
// elements that are not objects are skipped.
HttpModelObject::Models modelsOfReply(const std::string& text, const HttpModelObject::ModelFactory& make) {
    HttpModelObject::Models models;
    // Without a factory, as in a plain object, the result is empty, which requestFinished treats
    // as a failure.
    if (!make) return models;
    const auto reply = base::json::parse(text);
    const base::Array* list = reply ? reply->findArray("list") : nullptr;
    if (list == nullptr) return models;
    for (const base::Value& element : *list) {
        const base::Dictionary* record = element.asDictionary();
        if (record == nullptr) continue;
        auto model = make();
        model->setModelFromJsonDictionary(*record);
        models.push_back(std::move(model));
    }
    return models;
}

}  // namespace

std::shared_ptr<HttpModelObject> HttpModelObject::create() {
    return std::shared_ptr<HttpModelObject>(new HttpModelObject());
}

HttpModelObject::HttpModelObject(ModelFactory listModelClass) : listModelClass_(std::move(listModelClass)) {}

HttpModelObject::~HttpModelObject() {
    completionBlock_ = nullptr;
    failedBlock_ = nullptr;
    path_.clear();
    cancelRequest();
}

void HttpModelObject::getDataWithParameters(const base::Dictionary&, CompletionBlock, FailedBlock) {}

void HttpModelObject::cancelRequest() {
    // Delegates first, so the cancelled request tells nobody.
    if (request_) request_->clearDelegatesAndCancel();
    request_.reset();
}

void HttpModelObject::getResourceWithParameters(const base::Dictionary& parameters, CompletionBlock completion,
                                                FailedBlock failed) {
    completionBlock_ = std::move(completion);
    failedBlock_ = std::move(failed);
    std::string address = baseURL();
    if (!path_.empty()) address += path_;
    address = queryStringWithBase(address, parameters, Prefixed::Yes);
    // The former request must go before request_ is reassigned, since cancelRequest works on
    // whatever request_ holds.
    cancelRequest();
    request_ = net::HTTPRequest::requestWithURL(net::URL::withString(address));
    request_->setTimeOutSeconds(kTimeOutSeconds);
    // The delegate is a weak reference, so a running request does not keep this object alive.
    request_->setDelegate(weak_from_this());
    request_->startAsynchronous();
}

std::string HttpModelObject::queryStringWithBase(const std::string& base, const base::Dictionary& parameters,
                                                 Prefixed prefixed) const {
    std::string address = base;
    bool first = true;
    for (const auto& [key, value] : parameters) {
        // Only the first pair can take "?". For example, the pair a and "1&2" adds "?a=1%262" when
        // prefixed and "&a=1%262" when not.
        address += first && prefixed == Prefixed::Yes ? "?" : "&";
        first = false;
        const std::string* text = value.asString();
        address += key + "=" + encodeString(text ? *text : value.description());
    }
    return address;
}

std::string HttpModelObject::encodeString(std::string_view text) {
    return base::text::addingPercentEscapes(text, kEscapedInValues);
}

std::string HttpModelObject::baseURL() {
    {
        std::lock_guard lock(gridBaseAddress().mutex);
        // The address is copied while the lock is held, so a setBaseURL call on another thread
        // cannot change it midway.
        if (gridBaseAddress().replaced) return *gridBaseAddress().replaced;
    }
    return ServerSettings::value(ServerSettings::kGridHost) + "/Json";
}

void HttpModelObject::setBaseURL(std::optional<std::string> address) {
    std::lock_guard lock(gridBaseAddress().mutex);
    gridBaseAddress().replaced = std::move(address);
}

void HttpModelObject::requestFinished(net::HTTPRequest& request) {
    // A Content-Type without a charset is read as UTF-8, the encoding of
    // JSON; a named charset is honoured.
    std::string text;
    if (request.url()) {
        const net::HTTPURLResponse response(*request.url(), request.responseStatusCode(), request.responseHeaders());
        text = replyText(&response, request.responseData()).value_or(std::string());
    }
    Models models = modelsOfReply(text, listModelClass_);
    // A reply such as {"list":[]} also ends here: an empty list is reported as an error with code
    // 0, not as a success without records.
    if (models.empty()) {
        fail(fnd::Error::withDescription(kErrorDomain, 0, text));
        return;
    }
    // Cleared before the callback: clearing it afterwards would drop a request that the block had
    // just started.
    request_.reset();
    // The block may start the next query, which replaces it: call a copy.
    if (auto completion = completionBlock_) completion(models);
}

void HttpModelObject::requestFailed(net::HTTPRequest& request) {
    // A request that carries no error of its own is reported as an unknown URL error, so the
    // failure block always receives one.
    fail(request.error().value_or(fnd::Error(std::string(net::kURLErrorDomain), net::kURLErrorUnknown)));
}

void HttpModelObject::fail(const fnd::Error& error) {
    request_.reset();
    // Called through a copy, because the block may start another query and so replace failedBlock_
    // while it is still running.
    if (auto failed = failedBlock_) failed(error);
}
