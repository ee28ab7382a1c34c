#pragma once

// What the web page screens let a page's links do outside the page, and to
// which pages they reveal who the user is. Main thread only.
//
// - Hand-off: a page may ask the system to open an address ("http:/#" then
//   the address). Only allow-listed schemes are handed to the system (http,
//   https, the App Store's own schemes, and schemes a feature adds for the
//   applications it opens); anything else is refused, so a page cannot start
//   arbitrary applications or system actions.
// - Signing: the user id and its sign are appended only to links on the
//   application maker's hosts (the server settings' hosts, plus hosts added
//   here), never to other hosts, which would otherwise learn the user id.
// - Bridge: a page-to-app bridge request runs its action only when the
//   request and the page that sends it both lie on the maker's hosts (or a
//   container's own trusted host), so a page elsewhere that the user has
//   followed a link to cannot pay, sign in, share or open applications.
//
// Hosts compare without regard to case; a port, when the host entry names
// one, must match too.

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class WebLinkPolicy {
public:
    // The marker of an address to hand to the system: the plain web scheme's
    // name followed by ":/#" (seven characters).
    static constexpr std::string_view kHandOffMarker = "http:/#";
    // The marker of the login link.
    static constexpr std::string_view kLoginMarker = "http://login";

    // The App Store's secure web address: pages below it load in the page.
    // The deployment's value; settable at start-up and in tests.
    static std::string appStorePrefix();
    static void setAppStorePrefix(std::string prefix);
    static bool isAppStoreAddress(std::string_view address);

    // The address a hand-off link carries (after the marker); nothing when
    // the address is not a hand-off link.
    static std::optional<std::string> handOffAddress(std::string_view address);
    // Whether the system may be asked to open the address.
    static bool mayHandOff(std::string_view address);
    // Adds a scheme (as a feature that opens another application needs).
    static void allowHandOffScheme(std::string scheme);

    // Whether the address lies on one of the maker's hosts.
    static bool isSignedHost(std::string_view address);
    // Adds a host name ("host" or "host:port").
    static void addSignedHost(std::string host);

    // Whether a bridge request may run its action: `request` (the bridge
    // address) and `page` (the address of the page the web view shows; ""
    // before the first page) each lie on one of the maker's hosts or pass
    // `alsoTrusted`.
    using AddressRule = std::function<bool(std::string_view)>;
    static bool mayRunBridgeAction(std::string_view request, std::string_view page,
                                   const AddressRule& alsoTrusted = {});

    // The link with "uid" and "sign" appended ("&" when it already holds a
    // "?", else "?") when it lies on one of the maker's hosts; unchanged
    // otherwise. uid is the signed-in user's id, "0" without one; sign is the
    // lower-case MD5 hex of uid.
    static std::string signedLink(const std::string& link);
    // Just the appending, for a known uid.
    static std::string appendUserSign(const std::string& link, const std::string& uid);

    // The settings back to their defaults (tests).
    static void reset();

private:
    static std::vector<std::string> makerHosts();
};
