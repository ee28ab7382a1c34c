/*
 * Builds the user agent and the encoded login text that tell web pages which device and user they
 * serve. A signed mall address runs through loginText, encodedLogin and appendParameter, with the
 * time taken during the call. The city area code and the device digest are read anew each time, so
 * nothing is cached here.
 */
#include "app/shell/web/WebSignIn.h"

#include "app/network/ServerSettings.h"
#include "app/network/VekOauthCommon.h"
#include "app/storage/QVDataSingleton.h"
#include "app/util/AuthBase64.h"
#include "app/util/AuthcodeKeys.h"
#include "app/util/TextURLConversions.h"
#include "platform/base/Format.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/runloop/Clock.h"
#include "platform/web/WebView.h"

std::string WebSignIn::deviceDigest() {
    // Without a UUID the digest is empty, and the user agent and login text are still built with
    // nothing in its place.
    const auto uuid = QVDataSingleton::getInstance().UUID();
    return uuid ? VekOauthCommon::md5HexDigest(base::Value(*uuid)) : std::string();
}

std::string WebSignIn::userAgent(std::string_view clientCode) {
    return base::format("%@ NorvektLumo0000%@0000%@%@", web::WebView::systemUserAgent(),
                        ServerSettings::value(ServerSettings::kCityAreaCode), deviceDigest(), std::string(clientCode));
}

void WebSignIn::registerUserAgent(std::string_view clientCode) {
    fnd::UserDefaults::standardUserDefaults()->registerDefaults(
        base::Dictionary{{std::string(kUserAgentKey), userAgent(clientCode)}});
}

std::string WebSignIn::loginText(const std::string& uid, const std::string& phone, const std::string& referer,
                                 const std::string& time) {
    return base::format("uid=%@&phone=%@&cityid=%@&referer=%@&time=%@&deviceid=%@", uid, phone,
                        ServerSettings::value(ServerSettings::kCityAreaCode), referer, time, deviceDigest());
}

std::string WebSignIn::encodedLogin(const std::string& loginText) {
    // Percent-encoding must come last: it escapes the encoder's output, so the whole login text
    // travels as one query value.
    const auto code = AuthBase64::authCodeEncoded(loginText, AuthcodeKeys::webLoginKey());
    if (!code) return {};
    return VekEncodingAdditon::URLEncodedString001(*code).value_or(std::string());
}

std::string WebSignIn::appendAuthcode(const std::string& address, const std::string& code) {
    return appendParameter(address, "authcode", code);
}

// The code is appended as given, so it must already be percent-encoded. With name "code" and code
// "X", "page" becomes "page?code=X" and "page?a=1" becomes "page?a=1&code=X".
std::string WebSignIn::appendParameter(const std::string& address, std::string_view name, const std::string& code) {
    const char* joiner = address.find('?') == std::string::npos ? "?" : "&";
    return address + joiner + std::string(name) + "=" + code;
}

std::string WebSignIn::mallTime() { return base::format("%lf", rt::now().timeIntervalSince1970()); }

std::string WebSignIn::mallSignedAddress(const std::string& target, const std::string& uid, const std::string& phone,
                                         const std::string& referer) {
    return appendParameter(target, "code", encodedLogin(loginText(uid, phone, referer, mallTime())));
}
