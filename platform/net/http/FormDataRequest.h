#pragma once

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/net/http/HTTPRequest.h"

namespace net {

enum class PostFormat { URLEncoded, Multipart };

// A form POST of the HTTP client package: fields in the order added, each key
// and value URL-encoded as UTF-8 ("key=value&…"), sent with
// "Content-Type: application/x-www-form-urlencoded; charset=utf-8".
//
// With a file or data part (or PostFormat::Multipart) the body is
// multipart/form-data instead: the fields first, in order, then the file
// parts in order, each
//   --B CRLF Content-Disposition: form-data; name="key"[; filename="name"] CRLF
//   [Content-Type: type CRLF] CRLF bytes CRLF
// and a closing "--B--" CRLF, sent with
// "Content-Type: multipart/form-data; charset=utf-8; boundary=B". Quotes and
// line breaks in names and file names are sent as %22, %0D and %0A, so a name
// cannot add headers of its own. Upload progress goes to the upload
// progress delegate.
class FormDataRequest : public HTTPRequest {
public:
    static std::shared_ptr<FormDataRequest> requestWithURL(std::optional<URL> url);

    // Appends a field (a key may repeat).
    void addPostValue(std::string key, std::string value);
    // Replaces every field of that key with one, at the first one's place.
    void setPostValue(std::string key, std::string value);
    const std::vector<std::pair<std::string, std::string>>& postValues() const { return fields_; }

    // A file part read from `path` when the request is sent (a file that
    // cannot be read then fails the request with -1100, unsent). The file
    // name defaults to the path's last component; the content type to one
    // guessed from its extension, else "application/octet-stream".
    void addFile(std::string path, std::string key, std::optional<std::string> fileName = std::nullopt,
                 std::optional<std::string> contentType = std::nullopt);
    // A part of bytes in memory; file name "file" and "application/octet-stream" unless given.
    void addData(base::Data data, std::string key, std::optional<std::string> fileName = std::nullopt,
                 std::optional<std::string> contentType = std::nullopt);
    // Replace every file or data part of that key with this one.
    void setFile(std::string path, std::string key, std::optional<std::string> fileName = std::nullopt,
                 std::optional<std::string> contentType = std::nullopt);
    void setData(base::Data data, std::string key, std::optional<std::string> fileName = std::nullopt,
                 std::optional<std::string> contentType = std::nullopt);

    PostFormat postFormat() const { return format_; }
    // Multipart is chosen anyway once a file or data part is added.
    void setPostFormat(PostFormat format) { format_ = format; }
    // A random "0xKhTmLbOuNdArY-<UUID>" unless set.
    const std::string& boundary() const { return boundary_; }
    void setBoundary(std::string boundary) { boundary_ = std::move(boundary); }

    // The package's field encoding: the legacy escaping plus
    // : / = , ! $ & ' ( ) * + ; [ ] @ # ? ^ % " ` < > { } \ | ~ and space.
    static std::string encodeURL(std::string_view text);

protected:
    explicit FormDataRequest(std::optional<URL> url);
    std::optional<fnd::Error> buildPostBody() override;

private:
    struct FilePart {
        std::string key;
        std::optional<std::string> path;  // read when sent
        base::Data data;                  // when no path
        std::string fileName;
        std::string contentType;
    };
    void buildURLEncodedBody();
    std::optional<fnd::Error> buildMultipartBody();

    std::vector<std::pair<std::string, std::string>> fields_;
    std::vector<FilePart> files_;
    PostFormat format_ = PostFormat::URLEncoded;
    std::string boundary_;
};

}  // namespace net
