#pragma once

#include <string>
#include <string_view>
#include <vector>

// The deployment settings of the servers the application talks to, in one
// place: the base address of each host (scheme included, no trailing "/"),
// full page addresses, the request sign's salt and the data provider's access
// keys. The defaults (ServerSettings.cpp) name the local backend's hosts, so
// an unchanged build only ever talks to it; start-up or a test may replace
// any value. A host served over TLS is set with "https://"; certificate
// checks stay on in the URL loader.
//
// Secret values (the salt, access keys) are never logged or shown: nothing
// here prints values, and isSecret() tells a caller that lists settings to
// hide them.
//
// Safe from any thread.
class ServerSettings {
public:
    // Host roles (base addresses) and full addresses.
    static constexpr std::string_view kNewHost = "host.new";
    static constexpr std::string_view kOldHost = "host.old";
    static constexpr std::string_view kGridHost = "host.grid";
    static constexpr std::string_view kWebServiceTestHost = "host.wsTest";
    static constexpr std::string_view kContentHost = "host.bcContent";
    static constexpr std::string_view kLiveHost = "host.live";
    static constexpr std::string_view kAdHost = "host.ad";
    // The programme-guide host of the live channels and the video-on-demand
    // host of the on-demand channel and programme lists.
    static constexpr std::string_view kGuideHost = "host.guide";
    static constexpr std::string_view kVodHost = "host.vod";
    static constexpr std::string_view kTourismPage = "url.tourism";
    static constexpr std::string_view kPayHost = "host.pay";
    static constexpr std::string_view kProviderViolationHost = "host.provViolation";
    static constexpr std::string_view kProviderGeneralHost = "host.provGeneral";
    static constexpr std::string_view kProviderFlightHost = "host.provFlight";
    // Hosts of the older request paths.
    static constexpr std::string_view kContentPlatformHost = "host.contentPlatform";
    static constexpr std::string_view kSiblingApiHost = "host.siblingApi";
    static constexpr std::string_view kMakerWebServiceHost = "host.makerWs";
    static constexpr std::string_view kCityDataHost = "host.cityData";
    // The train-information web service (an .asmx service) of the subway
    // requests.
    static constexpr std::string_view kTrainInfoWebServiceHost = "host.trainInfoWs";
    static constexpr std::string_view kTaxiAddressHost = "host.taxiIp";
    static constexpr std::string_view kTaxiNamedHost = "host.taxiHost";
    static constexpr std::string_view kTrafficUploadHost = "host.trafficUpload";
    // The traffic server's road-report and accident API ("/api/traffic/…",
    // "/api/accident/…") and the maker's API host of the car-park search.
    static constexpr std::string_view kTrafficHost = "host.traffic";
    static constexpr std::string_view kMakerApiHost = "host.makerApi";
    // The map service's web geocoder (position to address, JSON).
    static constexpr std::string_view kMapGeocoderHost = "host.geocoder";
    // The outside weather services of the city lookups: the web reverse
    // geocoder, the location-id service, the forecast feed and its icons.
    static constexpr std::string_view kReverseGeocoderHost = "host.revGeocodeXml";
    static constexpr std::string_view kLocationIdHost = "host.woeid";
    static constexpr std::string_view kForecastHost = "host.forecast";
    static constexpr std::string_view kWeatherIconHost = "host.weatherIcon";
    // The two hosts of the shared-news link rewrite: links to the content
    // platform's news pages are shared as links to the application's own.
    static constexpr std::string_view kShareNewsFromHost = "host.shareNewsFrom";
    static constexpr std::string_view kShareNewsToHost = "host.shareNewsTo";
    // The coach operator's SOAP ticket service: its full address (scheme,
    // host, port and path) and the namespace URI its operations are written
    // in. The namespace names the service; nothing is fetched from it.
    static constexpr std::string_view kCoachOperatorService = "host.coachOperator";
    static constexpr std::string_view kCoachOperatorNamespace = "ns.coachOperator";
    // The mall's web host (its entry page is "/mobile/index.php") and the
    // health service's web host.
    static constexpr std::string_view kMallHost = "host.mall";
    static constexpr std::string_view kHealthHost = "host.health";
    // The health pages' client login: the id the pages know the
    // application by, and its password.
    static constexpr std::string_view kHealthClientId = "key.healthClientId";
    static constexpr std::string_view kHealthClientPassword = "key.healthClient";
    // The game centre's base address (ends with "/") and the outside
    // film-ticket site.
    static constexpr std::string_view kGameCentreHost = "url.gameCentre";
    static constexpr std::string_view kFilmHost = "host.film";
    // The user-record server: the weather cities, vehicles and licences each
    // signed-in user keeps.
    static constexpr std::string_view kUserRecordHost = "host.userRecord";
    // The outside portal page the scanner's web page falls back to when a
    // scanned address does not load, and the two mailboxes the scanner's
    // mail fallback writes to (recipient and copy) when no mail account is set.
    static constexpr std::string_view kFallbackPortalPage = "url.fallbackPortal";
    static constexpr std::string_view kScanMailTo = "mail.scanTo";
    static constexpr std::string_view kScanMailCc = "mail.scanCc";
    // The service city's constants (one city, however a screen names it):
    // its six-digit area code, sent as "cityid" and in the web user agent,
    // and its default position, sent as text where no fix is known.
    static constexpr std::string_view kCityAreaCode = "city.areaCode";
    static constexpr std::string_view kCityDefaultLatitude = "city.defaultLatitude";
    static constexpr std::string_view kCityDefaultLongitude = "city.defaultLongitude";
    // The service city as the violation data service names it: its
    // province's name and that province's key in the service's city list,
    // the city's name, and the character and letter its plates start with.
    static constexpr std::string_view kCityProvinceName = "city.provinceName";
    static constexpr std::string_view kCityProvinceKey = "city.provinceKey";
    static constexpr std::string_view kCityName = "city.name";
    static constexpr std::string_view kCityPlateCharacter = "city.plateCharacter";
    static constexpr std::string_view kCityPlateLetter = "city.plateLetter";
    // The service city as the map SDK's searches name it (walking and
    // transit routes, place searches).
    static constexpr std::string_view kCityMapName = "city.mapName";
    // The service city as the weather service's city lists name it, and its
    // weather city code: the first weather page when no location is known.
    static constexpr std::string_view kCityWeatherName = "city.weatherName";
    static constexpr std::string_view kCityWeatherCode = "city.weatherCode";
    // The service city's water company: the districts and towns its bill
    // query covers (the text after "1.查询范围：") and its customer-service
    // number.
    static constexpr std::string_view kWaterQueryArea = "city.waterQueryArea";
    static constexpr std::string_view kWaterServicePhone = "city.waterServicePhone";
    // The ship service's customer hotline, a local fixed-line number that
    // the ship notes' "客服" row calls.
    static constexpr std::string_view kShipHotline = "city.shipHotline";
    // The electricity bills screen's sample account: the customer's name,
    // the account number shown, the account number its query sends (ten
    // digits each) and the address; neutral placeholders.
    static constexpr std::string_view kElectricitySampleCustomer = "electricity.sampleCustomer";
    static constexpr std::string_view kElectricitySampleAccount = "electricity.sampleAccount";
    static constexpr std::string_view kElectricitySampleQueryAccount = "electricity.sampleQueryAccount";
    static constexpr std::string_view kElectricitySampleAddress = "electricity.sampleAddress";
    // The service city as the power company's outage notices name it (sent
    // when asking for its areas, shown over the list), and the name of the
    // area entry that stands for the whole city (asked for as area "0").
    static constexpr std::string_view kPowerFailCityName = "city.powerFailName";
    static constexpr std::string_view kPowerFailWholeCityArea = "city.powerFailWholeCity";
    // The payment-outlet screens' positions where no fix is stored yet: one
    // for the electricity outlets and one for the water outlets (they
    // differ), and the web directions host the outlet map opens before
    // system 6 ("/maps?daddr=…&saddr=…").
    static constexpr std::string_view kElectricityOutletLatitude = "city.electricityOutletLatitude";
    static constexpr std::string_view kElectricityOutletLongitude = "city.electricityOutletLongitude";
    static constexpr std::string_view kWaterOutletLatitude = "city.waterOutletLatitude";
    static constexpr std::string_view kWaterOutletLongitude = "city.waterOutletLongitude";
    static constexpr std::string_view kWebDirectionsHost = "url.webDirections";
    // Secrets.
    // The application id the live host's token service knows the
    // application by, and the twelve characters agreed with the advert host
    // that start the text of every advert request's sign.
    static constexpr std::string_view kLiveTokenAppId = "key.liveTokenApp";
    static constexpr std::string_view kAdSignPrefix = "sign.adPrefix";
    static constexpr std::string_view kSignSalt = "sign.salt";
    // The accident service's salt: six lower-case letters agreed with the
    // traffic server, hashed after the user id's digest into the accident
    // sign.
    static constexpr std::string_view kAccidentSignSalt = "sign.accidentSalt";
    // The application key the share sheet and the analytics client start with.
    static constexpr std::string_view kShareAppKey = "share.appKey";
    // The keys and ids the application's service clients are started with
    // at launch: the two push services, the map SDK's licence, and the
    // social-sharing client's WeChat and QQ registrations.
    static constexpr std::string_view kPushAppKey = "key.push";
    static constexpr std::string_view kChannelPushApiKey = "key.channelPush";
    static constexpr std::string_view kMapLicenceKey = "key.mapLicence";
    static constexpr std::string_view kWechatAppId = "share.wechatAppId";
    static constexpr std::string_view kWechatAppSecret = "key.wechatSecret";
    static constexpr std::string_view kQQAppId = "share.qqAppId";
    static constexpr std::string_view kQQAppKey = "key.qq";
    static constexpr std::string_view kQQLinkPage = "url.qqLink";
    static constexpr std::string_view kProviderViolationKey = "key.provViolation";
    static constexpr std::string_view kProviderGeneralKey = "key.provGeneral";
    static constexpr std::string_view kProviderFlightKey = "key.provFlight";
    // The flight city list's own key (not the flight key).
    static constexpr std::string_view kProviderPlanCityKey = "key.provPlanCity";
    // The map service account's key for its web geocoder.
    static constexpr std::string_view kMapGeocoderKey = "key.mapGeocoder";
    // The speech SDK's application id (the smart-traffic screens' voice input).
    static constexpr std::string_view kSpeechAppId = "key.speechAppId";
    // One-digit keys of the text scramble, shared with the city-data server
    // and with the weather replies and game-centre posts.
    static constexpr std::string_view kCityDataScrambleKey = "key.scrambleCityData";
    static constexpr std::string_view kWeatherScrambleKey = "key.scrambleWeather";
    // The 16 ASCII characters shared with the coach operator: the AES-128
    // key of every request's verification code.
    static constexpr std::string_view kCoachOperatorKey = "key.coachOperator";
    // The cashier's hand-offs: the prefix of the service city's bank
    // application (its URL scheme, "://" and the application's identifier),
    // the WeChat Pay application id whose return addresses the application's
    // own handler takes, and the UnionPay plug-in's mode ("00" production,
    // "01" the test environment).
    static constexpr std::string_view kPayBankAppPrefix = "pay.bankAppPrefix";
    static constexpr std::string_view kWechatPayAppId = "key.wechatPayAppId";
    static constexpr std::string_view kUnionPayMode = "pay.unionPayMode";
    // The payment providers' servers the in-place payment clients settle
    // payments with (Alipay's and UnionPay's, played by the local backend).
    static constexpr std::string_view kPaymentGatewayHost = "host.paymentGateway";
    // The application's App Store identifier (decimal; "0" opens no store
    // page from the rating prompt).
    static constexpr std::string_view kAppStoreId = "app.appStoreId";

    // The provincial traffic authority's web host: the violation menu's four
    // web forms ("/wechatService/webForm/…") live there.
    static constexpr std::string_view kTrafficAuthorityHost = "host.trafficAuthority";
    // The coach payment: the bank's payment page host (the content host on
    // port 8001, "/api/ccbpay/index"), and the WeChat Pay merchant's
    // application key (128 letters and digits; it enters only the request's
    // sign, never a request or a log) and partner id (10 digits).
    static constexpr std::string_view kBankPageHost = "host.bankPage";
    static constexpr std::string_view kWechatPayAppKey = "key.wechatPayAppKey";
    static constexpr std::string_view kWechatPayPartnerId = "key.wechatPayPartnerId";

    // The water utility's web host: the water menu's web page
    // ("/new/index.html") lives there.
    static constexpr std::string_view kWaterWebHost = "host.waterWeb";

    // The service city's area as a latitude/longitude box (degrees, six
    // decimals, both bounds exclusive): the parking finder searches only
    // inside it.
    static constexpr std::string_view kCityAreaSouth = "city.areaSouth";
    static constexpr std::string_view kCityAreaNorth = "city.areaNorth";
    static constexpr std::string_view kCityAreaWest = "city.areaWest";
    static constexpr std::string_view kCityAreaEast = "city.areaEast";

    // The current value; the empty text for a key that is not a setting.
    static std::string value(std::string_view key);
    // Replaces the value of a known setting; false (and nothing changes) for
    // an unknown key, so a misspelt key cannot go unnoticed.
    static bool setValue(std::string_view key, std::string value);
    // Every setting back to its default.
    static void resetToDefaults();

    static bool isSecret(std::string_view key);
    // Every setting's key, in the order of the defaults table.
    static std::vector<std::string> keys();
};
