#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/ui/views/View.h"
#include "platform/web/PageLayout.h"

namespace web {

// The page as the screen shows it inside the web view's scroll view: laid
// out and painted by the page's layout (litehtml), only the part the scroll
// view shows drawn. A finger lifted where it was put down on a link (its
// text, a picture or a block inside <a href>) or a form's submit button is
// told to the tap handler.
class WebContentView : public ui::View {
public:
    static std::shared_ptr<WebContentView> create(const ui::Rect& frame = {});
    std::string className() const override { return "UIWebBrowserView"; }

    // The page shown (nothing: a blank page) and its title (for dumps).
    void setPage(std::shared_ptr<PageLayout> layout, std::string title);
    const std::shared_ptr<PageLayout>& layout() const { return layout_; }
    const std::string& title() const { return title_; }

    // Told what a tap ends on.
    void setTapHandler(std::function<void(const PageLayout::Target&)> handler) { tapHandler_ = std::move(handler); }
    // Each shown link's href, text and box (own coordinates).
    std::vector<PageLayout::LinkBox> linkBoxes() const;

    void touchesBegan(const ui::TouchSet& touches, const ui::Event* event) override;
    void touchesEnded(const ui::TouchSet& touches, const ui::Event* event) override;
    void touchesCancelled(const ui::TouchSet& touches, const ui::Event* event) override;

    bool drawsContent() const override { return true; }
    void drawRect(ui::Canvas& canvas, const ui::Rect& rect) override;
    std::string describeContent() const override;

protected:
    explicit WebContentView(const ui::Rect& frame) : View(frame) {}

private:
    std::optional<PageLayout::Target> targetAt(const ui::TouchSet& touches) const;

    std::shared_ptr<PageLayout> layout_;
    std::string title_;
    std::function<void(const PageLayout::Target&)> tapHandler_;
    std::optional<PageLayout::Target> pressed_;
};

}  // namespace web
