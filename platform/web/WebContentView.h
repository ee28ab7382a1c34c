#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/ui/views/View.h"

namespace web {

// The page as the screen shows it inside the web view's scroll view: the
// title and the body text as plain text, so snapshots and dumps of a screen
// with a web view show what page it holds. A finger lifted on a link's text
// where it was put down follows that link.
class WebContentView : public ui::View {
public:
    static std::shared_ptr<WebContentView> create(const ui::Rect& frame = {});
    std::string className() const override { return "UIWebBrowserView"; }

    // A link's text and where it begins in the page's text.
    struct LinkSpan {
        std::string text;
        std::size_t offset = 0;
    };
    void setPage(std::string title, std::string text, std::vector<LinkSpan> links = {});
    const std::string& title() const { return title_; }
    const std::string& text() const { return text_; }

    // Told the index (in setPage's list) of a link a tap ends on.
    void setLinkTapHandler(std::function<void(std::size_t)> handler) { linkTapHandler_ = std::move(handler); }
    // Each shown link's index and the box of its text (own coordinates).
    std::vector<std::pair<std::size_t, ui::Rect>> linkFrames() const;
    // The index of the link drawn under the point (own coordinates).
    std::optional<std::size_t> linkAt(ui::Point point) const;

    void touchesBegan(const ui::TouchSet& touches, const ui::Event* event) override;
    void touchesEnded(const ui::TouchSet& touches, const ui::Event* event) override;
    void touchesCancelled(const ui::TouchSet& touches, const ui::Event* event) override;

    bool drawsContent() const override { return true; }
    void drawRect(ui::Canvas& canvas, const ui::Rect& rect) override;
    std::string describeContent() const override;

    static constexpr double kMargin = 8;
    static constexpr double kTitleSize = 17;
    static constexpr double kTextSize = 16;
    // The colour of a link's text, as browsers show links.
    static inline const ui::Color kLinkColor = ui::Color::rgb255(0, 102, 204);

protected:
    explicit WebContentView(const ui::Rect& frame) : View(frame) {}

private:
    // Where the body text starts below the title.
    double bodyTop() const;
    void drawBody(ui::Canvas& canvas, const ui::Rect& box) const;

    std::string title_;
    std::string text_;
    std::vector<LinkSpan> links_;
    std::function<void(std::size_t)> linkTapHandler_;
    std::optional<std::size_t> pressedLink_;
};

}  // namespace web
