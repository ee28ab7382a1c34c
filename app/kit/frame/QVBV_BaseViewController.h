#pragma once

#include <memory>
#include <string>

#include "platform/ui/controllers/ViewController.h"
#include "platform/ui/views/Button.h"
#include "platform/ui/views/ImageView.h"
#include "platform/ui/views/Label.h"

// The base screen with its own bar of a fixed 320-point width whatever the
// screen: a clear bar image, a white "Arial" title and hidden left and right
// buttons, over a white screen with the content view below the bar.
class QVBV_BaseViewController : public ui::ViewController {
public:
    static constexpr double kBarWidth = 320;

    static std::shared_ptr<QVBV_BaseViewController> create(std::string nibName = {});
    std::string className() const override { return "QVBV_BaseViewController"; }

    void loadView() override;
    void viewDidLoad() override;
    void didReceiveMemoryWarning() override { ui::ViewController::didReceiveMemoryWarning(); }

    // Builds the bar; called once from viewDidLoad.
    virtual void initNavigationView();
    // The left button's action: leaves by the sender's tag (0 pops, 1
    // dismisses, others nothing).
    virtual void leftButtonPressed(ui::Button& sender);

    const std::shared_ptr<ui::View>& navBaseView() const { return navBaseView_; }
    const std::shared_ptr<ui::ImageView>& navbgImage() const { return navbgImage_; }
    const std::shared_ptr<ui::Label>& navTitleLabel() const { return navTitleLabel_; }
    float ios7Hight() const { return ios7Hight_; }
    const std::shared_ptr<ui::Button>& leftButton() const { return leftButton_; }
    const std::shared_ptr<ui::Button>& rightButton() const { return rightButton_; }
    const std::shared_ptr<ui::View>& contentBaseView() const { return contentBaseView_; }

protected:
    explicit QVBV_BaseViewController(std::string nibName = {}) : ui::ViewController(std::move(nibName)) {}

    std::shared_ptr<ui::View> navBaseView_;
    std::shared_ptr<ui::ImageView> navbgImage_;
    std::shared_ptr<ui::Label> navTitleLabel_;
    float ios7Hight_ = 0;
    std::shared_ptr<ui::Button> leftButton_;
    std::shared_ptr<ui::Button> rightButton_;
    std::shared_ptr<ui::View> contentBaseView_;
};
