#pragma once

#include <memory>
#include <string>

#include "platform/ui/controllers/ViewController.h"

namespace ui {
class Button;
}

// The water menu with a bar of its own, presented modally: tag 2 presents
// the water utility's web page in the in-app browser, tag 3 the payment
// outlets nearby; tags 1 and 4 do nothing. Back dismisses it.
class SuiWuMainViewController : public ui::ViewController {
public:
    static constexpr const char* kClassName = "SuiWuMainViewController";
    static constexpr const char* kWebPagePath = "/new/index.html";

    static std::shared_ptr<SuiWuMainViewController> create();
    std::string className() const override { return kClassName; }

    void viewDidLoad() override;
    void initNavigationView();
    void buttonPressed(ui::Button& button);
    void popSuperView();
    // Every navigation bar of the application takes the picture as its
    // background (systems before 7).
    static void customNavigationBackground(const std::string& imageName);

    float ios7Hight() const { return ios7Hight_; }

private:
    SuiWuMainViewController() : ui::ViewController(kClassName) {}

    void presentWebPage();

    float ios7Hight_ = 0;
};
