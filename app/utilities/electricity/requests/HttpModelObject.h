#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/network/ModelObject.h"
#include "platform/base/Value.h"
#include "platform/foundation/Error.h"
#include "platform/net/http/HTTPRequest.h"

// One query of the power-grid information server: a GET of the server's
// JSON endpoint with the parameters as the query, whose reply is a JSON
// object with a non-empty "list" of records. The subclasses (the electricity
// requests) name the server method and the record class.
//
// One request at a time: a new query replaces both callbacks and cancels the
// one in flight silently, so only the last query's outcome is told, once.
// The object belongs to one screen; when it goes, its request is cancelled
// and nothing is called back. Main thread only; the callbacks run there.
class HttpModelObject : public net::HTTPRequestDelegate, public std::enable_shared_from_this<HttpModelObject> {
public:
    using Models = std::vector<std::shared_ptr<ModelObject>>;
    using CompletionBlock = std::function<void(const Models& models)>;
    using FailedBlock = std::function<void(const fnd::Error& error)>;
    using ModelFactory = std::function<std::shared_ptr<ModelObject>()>;

    // The domain of the errors about the reply itself (not JSON, no usable
    // "list"); their description is the whole reply text.
    static constexpr const char* kErrorDomain = "HttpModel";
    static constexpr double kTimeOutSeconds = 60;
    // What a value may not hold unescaped in the query, beyond what may not
    // stand in an address at all. "&" and "#" are among them so that a
    // typed value cannot add parameters or cut the query short.
    static constexpr std::string_view kEscapedInValues = ";/?@=$+{}<>,&#";

    enum class Prefixed { No, Yes };

    // A plain object: it sends nothing (getDataWithParameters does nothing).
    static std::shared_ptr<HttpModelObject> create();
    ~HttpModelObject() override;
    HttpModelObject(const HttpModelObject&) = delete;
    HttpModelObject& operator=(const HttpModelObject&) = delete;

    // The query of a subclass: its method and version added to a copy of
    // `parameters` (replacing any the caller gave). Here: nothing.
    virtual void getDataWithParameters(const base::Dictionary& parameters, CompletionBlock completion,
                                       FailedBlock failed);
    // Sends `parameters` as the query of a GET to the base address and path.
    void getResourceWithParameters(const base::Dictionary& parameters, CompletionBlock completion,
                                   FailedBlock failed);

    // `base` followed, when `parameters` has any, by "?" (when prefixed,
    // else "&") and "key=value" pairs joined by "&" in the map's order; keys
    // as they are, values escaped.
    std::string queryStringWithBase(const std::string& base, const base::Dictionary& parameters,
                                    Prefixed prefixed) const;
    // The value as UTF-8, percent-escaped: what may not stand in an address,
    // "%" and kEscapedInValues.
    static std::string encodeString(std::string_view text);

    // The server's JSON endpoint: the grid host's "/Json" unless replaced.
    static std::string baseURL();
    // Replaces it (nothing: back to the grid host's).
    static void setBaseURL(std::optional<std::string> address);

    // A new object of the class `Request` whose queries go to the base
    // address followed by `path`.
    template <class Request = HttpModelObject>
    static std::shared_ptr<Request> modelObjectFromPath(std::string path) {
        auto object = Request::create();
        object->setPath(std::move(path));
        return object;
    }

    const std::string& path() const { return path_; }
    void setPath(std::string path) { path_ = std::move(path); }
    // The request in flight, if any.
    const std::shared_ptr<net::HTTPRequest>& request() const { return request_; }
    // The callbacks of the last request; each is called once.
    const CompletionBlock& completionBlock() const { return completionBlock_; }
    const FailedBlock& failedBlock() const { return failedBlock_; }
    // What each element of a reply's list is turned into.
    const ModelFactory& listModelClass() const { return listModelClass_; }

    // net::HTTPRequestDelegate
    void requestFinished(net::HTTPRequest& request) override;
    void requestFailed(net::HTTPRequest& request) override;

protected:
    explicit HttpModelObject(ModelFactory listModelClass = {});

private:
    void fail(const fnd::Error& error);
    void cancelRequest();

    CompletionBlock completionBlock_;
    FailedBlock failedBlock_;
    std::shared_ptr<net::HTTPRequest> request_;
    std::string path_;
    ModelFactory listModelClass_;
};
