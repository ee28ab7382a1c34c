/*
 * Looks up deployment settings by text key in two layers: a constant table of defaults and a
 * dictionary of run-time overrides above it. The table decides whether a key exists at all; an
 * override, when there is one, supplies the text in place of the default. Writes touch only the
 * overrides, so a reset just empties them. The table is read without a lock, while one mutex
 * guards the overrides. Each call locks on its own, so a latitude and longitude read in turn may
 * straddle another thread's change.
 */
#include "app/network/ServerSettings.h"

#include <mutex>

#include "platform/base/Value.h"

namespace {

// No stands first and is therefore zero: a table row that leaves out its third field still
// compiles and counts as not secret. Give the field in every new row.
enum class Secret { No, Yes };

// The views own nothing. They point at string literals and the class's constants, which last for
// the whole run, so rows can be constexpr and pointers to them stay valid.
struct Default {
    // Must be unique in the table: lookups stop at the first match, so a second row with the same
    // key would be listed by keys() but its value never read.
    std::string_view key;
    // Text even for numbers, so leading zeros survive: the UnionPay mode "00" would shrink to 0 as
    // an integer. Conversion is left to the caller.
    std::string_view value;
    // Belongs to the key, not to the text, so an override is as secret as the default it replaces.
    Secret secret;
};

// The one table of defaults. Host names are those of the local backend
// (backend/data/hosts.json): reserved ".test" names that the URL loader's
// host map sends to it, so nothing leaves the machine.
constexpr Default kDefaults[] = {
    {ServerSettings::kNewHost, "http://api.quvimarsk.test", Secret::No},
    {ServerSettings::kOldHost, "http://old.quvimarsk.test", Secret::No},
    {ServerSettings::kGridHost, "http://grid.quvimarsk.test", Secret::No},
    {ServerSettings::kWebServiceTestHost, "http://wstest.quvimarsk.test:8080", Secret::No},
    {ServerSettings::kContentHost, "http://static.broadcaster.test", Secret::No},
    {ServerSettings::kLiveHost, "http://live.broadcaster.test", Secret::No},
    {ServerSettings::kAdHost, "http://ad.broadcaster.test", Secret::No},
    {ServerSettings::kGuideHost, "http://guide.broadcaster.test", Secret::No},
    {ServerSettings::kVodHost, "http://vod.broadcaster.test", Secret::No},
    {ServerSettings::kTourismPage, "http://www.tourism.test/travel/list", Secret::No},
    {ServerSettings::kPayHost, "http://pay.quvimarsk.test:8090", Secret::No},
    {ServerSettings::kProviderViolationHost, "http://violation.dataprovider.test", Secret::No},
    {ServerSettings::kProviderGeneralHost, "http://general.dataprovider.test", Secret::No},
    {ServerSettings::kProviderFlightHost, "http://flight.dataprovider.test", Secret::No},
    {ServerSettings::kContentPlatformHost, "http://content.quvimarsk.test", Secret::No},
    {ServerSettings::kSiblingApiHost, "http://api.sibling.test", Secret::No},
    {ServerSettings::kMakerWebServiceHost, "http://ws.quvimarsk.test", Secret::No},
    {ServerSettings::kCityDataHost, "http://127.0.0.10", Secret::No},
    {ServerSettings::kTrainInfoWebServiceHost, "http://traininfo.quvimarsk.test", Secret::No},
    {ServerSettings::kTaxiAddressHost, "http://127.0.0.20:8088", Secret::No},
    {ServerSettings::kTaxiNamedHost, "http://taxi.quvimarsk.test", Secret::No},
    {ServerSettings::kTrafficUploadHost, "http://upload.traffic.quvimarsk.test", Secret::No},
    {ServerSettings::kTrafficHost, "http://traffic.quvimarsk.test", Secret::No},
    {ServerSettings::kMakerApiHost, "http://maker.quvimarsk.test", Secret::No},
    {ServerSettings::kMapGeocoderHost, "http://geocoder.maps.test", Secret::No},
    {ServerSettings::kReverseGeocoderHost, "http://revgeo.weather.test", Secret::No},
    {ServerSettings::kLocationIdHost, "http://woeid.weather.test", Secret::No},
    {ServerSettings::kForecastHost, "http://forecast.weather.test", Secret::No},
    {ServerSettings::kWeatherIconHost, "http://icons.weather.test", Secret::No},
    {ServerSettings::kShareNewsFromHost, "http://news.content.quvimarsk.test", Secret::No},
    {ServerSettings::kShareNewsToHost, "http://m.quvimarsk.test", Secret::No},
    {ServerSettings::kCoachOperatorService, "http://coach.operator.test:8083/ticketGDV2Service/services/ticketBuy",
     Secret::No},
    {ServerSettings::kCoachOperatorNamespace, "http://ticketbuy.service.coach.operator.test", Secret::No},
    {ServerSettings::kMallHost, "http://mall.quvimarsk.test", Secret::No},
    {ServerSettings::kHealthHost, "http://health.quvimarsk.test", Secret::No},
    {ServerSettings::kHealthClientId, "norvektHealth", Secret::Yes},
    {ServerSettings::kGameCentreHost, "http://games.quvimarsk.test/", Secret::No},
    {ServerSettings::kFilmHost, "http://film.quvimarsk.test", Secret::No},
    {ServerSettings::kUserRecordHost, "http://records.quvimarsk.test", Secret::No},
    {ServerSettings::kFallbackPortalPage, "http://portal.quvimarsk.test/", Secret::No},
    {ServerSettings::kScanMailTo, "service@quvimarsk.test", Secret::No},
    {ServerSettings::kScanMailCc, "feedback@quvimarsk.test", Secret::No},
    // The service city: its area code and its centre, six decimals each.
    {ServerSettings::kCityAreaCode, "330200", Secret::No},
    {ServerSettings::kCityDefaultLatitude, "29.874556", Secret::No},
    {ServerSettings::kCityDefaultLongitude, "121.550357", Secret::No},
    {ServerSettings::kCityProvinceName, "浙江", Secret::No},
    {ServerSettings::kCityProvinceKey, "ZJ", Secret::No},
    {ServerSettings::kCityName, "宁波", Secret::No},
    {ServerSettings::kCityPlateCharacter, "浙", Secret::No},
    {ServerSettings::kCityPlateLetter, "B", Secret::No},
    {ServerSettings::kCityMapName, "Marsk市", Secret::No},
    {ServerSettings::kCityWeatherName, "宁波", Secret::No},
    {ServerSettings::kCityWeatherCode, "101210401", Secret::No},
    {ServerSettings::kWaterQueryArea, "市区及所辖各区、县（市）城镇供水范围内的用户。", Secret::No},
    {ServerSettings::kWaterServicePhone, "96390", Secret::No},
    {ServerSettings::kShipHotline, "0574-55501234", Secret::No},
    // The payment outlets' default positions and the web directions host.
    {ServerSettings::kElectricityOutletLatitude, "29.868336", Secret::No},
    {ServerSettings::kElectricityOutletLongitude, "121.543990", Secret::No},
    {ServerSettings::kWaterOutletLatitude, "29.880470", Secret::No},
    {ServerSettings::kWaterOutletLongitude, "121.557180", Secret::No},
    {ServerSettings::kWebDirectionsHost, "http://maps.quvimarsk.test", Secret::No},
    // The electricity bills screen's sample account.
    {ServerSettings::kElectricitySampleCustomer, "示例用户", Secret::No},
    {ServerSettings::kElectricitySampleAccount, "3302000001", Secret::No},
    {ServerSettings::kElectricitySampleQueryAccount, "3302000002", Secret::No},
    {ServerSettings::kElectricitySampleAddress, "示例市示例区示例路1号", Secret::No},
    {ServerSettings::kPowerFailCityName, "Ostrel", Secret::No},
    {ServerSettings::kPowerFailWholeCityArea, "全市", Secret::No},
    // Ten lower-case letters, the same on the servers.
    {ServerSettings::kSignSalt, "qvsignsalt", Secret::Yes},
    {ServerSettings::kLiveTokenAppId, "app", Secret::Yes},
    {ServerSettings::kAdSignPrefix, "qvadvsign012", Secret::Yes},
    // Six lower-case letters, the traffic server's copy is the same.
    {ServerSettings::kAccidentSignSalt, "qvacdt", Secret::Yes},
    // 24 hexadecimal digits, as the analytics service issues them.
    {ServerSettings::kShareAppKey, "3c2249d8367f5f0f584da1ae", Secret::Yes},
    {ServerSettings::kPushAppKey, "d4179d3483fea6cb5ed19c53", Secret::Yes},
    {ServerSettings::kChannelPushApiKey, "pR7tKe2NyQb8WmJf3LxZ5cHd", Secret::Yes},
    {ServerSettings::kMapLicenceKey, "Fh7Ty2Lq9Bn4Vx6Mc1Pz8Rk3Wd5Js0Ga", Secret::Yes},
    // The vendor's two-letter prefix and 16 hex digits.
    {ServerSettings::kWechatAppId, "wxa5a9ff43ac8c560c", Secret::Yes},
    {ServerSettings::kWechatAppSecret, "4e71efcc93aea65e4dc7a31d27be3614", Secret::Yes},
    // A ten-digit number, as the QQ platform issues them.
    {ServerSettings::kQQAppId, "1104823567", Secret::Yes},
    {ServerSettings::kQQAppKey, "Tq1dKu0KsQn8Gn3Z", Secret::Yes},
    {ServerSettings::kQQLinkPage, "http://www.quvimarsk.test", Secret::No},
    // 32 lower-case hex digits each, as the provider issues them.
    {ServerSettings::kProviderViolationKey, "0c1fd8b40a4c518af99128766d2ec257", Secret::Yes},
    {ServerSettings::kProviderGeneralKey, "1deb2a405ce90f8fc85aecaad8009243", Secret::Yes},
    {ServerSettings::kProviderFlightKey, "2e850e8cf42dd1215bcfbe8ffc94fe1c", Secret::Yes},
    {ServerSettings::kProviderPlanCityKey, "4a3fb42352cc11170704e1ae42700e4f", Secret::Yes},
    {ServerSettings::kMapGeocoderKey, "3fe9a14d1c3df389bf2cad79e1ae043b", Secret::Yes},
    // Eight lower-case hex digits, as the speech vendor issues them.
    {ServerSettings::kSpeechAppId, "c3e90b1d", Secret::Yes},
    // One decimal digit each, the same on the servers that share them.
    {ServerSettings::kCityDataScrambleKey, "5", Secret::Yes},
    {ServerSettings::kWeatherScrambleKey, "7", Secret::Yes},
    // Sixteen ASCII characters, the operator's copy is the same.
    {ServerSettings::kCoachOperatorKey, "c0hvr4Ld5r1SpYp6", Secret::Yes},
    {ServerSettings::kHealthClientPassword, "qtrwz#8!mvkpu3!yx", Secret::Yes},
    {ServerSettings::kPayBankAppPrefix, "belvobank://com.belvo.mobilebank", Secret::No},
    // The vendor's two-letter prefix and 16 hex digits.
    {ServerSettings::kWechatPayAppId, "wxbbd4ec82bf7202b0", Secret::Yes},
    {ServerSettings::kUnionPayMode, "00", Secret::No},
    {ServerSettings::kPaymentGatewayHost, "http://gateway.payment.test", Secret::No},
    {ServerSettings::kAppStoreId, "1012345678", Secret::Yes},

    {ServerSettings::kTrafficAuthorityHost, "http://wx.trafficpolice.test", Secret::No},

    // The coach payment's bank page host and WeChat Pay merchant values.
    {ServerSettings::kBankPageHost, "http://content.quvimarsk.test:8001", Secret::No},
    {ServerSettings::kWechatPayAppKey,
     "Qv7mK2xR9pL4wT8nB3cF6hJ1sD5gA0zE7yU2iO9kM4vN8bX3qW6eR1tY5uP0aS7dQv7mK2xR9pL4wT8nB3cF6hJ1sD5gA0zE7yU2iO9kM4vN8bX3qW6eR1tY5uP0aS7d",
     Secret::Yes},
    {ServerSettings::kWechatPayPartnerId, "1230004567", Secret::Yes},

    // The water utility's web host.
    {ServerSettings::kWaterWebHost, "http://www.waterworks.test", Secret::No},

    // The service city's area box.
    {ServerSettings::kCityAreaSouth, "29.500000", Secret::No},
    {ServerSettings::kCityAreaNorth, "30.300000", Secret::No},
    {ServerSettings::kCityAreaWest, "121.000000", Secret::No},
    {ServerSettings::kCityAreaEast, "122.200000", Secret::No},
};

// Scans the table from the top. A null result is the one sign of an unknown key, and value(),
// setValue() and isSecret() all rely on it.
const Default* findDefault(std::string_view key) {
    // By reference, because the address of the row is returned; a copy would be gone after the
    // loop step.
    for (const auto& entry : kDefaults) {
        // Compares whole texts, case included: "host.payment" matches neither "host.pay" nor
        // "host.paymentGateway".
        if (entry.key == key) return &entry;
    }
    return nullptr;
}

// Keeps the overrides together with the mutex that guards them; hold the mutex for every access to
// the dictionary.
struct Store {
    std::mutex mutex;
    // Holds replaced settings only, and a missing key means the default applies. setValue() checks
    // keys against the table first, so unknown ones do not get in.
    base::Dictionary overrides;
};

Store& store() {
    // The language runs this initialisation once even when several threads arrive together. The
    // object is never deleted, so code that runs during process exit can still read settings.
    static Store* instance = new Store();
    return *instance;
}

}  // namespace

// With no override, value("city.plateLetter") finds the table row and returns "B". After
// setValue("city.plateLetter", "A") the same call returns "A", and after resetToDefaults() it
// returns "B" again.
std::string ServerSettings::value(std::string_view key) {
    const Default* entry = findDefault(key);
    // An unknown key ends here, before the lock. The caller cannot tell this result from a setting
    // whose text is empty.
    if (entry == nullptr) return {};
    auto& s = store();
    // Taken before the lookup and held until return, because findString() gives a pointer to text
    // that another thread's setValue() or resetToDefaults() could replace or destroy.
    std::lock_guard lock(s.mutex);
    // The test is on the pointer, not on the length of the text. The returned string is copied
    // before the lock is released, so the caller's text does not change with later writes.
    if (const std::string* replaced = s.overrides.findString(key)) return *replaced;
    return std::string(entry->value);
}

// The new text is stored as given: nothing checks that an address has a scheme or that a
// coordinate is a number. Later value() calls see it, while strings returned earlier keep the old
// text.
bool ServerSettings::setValue(std::string_view key, std::string value) {
    // Needs no lock, since the table never changes. Refusing here also keeps the overrides limited
    // to keys that value() can reach.
    if (findDefault(key) == nullptr) return false;
    auto& s = store();
    std::lock_guard lock(s.mutex);
    // The key is copied into a string of its own, so the caller's buffer behind the view may go
    // away after the call.
    s.overrides.set(std::string(key), std::move(value));
    return true;
}

void ServerSettings::resetToDefaults() {
    auto& s = store();
    std::lock_guard lock(s.mutex);
    // Enough for a full reset, because the defaults were never overwritten: the next value() finds
    // no override and falls through to the table. This drops the overrides of all callers, not
    // just those of the one that resets.
    s.overrides.clear();
}

// Reads the table alone, so overrides have no effect on the answer. False also comes back for an
// unknown key and so does not prove that the setting exists.
bool ServerSettings::isSecret(std::string_view key) {
    const Default* entry = findDefault(key);
    return entry != nullptr && entry->secret == Secret::Yes;
}

// Includes the keys of secret settings, though not their values; a caller that goes on to print
// value() for each key has to ask isSecret() first. Overrides add nothing to the list, so it is
// the same on every call and needs no lock.
std::vector<std::string> ServerSettings::keys() {
    std::vector<std::string> result;
    for (const auto& entry : kDefaults) result.emplace_back(entry.key);
    return result;
}
