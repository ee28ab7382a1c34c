#pragma once

#include <memory>
#include <string>

#include "app/kit/frame/BaseScreen.h"
#include "app/kit/frame/QVTitleBarView.h"

// The base screen with the house title bar: a blue bar titled "QuviMarsk"
// with a white title and the back button, and a content view below it in
// which subclasses place everything. Background grey 248.
class QVBasicViewController : public kit::BaseScreen {
public:
    static std::shared_ptr<QVBasicViewController> create(std::string nibName = {});
    // initWithNibName:bundle: the superclass's, nothing more.
    static std::shared_ptr<QVBasicViewController> initWithNibName(std::string nibName);
    std::string className() const override { return "QVBasicViewController"; }

    void viewDidLoad() override;

    // The bar's back action: pops the screen when it has a navigation
    // controller, otherwise dismisses it (both animated).
    virtual void backBtnClicked(ui::Button& sender);

    const std::shared_ptr<QVTitleBarView>& titleBarView() const { return titleBarView_; }
    const std::shared_ptr<ui::View>& contentView() const { return contentView_; }

protected:
    explicit QVBasicViewController(std::string nibName = {}) : kit::BaseScreen(std::move(nibName)) {}

    std::shared_ptr<QVTitleBarView> titleBarView_;
    std::shared_ptr<ui::View> contentView_;
};
