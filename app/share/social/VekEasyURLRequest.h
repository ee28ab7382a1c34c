#pragma once

// The HTTP requests of the social kit: GET with a query, form POST, the
// multipart upload, and each of them with an OAuth authorisation header.
// Every address goes through VekURLAdditions::smartURLForString (trimmed,
// "http://" added when there is no scheme, nothing for other schemes), so a
// request may come back without a URL; loading it then fails. Every request
// times out after 20 seconds. No state; any thread.

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "platform/net/URLRequest.h"
#include "platform/ui/image/Image.h"

// What one file part of an upload carries: a file by its path (sent under
// its last path component) or an image (sent as PNG named "image.png").
using VekUploadFile = std::variant<std::string, ui::ImagePtr>;
// The file parts by field name, in the order they are sent.
using VekFileDictionary = std::vector<std::pair<std::string, VekUploadFile>>;

class VekEasyURLRequest {
public:
    static constexpr double kTimeoutInterval = 20;

    // GET of url "?" queryString (nothing appended without a query string).
    static net::URLRequest requestGet(std::string_view url, const std::optional<std::string>& queryString);
    // The same with "Authorization: OAuth realm="", <authedString>".
    static net::URLRequest requestGet(std::string_view url, std::string_view authedString,
                                      const std::optional<std::string>& queryString);
    // A form POST: the query string is the UTF-8 body.
    static net::URLRequest requestPost(std::string_view url, const std::optional<std::string>& queryString);
    // A form POST turned into an OAuth header-mode post: the body is sent as
    // "application/atom+xml" with the authorisation header.
    static net::URLRequest requestPost(std::string_view url, std::string_view authedString,
                                       const std::optional<std::string>& queryString);
    // A multipart/form-data POST: the query string's pairs as fields, then
    // the files (see the body layout in the .cpp).
    static net::URLRequest requestPostWithFile(const VekFileDictionary& files, std::string_view url,
                                               const std::optional<std::string>& queryString);
    // The multipart POST with the authorisation header.
    static net::URLRequest requestPost(std::string_view url, const VekFileDictionary& files,
                                       std::string_view authedString, const std::optional<std::string>& queryString);

    // The body of requestPostWithFile for a given boundary.
    static std::string multipartBody(const VekFileDictionary& files, std::string_view boundary,
                                     const std::optional<std::string>& queryString);
    // "OAuth realm="", " followed by the authorisation string.
    static std::string authorizationHeader(std::string_view authedString);
};
