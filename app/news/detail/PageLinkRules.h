#pragma once

#include <optional>
#include <string>

// The link rules the news pages share, on a request's absolute address, in
// this order: an App Store page loads; a game link (one holding "GAMEID",
// "GAMENAME" and "PACKNAME") is ignored; "http:/#" followed by an address
// hands that address to the system when the link policy allows its scheme,
// and the page stays. Whether the page loads the address, or nothing when
// none of these rules applies.
std::optional<bool> houseLinkDecision(const std::string& address);
