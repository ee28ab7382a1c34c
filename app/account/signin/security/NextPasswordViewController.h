#pragma once

#include <memory>
#include <string>

#include "app/account/signin/security/SecurityQuestionForm.h"

// Step 2 of turning the pay password on: three security questions with
// their answers, saved together with the pay password of step 1 in one
// request ("setpaypassword"). On success the password's digest is kept on
// the device, "设置成功" is toasted, a setup begun from a payment posts
// "isOpenSen", and the flow returns to the lowest user centre on the stack.
// With no user centre below, it stays, its "确 定" spent.
//
// While a submission runs or its error panel shows (`hasShowDialog`), taps
// on "确 定" are ignored; dismissing the panel allows another try.
class NextPasswordViewController : public SecurityQuestionForm {
public:
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    static constexpr const char* kErrorTitle = "提示";
    static constexpr const char* kSubmittingText = "正在提交...";
    static constexpr const char* kOpenedNotification = "isOpenSen";

    static std::shared_ptr<NextPasswordViewController> init();
    std::string className() const override { return "NextPasswordViewController"; }

    // ---- what step 1 sets ----
    const std::string& passwardStr() const { return passwardStr_; }
    void setPasswardStr(std::string value) { passwardStr_ = std::move(value); }
    const std::string& passwardSureStr() const { return passwardSureStr_; }
    void setPasswardSureStr(std::string value) { passwardSureStr_ = std::move(value); }
    bool isfilmNext() const { return isfilmNext_; }
    void setIsfilmNext(bool value) { isfilmNext_ = value; }

    bool hasShowDialog() const { return hasShowDialog_; }

    void ok_action() override;

protected:
    NextPasswordViewController() : SecurityQuestionForm(430, kErrorTitle) {}
    void errorPanelDismissed() override { hasShowDialog_ = false; }

private:
    std::weak_ptr<NextPasswordViewController> weakNext() { return sharedFromThis<NextPasswordViewController>(); }
    void submitAnswered(const GetUserCenterData::Reply& reply);

    std::string passwardStr_;
    std::string passwardSureStr_;
    bool isfilmNext_ = false;
    bool hasShowDialog_ = false;
};
