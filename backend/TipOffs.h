#pragma once

#include <filesystem>

#include "backend/ServiceTime.h"

namespace backend {

class Server;

// The citizen tip-offs posted, kept in the server's state store, so the
// lists a person reads after posting hold what was posted (host.new):
//   POST /disclosure/main/create  (JSON) uid, uname, content, video, cateid,
//        img1 … img4, sign (of the uid) → "data":{"disclose_id"}; a wrong
//        sign is refused with errorCode 1002, a missing uid, an empty
//        content or a post past its bounds (64 KiB in all, 2000 characters
//        of text, a 20-character name, 512-byte addresses) with errorCode
//        1 and why, and nothing is kept
//   GET  /disclosure/main/list    page, cateid: page P of a category starts
//        with its posted tip-offs, newest first, ten to a page ("isend"
//        "0" while more are left), then the reply file's records of that
//        page (list@cateid=C@page=P.json, else list.json for page 1)
//   POST /disclosure/main/list    (JSON) uid, page: the user's own list
//        (我的爆料), paged the same way
//   GET  /disclosure/main/show    id: a posted tip-off as its record
// Pages without posted ones, other ids and categories go on to the reply
// folder `dataDir`. A tip-off record carries the fields the seed replies
// carry: "disclose_id" from 5001 on, "uid", "uname", "title" (the text's
// first characters), "content", "img1" … "img4" and "imgnum" (how many
// were sent), "video", "commentnum" "0", "status" "0", "create_time"
// ("MM-DD HH:MM", the posting time in the service city's time, China
// Standard Time) and "cateid".
class TipOffs {
public:
    // Registers a fresh store's routes on the server; `clock` tells the
    // posting times (the system clock by default).
    static void install(Server& server, const std::filesystem::path& dataDir, ServiceClock clock = {});
};

}  // namespace backend
