#pragma once

// The page that shows how to switch location services on, presented over
// the parking finder when the user asks for help from the location-off
// alert: a bar titled "开启定位服务" with a back button that dismisses the
// page, and the help picture filling the rest of the screen.

#include <memory>
#include <string>
#include <utility>

#include "platform/ui/controllers/ViewController.h"

namespace ui {
class Button;
class ImageView;
class Label;
}  // namespace ui

class QVBVHelpViewController : public ui::ViewController {
public:
    static constexpr const char* kTitle = "开启定位服务";
    static constexpr const char* kHelpImage = "Location-help-img.png";

    // init: initWithNibName with no name.
    static std::shared_ptr<QVBVHelpViewController> create();
    // initWithNibName:bundle: the page keeps the name (nibName()); unless a
    // builder is registered under it, its views are built in code.
    static std::shared_ptr<QVBVHelpViewController> initWithNibName(const std::string& nibName);
    std::string className() const override { return "QVBVHelpViewController"; }

    void viewDidLoad() override;
    void initNavigationView();
    // The back button: dismisses the page, animated.
    void popSuperView();

    const std::shared_ptr<ui::Label>& titleLabel() const { return titleLabel_; }
    const std::shared_ptr<ui::Button>& backButton() const { return backButton_; }
    const std::shared_ptr<ui::ImageView>& helpImageView() const { return helpImageView_; }

protected:
    explicit QVBVHelpViewController(std::string nibName) : ui::ViewController(std::move(nibName)) {}

private:
    std::shared_ptr<ui::Label> titleLabel_;
    std::shared_ptr<ui::Button> backButton_;
    std::shared_ptr<ui::ImageView> helpImageView_;
};
