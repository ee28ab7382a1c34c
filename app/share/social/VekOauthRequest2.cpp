/*
 * Picks the VekAsyncHttp sender that fits the method and files, starting nothing when it returns
 * nullptr.
 */
#include "app/share/social/VekOauthRequest2.h"

#include "app/share/social/VekHttp.h"

std::shared_ptr<net::URLConnection> VekOauthRequest2::asyncRequestWithUrl(
    std::string_view url, std::string_view httpMethod, const VekFileDictionary& afile,
    const std::optional<std::string>& queryString, std::shared_ptr<net::URLConnectionDelegate> delegate) {
    if (url.empty()) return nullptr;
    // The comparison is case-sensitive, so "get" is refused; files given with a GET are ignored.
    if (httpMethod == "GET") return VekAsyncHttp::httpGet(url, queryString, std::move(delegate));
    if (httpMethod != "POST") return nullptr;
    if (!afile.empty()) return VekAsyncHttp::httpPostWithFile(afile, url, queryString, std::move(delegate));
    return VekAsyncHttp::httpPost(url, queryString, std::move(delegate));
}
