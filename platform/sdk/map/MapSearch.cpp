/*
 * Answers route, place, bus line and reverse geocoding searches from a table in memory. A search
 * object checks its arguments, logs the call, takes the answer from the shared table on the
 * calling thread and posts it to the main loop for its delegate. The table is filled from the
 * bundle's data file at the first query, unless data was put in earlier. Transit queries with no
 * stored answer are planned from the bus lines. Table access is guarded by mutex_, and answers are
 * returned as copies.
 */
#include "platform/sdk/map/MapSearch.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <optional>

#include "platform/base/Format.h"
#include "platform/base/Guard.h"
#include "platform/base/Json.h"
#include "platform/foundation/FileManager.h"
#include "platform/runloop/RunLoop.h"
#include "platform/sdk/StandInLog.h"
#include "platform/sdk/map/MapBundle.h"

namespace sdk {

namespace {

constexpr const char* kSearchDataFile = "search.json";

// A field that is not found reads as an empty string, so incomplete entries still load.
std::string text(const base::Value& v, std::string_view key) {
    const std::string* s = v.findString(key);
    return s ? *s : std::string();
}

// Expects [latitude, longitude] in that order. A value that is not a two-element array gives a
// default coordinate, and an element that is not a number counts as 0.
LocationCoordinate2D coordinateOf(const base::Value& v) {
    const base::Array* pair = v.asArray();
    if (!pair || pair->size() != 2) return {};
    return {(*pair)[0].asDouble().value_or(0), (*pair)[1].asDouble().value_or(0)};
}

std::vector<MapPoint> mapPointsOf(const base::Value& v) {
    std::vector<MapPoint> points;
    if (const base::Array* list = v.asArray()) {
        // A malformed entry still adds a point, so the result has as many points as the list has
        // entries.
        for (const auto& c : *list) points.push_back(mapPointForCoordinate(coordinateOf(c)));
    }
    return points;
}

SearchErrorCode errorOf(const base::Value& v) {
    // The file stores the enumerator's number, 0 when absent, so renumbering SearchErrorCode would
    // change what existing data means.
    return static_cast<SearchErrorCode>(v.findInt("error").value_or(0));
}

// Reads walking and transit entries alike. Distances and durations are taken from the data as
// given, not worked out from the steps or points.
RouteResult routeResultOf(const base::Value& v) {
    RouteResult result;
    result.error = errorOf(v);
    if (const base::Array* routes = v.findArray("routes")) {
        for (const auto& r : *routes) {
            RouteLine line;
            line.starting = coordinateOf(r.get("starting"));
            line.terminal = coordinateOf(r.get("terminal"));
            line.distance = static_cast<int>(r.findInt("distance").value_or(0));
            line.duration = static_cast<int>(r.findInt("duration").value_or(0));
            if (const base::Array* steps = r.findArray("steps")) {
                for (const auto& s : *steps) {
                    // Filled by position: instruction, entrance, exit, direction, points.
                    // Reordering RouteStep's fields would break this.
                    line.steps.push_back({text(s, "instruction"), coordinateOf(s.get("entrance")),
                                          coordinateOf(s.get("exit")),
                                          static_cast<int>(s.findInt("direction").value_or(0)),
                                          mapPointsOf(s.get("points"))});
                }
            }
            result.routes.push_back(std::move(line));
        }
    }
    return result;
}

PoiInfo poiOf(const base::Value& v) {
    // Also filled by position; the first five fields are all strings, so swapping two of them in
    // PoiInfo would still compile and mix up the values.
    return {text(v, "name"),  text(v, "uid"),
            text(v, "address"), text(v, "city"),
            text(v, "phone"), static_cast<PoiKind>(v.findInt("kind").value_or(0)),
            coordinateOf(v.get("location"))};
}

bool contains(const std::string& haystack, const std::string& needle) {
    // An empty needle is found in every string, so callers must rule it out where that matters.
    return haystack.find(needle) != std::string::npos;
}

// Stored routes are matched by name alone. A node given only by its point has an empty key, and
// its point plays no part in the lookup.
std::string nodeKey(const PlanNode& node) { return node.name; }

// ---- transit planning on the known bus lines ----

constexpr double kEarthRadiusMetres = 6371000;
// These speeds only turn planned distances into durations: 600 m of riding takes 100 s, as does
// 120 m of walking.
constexpr double kRideMetresPerSecond = 6;
constexpr double kWalkMetresPerSecond = 1.2;
// An end this close to its station needs no walk.
constexpr double kNoWalkMetres = 50;

// Great-circle distance by the haversine formula. One degree of latitude comes to about 111195 m.
double metresBetween(LocationCoordinate2D a, LocationCoordinate2D b) {
    constexpr double kRadians = 3.14159265358979323846 / 180;
    const double dLat = (b.latitude - a.latitude) * kRadians;
    const double dLng = (b.longitude - a.longitude) * kRadians;
    const double h = std::sin(dLat / 2) * std::sin(dLat / 2) + std::cos(a.latitude * kRadians) *
                                                                 std::cos(b.latitude * kRadians) *
                                                                 std::sin(dLng / 2) * std::sin(dLng / 2);
    // Rounding can push the root slightly above 1, where asin would return NaN; std::min prevents
    // that.
    return 2 * kEarthRadiusMetres * std::asin(std::min(1.0, std::sqrt(h)));
}

// The station of the line an end names, else the nearest one within reach
// of its point.
std::optional<std::size_t> stationOfEnd(const BusLineResult& line, const PlanNode& end) {
    // A name match beats distance and the first matching station wins. The end's name has to
    // contain the title, so "鼓楼站" matches a station titled "鼓楼". Untitled stations are skipped, as
    // an empty title would match every name.
    for (std::size_t i = 0; i < line.stations.size(); ++i) {
        if (!line.stations[i].title.empty() && contains(end.name, line.stations[i].title)) return i;
    }
    if (!end.pt) return std::nullopt;
    std::optional<std::size_t> nearest;
    // Starting from the reach makes it the limit: a station farther away can't be chosen, while
    // one exactly at the limit can. At equal distances the later station wins.
    double best = SearchTable::kStationReach;
    for (std::size_t i = 0; i < line.stations.size(); ++i) {
        const double metres = metresBetween(*end.pt, line.stations[i].location);
        if (metres <= best) {
            best = metres;
            nearest = i;
        }
    }
    return nearest;
}

// "801路(鼓楼-火车站)" is ridden as "801路".
std::string rideName(const std::string& lineName) {
    const auto bracket = lineName.find('(');
    return bracket == std::string::npos ? lineName : lineName.substr(0, bracket);
}

// Sets metres only when a walk is returned, so the caller may read it only then. The limit applies
// to the unrounded distance: 49.9 m gives no step, 50 m gives one.
std::optional<RouteStep> walkStep(LocationCoordinate2D from, LocationCoordinate2D to, const std::string& place,
                                  int& metres) {
    const double distance = metresBetween(from, to);
    if (distance < kNoWalkMetres) return std::nullopt;
    metres = static_cast<int>(std::lround(distance));
    return RouteStep{base::format("步行%d米到达%@", metres, place), from, to, 0,
                     {mapPointForCoordinate(from), mapPointForCoordinate(to)}};
}

// The ride on the line between the ends, with the walks, when it stops at
// both.
std::optional<RouteLine> rideBetween(const BusLineResult& line, const PlanNode& from, const PlanNode& to) {
    const auto board = stationOfEnd(line, from);
    const auto alight = stationOfEnd(line, to);
    // Boarding and alighting at the same station leaves nothing to ride, so the line offers no
    // route.
    if (!board || !alight || *board == *alight) return std::nullopt;
    const BusStation& boarding = line.stations[*board];
    const BusStation& alighting = line.stations[*alight];
    RouteLine route;
    // An end without a point is placed at its station. The walk there is then 0 m, and walkStep
    // leaves it out.
    route.starting = from.pt.value_or(boarding.location);
    route.terminal = to.pt.value_or(alighting.location);
    double seconds = 0;
    int walked = 0;
    if (auto walk = walkStep(route.starting, boarding.location, boarding.title + "站", walked)) {
        route.steps.push_back(*walk);
        route.distance += walked;
        seconds += walked / kWalkMetresPerSecond;
    }
    RouteStep ride;
    ride.entrance = boarding.location;
    ride.exit = alighting.location;
    // A line can be ridden in either direction. Boarding at index 5 and alighting at 2 gives step
    // −1 and visits 5, 4, 3, 2.
    const long step = *alight > *board ? 1 : -1;
    double rideMetres = 0;
    // The exit test sits in the body so that the alighting station is added before the loop ends.
    // Both indices are valid and step points towards the second, so the index stays in range. It
    // is signed because it may count down.
    for (long i = static_cast<long>(*board);; i += step) {
        const BusStation& station = line.stations[static_cast<std::size_t>(i)];
        // The boarding station has no leg behind it. Later ones add the straight distance from the
        // station just passed; the line's own points are not used.
        if (!ride.points.empty()) {
            rideMetres += metresBetween(line.stations[static_cast<std::size_t>(i - step)].location, station.location);
        }
        ride.points.push_back(mapPointForCoordinate(station.location));
        if (i == static_cast<long>(*alight)) break;
    }
    // Counts the alighting station but not the boarding one: from index 5 to 2 is 3 stops.
    const long stops = std::labs(static_cast<long>(*alight) - static_cast<long>(*board));
    ride.instruction = base::format("乘坐%@经过%ld站到达%@", rideName(line.busLineName), stops, alighting.title);
    route.steps.push_back(std::move(ride));
    route.distance += static_cast<int>(std::lround(rideMetres));
    seconds += rideMetres / kRideMetresPerSecond;
    // An end given only by its point has no name, so the instruction calls it "终点" (the
    // destination).
    if (auto walk = walkStep(alighting.location, route.terminal, to.name.empty() ? "终点" : to.name, walked)) {
        route.steps.push_back(*walk);
        route.distance += walked;
        seconds += walked / kWalkMetresPerSecond;
    }
    // Seconds are added up as a double and rounded once. A 120 m walk and a 3000 m ride give 100 +
    // 500 = 600 s.
    route.duration = static_cast<int>(std::lround(seconds));
    return route;
}

// Either part will do: stored routes are looked up by the name, and planning can use the name or
// the point.
bool nodeIsUsable(const PlanNode& node) { return !node.name.empty() || node.pt.has_value(); }

// Answers on the main loop, to the search's delegate at that time.
template <class Search, class Result, class Deliver>
void answerOnMainLoop(const std::shared_ptr<Search>& search, Result result, Deliver deliver) {
    // A weak pointer keeps a pending answer from extending the search's life, so the owner has to
    // hold the search until the answer arrives. The result travels inside the task, and later
    // changes to the table don't affect it.
    std::weak_ptr<Search> weak = search;
    rt::postToMainLoop(base::guard(weak, [result = std::move(result), deliver](Search& s) {
        if (auto d = s.delegate()) deliver(*d, s, result);
    }));
}

}  // namespace

// --- SearchTable --------------------------------------------------------

SearchTable& SearchTable::shared() {
    // Created at first use and not deleted, so it is still there for calls made during static
    // destruction.
    static SearchTable* table = new SearchTable();
    return *table;
}

void SearchTable::resetForTesting() {
    std::lock_guard lock(mutex_);
    // Marked as read rather than unread, so that the next query finds an empty table instead of
    // loading the bundle's file.
    bundleRead_ = true;
    walking_.clear();
    transit_.clear();
    pois_.clear();
    busLines_.clear();
    places_.clear();
}

// Queries call this before taking the lock themselves. The mutex is still held when loadFile locks
// it again, which requires mutex_ to be recursive.
void SearchTable::loadBundleFileOnce() {
    std::lock_guard lock(mutex_);
    if (bundleRead_) return;
    // Set before the attempt, so a missing or unreadable file is not tried again at each query.
    bundleRead_ = true;
    if (auto path = mapBundleFilePath(kSearchDataFile)) loadFile(*path);
}

// Reading and parsing come before the table is touched, so a failure leaves it as it was. A
// successful load adds to the existing entries and does not replace them.
bool SearchTable::loadFile(const std::string& path) {
    auto bytes = fnd::dataWithContentsOfFile(path);
    if (!bytes) return false;
    auto root = base::json::parse(*bytes);
    if (!root || !root->isDictionary()) return false;
    std::lock_guard lock(mutex_);
    bundleRead_ = true;
    if (const base::Array* list = root->findArray("walking")) {
        // The empty first field is the city, which walkingRoute does not compare.
        for (const auto& r : *list) walking_.push_back({{}, text(r, "from"), text(r, "to"), routeResultOf(r)});
    }
    if (const base::Array* list = root->findArray("transit")) {
        for (const auto& r : *list) {
            transit_.push_back({text(r, "city"), text(r, "from"), text(r, "to"), routeResultOf(r)});
        }
    }
    if (const base::Array* list = root->findArray("pois")) {
        for (const auto& p : *list) pois_.emplace_back(text(p, "city"), poiOf(p));
    }
    if (const base::Array* list = root->findArray("busLines")) {
        for (const auto& l : *list) {
            BusLineResult line;
            // Stored lines are returned whole as query answers, so the success code has to be
            // stored with them.
            line.error = SearchErrorCode::NoError;
            line.uid = text(l, "uid");
            line.busLineName = text(l, "name");
            line.busCompany = text(l, "company");
            line.startTime = text(l, "startTime");
            line.endTime = text(l, "endTime");
            if (const base::Array* stations = l.findArray("stations")) {
                for (const auto& s : *stations) line.stations.push_back({text(s, "title"), coordinateOf(s.get("location"))});
            }
            line.points = mapPointsOf(l.get("points"));
            busLines_.push_back(std::move(line));
        }
    }
    if (const base::Array* list = root->findArray("places")) {
        for (const auto& p : *list) {
            ReverseGeoCodeResult place;
            place.error = SearchErrorCode::NoError;
            place.location = coordinateOf(p.get("location"));
            place.address = text(p, "address");
            place.addressDetail = {text(p, "province"), text(p, "city"), text(p, "district"), text(p, "streetName"),
                                   text(p, "streetNumber")};
            if (const base::Array* nearby = p.findArray("pois")) {
                for (const auto& n : *nearby) place.poiList.push_back(poiOf(n));
            }
            places_.push_back(std::move(place));
        }
    }
    return true;
}

// Like the other setters, marks the bundle's file as read. Data set before the first query
// therefore keeps the file out altogether, while data set after it joins what was loaded.
void SearchTable::setWalkingRoute(const std::string& from, const std::string& to, RouteResult result) {
    std::lock_guard lock(mutex_);
    bundleRead_ = true;
    walking_.push_back({{}, from, to, std::move(result)});
}

// A second answer for the same city and ends is appended; the older one stays but is hidden, as
// lookups run from the back.
void SearchTable::setTransitRoute(const std::string& city, const std::string& from, const std::string& to,
                                  RouteResult result) {
    std::lock_guard lock(mutex_);
    bundleRead_ = true;
    transit_.push_back({city, from, to, std::move(result)});
}

void SearchTable::addPoi(const std::string& city, PoiInfo poi) {
    std::lock_guard lock(mutex_);
    bundleRead_ = true;
    pois_.emplace_back(city, std::move(poi));
}

void SearchTable::setBusLine(BusLineResult line) {
    std::lock_guard lock(mutex_);
    bundleRead_ = true;
    busLines_.push_back(std::move(line));
}

void SearchTable::addPlace(ReverseGeoCodeResult place) {
    std::lock_guard lock(mutex_);
    bundleRead_ = true;
    places_.push_back(std::move(place));
}

RouteResult SearchTable::walkingRoute(const PlanNode& from, const PlanNode& to) {
    loadBundleFileOnce();
    std::lock_guard lock(mutex_);
    // The latest answer for the pair wins.
    for (auto it = walking_.rbegin(); it != walking_.rend(); ++it) {
        if (it->from == nodeKey(from) && it->to == nodeKey(to)) return it->result;
    }
    // Walking routes are not planned, so an unknown pair gets a default result.
    return {};
}

// A stored answer takes precedence over planning. The city must match for stored answers but has
// no influence on planned ones.
RouteResult SearchTable::transitRoute(const std::string& city, const PlanNode& from, const PlanNode& to) {
    loadBundleFileOnce();
    std::lock_guard lock(mutex_);
    for (auto it = transit_.rbegin(); it != transit_.rend(); ++it) {
        if (it->city == city && it->from == nodeKey(from) && it->to == nodeKey(to)) return it->result;
    }
    RouteResult planned;
    // Each line is tried alone and gives at most one route, so a planned trip has no change of
    // line.
    for (const auto& line : busLines_) {
        if (auto route = rideBetween(line, from, to)) planned.routes.push_back(std::move(*route));
    }
    // Shortest first, walks included. The stable sort keeps lines of equal distance in table
    // order.
    std::stable_sort(planned.routes.begin(), planned.routes.end(),
                     [](const RouteLine& a, const RouteLine& b) { return a.distance < b.distance; });
    planned.error = planned.routes.empty() ? SearchErrorCode::ResultNotFound : SearchErrorCode::NoError;
    return planned;
}

PoiResult SearchTable::poiSearch(const PoiCitySearchOption& option) {
    loadBundleFileOnce();
    std::lock_guard lock(mutex_);
    std::vector<PoiInfo> found;
    for (const auto& [city, poi] : pois_) {
        // The city must match exactly, while the keyword may appear anywhere in the name or
        // address. All matches are gathered first because the totals below cover every page.
        if (city == option.city && (contains(poi.name, option.keyword) || contains(poi.address, option.keyword))) {
            found.push_back(poi);
        }
    }
    PoiResult result;
    result.totalPoiNum = static_cast<int>(found.size());
    result.pageIndex = option.pageIndex;
    const int capacity = std::max(1, option.pageCapacity);
    // Rounds up: 21 matches at 10 a page make 3 pages. Page index 2 then starts at entry 20 and
    // holds one entry.
    result.pageNum = (result.totalPoiNum + capacity - 1) / capacity;
    // Pages count from 0. A negative index is served as page 0, although pageIndex still reports
    // the number asked for.
    const std::size_t first = static_cast<std::size_t>(std::max(0, option.pageIndex)) * capacity;
    for (std::size_t i = first; i < found.size() && i < first + capacity; ++i) result.poiInfoList.push_back(found[i]);
    result.currPoiNum = static_cast<int>(result.poiInfoList.size());
    // Depends on this page, not on the total: a page past the end reports ResultNotFound even
    // though totalPoiNum is above zero.
    result.error = result.poiInfoList.empty() ? SearchErrorCode::ResultNotFound : SearchErrorCode::NoError;
    return result;
}

// The city is left unnamed because lines are found by uid alone. With duplicate uids the earliest
// entry is returned.
BusLineResult SearchTable::busLine(const std::string&, const std::string& uid) {
    loadBundleFileOnce();
    std::lock_guard lock(mutex_);
    for (const auto& line : busLines_) {
        if (line.uid == uid) return line;
    }
    BusLineResult none;
    // Carries the requested uid even on a miss, so the receiver can tell which query it answers.
    none.uid = uid;
    return none;
}

// There is no distance limit: once the table has a place, the nearest one answers however far away
// it is. An empty table gives a default result.
ReverseGeoCodeResult SearchTable::reverseGeoCode(LocationCoordinate2D location) {
    loadBundleFileOnce();
    std::lock_guard lock(mutex_);
    const ReverseGeoCodeResult* nearest = nullptr;
    double best = 0;
    for (const auto& place : places_) {
        const double dLat = place.location.latitude - location.latitude;
        const double dLng = place.location.longitude - location.longitude;
        // Squared degrees are enough for comparing, so no root is taken. On a tie the earlier
        // place stays.
        const double d = dLat * dLat + dLng * dLng;
        if (!nearest || d < best) {
            nearest = &place;
            best = d;
        }
    }
    ReverseGeoCodeResult result = nearest ? *nearest : ReverseGeoCodeResult{};
    // Replaces the stored place's position with the one asked about; address and nearby places
    // remain the stored ones.
    result.location = location;
    return result;
}

// --- the searches -------------------------------------------------------

std::shared_ptr<RouteSearch> RouteSearch::create() { return std::shared_ptr<RouteSearch>(new RouteSearch()); }

// True promises only that an answer was posted, not that a route was found; that is told by the
// error passed to the delegate. False means nothing was logged or posted.
bool RouteSearch::walkingSearch(const PlanNode& from, const PlanNode& to) {
    if (!nodeIsUsable(from) || !nodeIsUsable(to)) return false;
    StandInLog::shared().record("map", "walkingSearch", base::Dictionary{{"from", from.name}, {"to", to.name},
                                                                         {"city", from.cityName}});
    answerOnMainLoop(shared_from_this(), SearchTable::shared().walkingRoute(from, to),
                     [](RouteSearchDelegate& d, RouteSearch& s, const RouteResult& r) {
                         d.onGetWalkingRouteResult(s, r, r.error);
                     });
    return true;
}

bool RouteSearch::transitSearch(const std::string& city, const PlanNode& from, const PlanNode& to) {
    if (!nodeIsUsable(from) || !nodeIsUsable(to)) return false;
    StandInLog::shared().record("map", "transitSearch", base::Dictionary{{"from", from.name}, {"to", to.name},
                                                                         {"city", city}});
    answerOnMainLoop(shared_from_this(), SearchTable::shared().transitRoute(city, from, to),
                     [](RouteSearchDelegate& d, RouteSearch& s, const RouteResult& r) {
                         d.onGetTransitRouteResult(s, r, r.error);
                     });
    return true;
}

// The searches call shared_from_this(), which needs an object already owned by a shared_ptr, as
// create() provides.
std::shared_ptr<PoiSearch> PoiSearch::create() { return std::shared_ptr<PoiSearch>(new PoiSearch()); }

bool PoiSearch::poiSearchInCity(const PoiCitySearchOption& option) {
    // An empty keyword would match every place in the city, so it is refused here, as is a page
    // without room for an entry.
    if (option.city.empty() || option.keyword.empty() || option.pageCapacity < 1) return false;
    StandInLog::shared().record("map", "poiSearchInCity",
                                base::Dictionary{{"city", option.city}, {"keyword", option.keyword},
                                                 {"pageIndex", option.pageIndex}, {"pageCapacity", option.pageCapacity}});
    answerOnMainLoop(shared_from_this(), SearchTable::shared().poiSearch(option),
                     [](PoiSearchDelegate& d, PoiSearch& s, const PoiResult& r) { d.onGetPoiResult(s, r, r.error); });
    return true;
}

std::shared_ptr<BusLineSearch> BusLineSearch::create() {
    return std::shared_ptr<BusLineSearch>(new BusLineSearch());
}

bool BusLineSearch::busLineSearch(const std::string& city, const std::string& uid) {
    // Only the uid is required; the city is logged but does not affect the answer.
    if (uid.empty()) return false;
    StandInLog::shared().record("map", "busLineSearch", base::Dictionary{{"city", city}, {"uid", uid}});
    answerOnMainLoop(shared_from_this(), SearchTable::shared().busLine(city, uid),
                     [](BusLineSearchDelegate& d, BusLineSearch& s, const BusLineResult& r) {
                         d.onGetBusDetailResult(s, r, r.error);
                     });
    return true;
}

std::shared_ptr<GeoCodeSearch> GeoCodeSearch::create() {
    return std::shared_ptr<GeoCodeSearch>(new GeoCodeSearch());
}

bool GeoCodeSearch::reverseGeoCode(LocationCoordinate2D location) {
    // Refused before the lookup, which would otherwise compare distances against an invalid
    // position.
    if (!locationCoordinate2DIsValid(location)) return false;
    StandInLog::shared().record("map", "reverseGeoCode",
                                base::Dictionary{{"latitude", location.latitude}, {"longitude", location.longitude}});
    answerOnMainLoop(shared_from_this(), SearchTable::shared().reverseGeoCode(location),
                     [](GeoCodeSearchDelegate& d, GeoCodeSearch& s, const ReverseGeoCodeResult& r) {
                         d.onGetReverseGeoCodeResult(s, r, r.error);
                     });
    return true;
}

}  // namespace sdk
