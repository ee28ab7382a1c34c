/*
 * Builds an address, a header table and an encoded body for each back end, then posts them through
 * SynchronousPost on the calling thread. Plain form calls return the reply text directly, while
 * gzip calls pass through postForGunzippedText. The map calls share cityDataReply, which scrambles
 * the request and undoes the reply, and then pick their fields from the parsed result. Hosts and
 * the key come from ServerSettings on each call, and the taxi host also depends on a file in the
 * documents directory.
 */
#include "app/requests/HttpConnectModath.h"

#include "app/network/ServerSettings.h"
#include "app/requests/SynchronousPost.h"
#include "platform/base/Format.h"
#include "platform/base/Json.h"
#include "platform/foundation/SearchPaths.h"
#include "platform/foundation/PropertyList.h"
#include "platform/net/NetworkActivity.h"

namespace {

using Headers = net::HTTPHeaderFields;

// Returns a reference to a table that lives until the program ends, so callers may hold it for the
// whole post without copying.
const Headers& formHeaders() {
    static const Headers headers = {{"Content-Type", "application/x-www-form-urlencoded"}};
    return headers;
}
const Headers& formAcceptingJsonHeaders() {
    static const Headers headers = {{"Content-Type", "application/x-www-form-urlencoded"},
                                    {"Accept", "application/json"}};
    return headers;
}
// The city-data server takes its bodies as "text/html", compressed.
const Headers& cityDataHeaders() {
    // Accept-Encoding is set by hand here, and the callers that send this table inflate the reply
    // themselves through postForGunzippedText.
    static const Headers headers = {
        {"Content-Type", "text/html"}, {"Accept", "application/json"}, {"Accept-Encoding", "gzip"}};
    return headers;
}

// Callers append a path that begins with "/", so a setting that ended in "/" would give a doubled
// slash in the address.
std::string host(std::string_view role) { return ServerSettings::value(role); }

std::string cityDataKey() { return ServerSettings::value(ServerSettings::kCityDataScrambleKey); }

// Nothing comes back in two cases that the caller cannot tell apart: the post failed, or its reply
// did not inflate to text.
std::optional<std::string> postForGunzippedText(std::string_view address, const Headers& headers,
                                                std::optional<base::Data> body) {
    const auto reply = SynchronousPost::post(address, headers, std::move(body));
    if (!reply) return std::nullopt;
    return SynchronousPost::gunzippedText(*reply);
}

// Shows the status bar's activity indicator for the length of a call.
class ActivityIndicator {
public:
    ActivityIndicator() { net::NetworkActivity::setIndicatorVisible(net::Visible::Yes); }
    // Runs on every way out of the scope, an exception included, so the indicator is switched off
    // even when the post fails.
    ~ActivityIndicator() { net::NetworkActivity::setIndicatorVisible(net::Visible::No); }
    // A copy would run the destructor a second time and send two "No" calls for one "Yes".
    ActivityIndicator(const ActivityIndicator&) = delete;
    ActivityIndicator& operator=(const ActivityIndicator&) = delete;
};

// The three place texts of a reverse-geocoding item, when all are texts.
struct Place {
    // Copies rather than pointers into the reply, so a Place stays valid after the parsed reply is
    // gone.
    std::string dist, town, poi;
};
// All or nothing: one absent or non-text field drops the whole place. An empty text still counts
// as present, so dist "A", town "" and poi "C" make a valid place.
std::optional<Place> placeOf(const base::Value& reply) {
    const base::Dictionary* item = reply.findDictionary("item");
    if (item == nullptr) return std::nullopt;
    const std::string* dist = item->findString("dist");
    const std::string* town = item->findString("town");
    const std::string* poi = item->findString("poi");
    if (dist == nullptr || town == nullptr || poi == nullptr) return std::nullopt;
    return Place{*dist, *town, *poi};
}

// "tag" 1 of the documents' HOSTList.plist picks the taxi service's address.
bool taxiByAddress() {
    const std::string path =
        fnd::documentsDirectory() + "/" + std::string(HttpConnectModath::kHostListFile);
    // Read afresh on each call, so a changed file takes effect with the next taxi call. A file
    // that is missing or cannot be read as a dictionary selects the named host.
    const auto list = fnd::dictionaryWithContentsOfFile(path);
    return list && list->get("tag").intValue() == 1;
}

}  // namespace

std::optional<std::string> HttpConnectModath::sendHttpPostRequestWithURLB(std::string_view path,
                                                                         std::string_view postString) {
    // The "/g/" already ends in a slash, so the path comes without one: "list" gives host +
    // "/g/list". The host goes in as an argument, not as part of the format, so a percent sign in
    // it is not taken for a placeholder.
    return SynchronousPost::postForText(base::format("%@%@", host(ServerSettings::kSiblingApiHost) + "/g/", path),
                                        SynchronousPost::jsonHeaders(), SynchronousPost::formBody(postString));
}

std::optional<std::string> HttpConnectModath::sendHttPostRequestWithU(std::string_view path,
                                                                     std::string_view postString) {
    // No slash is added after ".asmx", so the path has to bring its own: "/Send" gives
    // ".../posttvtuan.asmx/Send".
    return SynchronousPost::postForText(
        base::format("%@%@", host(ServerSettings::kMakerWebServiceHost) + "/service/posttvtuan.asmx", path),
        formAcceptingJsonHeaders(), SynchronousPost::formBody(postString));
}

std::optional<std::string> HttpConnectModath::sendHttpPostRequestWithURL(std::string_view address,
                                                                        std::string_view postString) {
    // Must be a named local: it then lives until the blocking post has returned. An unnamed
    // temporary would be destroyed at the end of this line, before the post starts.
    ActivityIndicator indicator;
    return SynchronousPost::postForText(address, formHeaders(), SynchronousPost::formBody(postString));
}

std::optional<std::string> HttpConnectModath::sendHttpPostRequestWithURLSubWay(std::string_view address,
                                                                              std::string_view postString) {
    // The same request as sendHttpPostRequestWithURL, but without the activity indicator.
    return SynchronousPost::postForText(address, formHeaders(), SynchronousPost::formBody(postString));
}

std::optional<std::string> HttpConnectModath::sendHttpPostRequestWithURLToupiao(std::string_view address,
                                                                               std::string_view postString) {
    return SynchronousPost::postForText(address, formHeaders(), SynchronousPost::formBody(postString));
}

std::optional<std::string> HttpConnectModath::sendHttpPostRequestWithURLCar(std::string_view address,
                                                                           std::string_view postString) {
    // The order counts as placed once the server has taken it (status 200);
    // what its reply says is not read.
    if (!SynchronousPost::post(address, formHeaders(), SynchronousPost::formBody(postString))) return std::nullopt;
    return std::string(kCarSuccessText);
}

// The address or named host is chosen anew for each call. The reply stays as bytes, so decoding is
// left to the caller.
std::optional<base::Data> HttpConnectModath::getResultData(std::string_view method, std::string_view postString) {
    const std::string base =
        host(taxiByAddress() ? ServerSettings::kTaxiAddressHost : ServerSettings::kTaxiNamedHost);
    return SynchronousPost::post(base::format("%@%@", base + "/Communicate.asmx/", method),
                                 formAcceptingJsonHeaders(), SynchronousPost::formBody(postString));
}

// The two kinds of failure stay apart on purpose: nothing means no usable text arrived, a null
// Value means text arrived but could not be unscrambled or parsed. sendHttPostRequestWithTuBa
// relies on this to choose between returning nothing and returning the failure text.
std::optional<base::Value> HttpConnectModath::cityDataReply(std::string_view method, const base::Dictionary& body) {
    // Fetched once, so the request and its reply are handled with the same key.
    const std::string key = cityDataKey();
    const auto text = postForGunzippedText(host(ServerSettings::kCityDataHost) + "/api/map/map/" + std::string(method),
                                           cityDataHeaders(), SynchronousPost::scrambledJsonBody(body, key));
    if (!text) return std::nullopt;
    // The order is fixed: the reply has been inflated above, is unscrambled here, and only then is
    // it JSON that can be parsed.
    const auto json = SynchronousPost::unscrambledText(*text, key);
    if (!json) return base::Value();
    return base::json::parse(*json).value_or(base::Value());
}

// Nothing covers a failed post, an unreadable reply, a missing "item" and a missing "lonlat"
// alike. The value found is returned whatever its type, so callers have to check it.
std::optional<base::Value> HttpConnectModath::sendHttPostRequestWithTest(std::string_view method,
                                                                        const base::Dictionary& body) {
    const auto reply = cityDataReply(method, body);
    if (!reply) return std::nullopt;
    const base::Dictionary* item = reply->findDictionary("item");
    const base::Value* lonlat = item != nullptr ? item->find("lonlat") : nullptr;
    if (lonlat == nullptr) return std::nullopt;
    return *lonlat;
}

// Sends plain form text and returns the reply without inflating it. sendHttPostRequestWithUBike
// uses the same path prefix but compresses its JSON body and inflates the reply, so the two are
// not interchangeable.
std::optional<std::string> HttpConnectModath::sendHttpPostRequestWithURLBike(std::string_view path,
                                                                             std::string_view postString) {
    static const Headers headers = {{"Content-Type", "text/html"}};
    return SynchronousPost::postForText(host(ServerSettings::kCityDataHost) + "/api/bike/" + std::string(path),
                                        headers, SynchronousPost::formBody(postString));
}

std::optional<std::string> HttpConnectModath::sendHttPostRequestWithUBike(std::string_view path,
                                                                         const base::Dictionary& body) {
    return postForGunzippedText(host(ServerSettings::kCityDataHost) + "/api/bike/" + std::string(path),
                                cityDataHeaders(), SynchronousPost::gzipJsonBody(body));
}

void HttpConnectModath::sendHttPostRequestWithStatistics(const base::Dictionary& body) {
    static const Headers headers = {{"Content-Type", "text/html"}, {"Accept", "application/json"}};
    // The result is dropped, yet the post still holds the calling thread until it ends, so this
    // also belongs on a worker thread.
    SynchronousPost::post(host(ServerSettings::kCityDataHost) + "/api/statistic/home/writelog", headers,
                          SynchronousPost::gzipJsonBody(body));
}

std::optional<std::string> HttpConnectModath::sendPostImage(std::string_view address, const base::Dictionary& body) {
    static const Headers headers = {{"Content-Type", "text/html"}};
    return postForGunzippedText(address, headers, SynchronousPost::gzipJsonBody(body));
}

// With dist "A", town "B" and poi "C" the result is "ABC". A caller that must tell a place from a
// failure has to compare with kLocateFailedText, since both come back as ordinary text.
std::optional<std::string> HttpConnectModath::sendHttPostRequestWithTuBa(std::string_view method,
                                                                        const base::Dictionary& body) {
    const auto reply = cityDataReply(method, body);
    if (!reply) return std::nullopt;
    const auto place = placeOf(*reply);
    if (!place) return std::string(kLocateFailedText);
    return base::format("%@%@%@", place->dist, place->town, place->poi);
}

// With dist "A", town "B" and poi "C", "usered" is "ABC", "display" is "AC" and "dist" is "A".
// Unlike the text variant, a missing place gives nothing here, just as a failed post does.
std::optional<base::Dictionary> HttpConnectModath::sendHttPostRequestDicWithTuBa(std::string_view method,
                                                                                const base::Dictionary& body) {
    const auto reply = cityDataReply(method, body);
    if (!reply) return std::nullopt;
    const auto place = placeOf(*reply);
    if (!place) return std::nullopt;
    base::Dictionary result;
    result.set("usered", base::format("%@%@%@", place->dist, place->town, place->poi));
    result.set("display", base::format("%@%@", place->dist, place->poi));
    result.set("dist", place->dist);
    return result;
}

std::optional<std::string> HttpConnectModath::sendHttpPostRequestWithViolation(std::string_view address,
                                                                              const base::Dictionary& body) {
    return SynchronousPost::postForText(address, SynchronousPost::jsonHeaders(), SynchronousPost::jsonBody(body));
}

// Only the request uses the city-data key; unlike in cityDataReply, the reply is neither inflated
// nor unscrambled here.
std::optional<std::string> HttpConnectModath::sendPostRequestWithViolationEncryption(std::string_view address,
                                                                                    const base::Dictionary& body) {
    return SynchronousPost::postForText(address, SynchronousPost::jsonHeaders(),
                                        SynchronousPost::scrambledJsonBody(body, cityDataKey()));
}
