#pragma once

#include <memory>
#include <string>

#include "app/kit/frame/ProgressPanel.h"
#include "platform/sdk/imagecache/RemoteImageView.h"
#include "platform/ui/controllers/ViewController.h"
#include "platform/ui/views/Button.h"
#include "platform/ui/views/ImageView.h"
#include "platform/ui/views/Label.h"

// The base screen whose bar is a clear image view that subclasses colour
// (the house blue, the sky blue) or give a picture, over a white screen. A
// hidden search button spans the bar for subclasses with a search entry.
// Back leaves by the left button's tag (0 pops, 1 dismisses, others
// nothing); a modal screen titled "更多" posts "dissmisNorvektTraffic" as it
// is dismissed.
class BaseOfBelvoViewController : public ui::ViewController {
public:
    static constexpr const char* kMoreTitle = "更多";
    static constexpr const char* kDismissMoreNotification = "dissmisNorvektTraffic";

    static std::shared_ptr<BaseOfBelvoViewController> create(std::string nibName = {});
    std::string className() const override { return "BaseOfBelvoViewController"; }

    void loadView() override;
    void viewDidLoad() override;
    void didReceiveMemoryWarning() override { ui::ViewController::didReceiveMemoryWarning(); }

    virtual void initNavigationView();
    virtual void leftButtonPressed(ui::Button& sender);

    float ios7Hight() const { return ios7Hight_; }
    const std::shared_ptr<ui::Label>& titleLabel() const { return titleLabel_; }
    const std::shared_ptr<ui::ImageView>& navBackView() const { return navBackView_; }
    const std::shared_ptr<ui::Button>& leftButton() const { return leftButton_; }
    const std::shared_ptr<ui::Button>& rightButton() const { return rightButton_; }
    const std::shared_ptr<ui::Button>& searchBg() const { return searchBg_; }
    // A full-screen remote-image view: a subclass may load a background
    // picture from an address.
    const std::shared_ptr<sdk::RemoteImageView>& backgroudImage() const { return backgroudImage_; }
    const std::shared_ptr<ProgressPanel>& weatherProgress() const { return weatherProgress_; }
    const std::shared_ptr<ui::View>& baseContentView() const { return baseContentView_; }

protected:
    explicit BaseOfBelvoViewController(std::string nibName = {}) : ui::ViewController(std::move(nibName)) {}

    float ios7Hight_ = 0;
    std::shared_ptr<ui::Label> titleLabel_;
    std::shared_ptr<ui::ImageView> navBackView_;
    std::shared_ptr<ui::Button> leftButton_;
    std::shared_ptr<ui::Button> rightButton_;
    std::shared_ptr<ui::Button> searchBg_;
    std::shared_ptr<sdk::RemoteImageView> backgroudImage_;
    std::shared_ptr<ProgressPanel> weatherProgress_;
    std::shared_ptr<ui::View> baseContentView_;
};
