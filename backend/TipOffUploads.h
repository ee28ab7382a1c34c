#pragma once

namespace backend {

class Server;

// The photos a tip-off form uploads, kept in the server's state store (so
// they outlive the program) and the tip-off shows
// the picture that was chosen (host.new):
//   POST /disclosure/main/uploadimage  multipart "imgfile" (the photo's
//        bytes, image/jpeg or image/png) → "data":{"imgfile","url"}: the
//        address the photo is served from
//   GET  /disclosure/photo/uploaded    id: the photo's bytes as uploaded
// A video upload ("type" "video") of at most kMaxVideoBytes goes on to the
// reply folder. At most kMaxPhotos photos of at most kMaxPhotoBytes each
// (the form sends them compressed to some 50 kB) are kept, the oldest
// dropped first; a larger photo or video, or a body without "imgfile", is
// refused with errorCode 1.
class TipOffUploads {
public:
    static constexpr int kMaxPhotos = 64;
    static constexpr unsigned long kMaxPhotoBytes = 2ul << 20;
    static constexpr unsigned long kMaxVideoBytes = 30ul << 20;
    static void install(Server& server);
};

}  // namespace backend
