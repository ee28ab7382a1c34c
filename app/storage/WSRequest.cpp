/*
 * A numeric type picks one of 48 web-service method names, and the request goes out as a form POST
 * carrying that name, the fields from bodyElements() and the app's version. The constructor fixes
 * the address from the host current at that moment and sets a 60-second timeout. The name is
 * looked up only when buildHttpBody() runs, so setType() and the fields must be settled before
 * that call.
 */
#include "app/storage/WSRequest.h"

#include "app/storage/GlobalStatus.h"
#include "app/util/TextURLConversions.h"
#include "platform/base/Format.h"
#include "platform/foundation/Bundle.h"

namespace {

// A form value: the text form (a boolean as 0 or 1), percent-encoded.
std::string formValue(const base::Value& value) {
    std::string text = value.isBool() ? (value.boolValue() ? "1" : "0") : value.stringValue();
    // When the encoder gives nothing back, the value goes out empty and its key is still sent.
    return VekEncodingAdditon::URLEncodedString001(text).value_or(std::string());
}

std::string formText(std::string_view text) {
    return VekEncodingAdditon::URLEncodedString001(text).value_or(std::string());
}

std::string shortVersion() {
    auto bundle = fnd::Bundle::mainBundle();
    return bundle ? bundle->shortVersion() : std::string();
}

}  // namespace

const std::array<std::string_view, 48>& WSRequest::methodNames() {
    // The position is the type, so entries must keep their order: 0 is "LoginIn" and 47 is
    // "GetZhiduoxingById". The spellings go into the body exactly as written here.
    static constexpr std::array<std::string_view, 48> names = {
        "LoginIn", "SaveUserProfile", "UpdateUserProfile", "SaveFeedback", "GetRichmediaPushListLast",
        "GetHelpList", "GetNewsChannelList", "GetNewsListByChannelId", "GetNewsById", "GetImageNewsList",
        "GetImageNewsById", "GetRichmediaPushList", "GetVideoNewsChannelList", "GetVideoNewsListByChannelId",
        "getVedioNewsByNewsId", "GetVedionewsByTitle", "GetSubjectList", "GetNewsListBySubjectId",
        "SaveContentMark", "GetComentCount", "GetRoadstatusList", "GetRoadstatusListByKeyword", "SaveRoadstatus",
        "SaveDisclose", "GetChannelList", "SaveComent", "GetSpotNews", "GetProgramWithAds", "GetMyNotice",
        "DeleteMessageById", "GetMessageById", "SaveNoticeFromUser", "GetColumnWithAds", "GetRoadPosition",
        "GetRoadAttention", "SaveRoadset", "GetRoadset", "SearchBusStation", "SearchBusLine",
        "GetBusStationDetail", "GetBusLineDetail", "SetDeviceTaken", "GetColumnInfoById", "getWeatherbycityid",
        "GetCity", "GetWeatherByCityids", "GetZhiduoxinglist", "GetZhiduoxingById",
    };
    return names;
}

WSRequest::WSRequest(std::int32_t type)
    : DownloadRequest(net::URLRequest(net::URL::withString(base::format("%@%@%@", "http://", GlobalStatus::currentWSHost(), "/Json")),
                                      net::URLRequestCachePolicy::UseProtocolCachePolicy, 60.0)),
      type_(type) {}

std::string_view WSRequest::methodName() const {
    // The range is tested while the type is still signed; cast first, -1 would become a huge
    // index.
    if (type_ < 0 || type_ >= static_cast<std::int32_t>(methodNames().size())) return {};
    return methodNames()[static_cast<std::size_t>(type_)];
}

void WSRequest::buildHttpBody() {
    std::string body = "method=" + formText(methodName());
    for (const auto& [key, value] : bodyElements()) body += "&" + formText(key) + "=" + formValue(value);
    body += "&appVersion=" + formText(shortVersion());
    setHTTPBody(body);
    // Counts the bytes of the finished, encoded body, so it has to follow the last append.
    setValue(base::format("%u", static_cast<unsigned>(body.size())), "Content-Length");
    setValue(std::string(kUserAgent), "User-Agent");
    setValue(std::string("gzip"), "Accept-Encoding");
    setHTTPMethod("POST");
}
