#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sdk {

// The system's URL opener as a recorder: the browser, the phone, mail,
// messages, the App Store, maps and other applications. Nothing leaves the
// process; what was opened is recorded, and whether an address can be opened
// comes from a table that tests change.
//
// install() makes it ui::Application's opener, so the application's
// openURL / canOpenURL calls land here (ui::Application::resetForTesting
// removes it again; install it again after a reset). The table starts with
// the system's own schemes: http, https, tel, telprompt, mailto, sms, itms,
// itms-apps and maps open; every other scheme (another application's) does
// not until a test says so, by scheme or by address prefix (a prefix wins
// over a scheme). A refused address is not opened but is logged.
//
// Every attempt goes to the stand-in log (facility "openurl": "open" with
// {url, opened}); telephone addresses ("tel:N", "tel://N", "telprompt:N")
// also log "dial" with the number. Safe from any thread.
class OpenURL {
public:
    static constexpr const char* kFacility = "openurl";

    static void install();
    static bool openURL(const std::string& url);
    static bool canOpenURL(const std::string& url);

    static void setCanOpenScheme(const std::string& scheme, bool canOpen);
    static void setCanOpenPrefix(const std::string& prefix, bool canOpen);

    // Addresses opened (accepted), in order; and the numbers dialled.
    static std::vector<std::string> openedURLs();
    static std::vector<std::string> dialedNumbers();
    // The table back to the system's schemes; the records emptied.
    static void reset();

    // The number of a telephone address, without the "//" of "tel://";
    // nothing for other addresses.
    static std::optional<std::string> telephoneNumber(std::string_view url);
    // The scheme in lower case ("TEL:1" → "tel"); empty when there is none.
    static std::string schemeOf(std::string_view url);
};

}  // namespace sdk
