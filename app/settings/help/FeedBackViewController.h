#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "app/kit/frame/BaseScreen.h"
#include "app/storage/WSOperation.h"
#include "platform/ui/textinput/TextField.h"
#include "platform/ui/textinput/TextView.h"

class RaskTextView;
namespace ui {
class Button;
class ImageView;
class Label;
}  // namespace ui

// Feedback, "意见反馈": the text, an optional contact number of at most 11
// characters and the send button. Sending ("SaveFeedback" of the old web
// service) needs a text and a network; a tap while a send is under way does
// nothing. Success empties the text and pops the form; a failure keeps it.
class FeedBackViewController : public kit::BaseScreen,
                               public WSOperationDelegate,
                               public ui::TextFieldDelegate,
                               public ui::TextViewDelegate {
public:
    static constexpr const char* kTitle = "意见反馈";
    static constexpr const char* kTallNibName = "FeedBackNextViewController";
    static constexpr std::int32_t kFeedbackType = 3;
    static constexpr std::size_t kContactLength = 11;
    static constexpr const char* kPlaceholder = "请填写您的反馈意见，感谢支持";
    static constexpr const char* kEmptyMessage = "反馈内容不能为空";
    static constexpr const char* kNoNetworkMessage = "没有可用的网络";
    static constexpr const char* kSentMessage = "提交成功!";
    static constexpr const char* kFailedMessage = "提交失败！";

    static constexpr const char* kNibName = "FeedBackViewController";

    // initWithNibName:bundle: "FeedBackNextViewController" on a screen 568
    // points high, else the given layout name.
    static std::shared_ptr<FeedBackViewController> initWithNibName(const std::string& nibName);
    // initWithNibName with the screen's own layout name unless given.
    static std::shared_ptr<FeedBackViewController> create(const std::string& nibName = kNibName) {
        return initWithNibName(nibName);
    }
    ~FeedBackViewController() override;
    std::string className() const override { return "FeedBackViewController"; }
    unsigned supportedInterfaceOrientations() override { return ui::kOrientationMaskPortrait; }

    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    // The form's views are let go; the next load builds them again.
    void viewDidUnload() override;
    void sendButton();
    void backButton();

    bool shouldChangeCharactersInRange(ui::TextField&, base::Range range, const std::string& replacement) override;
    void textViewDidChange(ui::TextView& textView) override;
    void wsopt(WSOperation& operation, const base::Value& info) override;
    bool wsopt(WSOperation& operation, const fnd::Error& error) override;

    bool isSending() const { return isSending_; }
    const std::shared_ptr<RaskTextView>& contentTextView() const { return contentTextView_; }
    const std::shared_ptr<ui::TextField>& phoneNum() const { return phoneNum_; }
    const std::shared_ptr<ui::Button>& sendButtonView() const { return sendButton_; }
    const std::shared_ptr<ui::Label>& textLengthLabel() const { return textLengthLabel_; }
    const std::shared_ptr<ui::Label>& titleLab() const { return titleLab_; }
    const std::shared_ptr<ui::View>& textBackView() const { return textBackView_; }
    const std::shared_ptr<ui::ImageView>& headBg() const { return headBg_; }

protected:
    using kit::BaseScreen::BaseScreen;

private:
    void showLength();
    void leave();

    bool isSending_ = false;
    std::shared_ptr<RaskTextView> contentTextView_;
    std::shared_ptr<ui::TextField> phoneNum_;
    std::shared_ptr<ui::Label> titleLab_;
    std::shared_ptr<ui::Button> sendButton_;
    std::shared_ptr<ui::Label> textLengthLabel_;
    std::shared_ptr<ui::View> textBackView_;
    std::shared_ptr<ui::ImageView> headBg_;
};
