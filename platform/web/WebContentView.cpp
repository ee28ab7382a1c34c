#include "platform/web/WebContentView.h"

#include <algorithm>

#include "platform/ui/canvas/Canvas.h"
#include "platform/ui/text/Font.h"
#include "platform/ui/text/TextMetrics.h"

namespace web {

std::shared_ptr<WebContentView> WebContentView::create(const ui::Rect& frame) {
    return adopt(new WebContentView(frame));
}

void WebContentView::setPage(std::string title, std::string text) {
    title_ = std::move(title);
    text_ = std::move(text);
    setNeedsDisplay();
}

void WebContentView::drawRect(ui::Canvas& canvas, const ui::Rect&) {
    const double width = std::max(0.0, bounds().size.width - 2 * kMargin);
    double y = kMargin;
    const ui::Color ink = ui::Color::blackColor();
    if (!title_.empty()) {
        const ui::Font font = ui::Font::boldSystemFontOfSize(kTitleSize);
        const ui::Size used = canvas.drawText(title_, ui::Rect(kMargin, y, width, bounds().size.height - y), font, ink);
        y += used.height + kMargin;
    }
    if (!text_.empty() && y < bounds().size.height) {
        canvas.drawText(text_, ui::Rect(kMargin, y, width, bounds().size.height - y), ui::Font::systemFontOfSize(kTextSize),
                        ink);
    }
}

std::string WebContentView::describeContent() const {
    std::string out = "title=\"" + title_ + "\"";
    std::string firstLine = text_.substr(0, text_.find('\n'));
    if (!firstLine.empty()) out += " text=\"" + firstLine + "\"";
    return out;
}

}  // namespace web
