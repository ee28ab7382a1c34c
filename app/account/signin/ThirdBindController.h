#pragma once

#include <memory>
#include <string>

#include "app/kit/frame/BaseScreen.h"
#include "platform/ui/alerts/ActionSheet.h"

namespace ui {
class Button;
}

// "第三方绑定": binds or unbinds the user's RenRen and Sina Weibo accounts
// through the social-sharing client. Binding only authorises the client on
// this device: nothing goes to the user-centre service and the signed-in
// user record is not touched. A row's button shows whether the client holds
// an authorisation for its platform, read afresh each time the screen comes
// into view. A tap on an unbound row signs in on that platform over this
// screen (a 200 binds, anything else changes nothing); a tap on a bound row
// offers "解除授权", which removes the authorisation. Pushed onto a
// navigation stack; leaves by popping.
class ThirdBindController : public kit::BaseScreen, public ui::ActionSheetDelegate {
public:
    static constexpr const char* kTitle = "第三方绑定";
    enum RowTag : long { kRenRenTag = 1112, kSinaTag = 1113 };
    // The title of a bound row's button; an unbound one has none.
    static constexpr const char* kBoundTitle = " ";

    static std::shared_ptr<ThirdBindController> init();
    // initWithNibName:bundle: the same screen: the name is not used, since
    // every view of the screen is built in code.
    static std::shared_ptr<ThirdBindController> initWithNibName(const std::string& nibName);
    std::string className() const override { return "ThirdBindController"; }

    // The social-sharing client's platform of a row.
    static std::string platformOf(long tag);

    int currentInt() const { return currentInt_; }
    // Declared beside the other two rows' buttons; no row of the screen uses it.
    const std::shared_ptr<ui::Button>& selectBindFirst() const { return selectBindFirst_; }
    const std::shared_ptr<ui::Button>& selectBindSecond() const { return selectBindSecond_; }
    const std::shared_ptr<ui::Button>& selectBindThrid() const { return selectBindThrid_; }
    static bool isBound(const ui::Button& button);

    void bandBtnPressed(ui::Button& sender);
    // Reads both rows' states from the client.
    void authorizeDidFinishWithClient();
    void popSuperView();

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void clickedButtonAtIndex(ui::ActionSheet& sheet, long index) override;

protected:
    ThirdBindController() : kit::BaseScreen("") {}

private:
    std::shared_ptr<ui::Button> addRow(double top, const char* icon, const char* text, RowTag tag, bool shaded);
    std::shared_ptr<ui::Button> buttonOf(long tag) const;
    static void showBound(ui::Button& button, bool bound);

    int currentInt_ = 0;
    std::shared_ptr<ui::Button> selectBindFirst_;
    std::shared_ptr<ui::Button> selectBindSecond_;
    std::shared_ptr<ui::Button> selectBindThrid_;
};
