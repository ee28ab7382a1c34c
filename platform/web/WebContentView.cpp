#include "platform/web/WebContentView.h"

#include <utility>

#include "platform/ui/views/Event.h"

namespace web {

std::shared_ptr<WebContentView> WebContentView::create(const ui::Rect& frame) {
    return adopt(new WebContentView(frame));
}

void WebContentView::setPage(std::shared_ptr<PageLayout> layout, std::string title) {
    layout_ = std::move(layout);
    title_ = std::move(title);
    pressed_.reset();
    setNeedsDisplay();
}

std::vector<PageLayout::LinkBox> WebContentView::linkBoxes() const {
    return layout_ ? layout_->linkBoxes() : std::vector<PageLayout::LinkBox>{};
}

std::optional<PageLayout::Target> WebContentView::targetAt(const ui::TouchSet& touches) const {
    if (!layout_ || touches.empty()) return std::nullopt;
    return layout_->targetAt(touches.front()->locationInView(this));
}

void WebContentView::touchesBegan(const ui::TouchSet& touches, const ui::Event* event) {
    pressed_ = targetAt(touches);
    if (!pressed_) View::touchesBegan(touches, event);
}

void WebContentView::touchesEnded(const ui::TouchSet& touches, const ui::Event* event) {
    const auto pressed = std::exchange(pressed_, std::nullopt);
    if (!pressed) {
        View::touchesEnded(touches, event);
        return;
    }
    const auto lifted = targetAt(touches);
    if (!lifted || lifted->kind != pressed->kind || lifted->address != pressed->address) return;
    if (tapHandler_) tapHandler_(*pressed);
}

void WebContentView::touchesCancelled(const ui::TouchSet& touches, const ui::Event* event) {
    if (!std::exchange(pressed_, std::nullopt)) View::touchesCancelled(touches, event);
}

// Only what the scroll view shows is painted: a long page costs a frame no
// more than a screenful.
void WebContentView::drawRect(ui::Canvas& canvas, const ui::Rect& rect) {
    if (!layout_) return;
    ui::Rect visible = rect;
    if (auto parent = superview()) visible = visible.intersection(convertRectFromView(parent->bounds(), parent.get()));
    layout_->draw(canvas, visible);
}

std::string WebContentView::describeContent() const {
    std::string out = "title=\"" + title_ + "\"";
    if (layout_) out += " height=" + std::to_string(static_cast<long long>(layout_->height()));
    return out;
}

}  // namespace web
