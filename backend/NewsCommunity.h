#pragma once

#include <memory>

namespace backend {

class Server;

// The news services whose replies depend on what was posted before, so no
// reply file can play them:
//
// host.new, the comments of an item, kept per (service, item id) with the
// newest top-level comment first, ten to a page:
//   GET  /news/main/commentlist, /huodong/main/commentlist  newsid, page
//   GET  /video/activity/commentList                         aid, page
//        → {"errorCode":0,"errorMsg":"","data":{"isend":0|1,"list":[…]}}
//        a top-level record: "id", "fid" 0, "uname", "message", "dateline"
//        (the video service: "create_time"), "child": its replies
//   POST /news/main/comment, /huodong/main/comment  (JSON) newsid, fid,
//        newstype, message, uid, uname, sign
//   POST /video/activity/comment  (JSON) aid, fid, content, uid, uname, sign
//        fid 0 adds a comment, another fid a reply to the top-level comment
//        of that id (an unknown fid is refused with errorCode 1); an empty
//        text or a missing uid is refused with errorCode 1
//   GET  /news/main/commentnum, /huodong/main/commentnum  newsid
//        → {"data":{"ct":<comments and replies>}}
// The news item "345" starts with ten comments and two replies on the
// first; "346" starts with none.
//
// host.old, news favourites per (uid, newsid, newstype), JSON bodies:
//   POST /news/favs/addfav (title, url, photo kept; a video news item,
//        newstype "3", sent without a title takes the title of its
//        "/news/main/videoNewsDetail?id=" reply on host.new), /news/favs/delfav,
//        /news/favs/isfav (→ "data":{"isfav":0|1,"status":"0"|"1"})
//   POST /json?method=getcollectednews  uid, newstype
//        → "data":{"normal":[{"newsid","title","digest","img","create_time"}]}
// A request without uid or newsid gets errorCode 1.
class NewsCommunity {
public:
    // Registers a fresh store's routes on the server.
    static void install(Server& server);
};

}  // namespace backend
