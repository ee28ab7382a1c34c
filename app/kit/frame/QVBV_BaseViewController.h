#pragma once

#include <memory>
#include <string>

#include "app/kit/frame/BaseScreen.h"

// The base screen with its own bar of a fixed 320-point width whatever the
// screen: a clear bar image, a white "Arial" title and hidden left and right
// buttons, over a white screen with the content view below the bar.
class QVBV_BaseViewController : public kit::BarScreen {
public:
    static constexpr double kBarWidth = 320;

    static std::shared_ptr<QVBV_BaseViewController> create(std::string nibName = {});
    // initWithNibName:bundle: the superclass's, nothing more.
    static std::shared_ptr<QVBV_BaseViewController> initWithNibName(std::string nibName);
    std::string className() const override { return "QVBV_BaseViewController"; }

    void viewDidLoad() override;
    // Builds the bar inside navBaseView; called once from viewDidLoad.
    void initNavigationView() override;

    const std::shared_ptr<ui::View>& navBaseView() const { return navBaseView_; }
    const std::shared_ptr<ui::ImageView>& navbgImage() const { return navbgImage_; }
    const std::shared_ptr<ui::Label>& navTitleLabel() const { return navTitleLabel_; }
    const std::shared_ptr<ui::View>& contentBaseView() const { return contentBaseView_; }

protected:
    explicit QVBV_BaseViewController(std::string nibName = {}) : kit::BarScreen(std::move(nibName)) {}

    std::shared_ptr<ui::View> navBaseView_;
    std::shared_ptr<ui::ImageView> navbgImage_;
    std::shared_ptr<ui::Label> navTitleLabel_;
    std::shared_ptr<ui::View> contentBaseView_;
};
