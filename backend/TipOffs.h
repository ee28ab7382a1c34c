#pragma once

#include <filesystem>

#include "backend/ServiceTime.h"

namespace backend {

class Server;

// The citizen tip-offs posted in the run, so the lists a person reads after
// posting hold what was posted (host.new):
//   POST /disclosure/main/create  (JSON) uid, uname, content, video, cateid,
//        img1 … img4, sign → "data":{"disclose_id"}; a missing uid or an
//        empty content is refused with errorCode 1 and nothing is kept
//   GET  /disclosure/main/list    page, cateid: page 1 of a category starts
//        with the run's tip-offs of that category, newest first, then the
//        reply file's records (list@cateid=C@page=1.json, else list.json)
//   POST /disclosure/main/list    (JSON) uid, page: the user's own list
//        (我的爆料); page 1 starts with that user's tip-offs of the run
//   GET  /disclosure/main/show    id: a tip-off of the run as its record
// Other pages, ids and categories go on to the reply folder `dataDir`. A
// tip-off record carries the fields the seed replies carry: "disclose_id"
// from 5001 on, "uid", "uname", "title" (the text's first characters),
// "content", "img1" … "img4" and "imgnum" (how many were sent), "video",
// "commentnum" "0", "status" "0", "create_time" ("MM-DD HH:MM", the
// posting time in the service city's time, China Standard Time) and
// "cateid".
class TipOffs {
public:
    // Registers a fresh store's routes on the server; `clock` tells the
    // posting times (the system clock by default).
    static void install(Server& server, const std::filesystem::path& dataDir, ServiceClock clock = {});
};

}  // namespace backend
