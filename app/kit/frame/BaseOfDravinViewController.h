#pragma once

#include <memory>
#include <string>

#include "app/kit/frame/BaseScreen.h"
#include "platform/ui/views/ImageView.h"

// The base screen with the bar artwork "Public-NarBar-Image" and a thin grey
// line under it, over grey 248. Subclasses set the title, show the left and
// right buttons (hidden at first), choose by the left button's tag how back
// leaves (0 pops, 1 dismisses, others nothing), fill the content view below
// the bar and show the HUD around their requests.
class BaseOfDravinViewController : public kit::ContentBarScreen {
public:
    static std::shared_ptr<BaseOfDravinViewController> create(std::string nibName = {});
    // initWithNibName:bundle: the superclass's, nothing more.
    static std::shared_ptr<BaseOfDravinViewController> initWithNibName(std::string nibName);
    std::string className() const override { return "BaseOfDravinViewController"; }

    void viewDidLoad() override;
    // Builds the bar inside currentNavView; called once from viewDidLoad.
    void initNavigationView() override;

    const std::shared_ptr<ui::ImageView>& backgroudImage() const { return backgroudImage_; }
    const std::shared_ptr<ui::View>& currentNavView() const { return currentNavView_; }

protected:
    explicit BaseOfDravinViewController(std::string nibName = {}) : kit::ContentBarScreen(std::move(nibName)) {}

    std::shared_ptr<ui::ImageView> backgroudImage_;
    std::shared_ptr<ui::View> currentNavView_;
};
