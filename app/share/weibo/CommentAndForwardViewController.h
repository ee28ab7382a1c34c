#pragma once

// The weibo comment screen: a short text about one post, sent as a comment
// to the old web service (mode 0, what the detail page opens) or forwarded
// through the user's bound Sina Weibo account (mode 1), followed by the
// forward-count report. A comment needs a signed-in user, a forward a bound
// "SinaWeiBoClient". The screen tells the detail page how it closed: "back"
// after an accepted comment, "hidden" from its back button.
//
// The comment request carries no sign: the service takes it as it is.
// Each send runs on a thread of its own; its result comes back to the main
// thread through a guard, so a screen that has gone hears nothing.

#include <memory>
#include <optional>
#include <string>

#include "app/kit/frame/BaseScreen.h"
#include "app/share/social/VekSMController.h"
#include "platform/base/Value.h"
#include "platform/ui/alerts/AlertView.h"
#include "platform/ui/controls/SmallControls.h"
#include "platform/ui/textinput/TextView.h"

namespace fnd {
struct Notification;
}
class WeiBoQuanWebViewController;

class CommentAndForwardViewController : public kit::BaseScreen,
                                        public ui::TextViewDelegate,
                                        public ui::AlertViewDelegate,
                                        public VekSMControllerDelegate {
public:
    static constexpr int kCommentMode = 0;
    static constexpr int kForwardMode = 1;
    static constexpr std::size_t kMaxForwardLength = 140;
    static constexpr const char* kCommentedNotification = "back";
    static constexpr const char* kClosedNotification = "hidden";
    static constexpr const char* kSinaClient = "SinaWeiBoClient";

    static constexpr const char* kEmptyToast = "输入内容不能为空";
    static constexpr const char* kTooLongToast = "输入内容不能超过140字";
    static constexpr const char* kCommentFailedToast = "发表评论失败，请检查网络";
    static constexpr const char* kCommentedToast = "发表评论成功";
    static constexpr const char* kForwardedToast = "转发微博成功";

    static std::shared_ptr<CommentAndForwardViewController> create();
    ~CommentAndForwardViewController() override;
    std::string className() const override { return "CommentAndForwardViewController"; }

    const std::string& weiBoId() const { return weiBoId_; }
    void setWeiBoId(std::string id) { weiBoId_ = std::move(id); }
    std::shared_ptr<WeiBoQuanWebViewController> superViewController() const { return superViewController_.lock(); }
    void setSuperViewController(std::weak_ptr<WeiBoQuanWebViewController> page) { superViewController_ = std::move(page); }
    // A text the screen starts with.
    void setContent(std::string content) { content_ = std::move(content); }
    const std::optional<std::string>& content() const { return content_; }
    int weiBoSendtype() const { return weiBoSendtype_; }
    // The mode; once the bar exists, its title ("发表评论", "微博分享") and
    // the send button's "发表".
    void setWeiBoSendtype(int mode);
    void setTextViewContent(const std::string& text);

    void viewDidLoad() override;
    // The analytics page view under the class name lasts from will-appear
    // to will-disappear.
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    // The keyboard comes up for the text the first time the screen shows.
    void viewDidAppear(bool animated) override;
    unsigned supportedInterfaceOrientations() override;

    void sendButton();
    void backButton();
    void textViewDidChange(ui::TextView&) override;
    void KeyboardDidShow(const fnd::Notification& notification);
    // The sign-in or binding prompt.
    void showNotLoginAlert();
    // The screen's alerts answer through their own blocks; a button of an
    // alert that names this screen its delegate does nothing.
    void clickedButtonAtIndex(ui::AlertView& alert, long index) override;

    void finishWeiBoCommentRequest(const std::optional<base::Value>& reply);
    // The results of the older URL sender, which nothing sends any more:
    // "status" 0 is an accepted comment, 1 closes the screen; a failure is
    // an unanswered comment.
    void getJsonObjectFromUrlDidFinish(const base::Value& object, const base::Value& userInfo);
    void getJsonObjectFromUrlFail(const base::Value& error);
    void publishMessageDidFinishWithClient(const std::string& clientName) override;
    void publishMessageDidFailWithClient(const std::string& clientName, const std::string& error) override;

    bool canSend() const { return canSend_; }
    const std::shared_ptr<ui::TextView>& contentTextView() const { return contentTextView_; }
    const std::shared_ptr<ui::Label>& titleLab() const { return titleLab_; }
    const std::shared_ptr<ui::Button>& sendButtonView() const { return sendButton_; }
    const std::shared_ptr<ui::Label>& textLengthLabel() const { return textLengthLabel_; }
    const std::shared_ptr<ui::View>& textBackView() const { return textBackView_; }
    const std::shared_ptr<ui::ActivityIndicatorView>& activityIndicatorView() const { return activityIndicatorView_; }
    const std::shared_ptr<ui::Button>& backButtonView() const { return backButton_; }

private:
    CommentAndForwardViewController();
    void buildBar(double width);
    void buildTextPanel(double width);
    void updateCounter();
    void sendForward(const std::string& text);
    void sendComment(const std::string& text);
    // Background thread: posts the comment, then hands the reply to the
    // screen on the main thread (dropped when it has gone).
    static void saveWeiBoCommentRequest(const std::weak_ptr<CommentAndForwardViewController>& screen,
                                        const std::string& text, const std::string& userId,
                                        const std::string& nickname, const std::string& weiBoId);
    // Background thread: reports one forward of the post; the reply is not used.
    static void startForwardSuccessdWithWeiBoID(const std::string& weiBoId);
    void startSpinner();
    void stopSpinner();
    // Toast, the page reloads and hears "back", the screen closes.
    void commentAccepted();

    double offset_ = 0;
    bool canSend_ = false;
    bool focusOnAppear_ = false;
    int weiBoSendtype_ = kCommentMode;
    std::string weiBoId_;
    std::weak_ptr<WeiBoQuanWebViewController> superViewController_;
    std::optional<std::string> content_;
    std::shared_ptr<ui::TextView> contentTextView_;
    std::shared_ptr<ui::Label> titleLab_;
    std::shared_ptr<ui::Button> sendButton_;
    std::shared_ptr<ui::Label> textLengthLabel_;
    std::shared_ptr<ui::View> textBackView_;
    std::shared_ptr<ui::ActivityIndicatorView> activityIndicatorView_;
    std::shared_ptr<ui::Button> backButton_;
};
