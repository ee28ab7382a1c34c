/*
 * Builds the binding query from the server's base address and the two escaped values, then sends
 * it with one synchronous call.
 */
#include "app/utilities/electricity/requests/ElectricityDeviceBinding.h"

#include "app/requests/SynchronousPost.h"
#include "app/utilities/electricity/requests/HttpModelObject.h"
#include "platform/net/URL.h"

std::string ElectricityDeviceBinding::address(std::string_view deviceId, std::string_view accountNumber) {
    return HttpModelObject::baseURL() + "?method=BingElecToDevice&user_id=" + HttpModelObject::encodeString(deviceId) +
           "&elec_id=" + HttpModelObject::encodeString(accountNumber);
}

void ElectricityDeviceBinding::bind(std::string_view deviceId, std::string_view accountNumber) {
    auto url = net::URL::withString(address(deviceId, accountNumber));
    // When no URL can be made from the address, the method returns without sending anything.
    if (!url) return;
    SynchronousPost::sendForText(net::URLRequest::requestWithURL(std::move(url)));
}
