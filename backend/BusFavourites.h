#pragma once

namespace backend {

class Server;

// The bus service's favourite toggles on host.new, whose answer depends on
// what was toggled before, so no reply file can play them:
//   POST /serviceapi/bus/setFavoriteLine, /serviceapi/bus/setFavoriteStation
//        (JSON) uid, sign, Gid
//        → {"errorCode":0,"data":{"is_favorite":1|0}}: the first toggle of
//        a (uid, kind, Gid) saves it, the next removes it, and so on
//   A missing or empty uid, the uid "0" or a missing Gid is refused:
//   {"errorCode":1,"errorMsg":"请先登录"}. The sign is not checked here.
class BusFavourites {
public:
    // Registers a fresh store's routes on the server.
    static void install(Server& server);
};

}  // namespace backend
