#pragma once

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/net/http/HTTPRequest.h"

namespace net {

// A form POST of the HTTP client package: fields in the order added, each key
// and value URL-encoded as UTF-8 ("key=value&…"), sent with
// "Content-Type: application/x-www-form-urlencoded; charset=utf-8".
class FormDataRequest : public HTTPRequest {
public:
    static std::shared_ptr<FormDataRequest> requestWithURL(std::optional<URL> url);

    // Appends a field (a key may repeat).
    void addPostValue(std::string key, std::string value);
    // Replaces every field of that key with one, at the first one's place.
    void setPostValue(std::string key, std::string value);
    const std::vector<std::pair<std::string, std::string>>& postValues() const { return fields_; }

    // The package's field encoding: the legacy escaping plus
    // : / = , ! $ & ' ( ) * + ; [ ] @ # ? ^ % " ` < > { } \ | ~ and space.
    static std::string encodeURL(std::string_view text);

protected:
    explicit FormDataRequest(std::optional<URL> url);
    void buildPostBody() override;

private:
    std::vector<std::pair<std::string, std::string>> fields_;
};

}  // namespace net
