#pragma once

#include <memory>
#include <string>

#include "platform/ui/controllers/ViewController.h"

namespace ui {
class Button;
class ImageView;
class Label;
}  // namespace ui
class NewsListView;

// One news channel's list under a sky-blue title bar with a back button
// that dismisses the screen. No screen of the system opens it; it is
// registered in the kit's screen table ("channelId", "modelTitle").
class PublicOtherNewsViewController : public ui::ViewController {
public:
    static constexpr const char* kBackImage = "Public-BackBtn.png";
    static constexpr double kBarHeight = 44;

    static std::shared_ptr<PublicOtherNewsViewController> create();
    std::string className() const override { return "PublicOtherNewsViewController"; }
    unsigned supportedInterfaceOrientations() override { return ui::kOrientationMaskPortrait; }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void initNavigationView();
    // Dismisses the screen, animated.
    void popSuperView();

    const std::string& channelId() const { return channelId_; }
    void setChannelId(std::string channelId) { channelId_ = std::move(channelId); }
    const std::string& modelTitle() const { return modelTitle_; }
    void setModelTitle(std::string title) { modelTitle_ = std::move(title); }

    float ios7Hight() const { return ios7Hight_; }
    const std::shared_ptr<NewsListView>& newsListView() const { return newsListView_; }
    const std::shared_ptr<ui::Label>& titleLabel() const { return titleLabel_; }
    const std::shared_ptr<ui::Button>& backButton() const { return backButton_; }

protected:
    PublicOtherNewsViewController() = default;

private:
    float ios7Hight_ = 0;
    std::shared_ptr<NewsListView> newsListView_;
    std::string channelId_;
    std::string modelTitle_;
    std::shared_ptr<ui::Label> titleLabel_;
    std::shared_ptr<ui::Button> backButton_;
};
