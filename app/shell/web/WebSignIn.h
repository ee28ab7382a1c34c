#pragma once

// What the web containers tell the pages of the maker's platform about the
// device and the user: the user agent every later web view sends, and the
// single-sign-on text ("authcode") a page address carries. The hybrid
// container, the mall and the dispatcher's mall address share these rules.
// Main thread only.

#include <string>
#include <string_view>

class WebSignIn {
public:
    // The client codes the user agent ends with.
    static constexpr std::string_view kContainerClientCode = "020100";
    static constexpr std::string_view kMallClientCode = "0021";
    static constexpr std::string_view kUserAgentKey = "UserAgent";

    // The platform's own user agent followed by
    // " NorvektLumo0000<city area code>0000<device digest><client code>".
    // It always starts from the platform's own agent, so registering again
    // never repeats the suffix.
    static std::string userAgent(std::string_view clientCode);
    // Registers userAgent(clientCode) as the "UserAgent" default in the
    // registration domain (not stored): web views made afterwards send it.
    static void registerUserAgent(std::string_view clientCode);

    // The lower-case MD5 hex of the device identifier (the settings
    // holder's UUID).
    static std::string deviceDigest();

    // "uid=…&phone=…&cityid=<city area code>&referer=…&time=…&deviceid=<device digest>".
    static std::string loginText(const std::string& uid, const std::string& phone, const std::string& referer,
                                 const std::string& time);
    // The login text encoded with the web login key and percent-encoded
    // (every reserved character escaped), ready to stand after "authcode="
    // or "code="; "" when it cannot be encoded.
    static std::string encodedLogin(const std::string& loginText);
    // The address followed by "authcode=<code>", after "&" when the address
    // already has a "?", else after "?".
    static std::string appendAuthcode(const std::string& address, const std::string& code);
    // The address followed by "<name>=<code>", after "&" when the address
    // already has a "?", else after "?".
    static std::string appendParameter(const std::string& address, std::string_view name, const std::string& code);

    // The current Unix time with six decimals, as the mall's login text
    // carries it.
    static std::string mallTime();
    // The mall's signed address: `target` followed by "code=" with the
    // encoded login text of the user, the referer and the current time.
    static std::string mallSignedAddress(const std::string& target, const std::string& uid, const std::string& phone,
                                         const std::string& referer);
};
