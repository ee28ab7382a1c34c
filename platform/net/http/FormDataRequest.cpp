/*
 * Collects form fields and file or data parts, then turns them into a POST body just before the
 * request is sent. The add and set methods only record parts in order; no file is read until
 * buildPostBody runs, which HTTPRequest calls while it prepares a send. That method picks the
 * URL-encoded or the multipart writer, and the writer replaces the inherited body and adds a
 * matching Content-Type. Parts, format and boundary therefore have to be in place before the
 * start.
 */
#include "platform/net/http/FormDataRequest.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

#include "platform/base/Random.h"
#include "platform/foundation/FileManager.h"
#include "platform/net/URL.h"
#include "platform/net/URLError.h"

namespace net {

std::shared_ptr<FormDataRequest> FormDataRequest::requestWithURL(std::optional<URL> url) {
    return std::shared_ptr<FormDataRequest>(new FormDataRequest(std::move(url)));
}

namespace {

// The last dot counts only if no slash follows it: "/tmp/v1.2/clip" has no extension and falls
// through to the generic type, while "a/Photo.JPG" is lowered to "jpg" and gives "image/jpeg".
std::string contentTypeForPath(std::string_view path) {
    const auto dot = path.rfind('.');
    std::string extension;
    if (dot != std::string_view::npos && path.find('/', dot) == std::string_view::npos) {
        // tolower is undefined for negative values, so bytes above 127 go through unsigned char
        // first.
        for (char c : path.substr(dot + 1)) extension += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    static const std::pair<const char*, const char*> kTypes[] = {
        {"jpg", "image/jpeg"}, {"jpeg", "image/jpeg"}, {"png", "image/png"},       {"gif", "image/gif"},
        {"mp4", "video/mp4"},  {"mov", "video/quicktime"}, {"amr", "audio/amr"},   {"caf", "audio/x-caf"},
        {"mp3", "audio/mpeg"}, {"aac", "audio/aac"},   {"txt", "text/plain"},      {"json", "application/json"},
        {"xml", "text/xml"},   {"html", "text/html"},  {"zip", "application/zip"},
    };
    for (const auto& [ext, type] : kTypes) {
        if (extension == ext) return type;
    }
    return "application/octet-stream";
}

// A name inside a quoted Content-Disposition parameter: a quote or line
// break would end the parameter or the header line, so they are escaped.
std::string quotedParameter(std::string_view text) {
    std::string out;
    for (char c : text) {
        if (c == '"') out += "%22";
        else if (c == '\r') out += "%0D";
        else if (c == '\n') out += "%0A";
        else out += c;
    }
    return out;
}

}  // namespace

// The boundary is made once per request, so a body built again for a retry still matches the
// Content-Type header left by the first build.
FormDataRequest::FormDataRequest(std::optional<URL> url)
    : HTTPRequest(std::move(url)), boundary_("0xKhTmLbOuNdArY-" + base::uuidString()) {
    setRequestMethod("POST");
}

void FormDataRequest::addFile(std::string path, std::string key, std::optional<std::string> fileName,
                              std::optional<std::string> contentType) {
    // The name and type are worked out while `path` still holds its text; the push_back below
    // moves it away. An empty name, as from a path ending in a slash, makes the type come from the
    // path instead.
    std::string name = fileName ? *fileName : std::filesystem::path(path).filename().string();
    std::string type = contentType ? *contentType : contentTypeForPath(name.empty() ? path : name);
    files_.push_back(FilePart{std::move(key), std::move(path), {}, std::move(name), std::move(type)});
}

void FormDataRequest::addData(base::Data data, std::string key, std::optional<std::string> fileName,
                              std::optional<std::string> contentType) {
    // The missing path marks the part as bytes in memory, which is how buildMultipartBody tells
    // the two kinds apart.
    files_.push_back(FilePart{std::move(key), std::nullopt, std::move(data), fileName.value_or("file"),
                              contentType.value_or("application/octet-stream")});
}

void FormDataRequest::setFile(std::string path, std::string key, std::optional<std::string> fileName,
                              std::optional<std::string> contentType) {
    // Old parts go first, or the new one would be erased with them. The replacement lands at the
    // end, not in the old part's place as setPostValue does for fields.
    std::erase_if(files_, [&](const FilePart& part) { return part.key == key; });
    addFile(std::move(path), std::move(key), std::move(fileName), std::move(contentType));
}

void FormDataRequest::setData(base::Data data, std::string key, std::optional<std::string> fileName,
                              std::optional<std::string> contentType) {
    std::erase_if(files_, [&](const FilePart& part) { return part.key == key; });
    addData(std::move(data), std::move(key), std::move(fileName), std::move(contentType));
}

void FormDataRequest::addPostValue(std::string key, std::string value) {
    fields_.emplace_back(std::move(key), std::move(value));
}

// With a=1, b=2, a=3, setting a to 9 leaves a=9, b=2; a key not yet present is appended.
void FormDataRequest::setPostValue(std::string key, std::string value) {
    bool placed = false;
    std::erase_if(fields_, [&](auto& field) {
        if (field.first != key) return false;
        if (placed) return true;
        field.second = value;
        placed = true;
        return false;
    });
    if (!placed) addPostValue(std::move(key), std::move(value));
}

std::string FormDataRequest::encodeURL(std::string_view text) {
    // Escaping & and = inside keys and values leaves those added by buildURLEncodedBody as the
    // only separators. The percent sign is listed too, so text that already looks escaped is
    // escaped again and decodes to what the caller passed.
    return addingPercentEscapes(text, ":/=,!$&'()*+;[]@#?^%\"`<>{}\\|~ ", {});
}

// Runs again for each asynchronous retry, so files are read afresh. Both writers replace the body
// rather than add to it, which also discards bytes given to appendPostData.
std::optional<fnd::Error> FormDataRequest::buildPostBody() {
    if (format_ == PostFormat::Multipart || !files_.empty()) return buildMultipartBody();
    buildURLEncodedBody();
    return std::nullopt;
}

std::optional<fnd::Error> FormDataRequest::buildMultipartBody() {
    // Delimiter lines carry two hyphens more than the boundary named in the header: boundary B
    // gives "--B" between parts and "--B--" at the end.
    const std::string delimiter = "--" + boundary_ + "\r\n";
    std::string body;
    for (const auto& [key, value] : fields_) {
        body += delimiter + "Content-Disposition: form-data; name=\"" + quotedParameter(key) + "\"\r\n\r\n" + value +
                "\r\n";
    }
    for (const auto& part : files_) {
        std::optional<base::Data> bytes = part.path ? fnd::dataWithContentsOfFile(*part.path) : part.data;
        // Only the file branch can yield nothing, so the path has a value here. Returning now
        // leaves the earlier body and headers as they were.
        if (!bytes) return urlError(kURLErrorFileDoesNotExist, URL::fileURLWithPath(*part.path));
        body += delimiter + "Content-Disposition: form-data; name=\"" + quotedParameter(part.key) + "\"; filename=\"" +
                quotedParameter(part.fileName) + "\"\r\nContent-Type: " + part.contentType + "\r\n\r\n";
        body.append(bytes->begin(), bytes->end());
        body += "\r\n";
    }
    body += "--" + boundary_ + "--\r\n";
    setPostBody(base::toData(body));
    // A Content-Type set by the caller wins, and must then name this same boundary for the parts
    // to be found.
    setHeaderIfAbsent("Content-Type", "multipart/form-data; charset=utf-8; boundary=" + boundary_);
    return std::nullopt;
}

void FormDataRequest::buildURLEncodedBody() {
    std::string body;
    for (const auto& [key, value] : fields_) {
        // Even an empty key with an empty value writes "=", so a non-empty body reliably means a
        // field came before.
        if (!body.empty()) body += '&';
        body += encodeURL(key) + "=" + encodeURL(value);
    }
    setPostBody(base::toData(body));
    setHeaderIfAbsent("Content-Type", "application/x-www-form-urlencoded; charset=utf-8");
}

}  // namespace net
