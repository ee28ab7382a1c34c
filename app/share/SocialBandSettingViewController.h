#pragma once

// The account binding for sharing: shows the signed-in user (logo of the
// account kind and name, sign-out) or a login button, and one bind button
// per network, bound when the social-sharing client holds an authorisation
// for the network's key. An unbound button starts the client's login for
// its network over this screen (a 200 binds); a bound one offers
// "解除授权", whose removal request unbinds the button when it succeeds and
// tells the user when it fails. A bound button's title is a single blank.
//
// Opened by name ("SocialBandSettingViewController"): modally by other
// modules ("bCalledFromOtherModel"), as a subview of the registration flow
// ("bCalledFromRegister"), else pushed. Back leaves the way it came.

#include <memory>
#include <string>

#include "app/kit/frame/BaseScreen.h"
#include "app/share/social/VekSMController.h"
#include "platform/ui/alerts/ActionSheet.h"

namespace ui {
class Button;
}

class SocialBandSettingViewController : public kit::BaseScreen,
                                        public ui::ActionSheetDelegate,
                                        public VekSMControllerDelegate {
public:
    static constexpr const char* kTitle = "分享绑定";
    static constexpr const char* kTallNibName = "SocialBandSettingNextViewController";
    static constexpr const char* kBoundTitle = " ";
    static constexpr const char* kUnbindTitle = "解除授权";
    static constexpr const char* kUnbindFailedMessage = "解除授权失败，请稍后再试";
    enum ButtonTag : long { kBackTag = 1, kSignOutTag = 2, kLogInTag = 3 };
    enum NetworkTag : long { kSinaTag = 1, kTencentTag = 2, kKaixinTag = 3, kRenrenTag = 4, kDoubanTag = 5 };

    // initWithNibName:bundle: the screen over the named nib (the one named
    // after the class when none is given); a 568-point-high screen takes
    // kTallNibName.
    static std::shared_ptr<SocialBandSettingViewController> initWithNibName(
        std::string nibName = "SocialBandSettingViewController");
    std::string className() const override { return "SocialBandSettingViewController"; }

    // The social-sharing client's key of a network button's tag; "" for none.
    static std::string networkKeyOf(long tag);
    // The logo of a personal record's "userType"; "" for none.
    static std::string logoOf(const std::string& userType);
    static bool isBound(const ui::Button& button);

    bool bCalledFromOtherModel() const { return bCalledFromOtherModel_; }
    bool bCalledFromRegister() const { return bCalledFromRegister_; }
    void setBCalledFromOtherModel(bool called) { bCalledFromOtherModel_ = called; }
    void setBCalledFromRegister(bool called) { bCalledFromRegister_ = called; }
    int currentInt() const { return currentInt_; }
    int bandType() const { return bandType_; }
    void setBandType(int type) { bandType_ = type; }

    const std::shared_ptr<ui::Button>& loginBtn() const { return loginBtn_; }
    const std::shared_ptr<ui::Label>& usernameLab() const { return usernameLab_; }
    const std::shared_ptr<ui::ImageView>& userImage() const { return userImage_; }
    const std::shared_ptr<ui::Button>& logoutBtn() const { return logoutBtn_; }
    const std::shared_ptr<ui::ImageView>& userbg() const { return userbg_; }
    // The network buttons (tags 1 to 5: sina, tencent, kaixin, renren, douban).
    const std::shared_ptr<ui::Button>& sinaBtn() const { return sinaBtn_; }
    const std::shared_ptr<ui::Button>& tencentBtn() const { return tencentBtn_; }
    const std::shared_ptr<ui::Button>& kaixinBtn() const { return kaixinBtn_; }
    const std::shared_ptr<ui::Button>& renrenBtn() const { return renrenBtn_; }
    const std::shared_ptr<ui::Button>& doubanBtn() const { return doubanBtn_; }
    // The network button of a tag; nullptr for none.
    std::shared_ptr<ui::Button> networkButton(long tag) const;

    void bandBtnPressed(ui::Button& sender);
    void btnPressed(ui::Button& sender);
    void clickedButtonAtIndex(ui::ActionSheet& sheet, long index) override;
    void authorizeDidFinishWithClient(const std::string& clientName) override;

    void viewDidLoad() override;
    // The analytics page view under the class name lasts from will-appear
    // to will-disappear.
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    // Portrait only.
    unsigned supportedInterfaceOrientations() override { return ui::kOrientationMaskPortrait; }

protected:
    explicit SocialBandSettingViewController(std::string nibName) : kit::BaseScreen(std::move(nibName)) {}

private:
    std::shared_ptr<ui::Button> addNetworkRow(double top, const char* name, const char* title, NetworkTag tag);
    std::shared_ptr<ui::Button> addTextButton(const char* name, const ui::Rect& frame, const char* title, ButtonTag tag);
    void buildUserArea();
    void refreshForAppearance();
    void showUser();
    void showSignedOut();
    void showUserArea(bool signedIn);
    void refreshNetworks();
    void leave();
    static void showBound(ui::Button& button, bool bound);

    bool bCalledFromOtherModel_ = false;
    bool bCalledFromRegister_ = false;
    int currentInt_ = 0;
    // Kept for openers that set it; the screen does not read it.
    int bandType_ = 0;
    std::shared_ptr<ui::Button> loginBtn_;
    std::shared_ptr<ui::Label> usernameLab_;
    std::shared_ptr<ui::ImageView> userImage_;
    std::shared_ptr<ui::Button> logoutBtn_;
    std::shared_ptr<ui::ImageView> userbg_;
    std::shared_ptr<ui::Button> sinaBtn_;
    std::shared_ptr<ui::Button> tencentBtn_;
    std::shared_ptr<ui::Button> kaixinBtn_;
    std::shared_ptr<ui::Button> renrenBtn_;
    std::shared_ptr<ui::Button> doubanBtn_;
};
