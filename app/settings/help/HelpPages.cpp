#include "app/settings/help/HelpPages.h"

#include <cmath>

#include "app/kit/frame/FrameMetrics.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/FileManager.h"
#include "platform/net/URL.h"

namespace help_pages {

std::optional<std::string> readPage(const std::string& name) {
    auto bundle = fnd::Bundle::mainBundle();
    const auto path = bundle ? bundle->pathForResource(name, "html") : std::nullopt;
    if (!path) return std::nullopt;
    auto data = fnd::dataWithContentsOfFile(*path);
    if (!data) return std::nullopt;
    return base::toString(*data);
}

std::optional<net::URL> bundleBaseURL() {
    auto bundle = fnd::Bundle::mainBundle();
    if (!bundle) return std::nullopt;
    return net::URL::fileURLWithPath(bundle->resourcePath() + "/");
}

bool isTallScreen() { return std::fabs(kit::screenHeight() - 568) < 0x1p-52; }

}  // namespace help_pages
