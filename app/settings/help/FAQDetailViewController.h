#pragma once

#include <memory>
#include <optional>
#include <string>

#include "app/kit/frame/BaseScreen.h"
#include "app/settings/help/FAQModel.h"

namespace ui {
class ImageView;
}
namespace web {
class WebView;
}

// One answer of the user help: the bundle's "iphone_set_help.html" with
// "_TITLE_" replaced by the question's title, written as text, and
// "_CONTENT_" by its content with the entities "&lt;", "&gt;", "&amp;" and
// "&quot;" turned back into markup, in that order, once each; loaded with
// the bundle as base address, so the page's own references resolve there.
class FAQDetailViewController : public kit::BaseScreen {
public:
    static constexpr const char* kTitle = "用户帮助";
    static constexpr const char* kTemplateName = "iphone_set_help";
    static constexpr const char* kTallNibName = "FAQDetailNextViewController";

    static constexpr const char* kNibName = "FAQDetailViewController";

    // initWithNibName:bundle: "FAQDetailNextViewController" on a screen 568
    // points high, else the given layout name.
    static std::shared_ptr<FAQDetailViewController> initWithNibName(const std::string& nibName);
    // initWithNibName with the screen's own layout name unless given.
    static std::shared_ptr<FAQDetailViewController> create(const std::string& nibName = kNibName) {
        return initWithNibName(nibName);
    }
    std::string className() const override { return "FAQDetailViewController"; }
    unsigned supportedInterfaceOrientations() override { return ui::kOrientationMaskPortrait; }

    void setFaq(std::shared_ptr<FAQModel> faq) { faq_ = std::move(faq); }
    const std::shared_ptr<FAQModel>& faq() const { return faq_; }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void backBtnSelect();

    // The content with the four entities replaced, in order, once each.
    static std::string unescapedContent(const std::string& content);
    // The page for a question from the template.
    static std::string pageHTML(const std::string& pageTemplate, const FAQModel& faq);
    const std::shared_ptr<web::WebView>& detailWebView() const { return detailWebView_; }
    const std::shared_ptr<ui::ImageView>& headBg() const { return headBg_; }

protected:
    using kit::BaseScreen::BaseScreen;

private:
    std::shared_ptr<FAQModel> faq_;
    std::shared_ptr<web::WebView> detailWebView_;
    std::shared_ptr<ui::ImageView> headBg_;
};
