#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/news/rows/PrivateRecords.h"
#include "app/kit/frame/BaseScreen.h"
#include "app/storage/WSOperation.h"
#include "platform/ui/textinput/TextView.h"

namespace ui {
class Button;
class Control;
class ImageView;
class Label;
class ScrollView;
}  // namespace ui

// One notice's thread, presented by the notice list: the notice's title,
// the answer box and the send button, and below them the thread from
// "GetMessageById". A notice thread stacks the notice and the user's
// earlier answers (headed "我") in a scroll view; a comment thread shows the
// new comment over the user's own, scrolling only when both do not fit. An
// answer goes to the notice ("SaveNoticeFromUser") once a notice thread has
// arrived, else to the comment ("SaveComent", answering the new comment's
// order); an empty answer is refused.
class PrivatesInfoDetailViewController : public kit::BaseScreen,
                                         public WSOperationDelegate,
                                         public ui::TextViewDelegate {
public:
    static constexpr const char* kTitle = "私信详情";
    static constexpr std::int32_t kThreadType = 30;
    static constexpr std::int32_t kNoticeAnswerType = 31;
    static constexpr std::int32_t kCommentAnswerType = 25;
    static constexpr const char* kMe = "我";
    static constexpr const char* kEmptyAnswerMessage = "评论内容为空";
    static constexpr const char* kNoticeAnsweredMessage = " 通知回复成功。";
    static constexpr const char* kCommentAnsweredMessage = " 发表评论成功。";
    static constexpr long kBackTag = 1;
    static constexpr long kSendTag = 2;

    static std::shared_ptr<PrivatesInfoDetailViewController> create();
    ~PrivatesInfoDetailViewController() override;
    std::string className() const override { return "PrivatesInfoDetailViewController"; }
    unsigned supportedInterfaceOrientations() override { return ui::kOrientationMaskPortrait; }

    // Keeps the record and asks for its thread at once.
    void setPersonalInfo(std::shared_ptr<PrivateInfo> info);
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void buttonPressed(ui::Button& sender);
    void backgroundTapped();

    void wsopt(WSOperation& operation, const base::Value& info) override;
    bool wsopt(WSOperation& operation, const fnd::Error& error) override;

    bool isNotice() const { return isNotice_; }
    const std::string& relateId() const { return relateId_; }
    const std::string& orderId() const { return orderId_; }
    const std::string& type() const { return type_; }
    const std::shared_ptr<ui::TextView>& commetText() const { return commetText_; }
    const std::shared_ptr<ui::View>& commentView() const { return commentView_; }
    const std::shared_ptr<ui::Label>& titleLab() const { return titleLab_; }
    const std::shared_ptr<ui::Button>& sendBtn() const { return sendBtn_; }
    const std::shared_ptr<ui::Button>& backBtn() const { return backBtn_; }
    // The title bar's background and its title ("私信详情").
    const std::shared_ptr<ui::ImageView>& headBg() const { return headBg_; }
    const std::shared_ptr<ui::Label>& titleLabel() const { return titleLabel_; }
    // The control behind the form whose tap closes the keyboard.
    const std::shared_ptr<ui::Control>& bgControl() const { return bgControl_; }
    // The thread's scroll view, when the thread has one.
    std::shared_ptr<ui::ScrollView> threadScrollView() const;

protected:
    PrivatesInfoDetailViewController() : kit::BaseScreen("PrivatesInfoDetailViewController") {}

private:
    void requestThread();
    void showNoticeThread(const base::Value& notice, const base::Array& answers);
    void showCommentThread(const base::Dictionary& thread);
    void sendAnswer();
    static std::string userId();

    std::shared_ptr<PrivateInfo> personalInfo_;
    bool isNotice_ = false;
    std::string relateId_;
    std::string orderId_;
    std::string type_;
    std::shared_ptr<ui::TextView> commetText_;
    std::shared_ptr<ui::View> commentView_;
    std::shared_ptr<ui::Label> titleLab_;
    std::shared_ptr<ui::Button> sendBtn_;
    std::shared_ptr<ui::Button> backBtn_;
    std::shared_ptr<ui::ImageView> headBg_;
    std::shared_ptr<ui::Label> titleLabel_;
    std::shared_ptr<ui::Control> bgControl_;
};
