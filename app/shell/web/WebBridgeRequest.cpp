/*
 * Turns a navigation address into an action name with its parameters, giving up with nothing at
 * the first step that fails.
 */
#include "app/shell/web/WebBridgeRequest.h"

#include "app/util/TextURLConversions.h"
#include "platform/base/Json.h"

bool WebBridgeRequest::isBridgeAddress(std::string_view address) {
    return address.find(kMarker) != std::string_view::npos;
}

std::optional<WebBridgeRequest> WebBridgeRequest::parse(std::string_view address) {
    if (!isBridgeAddress(address)) return std::nullopt;
    constexpr std::string_view kData = "data=";
    // kMarker itself ends in "data=", so once isBridgeAddress has passed this search succeeds and
    // the substr below stays in range.
    const std::size_t start = address.find(kData);
    auto text = VekEncodingAdditon::URLDecodedString001(address.substr(start + kData.size()));
    if (!text) return std::nullopt;
    auto value = base::json::parse(*text);
    const base::Dictionary* object = value ? value->asDictionary() : nullptr;
    const std::string* action = object ? object->findString("action") : nullptr;
    if (!action) return std::nullopt;
    WebBridgeRequest request;
    request.action = *action;
    if (const base::Dictionary* params = object->findDictionary("params")) request.params = *params;
    return request;
}
