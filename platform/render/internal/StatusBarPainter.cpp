/*
 * Paints the strip in its own coordinates: the canvas is moved and turned once, and from then on
 * the strip starts at 0,0 and runs along x, so bar, texts and battery are placed by the same code
 * for every orientation. The texts go through the text painter, which draws on the cairo context
 * it was built with; that must be the canvas's own, or the turn and the clip would miss them. The
 * caller asks statusBarVisible() first, since painting does not check it.
 */
#include "platform/render/internal/StatusBarPainter.h"

#include <cmath>

#include "platform/render/internal/TextPainter.h"
#include "platform/ui/app/Application.h"
#include "platform/ui/app/ShownOrientation.h"
#include "platform/ui/app/DeviceProfile.h"

namespace render::detail {

namespace {

constexpr const char* kCarrier = "QuviMarsk";
constexpr const char* kTime = "09:41";
constexpr const char* kBattery = "100%";

}  // namespace

bool statusBarVisible() {
    return ui::DeviceProfile::current().statusBarHeight > 0 && !ui::Application::shared().isStatusBarHidden();
}

void paintStatusBar(ui::Canvas& canvas, TextPainter& text) {
    const ui::DeviceProfile& profile = ui::DeviceProfile::current();
    double height = profile.statusBarHeight;
    double width = profile.screenSize.width;
    bool legacy = profile.systemVersionFloat() < 7.0;
    bool light = legacy || ui::isLightStatusBarStyle(ui::Application::shared().statusBarStyle());
    ui::Color content = light ? ui::Color::whiteColor() : ui::Color::blackColor();

    auto* cr = static_cast<cairo_t*>(canvas.nativeHandle());
    cairo_save(cr);
    // A landscape status bar runs along the side that is the top of the
    // turned interface, as long as the screen is tall: the interface the
    // screen shows turned decides, else the orientation the application set.
    switch (ui::shownStatusBarOrientation()) {
        case ui::InterfaceOrientation::LandscapeRight:
            // On a 320 by 568 screen with a 20 high strip, 0,0 lands at 320,0 and 568,20 at
            // 300,568: the strip runs down the right edge.
            cairo_translate(cr, profile.screenSize.width, 0);
            cairo_rotate(cr, M_PI / 2);
            width = profile.screenSize.height;
            break;
        case ui::InterfaceOrientation::LandscapeLeft:
            // The mirror case: x runs up the left edge from the bottom corner.
            cairo_translate(cr, 0, profile.screenSize.height);
            cairo_rotate(cr, -M_PI / 2);
            width = profile.screenSize.height;
            break;
        default: break;
    }
    cairo_rectangle(cr, 0, 0, width, height);
    cairo_clip(cr);
    if (legacy) {
        cairo_set_source_rgb(cr, 0, 0, 0);
        cairo_paint(cr);
    }
    ui::Font font = ui::Font::systemFontOfSize(12);
    ui::Font bold = ui::Font::boldSystemFontOfSize(12);
    double lineHeight = font.lineHeight();
    double top = (height - lineHeight) / 2;

    double carrierWidth = ui::TextMetrics::lineWidth(kCarrier, font);
    text.drawLine(kCarrier, font, content, ui::Rect(6, top, carrierWidth, lineHeight), ui::TextAlignment::Left);
    double timeWidth = ui::TextMetrics::lineWidth(kTime, bold);
    // The box is exactly the metric width, so the alignment only matters when the real font comes
    // out narrower.
    text.drawLine(kTime, bold, content, ui::Rect((width - timeWidth) / 2, top, timeWidth, lineHeight),
                  ui::TextAlignment::Center);

    // Battery: an outlined body with a knob, filled, and the level before it.
    double bodyWidth = 22, bodyHeight = 10;
    // At width 320 the body starts at 290 and the knob ends at 314, leaving the margin of 6.
    double bodyX = width - 6 - 2 - bodyWidth, bodyY = (height - bodyHeight) / 2;
    cairo_set_source_rgba(cr, content.red(), content.green(), content.blue(), 1);
    cairo_set_line_width(cr, 1);
    // The half point inset keeps the 1 wide stroke inside the body; the fill below starts at 2,
    // which leaves a gap of 1.
    cairo_rectangle(cr, bodyX + 0.5, bodyY + 0.5, bodyWidth - 1, bodyHeight - 1);
    cairo_stroke(cr);
    cairo_rectangle(cr, bodyX + 2, bodyY + 2, bodyWidth - 4, bodyHeight - 4);
    cairo_fill(cr);
    cairo_rectangle(cr, bodyX + bodyWidth, bodyY + 3, 2, bodyHeight - 6);
    cairo_fill(cr);
    double levelWidth = ui::TextMetrics::lineWidth(kBattery, font);
    text.drawLine(kBattery, font, content, ui::Rect(bodyX - 4 - levelWidth, top, levelWidth, lineHeight),
                  ui::TextAlignment::Right);
    cairo_restore(cr);
}

}  // namespace render::detail
