/*
 * Builds the views that web screens have in common and answers small questions about addresses,
 * script text and presented screens. The functions are independent of one another and keep no
 * state. A screen lays itself out with the builders, hands in its delegate, and calls the text and
 * presentation helpers later, while it handles page requests or a dismissal.
 */
#include "app/shell/web/ModulePages.h"

#include "platform/ui/controllers/ViewController.h"
#include "platform/ui/views/Button.h"
#include "platform/ui/views/View.h"

namespace module_pages {

std::shared_ptr<web::WebView> makeWebView(const ui::Rect& frame, std::weak_ptr<web::WebViewDelegate> delegate) {
    auto page = web::WebView::create(frame);
    page->setName("page");
    page->setBackgroundColor(ui::Color::grey255(239));
    page->setAutoresizingMask(ui::AutoresizingMask::FlexibleWidth | ui::AutoresizingMask::FlexibleHeight);
    page->setScalesPageToFit(true);
    page->setDelegate(std::move(delegate));
    page->scrollView()->setScrollEnabled(true);
    page->scrollView()->setBounces(false);
    page->scrollView()->setShowsVerticalScrollIndicator(false);
    return page;
}

// The offset is the height left free for the status bar: with 20 the bar is 64 high and the button
// covers 20 to 64. Whatever `back` held before is replaced by the new button.
std::shared_ptr<ui::View> makeSkyBar(double width, double offset, std::shared_ptr<ui::Button>& back) {
    auto bar = ui::View::create(ui::Rect(0, 0, width, offset + 44));
    bar->setName("navBarView");
    bar->setBackgroundColor(ui::Color::rgb255(87, 189, 235));
    back = ui::Button::create(ui::Rect(0, offset, 50, 44));
    back->setName("back");
    back->setImage(ui::Image::imageNamed("Public-BackBtn.png"), ui::ControlState::Normal);
    bar->addSubview(back);
    return bar;
}

std::shared_ptr<ui::View> makeStatusStrip() {
    auto strip = ui::View::create(ui::Rect(0, 0, 320, 20));
    strip->setName("statusStrip");
    strip->setBackgroundColor(ui::Color::rgb255(87, 189, 248));
    return strip;
}

bool endsWith(std::string_view address, std::string_view pageName) {
    // The size test must come first: for an address shorter than the page name the unsigned
    // subtraction would wrap around.
    return address.size() >= pageName.size() && address.substr(address.size() - pageName.size()) == pageName;
}

std::string javaScriptLiteral(std::string_view text) {
    std::string literal = "'";
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\'' || c == '\\') {
            literal += '\\';
            literal += c;
        } else if (c == '\n') {
            literal += "\\n";
        } else if (c == '\r') {
            literal += "\\r";
        } else if (text.substr(i, 3) == "\xE2\x80\xA8" || text.substr(i, 3) == "\xE2\x80\xA9") {
            literal += text[i + 2] == '\xA8' ? "\\u2028" : "\\u2029";
            // Both separators take three bytes in UTF-8: two are skipped here, the third by the
            // loop's own increment.
            i += 2;
        } else if (c == '<' && text.substr(i, 2) == "</") {
            literal += "<\\/";  // never closes a script element around it
            ++i;
        } else {
            literal += c;
        }
    }
    return literal + "'";
}

bool hasScreenPresentedOver(const std::shared_ptr<ui::ViewController>& screen) {
    // Climbs to the outermost parent, since that is the controller asked about a presented screen.
    // A screen without a parent is its own root; a null screen is not allowed.
    auto root = screen;
    while (auto parent = root->parentViewController()) root = parent;
    return root->presentedViewController() != nullptr;
}

}  // namespace module_pages
