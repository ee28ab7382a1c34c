#pragma once

#include <memory>
#include <string>

#include "app/kit/frame/BaseScreen.h"

namespace ui {
class Button;
class ImageView;
}  // namespace ui

// The first screen of the security-question reset, titled "密保问题重置",
// that the user centre pushes when the server asks the user to renew the
// questions: the choice of proof, by pay password (chosen at first) or by
// SMS code and the first old question. "下一步" pushes the chosen check;
// both end in the question setting.
class OneSefetViewController : public kit::BaseScreen {
public:
    enum ChoiceTag : long { kByPayPasswordTag = 110, kByMobileTag = 120 };

    static std::shared_ptr<OneSefetViewController> init();
    std::string className() const override { return "OneSefetViewController"; }

    bool selectOne() const { return selectOne_; }
    const std::shared_ptr<ui::ImageView>& imageOne() const { return imageOne_; }
    const std::shared_ptr<ui::ImageView>& imageTwo() const { return imageTwo_; }
    const std::shared_ptr<ui::Button>& nextButton() const { return nextButton_; }

    // A choice's button; other tags do nothing.
    void chooseMethod(ui::Button& sender);
    void nextStep();
    void back();

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

protected:
    OneSefetViewController() : kit::BaseScreen("") {}

private:
    std::weak_ptr<OneSefetViewController> weakSelf() { return sharedFromThis<OneSefetViewController>(); }
    std::shared_ptr<ui::ImageView> addChoice(ui::View& content, double top, const char* text, long tag);
    void showChoice();
    void addNotes(ui::View& content);

    bool selectOne_ = true;
    std::shared_ptr<ui::ImageView> imageOne_;
    std::shared_ptr<ui::ImageView> imageTwo_;
    std::shared_ptr<ui::Button> nextButton_;
};
