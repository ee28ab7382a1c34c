#pragma once

#include <string>

namespace backend {

class Server;

// The broadcaster's advert host, whose answer depends on a sign made from
// the request, so no reply file can play it:
//   GET host.ad /apis/Public/Video/  service "VideoJsonData.getJsonData",
//       nodeid, playerid, time, randstr, sign = lower-case hex MD5 of the
//       agreed twelve-character prefix + time + randstr
//   → {"code":0,"data":{"start_AD":{"resource":[{"address":…}]},
//      "pause_AD":{"resource":[{"link":…}]},"end_AD":{"resource":[{"address":…}]}}}
//   A wrong or missing sign (or service) is refused: {"code":1,"msg":…},
//   with no data. The node "empty" answers with no adverts at all.
class VideoAdverts {
public:
    // The prefix agreed with the application (its default setting).
    static constexpr const char* kSignPrefix = "qvadvsign012";
    static constexpr const char* kStartAdvert = "http://hls.bcs.test/ads/start.mp4";
    static constexpr const char* kEndAdvert = "http://hls.bcs.test/ads/end.mp4";
    static constexpr const char* kPausePicture = "http://hls.bcs.test/pictures/pause.png";

    static void install(Server& server);
    // The sign the host expects for these values.
    static std::string expectedSign(const std::string& time, const std::string& randstr);
};

}  // namespace backend
