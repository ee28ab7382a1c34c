#pragma once

#include <memory>
#include <optional>
#include <string>

#include "app/account/client/GetUserCenterData.h"
#include "app/account/signin/AccountScreenFrame.h"
#include "app/kit/frame/BaseScreen.h"
#include "platform/ui/textinput/TextField.h"

namespace ui {
class Button;
}

// The security-question reset's proof by pay password, titled
// "密保问题重置": "下一步" has the typed pay password checked by the server
// ("checkPayPassword", on a thread of its own; the server judges an empty
// one too) and an accepted one pushes the question setting. Failures show
// in the error panel titled "设置密码结果"; replies for a screen that has
// gone are dropped.
class TwoSefetyPassWordeViewController : public kit::BaseScreen,
                                         public ui::TextFieldDelegate,
                                         public showErrorDelegate {
public:
    static std::shared_ptr<TwoSefetyPassWordeViewController> init();
    std::string className() const override { return "TwoSefetyPassWordeViewController"; }

    const std::shared_ptr<ui::TextField>& passwordFie() const { return passwordField_; }
    const std::shared_ptr<ui::Button>& nextButton() const { return nextButton_; }
    const std::shared_ptr<ShowErrorView>& errorView() const { return errorPanel_.view(); }
    std::optional<std::string> shownError() const { return errorPanel_.shownMessage(); }

    void nextStep();
    void back();
    void requestError(const std::string& message);
    void backToMainUI() override;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    bool textFieldShouldReturn(ui::TextField& field) override;

protected:
    TwoSefetyPassWordeViewController() : kit::BaseScreen("") {}

private:
    std::weak_ptr<TwoSefetyPassWordeViewController> weakSelf() {
        return sharedFromThis<TwoSefetyPassWordeViewController>();
    }
    void passwordChecked(const GetUserCenterData::Reply& reply);

    std::shared_ptr<ui::TextField> passwordField_;
    std::shared_ptr<ui::Button> nextButton_;
    account_frame::ErrorPanel errorPanel_;
};
