#pragma once

// The electricity notice mailbox "我的信箱": asks the power-grid
// information server for the notice addressed to this device's electricity
// user ("GetDeviceNotice"), keeps the last reply that parses in
// "Infor.plist" and shows the first notice with the user id after each "户",
// or "您好，当前你没有欠费" when there is none. The user id is the first
// element of the array in "UserElectry.plist". The request runs on a thread
// of its own; its end reaches the screen through base::guard, so it is
// dropped when the screen has gone. Presented modally; back dismisses it.

#include <memory>
#include <optional>
#include <string>

#include "platform/base/Value.h"
#include "platform/ui/controllers/ViewController.h"

namespace ui {
class Button;
class Label;
}  // namespace ui

class PromptViewController : public ui::ViewController {
public:
    static constexpr const char* kClassName = "PromptViewController";
    static constexpr const char* kTitle = "我的信箱";
    static constexpr const char* kNoArrears = "您好，当前你没有欠费";
    static constexpr const char* kRequestFailed = "网络请求失败,请重试";
    static constexpr const char* kUserFile = "UserElectry.plist";
    static constexpr const char* kNoticeFile = "Infor.plist";
    // A message shorter than this many characters is taken as no notice.
    static constexpr std::size_t kShortestNotice = 11;

    static std::shared_ptr<PromptViewController> create();
    std::string className() const override { return kClassName; }

    void setResultStr(std::string text) { resultStr_ = std::move(text); }
    const std::string& resultStr() const { return resultStr_; }
    const std::string& userID() const { return userID_; }
    void setUserID(std::string id) { userID_ = std::move(id); }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidDisappear(bool animated) override;
    bool shouldAutorotateToInterfaceOrientation(ui::InterfaceOrientation o) override {
        return o == ui::InterfaceOrientation::Portrait;
    }
    unsigned supportedInterfaceOrientations() override { return ui::kOrientationMaskPortrait; }

    // Sends the request on a detached thread.
    void reloadTableView();
    // Shows the saved notice; `requestSucceeded` tells whether this load's
    // reply was saved.
    void finishRequestData(bool requestSucceeded);
    void popView(ui::Button&);

    // The text shown for a message: the no-arrears text for one shorter than
    // kShortestNotice, else the message with "(userID)" after every "户".
    static std::string displayText(const std::string& message, const std::string& userID);
    // The request's address on the power-grid information server, the user
    // id encoded as one query value.
    static std::string noticeAddress(const std::string& userId);
    // The blocking exchange: the user id from "UserElectry.plist", the
    // request, and a reply that parses to an object or a list saved to
    // "Infor.plist".
    // True when the reply was saved.
    static bool fetchAndSaveNotice();

    const std::shared_ptr<ui::Label>& messageLabel() const { return messageLabel_; }
    const std::shared_ptr<ui::Button>& backButton() const { return backButton_; }

private:
    PromptViewController() : ui::ViewController(kClassName) {}

    void initTitleBar();
    void showText(const std::string& text);

    std::string resultStr_;
    std::string userID_;
    std::shared_ptr<ui::Button> backButton_;
    std::shared_ptr<ui::Label> messageLabel_;
};
