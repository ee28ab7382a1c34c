#pragma once

#include <filesystem>

namespace backend {

class Server;

// The home page's module arrangement, kept per user (or per device while no
// one is signed in) once saved, as the module service keeps it (host.new,
// JSON bodies):
//   POST /systemapi_v38/ucmodule/savemodule/  uid, deviceid, ico_data (the
//        module ids, home modules first, joined by ","), sign
//        → "data":{"status":1}; a body without ico_data, or without uid and
//        deviceid, errorCode 1
//   POST /systemapi_v38/ucmodule/getmymodule/  uid, deviceid: the reply file's
//        modules in the saved order, as many home modules ("com_app") as the
//        file has and the rest as further ones ("other_app"), with a
//        "lastTime" that changes with every save. Ids the file does not list
//        are left out; modules the arrangement does not name keep the file's
//        order after the named ones. Without a saved arrangement the reply
//        file answers.
class HomeModules {
public:
    // Registers a fresh store's routes on the server.
    static void install(Server& server, const std::filesystem::path& dataDir);
};

}  // namespace backend
