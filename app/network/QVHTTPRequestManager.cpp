/*
 * Builds GET and POST requests for a JSON service and puts them on an operation queue. GET and
 * POST follow one path: a static builder makes the request, then enqueue wraps it in an operation,
 * installs the callbacks and adds it to the queue. The builders use no member state, so a request
 * can be built and looked at without being sent.
 */
#include "app/network/QVHTTPRequestManager.h"

#include "app/network/QueryString.h"
#include "platform/base/Json.h"

namespace {

void setJSONHeaders(net::URLRequest& request) {
    request.setValue("application/json", "Content-Type");
    request.setValue("application/json", "Accept");
}

}  // namespace

QVHTTPRequestManager::QVHTTPRequestManager() : operationQueue_(rt::OperationQueue::create()) {}

QVHTTPRequestOperation::Pointer QVHTTPRequestManager::HTTPRequestOperationWithRequest(net::URLRequest request,
                                                                                     Success success,
                                                                                     Failure failure) const {
    auto operation = QVHTTPRequestOperation::initWithRequest(std::move(request));
    // The callbacks go in before the operation is handed out, because a queue may start it as soon
    // as it is added.
    operation->setCompletionBlockWithSuccess(std::move(success), std::move(failure));
    return operation;
}

net::URLRequest QVHTTPRequestManager::requestForGET(std::string_view address, const base::Dictionary* parameters) {
    std::string text = QueryString::escapeAddressOnce(address);
    // The pairs are joined after the address is escaped, since they arrive already encoded:
    // "/list" with q = "a&b" becomes "/list?q=a%26b".
    if (parameters != nullptr) text = QueryString::appendPairs(text, *parameters);
    // This cache policy sends a GET to the server even when a local copy exists.
    net::URLRequest request(net::URL::withString(text), net::URLRequestCachePolicy::ReloadIgnoringLocalCacheData,
                            kTimeoutSeconds);
    setJSONHeaders(request);
    request.setHTTPMethod("GET");
    return request;
}

net::URLRequest QVHTTPRequestManager::requestForPOST(std::string_view address, const base::Dictionary* parameters) {
    std::optional<std::string> body;
    if (parameters != nullptr) body = base::json::write(base::Value(*parameters));
    // The address is sent as given, never escaped: one that is no URL as it
    // stands (a space, Chinese text) leaves the request without one, and the
    // operation's failure callback reports it.
    net::URLRequest request(net::URL::withString(address), net::URLRequestCachePolicy::UseProtocolCachePolicy, kTimeoutSeconds);
    setJSONHeaders(request);
    // The length is the byte count of the serialized text. A null pointer gives 0 and no body,
    // while an empty dictionary still goes through the JSON writer.
    request.setValue(std::to_string(body ? body->size() : 0), "Content-Length");
    request.setHTTPMethod("POST");
    if (body) request.setHTTPBody(*body);
    return request;
}

QVHTTPRequestOperation::Pointer QVHTTPRequestManager::GET(std::string_view address,
                                                          const base::Dictionary* parameters, Success success,
                                                          Failure failure) {
    return enqueue(requestForGET(address, parameters), std::move(success), std::move(failure));
}

QVHTTPRequestOperation::Pointer QVHTTPRequestManager::POST(std::string_view address,
                                                           const base::Dictionary* parameters, Success success,
                                                           Failure failure) {
    return enqueue(requestForPOST(address, parameters), std::move(success), std::move(failure));
}

QVHTTPRequestOperation::Pointer QVHTTPRequestManager::enqueue(net::URLRequest request, Success success,
                                                              Failure failure) {
    auto operation = HTTPRequestOperationWithRequest(std::move(request), std::move(success), std::move(failure));
    // The queue may start the work before the caller has stored the returned pointer.
    operationQueue_->addOperation(operation);
    return operation;
}
