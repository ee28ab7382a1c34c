/*
 * Thin wrappers that turn a path or a full address into one request on QVHTTPRequestEngine. Each
 * body picks its host key, lets on() build the address where one is needed, decides whether common
 * parameters are added, and moves the callbacks into the engine. Where parameters are added, the
 * engine gets a pointer to a merged local copy; elsewhere it gets the caller's pointer as it came,
 * null included. The wrappers keep no state, and the QVRequestErrorModel arguments are not read.
 */
#include "app/network/QVHTTPDomain.h"

#include <string>

#include "app/network/CommonRequestParameters.h"
#include "app/network/QVHTTPRequestEngine.h"
#include "app/network/ServerSettings.h"

namespace {

// Base address and path joined as text, nothing between them.
std::string on(std::string_view hostKey, std::string_view path, std::string_view suffix = {}) {
    std::string address = ServerSettings::value(hostKey);
    // No slash is put in, so the path must bring its own: host "H", path "/wz/citys" and suffix
    // "?a=1" give "H/wz/citys?a=1".
    address += path;
    address += suffix;
    return address;
}

QVHTTPRequestEngine& engine() { return *QVHTTPRequestEngine::getInstance(); }

}  // namespace

// ---- new host -------------------------------------------------------------

void QVHTTPDomain_New::GET(std::string_view path, const base::Dictionary* parameters, QVSuccess success,
                           QVFailure failure) {
    // The device and user parameters are not added here. `sent` lives only until this method
    // returns, so the engine must have read or copied it by the time its GET returns.
    auto sent = CommonRequestParameters::withVersionAndPlatform(parameters);
    engine().GET(on(ServerSettings::kNewHost, path), &sent, std::move(success), std::move(failure));
}

void QVHTTPDomain_New::POST(std::string_view path, const base::Dictionary* parameters, QVSuccess success,
                            QVFailure failure) {
    // Adds all six common parameters but lets the caller's own values win, so a caller can choose
    // its "version" here and not through GET above.
    auto sent = CommonRequestParameters::addedWhenAbsent(parameters);
    engine().POST(on(ServerSettings::kNewHost, path), &sent, std::move(success), std::move(failure));
}

void QVHTTPDomain_New::POST(std::string_view path, const base::Dictionary* parameters, const QVRequestErrorModel&,
                            QVSuccess success, QVFailure failure) {
    // A null `parameters` still sends the six common values, as the merge then starts from an
    // empty dictionary.
    auto sent = CommonRequestParameters::addedWhenAbsent(parameters);
    engine().GET(on(ServerSettings::kOldHost, path), &sent, std::move(success), std::move(failure));
}

void QVHTTPDomain_New::IIIegalGet(std::string_view suffix, const base::Dictionary* parameters, QVSuccess success,
                                  QVFailure failure) {
    // This and the other provider calls down to trainServiceGet pass the caller's parameters on
    // untouched, so the user id and device data are not added for these hosts. The suffix follows
    // the fixed path directly and must bring any "/" or "?" it needs.
    engine().GET(on(ServerSettings::kProviderViolationHost, "/wz/citys", suffix), parameters, std::move(success),
                 std::move(failure));
}

void QVHTTPDomain_New::IIIegalResultGet(std::string_view suffix, const base::Dictionary* parameters,
                                        QVSuccess success, QVFailure failure) {
    engine().GET(on(ServerSettings::kProviderViolationHost, "/wz/query", suffix), parameters, std::move(success),
                 std::move(failure));
}

void QVHTTPDomain_New::planCityGet(std::string_view suffix, const base::Dictionary* parameters, QVSuccess success,
                                   QVFailure failure) {
    // Goes to the general provider host, unlike the three calls after it, whose "/flight" paths
    // belong to the flight host.
    engine().GET(on(ServerSettings::kProviderGeneralHost, "/plan/city", suffix), parameters, std::move(success),
                 std::move(failure));
}

void QVHTTPDomain_New::planNumberGet(std::string_view suffix, const base::Dictionary* parameters, QVSuccess success,
                                     QVFailure failure) {
    engine().GET(on(ServerSettings::kProviderFlightHost, "/flight/detr", suffix), parameters, std::move(success),
                 std::move(failure));
}

void QVHTTPDomain_New::planeCityGet(std::string_view suffix, const base::Dictionary* parameters, QVSuccess success,
                                    QVFailure failure) {
    engine().GET(on(ServerSettings::kProviderFlightHost, "/flight/wf", suffix), parameters, std::move(success),
                 std::move(failure));
}

void QVHTTPDomain_New::planLineGet(std::string_view suffix, const base::Dictionary* parameters, QVSuccess success,
                                   QVFailure failure) {
    engine().GET(on(ServerSettings::kProviderFlightHost, "/flight/sav", suffix), parameters, std::move(success),
                 std::move(failure));
}

void QVHTTPDomain_New::trainGet(std::string_view suffix, const base::Dictionary* parameters, QVSuccess success,
                                QVFailure failure) {
    engine().GET(on(ServerSettings::kProviderGeneralHost, "/train/yp", suffix), parameters, std::move(success),
                 std::move(failure));
}

void QVHTTPDomain_New::trainServiceGet(std::string_view suffix, const base::Dictionary* parameters,
                                       QVSuccess success, QVFailure failure) {
    engine().GET(on(ServerSettings::kProviderGeneralHost, "/train/dsd", suffix), parameters, std::move(success),
                 std::move(failure));
}

// ---- old host ---------------------------------------------------------------

void QVHTTPDomain_Content::GET(std::string_view path, const base::Dictionary* parameters, const QVRequestErrorModel&,
                               QVSuccess success, QVFailure failure) {
    engine().GET(on(ServerSettings::kOldHost, path), parameters, std::move(success), std::move(failure));
}

void QVHTTPDomain_Content::POST(std::string_view path, const base::Dictionary* parameters, const QVRequestErrorModel&,
                                QVSuccess success, QVFailure failure) {
    // Missing common parameters are filled in here, while GET above sends just what the caller
    // gave.
    auto sent = CommonRequestParameters::addedWhenAbsent(parameters);
    engine().GET(on(ServerSettings::kOldHost, path), &sent, std::move(success), std::move(failure));
}

void QVHTTPServerRequest_Url::GET(std::string_view address, const base::Dictionary* parameters,
                                  const QVRequestErrorModel&, QVSuccess success, QVFailure failure) {
    // The address reaches the engine as it stands, with no host put in front, so it has to be
    // complete.
    engine().GET(address, parameters, std::move(success), std::move(failure));
}

void QVHTTPServerRequest_Url::POST(std::string_view path, const base::Dictionary* parameters,
                                   const QVRequestErrorModel&, QVSuccess success, QVFailure failure) {
    // Here the text is a path again; a full address would end up behind the old host's own.
    engine().GET(on(ServerSettings::kOldHost, path), parameters, std::move(success), std::move(failure));
}

// ---- payment host -------------------------------------------------------------

void QVHTTPDomain_Pay::GET(std::string_view path, const base::Dictionary* parameters, QVSuccess success,
                           QVFailure failure) {
    // Neither payment call adds common parameters, so a caller that needs "version" or "platform"
    // sent must put them in itself.
    engine().GET(on(ServerSettings::kPayHost, path), parameters, std::move(success), std::move(failure));
}

void QVHTTPDomain_Pay::POST(std::string_view path, const base::Dictionary* parameters, QVSuccess success,
                            QVFailure failure) {
    engine().POST(on(ServerSettings::kPayHost, path), parameters, std::move(success), std::move(failure));
}
