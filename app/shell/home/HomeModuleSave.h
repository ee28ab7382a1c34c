#pragma once

#include <functional>
#include <optional>
#include <string>

#include "platform/base/Value.h"

// Sends the user's module arrangement to "/systemapi_v38/ucmodule/savemodule/"
// ("uid", "deviceid", "ico_data": the module ids in their arranged order,
// joined by ",", and "sign"). A save stays pending in the user defaults until
// the server has taken it, and the home page sends a pending save again
// before it asks for the module list, so the server's older list never
// silently replaces the user's arrangement.
//
// The arrangement also stays in the user defaults after the server took it
// (kArrangementKey), and a module list from the server that holds the same
// modules is shown in it (arranged()): a server that lost or never kept the
// arrangement (the local backend starts afresh with every run) cannot put
// the tiles back into their old order at the next start.
class HomeModuleSave {
public:
    static constexpr const char* kSavePath = "/systemapi_v38/ucmodule/savemodule/";
    static constexpr const char* kPendingKey = "HomeModuleSavePending";
    static constexpr const char* kArrangementKey = "HomeModuleArrangement";

    // The "id" values of the records, in order, joined by ","; a record
    // without an id has no place the server could keep, and is left out.
    static std::string icoDataOf(const base::Array& records);
    // Stores the arrangement as pending and sends it; `done` hears whether
    // the server took it.
    static void send(const std::string& icoData, std::function<void(bool saved)> done = {});
    // The arrangement still waiting for the server, if any.
    static std::optional<std::string> pending();
    // Sends the pending arrangement; `done` hears true at once when there is
    // none.
    static void sendPending(std::function<void(bool saved)> done);
    // The user's last arrangement (the ids as sent), if any.
    static std::optional<std::string> arrangement();
    // The module reply's "dataList" in the user's last arrangement when it
    // lists exactly the arranged modules (the same ids, each once); as it
    // came otherwise. The number of home modules ("com_app") stays the
    // reply's.
    static base::Dictionary arranged(const base::Dictionary& dataList);
};
