#pragma once

#include <memory>
#include <string>

#include "app/kit/frame/QVBasicViewController.h"

class QVInfoViewContainer;

// The programme side of the live section, titled "直播": three tabs, the
// schedule ("直播"), the hot columns ("热播") and the followed columns
// ("关注"), each a child screen, changed by the tab bar only. It is
// presented modally inside a navigation controller; its back button
// dismisses it and the tabs push the programme detail onto that
// navigation controller.
class QVLiveMainViewController : public QVBasicViewController {
public:
    static std::shared_ptr<QVLiveMainViewController> create();
    std::string className() const override { return "QVLiveMainViewController"; }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void backBtnClicked(ui::Button& sender) override;

    const std::shared_ptr<QVInfoViewContainer>& container() const { return container_; }

protected:
    QVLiveMainViewController() = default;

private:
    std::shared_ptr<QVInfoViewContainer> container_;
};
