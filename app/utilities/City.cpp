/*
 * Finds out where a city is and what its weather is today, using blocking web requests and the
 * local database. queryWeather claims the query and starts queryWork on its own thread; that
 * resolves the location id and the Chinese name, fetches the forecast with the id, and publishes
 * everything under queryMutex_. queryFinished then tells observers on the main thread. A failed
 * step gives an empty result instead of an error, so the query still reaches its end and queryStat
 * tells the outcome.
 */
#include "app/utilities/City.h"

#include <array>

#include "app/news/ImageShow.h"
#include "app/storage/DataBase.h"
#include "app/storage/Resource.h"
#include "app/util/TextURLConversions.h"
#include "app/util/XmlParser.h"
#include "app/network/ServerSettings.h"
#include "platform/base/Format.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/net/URLConnection.h"
#include "platform/runloop/Thread.h"

namespace {

// The position is the condition code, so entries must not be sorted, merged or removed, even where
// texts repeat: code 0 is "龙卷风", 32 is "晴朗", 47 the last "雷雨".
constexpr std::array<std::string_view, 48> kConditionTexts = {
    "龙卷风", "热带风暴", "飓风", "强雷暴", "雷暴", "雨雪", "雨夹冰雹", "雪夹冰雹", "小冻雨", "小雨",
    "冻雨", "阵雨", "阵雨", "小雪", "阵雨夾雪", "吹雪", "下雪", "冰雹", "雨夾雪", "塵",
    "雾", "霾", "雾", "大风", "大风", "冷", "多云", "多云时晴", "多云时晴", "局部多云",
    "局部多云", "晴", "晴朗", "薄雾", "薄雾", "雨夾冰雹", "热", "雷阵雨", "雷阵雨", "雷阵雨",
    "阵雨", "大雪", "阵雪", "大雪", "局部多云", "雷雨", "阵雪", "雷雨",
};

// The body of a GET of `address` sent on the calling thread; the status
// and any error are not looked at, only whether bytes came back.
std::optional<std::string> fetchAddress(const std::string& address) {
    auto request = ToNSURLRequest::toURLRequest(address);
    auto reply = net::URLConnection::sendSynchronousRequest(request);
    // An empty body counts as no answer, so callers need only one failure check before parsing.
    if (!reply.data || reply.data->empty()) return std::nullopt;
    return base::toString(*reply.data);
}

std::optional<std::string> fetch(std::string_view role, const std::string& pathAndQuery) {
    return fetchAddress(ServerSettings::value(role) + pathAndQuery);
}

std::optional<std::string> firstElementText(const std::string& xml, std::string_view xpath) {
    auto parser = XmlParser::newWithData(xml);
    if (!parser) return std::nullopt;
    return parser->getSingleElementNSString(xpath);
}

std::string imageIdForCode(const std::string& code) {
    return "Weather-" + code;
}

}  // namespace

City::Coordinate City::defaultCoordinate() {
    return Coordinate{base::Value(ServerSettings::value(ServerSettings::kCityDefaultLatitude)).doubleValue(),
                      base::Value(ServerSettings::value(ServerSettings::kCityDefaultLongitude)).doubleValue()};
}

std::shared_ptr<City> City::init() {
    auto city = initWithCoor(defaultCoordinate());
    // This flag, not the position, makes queryWork use the fixed id and name; a city made by
    // initWithCoor at the same coordinates would still be looked up.
    city->useDefaultInfo = true;
    return city;
}

void Weather::setCode(std::optional<std::string> code) {
    if (code == code_) return;
    code_ = std::move(code);
    if (!code_) {
        imageSrc.reset();
        return;
    }
    // The icon address follows the code: "32" gives the host plus "/a/i/us/we/52/32.gif".
    imageSrc = ServerSettings::value(ServerSettings::kWeatherIconHost) +
               base::format("/a/i/us/we/52/%d.gif", base::Value(*code_).intValue());
}

std::optional<std::string> Weather::codeCNDescription() const {
    const std::int64_t value = base::Value(code_.value_or(std::string())).intValue();
    // Checked while still signed, since a negative code would become a huge index after the cast;
    // -1 and 48 both give nothing.
    if (value < 0 || value >= static_cast<std::int64_t>(kConditionTexts.size())) return std::nullopt;
    return std::string(kConditionTexts[static_cast<std::size_t>(value)]);
}

// ---- the three lookups ----

std::optional<std::string> City::getCNCityNameByCoord(Coordinate at) const {
    auto body = fetch(ServerSettings::kReverseGeocoderHost,
                      base::format("/maps/api/geocode/xml?latlng=%f,%f&sensor=false&language=zh-cn", at.latitude,
                                   at.longitude));
    if (!body) return std::nullopt;
    // The predicate matches a component if any of its type elements is "locality", so one carrying
    // several types is found too.
    return firstElementText(*body, "//address_component[type=\"locality\"]/short_name");
}

std::optional<std::string> City::getCityWoeIDByCoord(Coordinate at) const {
    auto body = fetch(ServerSettings::kLocationIdHost,
                      base::format("/cgi-bin/reversegeocoder.cgi?lat=%0.6f&long=%0.6f", at.latitude, at.longitude));
    if (!body) return std::nullopt;
    return firstElementText(*body, "//woeid");
}

std::shared_ptr<Weather> City::getWeatherByWoeID(const std::optional<std::string>& woeID, DataBase* db) const {
    // Without an id no request is sent, which lets queryWork pass on a failed lookup unchecked.
    if (!woeID) return nullptr;
    auto body = fetch(ServerSettings::kForecastHost,
                      base::format("/forecastrss?w=%@&u=c", VekEncodingAdditon::URLEncodedString001(*woeID).value_or("")));
    if (!body) return nullptr;
    auto parser = XmlParser::newWithData(*body);
    if (!parser) return nullptr;
    // Must come before the queries below, which use the yweather prefix.
    parser->registerNamespace(kWeatherNamespace, "yweather");
    // Only the first forecast element (today) is read.
    if (parser->parseArray("//yweather:forecast").empty()) return nullptr;
    // The parentheses make [1] mean the first forecast of the whole document; without them it
    // would mean the first within each parent.
    auto todays = [&](std::string_view attribute) {
        return parser->parseValue(base::format("(//yweather:forecast)[1]/@%@", attribute));
    };
    auto weather = std::make_shared<Weather>();
    // setCode also fills imageSrc, which the icon download below depends on.
    weather->setCode(todays("code"));
    weather->high = todays("high");
    weather->low = todays("low");
    weather->date = todays("date");

    const std::string iconId = imageIdForCode(weather->code().value_or(std::string()));
    // A stored record may hold no picture; image then stays null and the download is tried.
    if (auto stored = db ? db->imageByID(iconId) : nullptr) weather->image = stored->image();
    if (!weather->image && weather->imageSrc) {
        auto icon = fetchAddress(*weather->imageSrc);
        weather->image = icon ? ui::Image::imageWithData(*icon) : nullptr;
        // Stored whatever the download gave: a record without a picture is
        // read back without one, so the next forecast asks for the icon again.
        auto record = ImageShow::create();
        record->imageId = iconId;
        record->type = 1;
        record->src = weather->imageSrc;
        record->setImage(weather->image);
        // The lambda shares ownership of the record, so it outlives this worker's call until it is
        // saved.
        rt::performOnMainThread([record] { record->saveToDB(); });
    }

    weather->city = parser->parseValue("(//yweather:location)[1]/@city");
    return weather;
}

// ---- the forecast query ----

void City::queryWeather(bool force) {
    {
        // Testing and setting Running under one lock keeps two callers from both starting a query.
        // A running query also turns away a forced call, while one that ended without a forecast
        // leaves weather null, so a later unforced call tries again.
        std::lock_guard lock(queryMutex_);
        if (queryStat == QueryStat::Running) return;
        if (weather && !force) return;
        queryStat = QueryStat::Running;
    }
    // Throws std::bad_weak_ptr if no shared_ptr owns the city.
    auto self = shared_from_this();
    rt::Thread::detach([self] { self->queryWork(); });
}

void City::queryWork() {
    auto resource = Resource::sharedResource();
    DataBase* db = resource->db().get();
    std::optional<std::string> id;
    std::optional<std::string> nameCN;
    if (useDefaultInfo) {
        id = std::string(kDefaultWoeID);
        nameCN = std::string(kDefaultCityNameCN);
    } else {
        id = getCityWoeIDByCoord(coord);
        if (id && db) {
            // A name cached under this id saves the geocoder request.
            if (auto cached = db->dataWithID(*id, DataBase::kCityNameDataType)) nameCN = base::toString(*cached);
        }
        if (!nameCN) {
            nameCN = getCNCityNameByCoord(coord);
            // Saved only when both are known, since the id is the key; without an id the name is
            // still used for this query.
            if (nameCN && id && db) db->saveData(base::toData(*nameCN), *id, DataBase::kCityNameDataType);
        }
    }
    auto forecast = getWeatherByWoeID(id, db);
    {
        // Taken only after the slow requests, so queryWeather never waits on the network. A failed
        // forecast also replaces an earlier one with null.
        std::lock_guard lock(queryMutex_);
        woeID = id;
        cityNameCN = nameCN;
        weather = forecast;
        cityName = forecast ? forecast->city : std::nullopt;
        queryStat = forecast ? QueryStat::DoneWithForecast : QueryStat::DoneWithout;
    }
    auto self = shared_from_this();
    // Runs after failures too, so observers must check queryStat. The lock is already released, so
    // an observer may call queryWeather again.
    rt::performOnMainThread([self] { self->queryFinished(); });
}

void City::queryFinished() {
    fnd::NotificationCenter::defaultCenter().postNotificationName(
        kQueriedWeatherNotification, base::Value(std::static_pointer_cast<base::Object>(shared_from_this())));
}
