#pragma once

// The map SDK's search services: POI search in a city, bus-line search by
// uid, walking and transit routes, and reverse geocoding. There is no map
// server: every search is answered from one process-wide SearchTable that
// tests fill and that `make run` reads from the bundle's data file
// ("MapSDK.bundle/search.json", see SearchTable::loadFile). A search may be
// started on any thread; its answer reaches the search's weakly held
// delegate on the main loop, and a search object that has gone by then
// answers nobody.

#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/sdk/location/Location.h"
#include "platform/sdk/map/MapProjection.h"

namespace sdk {

// The searches' result codes.
enum class SearchErrorCode {
    NoError = 0,
    AmbiguousKeyword = 1,
    AmbiguousRouteAddress = 2,
    NotSupportBus = 3,
    NotSupportBusTwoCities = 4,
    ResultNotFound = 5,
    StartEndTooNear = 6,
    KeyError = 7,
    NetworkError = 8,
};

// --- results ----------------------------------------------------------------

// A route's end: by name, by coordinate, or both, in a city.
struct PlanNode {
    std::string name;
    std::optional<LocationCoordinate2D> pt;
    std::string cityName;
};

struct RouteStep {
    std::string instruction;
    LocationCoordinate2D entrance;
    LocationCoordinate2D exit;
    // Heading of the step in twelfths of a turn, clockwise from north (0–11).
    int direction = 0;
    std::vector<MapPoint> points;
};

struct RouteLine {
    LocationCoordinate2D starting;
    LocationCoordinate2D terminal;
    int distance = 0;  // metres
    int duration = 0;  // seconds
    std::vector<RouteStep> steps;
};

struct RouteResult {
    SearchErrorCode error = SearchErrorCode::ResultNotFound;
    std::vector<RouteLine> routes;
};

enum class PoiKind { Place = 0, BusStop = 1, BusLine = 2, SubwayStop = 3, SubwayLine = 4 };

struct PoiInfo {
    std::string name;
    std::string uid;
    std::string address;
    std::string city;
    std::string phone;
    PoiKind kind = PoiKind::Place;
    LocationCoordinate2D pt;
};

struct PoiCitySearchOption {
    std::string city;
    std::string keyword;
    int pageIndex = 0;  // from 0
    int pageCapacity = 10;
};

struct PoiResult {
    SearchErrorCode error = SearchErrorCode::ResultNotFound;
    int totalPoiNum = 0;
    int currPoiNum = 0;
    int pageNum = 0;
    int pageIndex = 0;
    std::vector<PoiInfo> poiInfoList;
};

struct BusStation {
    std::string title;
    LocationCoordinate2D location;
};

struct BusLineResult {
    SearchErrorCode error = SearchErrorCode::ResultNotFound;
    std::string uid;
    std::string busLineName;
    std::string busCompany;
    std::string startTime;
    std::string endTime;
    std::vector<BusStation> stations;
    std::vector<MapPoint> points;
};

struct AddressComponent {
    std::string province;
    std::string city;
    std::string district;
    std::string streetName;
    std::string streetNumber;
};

struct ReverseGeoCodeResult {
    SearchErrorCode error = SearchErrorCode::ResultNotFound;
    LocationCoordinate2D location;
    std::string address;
    AddressComponent addressDetail;
    std::vector<PoiInfo> poiList;  // nearby places
};

// --- the answers --------------------------------------------------------

class SearchTable {
public:
    static SearchTable& shared();

    // Empty, and the data file is not read (tests fill what they need).
    void resetForTesting();
    // Adds the answers of a JSON data file; false when it cannot be read.
    // {"walking": [route], "transit": [route + "city"], "pois": [poi],
    //  "busLines": [line], "places": [place]}; a route is {"from", "to",
    // "error", "routes": [{"starting", "terminal", "distance", "duration",
    // "steps": [{"instruction", "entrance", "exit", "direction",
    // "points": [coordinate]}]}]}, a coordinate [latitude, longitude].
    bool loadFile(const std::string& path);

    // Routes by the names of their ends. A walking pair not set finds
    // nothing; a transit pair not set is planned on the bus lines the table
    // knows, as the map service plans it: a line that stops at both ends (a
    // station its name names, "宁波火车站" naming "火车站", else the nearest
    // within kStationReach metres of the end's point) rides between them,
    // with a walk to and from the stations where the ends lie off them; the
    // shortest ride first. Ends no line joins find nothing.
    static constexpr double kStationReach = 800;
    void setWalkingRoute(const std::string& from, const std::string& to, RouteResult result);
    void setTransitRoute(const std::string& city, const std::string& from, const std::string& to, RouteResult result);
    // Places of a city; a search finds those whose name or address holds
    // the keyword, in the order added.
    void addPoi(const std::string& city, PoiInfo poi);
    void setBusLine(BusLineResult line);
    // Addresses; reverse geocoding answers with the nearest one.
    void addPlace(ReverseGeoCodeResult place);

    RouteResult walkingRoute(const PlanNode& from, const PlanNode& to);
    RouteResult transitRoute(const std::string& city, const PlanNode& from, const PlanNode& to);
    PoiResult poiSearch(const PoiCitySearchOption& option);
    BusLineResult busLine(const std::string& city, const std::string& uid);
    ReverseGeoCodeResult reverseGeoCode(LocationCoordinate2D location);

private:
    struct RouteEntry {
        std::string city;
        std::string from;
        std::string to;
        RouteResult result;
    };
    void loadBundleFileOnce();

    std::recursive_mutex mutex_;
    bool bundleRead_ = false;
    std::vector<RouteEntry> walking_;
    std::vector<RouteEntry> transit_;
    std::vector<std::pair<std::string, PoiInfo>> pois_;
    std::vector<BusLineResult> busLines_;
    std::vector<ReverseGeoCodeResult> places_;
};

// --- the searches -------------------------------------------------------

class RouteSearch;
class RouteSearchDelegate {
public:
    virtual ~RouteSearchDelegate() = default;
    virtual void onGetWalkingRouteResult(RouteSearch& search, const RouteResult& result, SearchErrorCode error) {}
    virtual void onGetTransitRouteResult(RouteSearch& search, const RouteResult& result, SearchErrorCode error) {}
};

class RouteSearch : public std::enable_shared_from_this<RouteSearch> {
public:
    static std::shared_ptr<RouteSearch> create();
    std::shared_ptr<RouteSearchDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<RouteSearchDelegate> delegate) { delegate_ = std::move(delegate); }
    // False (nothing sent) when an end has neither a name nor a coordinate.
    bool walkingSearch(const PlanNode& from, const PlanNode& to);
    bool transitSearch(const std::string& city, const PlanNode& from, const PlanNode& to);

protected:
    RouteSearch() = default;

private:
    std::weak_ptr<RouteSearchDelegate> delegate_;
};

class PoiSearch;
class PoiSearchDelegate {
public:
    virtual ~PoiSearchDelegate() = default;
    virtual void onGetPoiResult(PoiSearch& search, const PoiResult& result, SearchErrorCode error) {}
};

class PoiSearch : public std::enable_shared_from_this<PoiSearch> {
public:
    static std::shared_ptr<PoiSearch> create();
    std::shared_ptr<PoiSearchDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<PoiSearchDelegate> delegate) { delegate_ = std::move(delegate); }
    // False (nothing sent) for an empty city or keyword or a capacity below 1.
    bool poiSearchInCity(const PoiCitySearchOption& option);

protected:
    PoiSearch() = default;

private:
    std::weak_ptr<PoiSearchDelegate> delegate_;
};

class BusLineSearch;
class BusLineSearchDelegate {
public:
    virtual ~BusLineSearchDelegate() = default;
    virtual void onGetBusDetailResult(BusLineSearch& search, const BusLineResult& result, SearchErrorCode error) {}
};

class BusLineSearch : public std::enable_shared_from_this<BusLineSearch> {
public:
    static std::shared_ptr<BusLineSearch> create();
    std::shared_ptr<BusLineSearchDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<BusLineSearchDelegate> delegate) { delegate_ = std::move(delegate); }
    // False (nothing sent) for an empty uid.
    bool busLineSearch(const std::string& city, const std::string& uid);

protected:
    BusLineSearch() = default;

private:
    std::weak_ptr<BusLineSearchDelegate> delegate_;
};

class GeoCodeSearch;
class GeoCodeSearchDelegate {
public:
    virtual ~GeoCodeSearchDelegate() = default;
    virtual void onGetReverseGeoCodeResult(GeoCodeSearch& search, const ReverseGeoCodeResult& result,
                                           SearchErrorCode error) {}
};

class GeoCodeSearch : public std::enable_shared_from_this<GeoCodeSearch> {
public:
    static std::shared_ptr<GeoCodeSearch> create();
    std::shared_ptr<GeoCodeSearchDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<GeoCodeSearchDelegate> delegate) { delegate_ = std::move(delegate); }
    // False (nothing sent) for an invalid coordinate.
    bool reverseGeoCode(LocationCoordinate2D location);

protected:
    GeoCodeSearch() = default;

private:
    std::weak_ptr<GeoCodeSearchDelegate> delegate_;
};

}  // namespace sdk
