#pragma once

#include <memory>
#include <string>

#include "app/account/signin/security/SecurityQuestionForm.h"

// The last step of renewing the security questions of a user who has a
// pay password: three new questions with their answers replace the stored
// ones ("resetSecretQuestion"); the pay password is not touched and nothing
// is stored on the device. On success "设置成功" is toasted and the flow
// returns to the lowest user centre on the stack (it stays when there is
// none). Every tap on "确 定" that passes the check submits: quick taps
// queue further requests, sent one after the other.
class EndSefetyPassViewController : public SecurityQuestionForm {
public:
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    static constexpr const char* kErrorTitle = "设置密码结果";

    static std::shared_ptr<EndSefetyPassViewController> init();
    std::string className() const override { return "EndSefetyPassViewController"; }

    // The form's progress panel under this screen's name for it.
    const std::shared_ptr<ProgressPanel>& progress_P() const { return progress(); }

    void ok_action() override;

protected:
    EndSefetyPassViewController() : SecurityQuestionForm(410, kErrorTitle) {}

private:
    std::weak_ptr<EndSefetyPassViewController> weakEnd() { return sharedFromThis<EndSefetyPassViewController>(); }
    void resetAnswered(const GetUserCenterData::Reply& reply);
};
