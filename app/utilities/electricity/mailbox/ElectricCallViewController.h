#pragma once

// The fault report "故障申告": a picture and one button that offers a call
// to the national power-service number 95598 ("telprompt:", so the system
// asks before dialling). Presented modally; back dismisses it.

#include <memory>
#include <string>

#include "platform/ui/controllers/ViewController.h"

namespace ui {
class Button;
}

class ElectricCallViewController : public ui::ViewController {
public:
    static constexpr const char* kClassName = "ElectricCallViewController";
    static constexpr const char* kTitle = "故障申告";
    static constexpr const char* kServiceNumber = "95598";

    static std::shared_ptr<ElectricCallViewController> create();
    std::string className() const override { return kClassName; }
    unsigned supportedInterfaceOrientations() override { return ui::kOrientationMaskPortrait; }

    void viewDidLoad() override;
    void buttonPressed(ui::Button&);
    void popSuperView(ui::Button&);

    const std::shared_ptr<ui::View>& mainView() const { return mainView_; }
    const std::shared_ptr<ui::Button>& callButton() const { return callButton_; }
    const std::shared_ptr<ui::Button>& backButton() const { return backButton_; }

private:
    ElectricCallViewController() : ui::ViewController(kClassName) {}

    void initNavigationView();

    double iosVerFloat_ = 0;
    std::shared_ptr<ui::View> mainView_;
    std::shared_ptr<ui::Button> callButton_;
    std::shared_ptr<ui::Button> backButton_;
};
