#pragma once

// The host wrappers: class methods that put the host of one back end before a
// path, add the common parameters where their rule says so, and send through
// the shared engine's GET or POST. They return nothing: the outcome comes
// only through the callbacks. The request-error model is accepted for the
// error view and does not change the request.

#include <memory>
#include <string_view>

#include "app/network/QVHTTPRequestOperation.h"
#include "app/network/RequestParameterModel.h"
#include "platform/base/Value.h"

using QVSuccess = QVHTTPRequestOperation::Success;
using QVFailure = QVHTTPRequestOperation::Failure;
using QVRequestErrorModel = std::shared_ptr<RequestParameterModel>;

// The new API host.
class QVHTTPDomain_New {
public:
    // GET with "version" and "platform" always set (a caller's value for
    // either is replaced), no other common parameter.
    static void GET(std::string_view path, const base::Dictionary* parameters, QVSuccess success, QVFailure failure);
    // POST (JSON body) with all six common parameters where absent.
    static void POST(std::string_view path, const base::Dictionary* parameters, QVSuccess success, QVFailure failure);
    // Named POST, sent as a GET to the OLD host with all six common
    // parameters where absent (in the query).
    static void POST(std::string_view path, const base::Dictionary* parameters, const QVRequestErrorModel& errorModel,
                     QVSuccess success, QVFailure failure);

    // The data provider's endpoints: the fixed path followed by `suffix`, the
    // caller's parameters only (their access key among them).
    static void IIIegalGet(std::string_view suffix, const base::Dictionary* parameters, QVSuccess success,
                           QVFailure failure);
    static void IIIegalResultGet(std::string_view suffix, const base::Dictionary* parameters, QVSuccess success,
                                 QVFailure failure);
    static void planCityGet(std::string_view suffix, const base::Dictionary* parameters, QVSuccess success,
                            QVFailure failure);
    static void planNumberGet(std::string_view suffix, const base::Dictionary* parameters, QVSuccess success,
                              QVFailure failure);
    static void planeCityGet(std::string_view suffix, const base::Dictionary* parameters, QVSuccess success,
                             QVFailure failure);
    static void planLineGet(std::string_view suffix, const base::Dictionary* parameters, QVSuccess success,
                            QVFailure failure);
    static void trainGet(std::string_view suffix, const base::Dictionary* parameters, QVSuccess success,
                         QVFailure failure);
    static void trainServiceGet(std::string_view suffix, const base::Dictionary* parameters, QVSuccess success,
                                QVFailure failure);
};

// The old API host.
class QVHTTPDomain_Content {
public:
    // GET with the caller's parameters.
    static void GET(std::string_view path, const base::Dictionary* parameters, const QVRequestErrorModel& errorModel,
                    QVSuccess success, QVFailure failure);
    // Named POST, sent as a GET with all six common parameters where absent.
    static void POST(std::string_view path, const base::Dictionary* parameters, const QVRequestErrorModel& errorModel,
                     QVSuccess success, QVFailure failure);
};

class QVHTTPServerRequest_Url {
public:
    // GET of a full address with the caller's parameters.
    static void GET(std::string_view address, const base::Dictionary* parameters, const QVRequestErrorModel& errorModel,
                    QVSuccess success, QVFailure failure);
    // Named POST, sent as a GET to the old host with the caller's parameters.
    static void POST(std::string_view path, const base::Dictionary* parameters, const QVRequestErrorModel& errorModel,
                     QVSuccess success, QVFailure failure);
};

// The payment host; the caller's parameters only.
class QVHTTPDomain_Pay {
public:
    static void GET(std::string_view path, const base::Dictionary* parameters, QVSuccess success, QVFailure failure);
    static void POST(std::string_view path, const base::Dictionary* parameters, QVSuccess success, QVFailure failure);
};

// Hosts without a server: these send nothing and call neither callback. No
// screen of the application calls them; they stay so that nothing waits on a
// request that cannot be made.
class QVHTTPDomain_Violation {
public:
    static void GET(std::string_view, const base::Dictionary*, const QVRequestErrorModel&, QVSuccess, QVFailure) {}
    static void POST(std::string_view, const base::Dictionary*, const QVRequestErrorModel&, QVSuccess, QVFailure) {}
};
class QVHTTPDomain_Disclose {
public:
    static void GET(std::string_view, const base::Dictionary*, const QVRequestErrorModel&, QVSuccess, QVFailure) {}
    static void POST(std::string_view, const base::Dictionary*, const QVRequestErrorModel&, QVSuccess, QVFailure) {}
};
class QVHTTPDomain_Traffic {
public:
    static void GET(std::string_view, const base::Dictionary*, const QVRequestErrorModel&, QVSuccess, QVFailure) {}
    static void POST(std::string_view, const base::Dictionary*, const QVRequestErrorModel&, QVSuccess, QVFailure) {}
};
class QVHTTPDomain_Book {
public:
    static void GET(std::string_view, const base::Dictionary*, const QVRequestErrorModel&, QVSuccess, QVFailure) {}
    static void POST(std::string_view, const base::Dictionary*, const QVRequestErrorModel&, QVSuccess, QVFailure) {}
};
