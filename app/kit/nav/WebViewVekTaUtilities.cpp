/*
 * Makes a web view see-through, blanks the images inside its scroll views and measures the height
 * of the page it shows. The helpers keep no state and work directly on the view passed in.
 */
#include "app/kit/nav/WebViewVekTaUtilities.h"

#include <memory>

#include "platform/base/Value.h"
#include "platform/ui/scroll/ScrollView.h"
#include "platform/ui/views/ImageView.h"
#include "platform/web/WebView.h"

void WebViewVekTaUtilities::makeTransparent(web::WebView& view) {
    view.setBackgroundColor(ui::Color::clearColor());
    view.setOpaque(false);
}

void WebViewVekTaUtilities::removeShadow(web::WebView& view) {
    for (const auto& child : view.subviews()) {
        // Only scroll views directly under the web view are searched, and only their direct
        // children.
        if (!std::dynamic_pointer_cast<ui::ScrollView>(child)) continue;
        for (const auto& inner : child->subviews()) {
            if (auto image = std::dynamic_pointer_cast<ui::ImageView>(inner)) {
                // The image view is emptied rather than removed, so the child list stays unchanged
                // during the loop.
                image->setImage(nullptr);
                image->setBackgroundColor(ui::Color::clearColor());
            }
        }
    }
}

void WebViewVekTaUtilities::makeTransparentAndRemoveShadow(web::WebView& view) {
    makeTransparent(view);
    removeShadow(view);
}

float WebViewVekTaUtilities::heightAccordingToContent(web::WebView& view) {
    // The platform's lenient reading: the leading number of the text, else 0.
    return base::Value(view.stringByEvaluatingJavaScriptFromString("document.body.offsetHeight;")).floatValue();
}
