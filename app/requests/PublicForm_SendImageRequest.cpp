#include "app/requests/PublicForm_SendImageRequest.h"

#include "app/network/ReplyText.h"
#include "app/network/ServerSettings.h"
#include "app/util/Utility.h"
#include "platform/base/Format.h"
#include "platform/foundation/FileManager.h"
#include "platform/net/URLConnection.h"
#include "platform/ui/image/Image.h"

namespace {

std::optional<std::string> jpegOf(const std::shared_ptr<const ui::Image>& image) {
    if (!image) return std::nullopt;
    auto bytes = image->jpegRepresentation(PublicForm_SendImageRequest::kJpegQuality);
    if (!bytes || bytes->empty()) return std::nullopt;
    return bytes;
}

std::optional<PublicForm_SendImageRequest::FilePart> pictureAs(std::string name,
                                                               const std::shared_ptr<const ui::Image>& image) {
    auto jpeg = jpegOf(image);
    if (!jpeg) return std::nullopt;
    return PublicForm_SendImageRequest::FilePart{std::move(name), "image.jpg", "image/jpeg", std::move(*jpeg)};
}

std::string sign(std::string_view uid) { return Utility::settingSign(base::Value(std::string(uid))); }

// Sends the multipart body and parses the reply, whatever its status.
std::optional<base::Value> upload(const std::string& address, const PublicForm_SendImageRequest::TextParts& texts,
                                  const std::optional<PublicForm_SendImageRequest::FilePart>& file) {
    const std::string body = PublicForm_SendImageRequest::multipartBody(texts, file);
    net::URLRequest request(net::URL::withString(address));
    request.setHTTPMethod("POST");
    request.setValue(base::format("multipart/form-data; boundary=%@", PublicForm_SendImageRequest::kBoundary),
                     "Content-Type");
    request.setValue(base::format("%d", static_cast<int>(body.size())), "Content-Length");
    request.setHTTPBody(body);
    const auto reply = net::URLConnection::sendSynchronousRequest(request);
    if (!reply.data) return std::nullopt;
    return replyJSON(reply.response.get(), *reply.data);
}

std::string trafficUploadAddress() {
    return ServerSettings::value(ServerSettings::kTrafficUploadHost) + "/api/usercenter/file_upload";
}

}  // namespace

std::string PublicForm_SendImageRequest::multipartBody(const TextParts& texts, const std::optional<FilePart>& file) {
    std::string body;
    for (const auto& [name, value] : texts) {
        body += base::format("--%@\r\n", kBoundary);
        body += base::format("Content-Disposition: form-data; name=\"%@\"\r\n\r\n", name);
        body += base::format("%@\r\n", value);
    }
    if (file && !file->bytes.empty()) {
        body += base::format("--%@\r\n", kBoundary);
        body += base::format("Content-Disposition: form-data; name=\"%@\"; filename=\"%@\"\r\n", file->name,
                             file->fileName);
        body += base::format("Content-Type: %@\r\n\r\n", file->contentType);
        body += file->bytes;
        body += "\r\n";
    }
    body += base::format("--%@--\r\n", kBoundary);
    return body;
}

std::optional<base::Value> PublicForm_SendImageRequest::uploadUserHeadPhotoImage(
    std::string_view uid, const std::shared_ptr<const ui::Image>& image, std::string_view address) {
    return upload(std::string(address), {{"uid", std::string(uid)}, {"sign", sign(uid)}}, pictureAs("imgfile", image));
}

std::optional<base::Value> PublicForm_SendImageRequest::updateloadUserHeadImage(
    std::string_view uid, const std::shared_ptr<const ui::Image>& image) {
    return upload(ServerSettings::value(ServerSettings::kNewHost) + "/ucenter/user/avatar",
                  {{"uid", std::string(uid)}, {"sign", sign(uid)}}, pictureAs("imgFile", image));
}

std::optional<base::Value> PublicForm_SendImageRequest::uploadAudioToUid(std::string_view uid,
                                                                        const base::Data& recording,
                                                                        std::string_view category,
                                                                        std::string_view filetype) {
    return upload(trafficUploadAddress(),
                  {{"uid", std::string(uid)},
                   {"sign", sign(uid)},
                   {"filetype", std::string(filetype)},
                   {"category", std::string(category)}},
                  FilePart{"file", "audio.mp3", "audio/mp3", base::toString(recording)});
}

std::optional<base::Value> PublicForm_SendImageRequest::uploadPhotoImageToUid(
    std::string_view uid, const std::shared_ptr<const ui::Image>& image, std::string_view category,
    std::string_view filetype) {
    return upload(trafficUploadAddress(),
                  {{"uid", std::string(uid)},
                   {"sign", sign(uid)},
                   {"filetype", std::string(filetype)},
                   {"category", std::string(category)}},
                  pictureAs("file", image));
}

base::Value PublicForm_SendImageRequest::updateloadBaoLiaoVedio(std::string_view path) {
    std::optional<FilePart> video;
    if (auto bytes = fnd::dataWithContentsOfFile(path)) {
        video = FilePart{"imgfile", "test2.mp4", "video/mp4", base::toString(*bytes)};
    }
    auto reply = upload(ServerSettings::value(ServerSettings::kNewHost) + "/disclosure/main/uploadimage",
                        {{"type", "video"}}, video);
    if (!reply) return base::Value(base::Dictionary());
    return std::move(*reply);
}
