#pragma once

// What the shell's web module screens share: their web view (grey 239,
// flexible, scaled to fit, scrolling without bouncing or a vertical
// indicator), the house bar with its back button, the test for a page
// convention at the end of an address, and JavaScript text literals for
// values the application writes into a page's script.

#include <memory>
#include <string>
#include <string_view>

#include "platform/ui/geometry/Geometry.h"
#include "platform/web/WebView.h"

namespace ui {
class Button;
class View;
class ViewController;
}  // namespace ui

namespace module_pages {

std::shared_ptr<web::WebView> makeWebView(const ui::Rect& frame, std::weak_ptr<web::WebViewDelegate> delegate);
// The sky-blue bar (0, 0, width, offset + 44) holding a back button
// (0, offset, 50, 44) with "Public-BackBtn.png"; the caller adds the action.
std::shared_ptr<ui::View> makeSkyBar(double width, double offset, std::shared_ptr<ui::Button>& back);
// The strip of the iOS 7 status bar (0, 0, 320, 20), sky blue.
std::shared_ptr<ui::View> makeStatusStrip();
// Whether the address (its text, query included) ends with the page name.
bool endsWith(std::string_view address, std::string_view pageName);
// The text as a single-quoted JavaScript string literal: quotes,
// backslashes and line breaks (also U+2028 and U+2029) escaped, so no value
// can end the literal or the script.
std::string javaScriptLiteral(std::string_view text);
// Whether a screen is presented over the screen's outermost container: the
// web containers pass a dismissal on only then.
bool hasScreenPresentedOver(const std::shared_ptr<ui::ViewController>& screen);

}  // namespace module_pages
