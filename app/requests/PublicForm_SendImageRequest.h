#pragma once

// Uploads one picture, recording or video per call as a multipart form post
// and returns the server's parsed JSON reply (whatever the status code).
// Every upload blocks its calling worker thread; the whole body is built in
// memory first. Pictures go as JPEG at quality 0.3 (jpegPart() takes any). A picture that cannot be
// encoded, or a video that cannot be read, is left out: the post then carries
// only its text parts. No state: make one per upload.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/base/Value.h"
#include "platform/net/URLConnection.h"

namespace ui {
class Image;
}

class PublicForm_SendImageRequest : public net::URLConnectionDelegate {
public:
    // Upload progress: nothing to report, since every upload blocks until
    // its reply is in.
    void didSendBodyData(net::URLConnection&, std::int64_t, std::int64_t, std::int64_t) override {}

    static constexpr std::string_view kBoundary = "14737809831466499882746641449";
    static constexpr double kJpegQuality = 0.3;

    // The file part of a multipart body.
    struct FilePart {
        std::string name;         // the field name the endpoint reads
        std::string fileName;     // "image.jpg", "audio.mp3", "test2.mp4"
        std::string contentType;  // "image/jpeg", "audio/mp3", "video/mp4"
        std::string bytes;
    };
    using TextParts = std::vector<std::pair<std::string, std::string>>;

    // The body: each text part in order, the file part when it has bytes,
    // then the closing line "--<boundary>--\r\n".
    static std::string multipartBody(const TextParts& texts, const std::optional<FilePart>& file,
                                     std::string_view boundary = kBoundary);
    // The boundary of a post: the fixed kBoundary, which peers expect, unless
    // some part's data contains it; then a fresh random one that no part
    // contains, so the body still parses.
    static std::string boundaryFor(const TextParts& texts, const std::optional<FilePart>& file);
    // The picture as the JPEG file part "image.jpg" named `name`; nothing
    // for no picture or one that cannot be encoded.
    static std::optional<FilePart> jpegPart(std::string name, const std::shared_ptr<const ui::Image>& image,
                                            double quality);
    // POSTs multipartBody() to the address (blocking) and parses the reply as
    // JSON whatever its status; nothing when no reply came back.
    static std::optional<base::Value> postMultipart(const std::string& address, const TextParts& texts,
                                                    const std::optional<FilePart>& file);

    // "uid", "sign" and the picture as "imgfile" to the address given (the
    // tip-off upload).
    std::optional<base::Value> uploadUserHeadPhotoImage(std::string_view uid,
                                                        const std::shared_ptr<const ui::Image>& image,
                                                        std::string_view address);
    // "uid", "sign" and the picture as "imgFile" to the new API host's
    // "/ucenter/user/avatar".
    std::optional<base::Value> updateloadUserHeadImage(std::string_view uid,
                                                       const std::shared_ptr<const ui::Image>& image);
    // "uid", "sign", "filetype", "category" and the recording as "file"
    // ("audio.mp3") to the traffic upload host's "/api/usercenter/file_upload".
    std::optional<base::Value> uploadAudioToUid(std::string_view uid, const base::Data& recording,
                                                std::string_view category, std::string_view filetype);
    // The same with the picture as "file" ("image.jpg").
    std::optional<base::Value> uploadPhotoImageToUid(std::string_view uid, const std::shared_ptr<const ui::Image>& image,
                                                     std::string_view category, std::string_view filetype);
    // "type" "video" and the file's bytes as "imgfile" ("test2.mp4") to the
    // new API host's tip-off upload; the parsed reply, or an empty dictionary
    // when it does not parse.
    base::Value updateloadBaoLiaoVedio(std::string_view path);
};
