#pragma once

// The client of the bus service ("/serviceapi/bus/<operation>" on the new
// host): line and stop searches, nearby lines and stops, line and stop
// details, the signed-in user's favourites kept on the server, and error
// reports. Each operation sends one blocking JSON POST through the traffic
// sender (which adds the four device parameters) with every value as text,
// keys in the server's order, and returns the parsed reply; nothing for no
// reply, a status other than 200, an empty body or text that is not JSON.
// A refusal comes back as it is: the caller judges it with
// busReplySucceeded() or busReplyAccepted().
//
// The signed operations carry "sign" = Utility::settingSign of the value
// sent as "uid" (so "0" is signed too); the two details carry "DeviceID",
// the fixed kDeviceID. The server knows the user only by "uid" and
// its sign.
//
// Blocks its thread: callers run it on a worker thread (startBusRequest).
// One client per request; it keeps no state.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/base/Guard.h"
#include "platform/base/Value.h"
#include "platform/runloop/Dispatch.h"
#include "platform/runloop/Thread.h"

class NewPublicNetWorkConnectModth;

class NewBusQuestData {
public:
    static constexpr const char* kServicePath = "/serviceapi/bus/";
    // The device id the line and stop details always carry.
    static constexpr const char* kDeviceID = "12345678";

    NewBusQuestData();
    ~NewBusQuestData();

    // "searchLine" {"name"}
    std::optional<base::Value> getBusRouteList(const std::string& name);
    // "searchStation" {"name"}
    std::optional<base::Value> getBusStationList(const std::string& name);
    // "getVicinity" {"lat", "lng"}
    std::optional<base::Value> getBUsNearStationOrRoute(const std::string& lat, const std::string& lng);
    // "setFavoriteLine" {"uid", "sign", "Gid"}: saves the line, or removes
    // it when it is saved already.
    std::optional<base::Value> getBusSaveORCancelRoute(const std::string& uid, const std::string& lineId);
    // "setFavoriteStation" {"uid", "sign", "Gid"}: the same for a stop.
    std::optional<base::Value> getBusSaveORCancelStation(const std::string& uid, const std::string& stopId);
    // "getFavoriteList" {"uid", "sign"}
    std::optional<base::Value> getBusSaveStationORRouteList(const std::string& uid);
    // "getLineInfo" {"uid", "sign", "LID", "DeviceID", "lat", "lng"}
    std::optional<base::Value> getBusRouteDetail(const std::string& uid, const std::string& lineId,
                                                 const std::string& lat, const std::string& lng);
    // "getStationInfo" {"uid", "sign", "SID", "DeviceID", "lat", "lng"}
    std::optional<base::Value> getBusStationDetail(const std::string& uid, const std::string& stopId,
                                                   const std::string& lat, const std::string& lng);
    // "setReport" {"key", "type", "content", "tel"}; type "1" a line, "2" a stop.
    std::optional<base::Value> sendReportData(const std::string& key, const std::string& type,
                                              const std::string& content, const std::string& tel);

    // The sender every request goes through.
    const std::unique_ptr<NewPublicNetWorkConnectModth>& busRequest() const { return busRequest_; }

private:
    std::optional<base::Value> post(const std::string& operation, const base::Dictionary& body);

    // The sender every operation posts through, made with the client.
    std::unique_ptr<NewPublicNetWorkConnectModth> busRequest_;
};

// The toggles', lists' and report's check: "errorCode" whose text is "0"
// (a number or a text); a reply that is not an object fails.
bool busReplySucceeded(const std::optional<base::Value>& reply);
bool busReplySucceeded(const base::Dictionary& reply);
// The searches' and details' check: that, and "errorMsg" exactly "".
bool busReplyAccepted(const std::optional<base::Value>& reply);

// The id sent as "uid" by the details: the signed-in user's, else "0".
std::string busUserIdOrZero();

// Runs `request` (a blocking client call) on a new detached thread and
// hands its reply to `finish` on the main queue; dropped when the receiver
// has gone. Everything the request needs is captured by value.
template <class Receiver>
void startBusRequest(std::weak_ptr<Receiver> receiver, std::function<std::optional<base::Value>(NewBusQuestData&)> request,
                     std::function<void(Receiver&, const std::optional<base::Value>&)> finish) {
    rt::Thread::detach([receiver = std::move(receiver), request = std::move(request), finish = std::move(finish)] {
        NewBusQuestData client;
        auto reply = request(client);
        rt::DispatchQueue::main()->async(base::guard(receiver, [finish, reply = std::move(reply)](Receiver& self) {
            finish(self, reply);
        }));
    });
}
