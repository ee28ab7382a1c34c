/*
 * Turns text fields and at most one file into a multipart form body, posts it and parses the
 * reply. The upload methods only gather the parts and pick the address; postMultipart() then
 * chooses a boundary, builds the body and sends it. The boundary has to be settled first, because
 * both the body and the Content-Type header carry it. A file that could not be made travels as an
 * empty optional, so the same path serves posts with and without one.
 */
#include "app/requests/PublicForm_SendImageRequest.h"

#include "app/network/ReplyText.h"
#include "app/network/ServerSettings.h"
#include "app/util/Utility.h"
#include "platform/base/Format.h"
#include "platform/base/Random.h"
#include "platform/foundation/FileManager.h"
#include "platform/net/URLConnection.h"
#include "platform/ui/image/Image.h"

namespace {

// Gives the picture uploads one shared JPEG quality; an empty result goes straight on to
// postMultipart().
std::optional<PublicForm_SendImageRequest::FilePart> pictureAs(std::string name,
                                                               const std::shared_ptr<const ui::Image>& image) {
    return PublicForm_SendImageRequest::jpegPart(std::move(name), image, PublicForm_SendImageRequest::kJpegQuality);
}

// The signature is made from the uid alone, so the "uid" field sent beside it must hold the same
// text.
std::string sign(std::string_view uid) { return Utility::settingSign(base::Value(std::string(uid))); }

std::string trafficUploadAddress() {
    return ServerSettings::value(ServerSettings::kTrafficUploadHost) + "/api/usercenter/file_upload";
}

}  // namespace

std::string PublicForm_SendImageRequest::boundaryFor(const TextParts& texts, const std::optional<FilePart>& file) {
    // Searches for the bare boundary, without its leading hyphens, which is stricter than a parser
    // needs. A hit left in the data could be read as the end of a part.
    const auto anyPartContains = [&](const std::string& boundary) {
        for (const auto& [name, value] : texts) {
            if (value.find(boundary) != std::string::npos) return true;
        }
        return file && file->bytes.find(boundary) != std::string::npos;
    };
    // The fixed boundary is tried first. If a text value contains its digits, the loop draws
    // "Boundary-" plus a new UUID and searches all the data again until there is no hit.
    std::string boundary(kBoundary);
    while (anyPartContains(boundary)) boundary = "Boundary-" + base::uuidString();
    return boundary;
}

std::string PublicForm_SendImageRequest::multipartBody(const TextParts& texts, const std::optional<FilePart>& file,
                                                       std::string_view boundary) {
    std::string body;
    // With boundary "B", the pair "type", "video" becomes the line "--B", the Content-Disposition
    // line, an empty line and then "video". The empty line ends the part's headers, so without it
    // the value would be read as a header.
    for (const auto& [name, value] : texts) {
        body += base::format("--%@\r\n", boundary);
        body += base::format("Content-Disposition: form-data; name=\"%@\"\r\n\r\n", name);
        body += base::format("%@\r\n", value);
    }
    // A file part without bytes is skipped just like a missing one, so an empty recording leaves
    // only the text parts.
    if (file && !file->bytes.empty()) {
        body += base::format("--%@\r\n", boundary);
        body += base::format("Content-Disposition: form-data; name=\"%@\"; filename=\"%@\"\r\n", file->name,
                             file->fileName);
        body += base::format("Content-Type: %@\r\n\r\n", file->contentType);
        // Appended by length and not through format(), so zero bytes inside a picture or recording
        // are kept.
        body += file->bytes;
        body += "\r\n";
    }
    // The two hyphens at the end mark the last boundary; with no parts at all, this line is the
    // whole body.
    body += base::format("--%@--\r\n", boundary);
    return body;
}

std::optional<PublicForm_SendImageRequest::FilePart> PublicForm_SendImageRequest::jpegPart(
    std::string name, const std::shared_ptr<const ui::Image>& image, double quality) {
    if (!image) return std::nullopt;
    auto jpeg = image->jpegRepresentation(quality);
    // Failed encoding and an encoding of no bytes both mean no file part.
    if (!jpeg || jpeg->empty()) return std::nullopt;
    return FilePart{std::move(name), "image.jpg", "image/jpeg", std::move(*jpeg)};
}

std::optional<base::Value> PublicForm_SendImageRequest::postMultipart(const std::string& address,
                                                                      const TextParts& texts,
                                                                      const std::optional<FilePart>& file) {
    // Chosen from the same parts that go into the body. If the header named another boundary than
    // the body uses, the server would find no parts.
    const std::string boundary = boundaryFor(texts, file);
    const std::string body = multipartBody(texts, file, boundary);
    net::URLRequest request(net::URL::withString(address));
    request.setHTTPMethod("POST");
    request.setValue(base::format("multipart/form-data; boundary=%@", boundary), "Content-Type");
    // Counts the bytes of the finished body, boundary lines included, so it has to follow
    // multipartBody().
    request.setValue(base::format("%d", static_cast<int>(body.size())), "Content-Length");
    request.setHTTPBody(body);
    const auto reply = net::URLConnection::sendSynchronousRequest(request);
    if (!reply.data) return std::nullopt;
    return replyJSON(reply.response.get(), *reply.data);
}

std::optional<base::Value> PublicForm_SendImageRequest::uploadUserHeadPhotoImage(
    std::string_view uid, const std::shared_ptr<const ui::Image>& image, std::string_view address) {
    return postMultipart(std::string(address), {{"uid", std::string(uid)}, {"sign", sign(uid)}},
                         pictureAs("imgfile", image));
}

std::optional<base::Value> PublicForm_SendImageRequest::updateloadUserHeadImage(
    std::string_view uid, const std::shared_ptr<const ui::Image>& image) {
    // The field is spelled "imgFile" here but "imgfile" in uploadUserHeadPhotoImage(); field names
    // are matched by exact text, so keep the two apart.
    return postMultipart(ServerSettings::value(ServerSettings::kNewHost) + "/ucenter/user/avatar",
                         {{"uid", std::string(uid)}, {"sign", sign(uid)}}, pictureAs("imgFile", image));
}

std::optional<base::Value> PublicForm_SendImageRequest::uploadAudioToUid(std::string_view uid,
                                                                         const base::Data& recording,
                                                                         std::string_view category,
                                                                         std::string_view filetype) {
    // The recording is wrapped without a check for emptiness, because multipartBody() drops a file
    // part that has no bytes.
    return postMultipart(trafficUploadAddress(),
                         {{"uid", std::string(uid)},
                          {"sign", sign(uid)},
                          {"filetype", std::string(filetype)},
                          {"category", std::string(category)}},
                         FilePart{"file", "audio.mp3", "audio/mp3", base::toString(recording)});
}

std::optional<base::Value> PublicForm_SendImageRequest::uploadPhotoImageToUid(
    std::string_view uid, const std::shared_ptr<const ui::Image>& image, std::string_view category,
    std::string_view filetype) {
    return postMultipart(trafficUploadAddress(),
                         {{"uid", std::string(uid)},
                          {"sign", sign(uid)},
                          {"filetype", std::string(filetype)},
                          {"category", std::string(category)}},
                         pictureAs("file", image));
}

base::Value PublicForm_SendImageRequest::updateloadBaoLiaoVedio(std::string_view path) {
    std::optional<FilePart> video;
    // When the file cannot be read, `video` stays empty and the post below still goes out with its
    // "type" field.
    if (auto bytes = fnd::dataWithContentsOfFile(path)) {
        video = FilePart{"imgfile", "test2.mp4", "video/mp4", base::toString(*bytes)};
    }
    auto reply = postMultipart(ServerSettings::value(ServerSettings::kNewHost) + "/disclosure/main/uploadimage",
                               {{"type", "video"}}, video);
    // No reply and a reply that does not parse look the same here, so the caller cannot tell them
    // apart by the empty dictionary.
    if (!reply) return base::Value(base::Dictionary());
    return std::move(*reply);
}
