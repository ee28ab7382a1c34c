#pragma once

#include <memory>
#include <string>

#include "app/kit/frame/QVBasicViewController.h"

class QVHuoDongNewsListView;

// The activities screen titled "活动": the house title bar over the
// activities list (channel "-1"), whose rows open the item page with the
// activity comment services. No screen of the application opens it; it is
// reachable by its class name in the screen table.
class QVHuoDongViewController : public QVBasicViewController {
public:
    static constexpr const char* kTitle = "活动";
    // The channel the activities' stored rows are kept under.
    static constexpr const char* kChannelId = "-1";

    static std::shared_ptr<QVHuoDongViewController> create();
    std::string className() const override { return "QVHuoDongViewController"; }
    unsigned supportedInterfaceOrientations() override { return ui::kOrientationMaskPortrait; }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    // Dismisses the screen, animated.
    void backBtnClicked(ui::Button& sender) override;
    bool shouldAutorotateToInterfaceOrientation(ui::InterfaceOrientation orientation) override {
        return orientation == ui::InterfaceOrientation::Portrait;
    }

    const std::shared_ptr<QVHuoDongNewsListView>& listView() const { return listView_; }

protected:
    QVHuoDongViewController() = default;

private:
    std::shared_ptr<QVHuoDongNewsListView> listView_;
};
