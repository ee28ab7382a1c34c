#pragma once

// The share dialog: an editable text and a send button that post the text
// through one bound account of the account registry. A news share fills
// the text with the news title, its page's address on the old JSON
// service's current host (the power-grid host inside the grid channel)
// with the application version, and the download line; a free-text share
// starts from the given text.
//
// Sending waits for the registry's result: success shows "分享成功" and
// closes the dialog; a failure shows the client's text and keeps the
// dialog open; a network that is not bound (or a news share for no known
// network) posts nothing and says so. Close (tag 1) leaves at once.
//
// Reached by name only ("ShareDialogViewController"): properties
// "newsId", "newsTitle" and "shareType" (0 Sina, 1 Tencent, 2 Renren,
// 3 Kaixin, 4 Douban) make a news share; "clientName" and "content" a
// free-text one.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "app/kit/frame/BaseScreen.h"
#include "app/share/social/VekSMController.h"
#include "platform/ui/textinput/TextView.h"

class News;

class ShareDialogViewController : public kit::BaseScreen,
                                  public ui::TextViewDelegate,
                                  public VekSMControllerDelegate {
public:
    static constexpr const char* kSucceededMessage = "分享成功";
    static constexpr const char* kNotBoundMessage = "尚未绑定该账号，请先绑定";
    static constexpr const char* kEmptyMessage = "分享内容不能为空";
    enum ButtonTag : long { kCloseTag = 1, kSendTag = 2 };
    enum class ContentType : std::uint64_t { News = 1, Text = 2 };

    // initWithNibName:bundle: with no name: the class name, or inside the
    // grid channel "Grid" and the class name.
    static std::shared_ptr<ShareDialogViewController> initWithNibName(
        std::optional<std::string> nibName = std::nullopt);
    std::string className() const override { return "ShareDialogViewController"; }

    // The client of a news share's network; "" outside 0 to 4.
    static std::string clientNameOfShareType(std::int32_t shareType);
    // The text of a news share.
    static std::string newsShareText(const News& news);

    void setUpShareNews(std::shared_ptr<News> news, std::int32_t shareType);
    void setUpShareMedia(std::string clientName, std::string content);
    const std::shared_ptr<News>& shareNews() const { return shareNews_; }
    const std::string& shareClientName() const { return shareClientName_; }
    const std::string& shareContent() const { return shareContent_; }

    const std::shared_ptr<ui::TextView>& shareTextView() const { return shareTextView_; }
    const std::shared_ptr<ui::Button>& sendBtn() const { return sendBtn_; }
    const std::shared_ptr<ui::Control>& bgControl() const { return bgControl_; }
    std::int32_t shareType() const { return shareType_; }
    ContentType contentType() const { return contentType_; }

    void btnPressed(ui::Button& sender);
    void backgroundTap();

    void publishMessageDidFinishWithClient(const std::string& clientName) override;
    void publishMessageDidFailWithClient(const std::string& clientName, const std::string& error) override;

    void viewDidLoad() override;
    // The analytics page view under the class name lasts from will-appear
    // to will-disappear.
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewDidAppear(bool animated) override;
    // Portrait only.
    unsigned supportedInterfaceOrientations() override { return ui::kOrientationMaskPortrait; }

protected:
    explicit ShareDialogViewController(std::string nibName) : kit::BaseScreen(std::move(nibName)) {}

private:
    std::string chosenClientName() const;
    void send();
    void close();
    std::shared_ptr<ui::Button> addButton(const char* name, const ui::Rect& frame, const char* title, ButtonTag tag);

    std::shared_ptr<News> shareNews_;
    std::shared_ptr<ui::TextView> shareTextView_;
    std::shared_ptr<ui::Button> sendBtn_;
    std::shared_ptr<ui::Control> bgControl_;
    std::int32_t shareType_ = 0;
    ContentType contentType_ = ContentType::Text;
    std::string shareClientName_;
    std::string shareContent_;
    // The client whose post the dialog waits for.
    std::optional<std::string> pendingClient_;
};
