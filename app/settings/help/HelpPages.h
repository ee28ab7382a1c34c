#pragma once

#include <optional>
#include <string>

namespace net {
class URL;
}

// The local HTML pages of help and about: read from the bundle as UTF-8.
namespace help_pages {

// The bundle's "<name>.html"; nothing when it is missing.
std::optional<std::string> readPage(const std::string& name);
// The bundle folder as a base address for relative references.
std::optional<net::URL> bundleBaseURL();
// Whether the screen is 568 points high (to a tolerance of 2^-52).
bool isTallScreen();

}  // namespace help_pages
