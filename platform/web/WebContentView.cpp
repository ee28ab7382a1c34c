#include "platform/web/WebContentView.h"

#include <algorithm>
#include <utility>

#include "platform/ui/canvas/Canvas.h"
#include "platform/ui/text/Font.h"
#include "platform/ui/text/TextMetrics.h"
#include "platform/ui/views/Event.h"

namespace web {

std::shared_ptr<WebContentView> WebContentView::create(const ui::Rect& frame) {
    return adopt(new WebContentView(frame));
}

void WebContentView::setPage(std::string title, std::string text, std::vector<LinkSpan> links) {
    title_ = std::move(title);
    text_ = std::move(text);
    links_ = std::move(links);
    pressedLink_.reset();
    setNeedsDisplay();
}

double WebContentView::bodyTop() const {
    double y = kMargin;
    if (!title_.empty()) {
        const double width = std::max(0.0, bounds().size.width - 2 * kMargin);
        const ui::TextLayout layout = ui::TextMetrics::layout(
            title_, ui::Font::boldSystemFontOfSize(kTitleSize), ui::Size(width, bounds().size.height - y),
            ui::LineBreakMode::WordWrap);
        y += layout.size.height + kMargin;
    }
    return y;
}

// The body is laid out as drawRect draws it; a link's box is where its text
// lies on its line, measured by the same metric model (a link broken over
// lines keeps the part on its first line).
std::vector<std::pair<std::size_t, ui::Rect>> WebContentView::linkFrames() const {
    std::vector<std::pair<std::size_t, ui::Rect>> frames;
    if (links_.empty() || text_.empty()) return frames;
    const double top = bodyTop();
    const double width = std::max(0.0, bounds().size.width - 2 * kMargin);
    const ui::Font font = ui::Font::systemFontOfSize(kTextSize);
    const ui::TextLayout layout =
        ui::TextMetrics::layout(text_, font, ui::Size(width, bounds().size.height - top), ui::LineBreakMode::WordWrap);
    std::size_t lineEnd = 0;
    for (const ui::TextLine& line : layout.lines) {
        const std::size_t lineStart = text_.find(line.text, lineEnd);
        if (lineStart == std::string::npos) break;
        lineEnd = lineStart + line.text.size();
        for (std::size_t i = 0; i < links_.size(); ++i) {
            const LinkSpan& link = links_[i];
            if (link.offset < lineStart || link.offset >= lineEnd) continue;
            const std::string_view onLine =
                std::string_view(text_).substr(link.offset, std::min(link.text.size(), lineEnd - link.offset));
            const double left = kMargin + line.origin.x +
                                ui::TextMetrics::lineWidth(text_.substr(lineStart, link.offset - lineStart), font);
            frames.emplace_back(i, ui::Rect(left, top + line.origin.y, ui::TextMetrics::lineWidth(onLine, font),
                                            layout.lineHeight));
        }
    }
    return frames;
}

std::optional<std::size_t> WebContentView::linkAt(ui::Point point) const {
    for (const auto& [index, frame] : linkFrames()) {
        if (point.x >= frame.minX() && point.x <= frame.maxX() && point.y >= frame.minY() && point.y < frame.maxY()) {
            return index;
        }
    }
    return std::nullopt;
}

void WebContentView::touchesBegan(const ui::TouchSet& touches, const ui::Event* event) {
    pressedLink_ = touches.empty() ? std::nullopt : linkAt(touches.front()->locationInView(this));
    if (!pressedLink_) View::touchesBegan(touches, event);
}

void WebContentView::touchesEnded(const ui::TouchSet& touches, const ui::Event* event) {
    const auto pressed = std::exchange(pressedLink_, std::nullopt);
    if (!pressed) {
        View::touchesEnded(touches, event);
        return;
    }
    if (touches.empty() || linkAt(touches.front()->locationInView(this)) != pressed) return;
    if (linkTapHandler_) linkTapHandler_(*pressed);
}

void WebContentView::touchesCancelled(const ui::TouchSet& touches, const ui::Event* event) {
    if (!std::exchange(pressedLink_, std::nullopt)) View::touchesCancelled(touches, event);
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
    if (!text_.empty() && y < bounds().size.height) drawBody(canvas, ui::Rect(kMargin, y, width, bounds().size.height - y));
}

// The body in black, its links' text in the link colour, so a link reads as
// one where a finger can follow it: the text is drawn as it always lies,
// once through a clip outside the links and once through one inside them.
void WebContentView::drawBody(ui::Canvas& canvas, const ui::Rect& box) const {
    const ui::Font font = ui::Font::systemFontOfSize(kTextSize);
    const auto links = linkFrames();
    const auto drawThrough = [&](ui::FillRule rule, bool withBounds, const ui::Color& colour) {
        canvas.saveGState();
        canvas.beginPath();
        if (withBounds) canvas.addRect(bounds());
        for (const auto& [index, frame] : links) canvas.addRect(frame);
        canvas.clip(rule);
        canvas.drawText(text_, box, font, colour);
        canvas.restoreGState();
    };
    if (links.empty()) {
        canvas.drawText(text_, box, font, ui::Color::blackColor());
        return;
    }
    drawThrough(ui::FillRule::EvenOdd, true, ui::Color::blackColor());
    drawThrough(ui::FillRule::Winding, false, kLinkColor);
}

std::string WebContentView::describeContent() const {
    std::string out = "title=\"" + title_ + "\"";
    std::string firstLine = text_.substr(0, text_.find('\n'));
    if (!firstLine.empty()) out += " text=\"" + firstLine + "\"";
    return out;
}

}  // namespace web
