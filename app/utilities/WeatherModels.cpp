/*
 * Turns the weather service's parsed replies into page models. pagesFromReply first puts the reply
 * through isAcceptedWeatherReply, then hands each entry of "data" to fromEntry, which fills the
 * records through BaseOfDravinModel and the field lists in describeFields. Parts that are absent
 * stay null or empty, so the accessors check before they read.
 */
#include "app/utilities/WeatherModels.h"

// Each text is the key looked up in the reply object, so it has to follow the service's spelling
// even if the member is renamed.
void WeatherTodeyModel::describeFields(ModelFieldList<WeatherTodeyModel>& f) {
    f.field("cityname", &WeatherTodeyModel::cityname);
    f.field("last_update", &WeatherTodeyModel::last_update);
    f.field("temperature", &WeatherTodeyModel::temperature);
    f.field("code", &WeatherTodeyModel::code);
    f.field("wind", &WeatherTodeyModel::wind);
    f.field("humidity", &WeatherTodeyModel::humidity);
    f.field("day", &WeatherTodeyModel::day);
}

void WeatherAirModel::describeFields(ModelFieldList<WeatherAirModel>& f) {
    f.field("aqi", &WeatherAirModel::aqi);
    f.field("pm25", &WeatherAirModel::pm25);
    f.field("pm10", &WeatherAirModel::pm10);
    f.field("so2", &WeatherAirModel::so2);
    f.field("no2", &WeatherAirModel::no2);
    f.field("co", &WeatherAirModel::co);
    f.field("o3", &WeatherAirModel::o3);
    f.field("suggestion", &WeatherAirModel::suggestion);
}

void WeatherFutureModel::describeFields(ModelFieldList<WeatherFutureModel>& f) {
    f.field("date", &WeatherFutureModel::date);
    f.field("day", &WeatherFutureModel::day);
    f.field("low", &WeatherFutureModel::low);
    f.field("high", &WeatherFutureModel::high);
    f.field("code", &WeatherFutureModel::code);
    f.field("weatherstate", &WeatherFutureModel::weatherstate);
}

namespace {

// A record only for an object: a missing key or another kind gives none.
template <class Record>
std::shared_ptr<Record> recordOf(const base::Value& entry, std::string_view key) {
    const base::Value* value = entry.find(key);
    if (value == nullptr || !value->isDictionary()) return nullptr;
    return BaseOfDravinModel::belvoElementWithDic<Record>(value);
}

// Keeps a missing key apart from an empty text, which the check of "errorMsg" depends on.
std::optional<std::string> textForm(const base::Value* value) {
    if (value == nullptr) return std::nullopt;
    return value->description();
}

}  // namespace

std::shared_ptr<WeatherMainModel> WeatherMainModel::fromEntry(const base::Value& entry) {
    auto page = std::make_shared<WeatherMainModel>();
    page->cityid = entry.get("cityid");
    page->cityname = entry.get("cityname");
    page->nowWeather = recordOf<WeatherTodeyModel>(entry, "now");
    page->airWeather = recordOf<WeatherAirModel>(entry, "air");
    if (const base::Array* days = entry.findArray("future")) {
        for (const base::Value& day : *days) {
            // A day that gives no record is skipped, so futureArray holds no null and can be
            // shorter than the reply's list.
            if (auto record = BaseOfDravinModel::belvoElementWithDic<WeatherFutureModel>(&day)) {
                page->futureArray.push_back(std::move(record));
            }
        }
    }
    return page;
}

std::vector<std::shared_ptr<WeatherMainModel>> WeatherMainModel::pagesFromReply(
    const std::optional<base::Value>& reply) {
    std::vector<std::shared_ptr<WeatherMainModel>> pages;
    // This check also guards the use of reply below. A refused reply gives the same empty list as
    // an accepted one without entries.
    if (!isAcceptedWeatherReply(reply)) return pages;
    if (const base::Array* entries = reply->findArray("data")) {
        for (const base::Value& entry : *entries) pages.push_back(fromEntry(entry));
    }
    return pages;
}

std::string WeatherMainModel::nowCityName() const {
    // The name can be lacking in two ways: no "now" record at all, or a record whose cityname is
    // unset.
    return nowWeather ? nowWeather->cityname.value_or("") : std::string();
}

std::shared_ptr<WeatherFutureModel> WeatherMainModel::today() const {
    // Position alone decides: the first entry counts as today, and its date is not looked at.
    return futureArray.empty() ? nullptr : futureArray.front();
}

bool isAcceptedWeatherReply(const std::optional<base::Value>& reply) {
    if (!reply || !reply->isDictionary()) return false;
    // An empty optional never equals a text, so a reply without "errorMsg" is refused even when
    // its "errorCode" is "0".
    return textForm(reply->find("errorCode")) == "0" && textForm(reply->find("errorMsg")) == "";
}
