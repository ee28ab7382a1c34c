#include "platform/net/http/FormDataRequest.h"

#include "platform/net/URL.h"

namespace net {

std::shared_ptr<FormDataRequest> FormDataRequest::requestWithURL(std::optional<URL> url) {
    return std::shared_ptr<FormDataRequest>(new FormDataRequest(std::move(url)));
}

FormDataRequest::FormDataRequest(std::optional<URL> url) : HTTPRequest(std::move(url)) {
    setRequestMethod("POST");
}

void FormDataRequest::addPostValue(std::string key, std::string value) {
    fields_.emplace_back(std::move(key), std::move(value));
}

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
    return addingPercentEscapes(text, ":/=,!$&'()*+;[]@#?^%\"`<>{}\\|~ ", {});
}

void FormDataRequest::buildPostBody() {
    std::string body;
    for (const auto& [key, value] : fields_) {
        if (!body.empty()) body += '&';
        body += encodeURL(key) + "=" + encodeURL(value);
    }
    setPostBody(base::toData(body));
    setHeaderIfAbsent("Content-Type", "application/x-www-form-urlencoded; charset=utf-8");
}

}  // namespace net
