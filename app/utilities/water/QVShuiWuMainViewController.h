#pragma once

#include <memory>
#include <string>

#include "app/kit/frame/QVBasicViewController.h"

// The water menu on the house title bar ("水务"), shown inside a navigation
// controller: tag 1 pushes the water news tabs of type 1, tag 4 those of
// type 4, tag 3 the payment outlets nearby; tag 2 only shows the alert
// "敬请期待". Back always dismisses the menu.
class QVShuiWuMainViewController : public QVBasicViewController {
public:
    static constexpr const char* kClassName = "QVShuiWuMainViewController";
    static constexpr const char* kComingSoon = "敬请期待";

    static std::shared_ptr<QVShuiWuMainViewController> create();
    std::string className() const override { return kClassName; }

    void viewDidLoad() override;
    void buttonClicked(ui::Button& button);
    void backBtnClicked(ui::Button& sender) override;

private:
    QVShuiWuMainViewController() = default;

    void pushScreen(const std::shared_ptr<ui::ViewController>& screen);
};
