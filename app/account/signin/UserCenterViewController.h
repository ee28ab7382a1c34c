#pragma once

#include <memory>
#include <optional>
#include <string>

#include "app/account/client/GetUserCenterData.h"
#include "app/account/signin/AccountScreenFrame.h"
#include "app/kit/frame/BaseScreen.h"
#include "app/kit/frame/ProgressPanel.h"
#include "platform/base/Value.h"

namespace rt {
class OperationQueue;
}
namespace ui {
class Button;
class GestureRecognizer;
class ImageView;
class Label;
}  // namespace ui

// The user centre: the signed-in user's avatar and nickname over the header
// picture, the rows "我的收藏" (favourites), "安全中心" (security centre) and
// "我的账单" (bills), and the settings button in the bar. The home page presents it for a
// signed-in user as the root of a navigation controller with a hidden bar;
// account flows that end pop back to the lowest one on their stack.
//
// Every time it is about to appear it loads the user's information from the
// user-centre service on its own queue, one load at a time, and keeps the
// "data" of the last reply under the user default "user_info_Detail" for
// offline use (a reply without "data" removes it); without a network it
// shows that copy and sends nothing. A successful reply (an "errorCode" of
// 0) also writes the record's "headerImage"; no reply at all keeps the copy,
// the "headerImage" and the name shown. A refusal (a non-zero "errorCode")
// shows the server's "errorMsg" in the error panel ("个人信息") and leaves
// the sign-in, the header and the record as they are. A reply about a user
// who is no longer signed in is dropped.
//
// The avatar and the rows need a signed-in user ("userId" neither empty nor
// "(null)") and push the sign-in screen without one; the settings button
// works for everyone. The screens it opens come from the screen table and
// are pushed onto its navigation controller. Main thread only; a reply that
// arrives after the screen has gone is dropped.
//
// The bills row shows the bill list ("QVOnlineOrderViewController") with
// the list the screen fetched from "/pay/main/OrderList" when its view
// loaded with a signed-in user (empty until that reply has come, and when
// the fetch failed).
class UserCenterViewController : public kit::BaseScreen, public showErrorDelegate {
public:
    static constexpr const char* kCacheKey = "user_info_Detail";
    static constexpr const char* kTitle = "用户中心";
    static constexpr const char* kSignedOutName = "未登录";
    static constexpr const char* kErrorTitle = "个人信息";
    static constexpr const char* kDefaultAvatar = "User_info_profile_default_images.png";
    static constexpr int kStartHight = 265;
    // The buttons by tag.
    enum ButtonTag : long { kSecurityTag = 3, kFavouritesTag = 4, kMoreTag = 7, kBillsTag = 8 };

    static std::shared_ptr<UserCenterViewController> init();
    // initWithNibName:bundle: the same screen: the name is not used, since
    // every view of the screen is built in code.
    static std::shared_ptr<UserCenterViewController> initWithNibName(const std::string& nibName);
    std::string className() const override { return "UserCenterViewController"; }

    // ---- state ----
    const std::optional<base::Dictionary>& dic_for_info() const { return dicForInfo_; }
    const std::string& isreSetSecretQ() const { return isreSetSecretQ_; }
    // The height of the header area, from which the header's layout follows.
    std::int32_t startHight() const { return startHight_; }
    // Nothing sets it: the settings screen gets its integer value, 0.
    const std::string& firstRun() const { return firstRun_; }
    // The user's bills as "/pay/main/OrderList" gave them ("data").
    const base::Array& orderList() const { return orderList_; }

    // The queue of the user-information load, one operation at a time; made
    // when the view loads.
    const std::shared_ptr<rt::OperationQueue>& operationQueue() const { return operationQueue_; }

    // ---- views ----
    // The header content (avatar and name), made by the first build.
    const std::shared_ptr<ui::View>& upView() const { return upView_; }
    const std::shared_ptr<ui::ImageView>& UserHead() const { return userHead_; }
    const std::shared_ptr<ui::Label>& userName() const { return userName_; }
    const std::shared_ptr<ProgressPanel>& progress() const { return progress_; }
    const std::shared_ptr<ShowErrorView>& errorView() const { return errorPanel_.view(); }

    // ---- actions ----
    // The bar's "more" button and the two rows, by tag.
    void clickBtnEvent(ui::Button& sender);
    // A tap on the avatar: the personal data.
    void clickImageEGO(ui::GestureRecognizer& recognizer);
    // The back button: dismisses the presented stack.
    void popSuperView();
    // Shows the error panel with the message (and hides the HUD).
    void requestError(const std::string& message);
    void backToMainUI() override;

    // ---- lifecycle ----
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

protected:
    UserCenterViewController() : kit::BaseScreen("") {}

private:
    std::weak_ptr<UserCenterViewController> weakSelf() { return sharedFromThis<UserCenterViewController>(); }

    void buildHeader();
    void buildRows();
    void addRow(double top, const char* icon, const char* title, ButtonTag tag, bool lastRow);
    void showUserInfo();
    void loadUserInfo(const std::string& uid);
    void userInfoAnswered(const GetUserCenterData::Reply& reply, const std::string& uid);
    void useCachedInfo();
    void buildContent();
    void showName();
    void pushFromTable(const char* className, const base::Dictionary& properties = {});
    void pushSignIn();
    void loadOrderList(const std::string& uid);

    std::shared_ptr<rt::OperationQueue> operationQueue_;
    std::int32_t startHight_ = kStartHight;
    std::optional<base::Dictionary> dicForInfo_;
    std::string isreSetSecretQ_ = "(null)";
    std::string firstRun_;
    bool firstLoadShown_ = false;
    base::Array orderList_;

    std::shared_ptr<ui::View> upView_;
    std::shared_ptr<ui::View> rowsPanel_;
    std::shared_ptr<ui::ImageView> userHead_;
    std::shared_ptr<ui::Label> userName_;
    std::shared_ptr<ProgressPanel> progress_;
    account_frame::ErrorPanel errorPanel_;
};
