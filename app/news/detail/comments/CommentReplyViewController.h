#pragma once

// The full-screen comment editor of a news item: the user types a comment,
// may mark it for the social accounts bound in the social kit, and sends it
// to the old web service ("SaveComent", type "1", or "2" when another module
// opened the editor; "relatedOrder" only for an answer to an earlier
// comment). A successful save shows " 发表评论成功。", posts the text through
// every bound network when the sync toggle is on, and dismisses the editor;
// a failure shows the service's text and keeps the comment. Signed out, the
// send offers the sign-in screen ("您还未登录").
//
// The cached social authorisation ("authData") is kept behind
// CachedOAuthData, a keychain secret. Main thread only; a reply after the
// editor has gone is dropped.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "app/kit/frame/BaseScreen.h"
#include "app/storage/WSOperation.h"
#include "platform/base/Value.h"
#include "platform/ui/alerts/AlertView.h"
#include "platform/ui/textinput/TextView.h"

class News;
namespace ui {
class Button;
class Control;
class ImageView;
class Label;
}  // namespace ui

class CommentReplyViewController : public kit::BaseScreen,
                                   public WSOperationDelegate,
                                   public ui::TextViewDelegate,
                                   public ui::AlertViewDelegate {
public:
    static constexpr const char* kTitle = "发表评论";
    static constexpr const char* kEmptyMessage = "评论内容为空！";
    static constexpr const char* kNotSignedInMessage = "您还未登录";
    static constexpr const char* kSignInButton = "登录";
    static constexpr const char* kCancelButton = "取消";
    static constexpr const char* kSavedToast = " 发表评论成功。";
    static constexpr long kNotSignedInAlertTag = 1000;
    static constexpr std::int32_t kSaveCommentMethod = 25;
    // The buttons' tags (btnPressed).
    enum ButtonTag : long { kCloseTag = 1, kSendTag = 2, kSyncTag = 3 };
    // The networks whose bound accounts the toggle stands for, in the order
    // the text is posted to them.
    static constexpr const char* kSyncClients[] = {"SinaWeiBoClient", "RenRenClient", "QQWeiBoClient", "KaiXinClient",
                                                   "DouBanWeiBoClient"};

    static std::shared_ptr<CommentReplyViewController> create();
    ~CommentReplyViewController() override;
    std::string className() const override { return "CommentReplyViewController"; }

    // The commented item and the order number of the comment answered (0:
    // a new comment). Call before presenting.
    void setUpCommentNews(std::shared_ptr<News> news, int order);
    void setBCalledFromOther(bool called) { bCalledFromOther_ = called; }
    bool bCalledFromOther() const { return bCalledFromOther_; }

    void btnPressed(ui::Button& sender);
    void sendComment();
    // Flips the toggle; turning it on with no bound account opens the
    // binding screen.
    void synSocial();
    // Posts the text through each bound network when the toggle is on.
    void sentSynContent();
    void backgroundTap();
    void showNotLoginAlert();
    // The value under "userId" of the personal-information file as it is
    // stored; nothing when the file is missing or empty (or holds no
    // "userId"). The send takes only a non-empty text other than "(null)".
    static std::optional<base::Value> getUserID();

    // ---- the cached social authorisation (the user name is not used) ----
    static bool storeCachedOAuthData(const base::Value& data, const std::string& username);
    static std::optional<base::Value> cachedOAuthDataForUsername(const std::string& username);
    static void removeCachedOAuthDataForUsername(const std::string& username);

    void viewDidLoad() override;
    // The sync toggle is read again and the analytics page view under the
    // class name begins; it ends in viewWillDisappear.
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillUnload() override;
    bool shouldAutorotateToInterfaceOrientation(ui::InterfaceOrientation o) override {
        return o == ui::InterfaceOrientation::Portrait;
    }
    unsigned supportedInterfaceOrientations() override { return ui::kOrientationMaskPortrait; }

    void textViewDidEndEditing(ui::TextView& textView) override;
    void clickedButtonAtIndex(ui::AlertView& alertView, long index) override;
    void wsopt(WSOperation& operation, const base::Value& info) override;
    bool wsopt(WSOperation& operation, const fnd::Error& error) override;

    // ---- for the tests ----
    const std::shared_ptr<News>& commentNews() const { return commentNews_; }
    int commentOrder() const { return commentOrder_; }
    const std::shared_ptr<ui::TextView>& commentTextView() const { return commentTextView_; }
    const std::shared_ptr<ui::Button>& synBtn() const { return synBtn_; }
    const std::shared_ptr<ui::Button>& sendBtn() const { return sendBtn_; }
    // The title bar's title, held from viewDidLoad on.
    const std::shared_ptr<ui::Label>& titleLab() const { return titleLab_; }
    // The full-screen control behind the panel; a tap on it gives up the keyboard.
    const std::shared_ptr<ui::Control>& bgControl() const { return bgControl_; }
    // Two decoration picture slots that nothing places or fills: they stay
    // empty.
    const std::shared_ptr<ui::ImageView>& replyImageView() const { return replyImageView_; }
    const std::shared_ptr<ui::ImageView>& backImageView() const { return backImageView_; }
    // The account-binding screen (field synSocial), made on the first toggle
    // with no bound account and kept until the editor goes; nothing before.
    const std::shared_ptr<ui::ViewController>& synSocialScreen() const { return synSocial_; }

protected:
    CommentReplyViewController() : kit::BaseScreen(std::string()) {}

private:
    static bool anySyncAccountBound();
    // The title label the shared title bar added to the view.
    std::shared_ptr<ui::Label> findTitleLabel();
    std::shared_ptr<ui::Button> addButton(long tag, const char* name, const ui::Rect& frame);

    std::shared_ptr<News> commentNews_;
    int commentOrder_ = 0;
    bool bCalledFromOther_ = false;
    bool keyboardShown_ = false;
    std::shared_ptr<ui::Control> bgControl_;
    std::shared_ptr<ui::Label> titleLab_;
    std::shared_ptr<ui::ImageView> replyImageView_;
    std::shared_ptr<ui::ImageView> backImageView_;
    std::shared_ptr<ui::TextView> commentTextView_;
    std::shared_ptr<ui::Button> synBtn_;
    std::shared_ptr<ui::Button> sendBtn_;
    std::shared_ptr<ui::ViewController> synSocial_;
};
