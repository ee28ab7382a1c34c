#pragma once

#include <memory>
#include <string>
#include <utility>

#include "platform/ui/controllers/ViewController.h"

namespace ui {
class Button;
class ImageView;
class Label;
}  // namespace ui
class NewsListView;

// The screen titled "活动" that lists the subjects: a news list in its
// subject mode (pages of ten, a "More" row while a page was full) under a
// title bar with a back button. A subject row opens the subject screen
// through the screen table. It is the news section's fourth tab and the
// home module "huodong".
class SubjectNewsViewController : public ui::ViewController {
public:
    static constexpr const char* kPageName = "SubjectNewsViewController";
    static constexpr const char* kTitle = "活动";
    static constexpr double kBarHeight = 44;

    static constexpr const char* kTallNibName = "SubjectNewsNextViewController";

    // initWithNibName:bundle: the screen over the named nib (the one named
    // after the class when none is given); a 568-point-high screen takes
    // "SubjectNewsNextViewController".
    static std::shared_ptr<SubjectNewsViewController> initWithNibName(std::string nibName = {});
    std::string className() const override { return "SubjectNewsViewController"; }
    unsigned supportedInterfaceOrientations() override { return ui::kOrientationMaskPortrait; }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    bool shouldAutorotateToInterfaceOrientation(ui::InterfaceOrientation orientation) override {
        return orientation == ui::InterfaceOrientation::Portrait;
    }

    // The back button: leaves the grid channel and dismisses the screen.
    void goBack();

    const std::shared_ptr<NewsListView>& subjectList() const { return subjectList_; }
    void setSubjectList(std::shared_ptr<NewsListView> value) { subjectList_ = std::move(value); }
    const std::shared_ptr<ui::ImageView>& navBarImage() const { return navBarImage_; }
    void setNavBarImage(std::shared_ptr<ui::ImageView> value) { navBarImage_ = std::move(value); }
    const std::shared_ptr<ui::Label>& titleLabel() const { return titleLabel_; }
    const std::shared_ptr<ui::Button>& backButton() const { return backButton_; }

protected:
    explicit SubjectNewsViewController(std::string nibName) : ui::ViewController(std::move(nibName)) {}

private:
    void buildBar(double top);

    std::shared_ptr<NewsListView> subjectList_;
    std::shared_ptr<ui::ImageView> navBarImage_;
    std::shared_ptr<ui::Label> titleLabel_;
    std::shared_ptr<ui::Button> backButton_;
};
