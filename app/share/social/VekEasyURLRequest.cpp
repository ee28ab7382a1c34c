/*
 * Builds HTTP requests without sending them: GET, form POST and multipart POST, each also in a
 * form that carries an OAuth Authorization header. The signed forms call the plain one first and
 * then set their headers, so a change to a plain builder reaches its signed form too. All of them
 * get their request from requestFor, which settles address, cache policy and timeout in one place.
 * Uploaded files are read whole into memory while the body is put together.
 */
#include "app/share/social/VekEasyURLRequest.h"

#include "app/util/TextURLConversions.h"
#include "platform/base/Format.h"
#include "platform/base/Random.h"
#include "platform/foundation/FileManager.h"

namespace {

constexpr const char* kFormContentType = "application/x-www-form-urlencoded";
constexpr const char* kAtomContentType = "application/atom+xml";

net::URLRequest requestFor(std::string_view address, std::string method) {
    net::URLRequest request(VekURLAdditions::smartURLForString(address),
                            net::URLRequestCachePolicy::UseProtocolCachePolicy, VekEasyURLRequest::kTimeoutInterval);
    request.setHTTPMethod(std::move(method));
    return request;
}

// The last path component, as the platform names an uploaded file.
std::string lastPathComponent(const std::string& path) {
    // Trailing slashes go first, but a lone "/" stays: "/tmp/a.png/" gives "a.png", "a.png" comes
    // back whole and "/" gives "/".
    std::string trimmed = path;
    while (trimmed.size() > 1 && trimmed.back() == '/') trimmed.pop_back();
    const auto slash = trimmed.rfind('/');
    return slash == std::string::npos || trimmed.size() == 1 ? trimmed : trimmed.substr(slash + 1);
}

struct FilePart {
    std::string fileName;
    std::string bytes;
};

// A missing or unreadable file, or an image without PNG form, sends no
// bytes, as appending nothing does on the platform.
FilePart filePart(const VekUploadFile& file) {
    // Whatever is not a path is taken for an image below, so a further alternative in
    // VekUploadFile needs a branch of its own, or std::get throws.
    if (const auto* path = std::get_if<std::string>(&file)) {
        const auto data = fnd::dataWithContentsOfFile(*path);
        return {lastPathComponent(*path), data ? base::toString(*data) : std::string()};
    }
    const auto& image = std::get<ui::ImagePtr>(file);
    const auto png = image ? image->pngRepresentation() : std::nullopt;
    // An image has no path to take a name from, so it goes under a fixed one that fits its PNG
    // bytes.
    return {"image.png", png.value_or(std::string())};
}

}  // namespace

// authedString is appended unchanged after the empty realm, so it must already be in the form of
// header parameters.
std::string VekEasyURLRequest::authorizationHeader(std::string_view authedString) {
    return "OAuth realm=\"\", " + std::string(authedString);
}

net::URLRequest VekEasyURLRequest::requestGet(std::string_view url, const std::optional<std::string>& queryString) {
    std::string address(url);
    // An empty query still adds the "?"; only std::nullopt leaves the address as it is. The url
    // should not hold a query yet, or a second "?" would follow.
    if (queryString) address += "?" + *queryString;
    return requestFor(address, "GET");
}

net::URLRequest VekEasyURLRequest::requestGet(std::string_view url, std::string_view authedString,
                                              const std::optional<std::string>& queryString) {
    net::URLRequest request = requestGet(url, queryString);
    request.setValue(authorizationHeader(authedString), "Authorization");
    return request;
}

net::URLRequest VekEasyURLRequest::requestPost(std::string_view url, const std::optional<std::string>& queryString) {
    net::URLRequest request = requestFor(url, "POST");
    request.setValue(kFormContentType, "Content-Type");
    // The query string travels as the body here, so the caller must have encoded it already.
    // Without one the body is empty.
    request.setHTTPBody(queryString.value_or(""));
    return request;
}

net::URLRequest VekEasyURLRequest::requestPost(std::string_view url, std::string_view authedString,
                                               const std::optional<std::string>& queryString) {
    net::URLRequest request = requestPost(url, queryString);
    request.setValue(authorizationHeader(authedString), "Authorization");
    // Set after requestPost, so that this type takes the place of the form type set there.
    request.setValue(kAtomContentType, "Content-Type");
    return request;
}

// The body, byte for byte:
//   for each pair:  CRLF "--" boundary CRLF
//                   Content-Disposition: form-data; name="key" CRLF CRLF value
//   the separator:  CRLF "--" boundary CRLF
//   for each file:  Content-Disposition: form-data; name="name"; filename="file" CRLF
//                   Content-Type: "application/octet-stream" CRLF CRLF bytes
//                   and the separator again, except after the last file
//   the end:        CRLF "--" boundary "--" CRLF
// The quotes around the content type are sent as written.
std::string VekEasyURLRequest::multipartBody(const VekFileDictionary& files, std::string_view boundary,
                                             const std::optional<std::string>& queryString) {
    const std::string mark(boundary);
    const std::string separator = "\r\n--" + mark + "\r\n";
    std::string body;
    // Each field opens with its own boundary and ends right after its value, because whatever
    // follows begins with the CRLF that closes it.
    for (const auto& entry : VekURLAdditions::parseURLQueryString(queryString.value_or(""))) {
        body += base::format("\r\n--%@\r\nContent-Disposition: form-data; name=\"%@\"\r\n\r\n%@", mark, entry.key,
                             entry.value.stringValue());
    }
    // Closes the last field and opens the first file part, which is why the file headers below
    // start without a boundary.
    body += separator;
    for (std::size_t i = 0; i < files.size(); ++i) {
        const FilePart part = filePart(files[i].second);
        body += base::format(
            "Content-Disposition: form-data; name=\"%@\"; filename=\"%@\"\r\n"
            "Content-Type: \"application/octet-stream\"\r\n\r\n",
            files[i].first, part.fileName);
        // Appended directly and not through the format, so that binary data, zero bytes included,
        // goes in unchanged.
        body += part.bytes;
        if (i + 1 < files.size()) body += separator;
    }
    body += "\r\n--" + mark + "--\r\n";
    return body;
}

net::URLRequest VekEasyURLRequest::requestPostWithFile(const VekFileDictionary& files, std::string_view url,
                                                       const std::optional<std::string>& queryString) {
    // Made anew for each request, so that it is most unlikely to occur in the data. The body and
    // the Content-Type header must carry the same one.
    const std::string boundary = "Boundary-" + base::uuidString();
    const std::string body = multipartBody(files, boundary, queryString);
    net::URLRequest request = requestFor(url, "POST");
    request.setValue("multipart/form-data; boundary=" + boundary, "Content-Type");
    // Counts bytes, not characters, so the body must be complete by now; a later change to it
    // would make the length wrong.
    request.setValue(std::to_string(body.size()), "Content-Length");
    request.setHTTPBody(body);
    return request;
}

net::URLRequest VekEasyURLRequest::requestPost(std::string_view url, const VekFileDictionary& files,
                                               std::string_view authedString,
                                               const std::optional<std::string>& queryString) {
    // Only the Authorization header is added to this request: its multipart Content-Type names the
    // boundary and must stay, or the receiver could not split the body.
    net::URLRequest request = requestPostWithFile(files, url, queryString);
    request.setValue(authorizationHeader(authedString), "Authorization");
    return request;
}
