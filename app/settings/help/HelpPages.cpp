/*
 * Loads the bundled HTML pages and the address their relative links start from, and builds the
 * blue title bar for screens laid out in code. The page functions return nothing on failure, so a
 * caller has to test the result before using it.
 */
#include "app/settings/help/HelpPages.h"

#include <cmath>

#include "app/kit/frame/BaseScreenBuilders.h"
#include "app/kit/frame/FrameMetrics.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/FileManager.h"
#include "platform/net/URL.h"
#include "platform/ui/views/Button.h"
#include "platform/ui/views/ImageView.h"
#include "platform/ui/views/Label.h"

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
    // The closing slash marks the path as a folder. Without it, a relative reference such as
    // "a.css" would replace the folder's own name instead of being looked up inside it.
    return net::URL::fileURLWithPath(bundle->resourcePath() + "/");
}

// Doubles near 568 lie 2^-43 apart, so this tolerance accepts exactly 568 and nothing beside it.
bool isTallScreen() { return std::fabs(kit::screenHeight() - 568) < 0x1p-52; }

HeadBar buildHeadBg(ui::View& root, const std::string& title, double width) {
    // With bounds starting at y -20 the bar runs from -20 to 44 and is 64 high; starting at 0 it
    // is 44 high.
    const double top = root.bounds().origin.y;
    auto bar = ui::ImageView::create(ui::Rect(0, top, width, kit::kBarHeight - top));
    bar->setName("headBg");
    bar->setBackgroundColor(kit::houseBlue());
    root.addSubview(bar);
    auto label = kit::makeBarTitle(ui::Rect(0, 0, width, kit::kBarHeight));
    label->setText(title);
    root.addSubview(label);
    auto back = kit::makeBarButton("back", ui::Rect(0, 0, 50, kit::kBarHeight), "Public-BackBtn.png",
                                   "Public-BackBtnON.png");
    back->setHidden(false);
    root.addSubview(back);
    return {bar, back};
}

}  // namespace help_pages
