#pragma once

// UIWebView(VekTaUtilities): making a web view transparent, taking away the
// shadow images at the page's edges and reading the page's content height.
// Main thread only.

namespace web {
class WebView;
}

class WebViewVekTaUtilities {
public:
    // Clear background, not opaque.
    static void makeTransparent(web::WebView& view);
    // Every image view inside every scroll view among the web view's direct
    // subviews loses its image and gets a clear background.
    static void removeShadow(web::WebView& view);
    static void makeTransparentAndRemoveShadow(web::WebView& view);
    // The page's "document.body.offsetHeight" read as a single-precision
    // float; 0 when the page gives no number.
    static float heightAccordingToContent(web::WebView& view);
};
