#pragma once

#include <memory>
#include <string>

#include "app/kit/frame/ProgressPanel.h"
#include "platform/ui/controllers/ViewController.h"
#include "platform/ui/views/Button.h"
#include "platform/ui/views/ImageView.h"
#include "platform/ui/views/Label.h"

// The base screen with the bar artwork "Public-NarBar-Image" and a thin grey
// line under it, over grey 248. Subclasses set the title, show the left and
// right buttons (hidden at first), choose by the left button's tag how back
// leaves (0 pops, 1 dismisses, others nothing), fill the content view below
// the bar and show the HUD around their requests.
class BaseOfDravinViewController : public ui::ViewController {
public:
    static std::shared_ptr<BaseOfDravinViewController> create(std::string nibName = {});
    std::string className() const override { return "BaseOfDravinViewController"; }

    void loadView() override;
    void viewDidLoad() override;
    void didReceiveMemoryWarning() override { ui::ViewController::didReceiveMemoryWarning(); }

    // Builds the bar; called once from viewDidLoad.
    virtual void initNavigationView();
    // The left button's action: leaves by the sender's tag.
    virtual void leftButtonPressed(ui::Button& sender);

    float ios7Hight() const { return ios7Hight_; }
    const std::shared_ptr<ui::Label>& titleLabel() const { return titleLabel_; }
    const std::shared_ptr<ui::ImageView>& navBackView() const { return navBackView_; }
    const std::shared_ptr<ui::Button>& leftButton() const { return leftButton_; }
    const std::shared_ptr<ui::Button>& rightButton() const { return rightButton_; }
    const std::shared_ptr<ui::ImageView>& backgroudImage() const { return backgroudImage_; }
    const std::shared_ptr<ProgressPanel>& weatherProgress() const { return weatherProgress_; }
    const std::shared_ptr<ui::View>& baseContentView() const { return baseContentView_; }
    const std::shared_ptr<ui::View>& currentNavView() const { return currentNavView_; }

protected:
    explicit BaseOfDravinViewController(std::string nibName = {}) : ui::ViewController(std::move(nibName)) {}

    float ios7Hight_ = 0;
    std::shared_ptr<ui::Label> titleLabel_;
    std::shared_ptr<ui::ImageView> navBackView_;
    std::shared_ptr<ui::Button> leftButton_;
    std::shared_ptr<ui::Button> rightButton_;
    std::shared_ptr<ui::ImageView> backgroudImage_;
    std::shared_ptr<ProgressPanel> weatherProgress_;
    std::shared_ptr<ui::View> baseContentView_;
    std::shared_ptr<ui::View> currentNavView_;
};
