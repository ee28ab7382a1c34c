#pragma once

#include <memory>
#include <string>

#include "platform/ui/views/View.h"

namespace web {

// The page as the screen shows it inside the web view's scroll view: the
// title and the body text as plain text, so snapshots and dumps of a screen
// with a web view show what page it holds.
class WebContentView : public ui::View {
public:
    static std::shared_ptr<WebContentView> create(const ui::Rect& frame = {});
    std::string className() const override { return "UIWebBrowserView"; }

    void setPage(std::string title, std::string text);
    const std::string& title() const { return title_; }
    const std::string& text() const { return text_; }

    bool drawsContent() const override { return true; }
    void drawRect(ui::Canvas& canvas, const ui::Rect& rect) override;
    std::string describeContent() const override;

    static constexpr double kMargin = 8;
    static constexpr double kTitleSize = 17;
    static constexpr double kTextSize = 16;

protected:
    explicit WebContentView(const ui::Rect& frame) : View(frame) {}

private:
    std::string title_;
    std::string text_;
};

}  // namespace web
