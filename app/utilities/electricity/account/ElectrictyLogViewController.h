#pragma once

#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "platform/base/Value.h"
#include "platform/ui/alerts/AlertView.h"
#include "platform/ui/controllers/ViewController.h"
#include "platform/ui/textinput/TextField.h"

namespace ui {
class Button;
class ImageView;
}  // namespace ui

// The user's bindings in an accepted reply of the user-record service,
// each stored on the device under the user; nothing for a missing or
// refused reply.
std::optional<base::Array> rememberServerBindings(const std::string& userId, const std::optional<base::Value>& reply);

// The bound-accounts list's answer: the number the user picked.
class ToChangeOperationDelegate {
public:
    virtual ~ToChangeOperationDelegate() = default;
    virtual void ChangetextField(const std::string& accountNumber) = 0;
};

// The electricity account binding: the user types or picks a 10-character
// account number. A number the device remembers for the user is handed on
// at once; a new one is offered for binding ("是否绑定 ？"): "确定"
// remembers it, binds it to the signed-in user on the user-record service
// and, half a second later, to the device on the power-grid server;
// "取消" hands it on unbound. Handing on posts "reload" only when the
// account overview opened the screen (diffID "1"), then closes the screen.
// A signed-in user with nothing remembered gets the server's bindings
// remembered on opening.
class ElectrictyLogViewController : public ui::ViewController,
                                    public ui::TextFieldDelegate,
                                    public ui::AlertViewDelegate,
                                    public ToChangeOperationDelegate {
public:
    static constexpr const char* kClassName = "ElectrictyLogViewController";
    static constexpr const char* kWrongLengthMessage = "户号必须为10位";
    static constexpr const char* kBindQuestion = "是否绑定 ？";
    static constexpr std::size_t kAccountNumberLength = 10;
    // The diffID of the account overview.
    static constexpr const char* kFromAccountOverview = "1";
    // From the dismissal to the device binding.
    static constexpr double kDeviceBindingDelay = 0.5;

    // initWithNibName:bundle: the screen built from the layout `nibName`.
    static std::shared_ptr<ElectrictyLogViewController> initWithNibName(std::string nibName);
    // initWithNibName with the screen's own layout name.
    static std::shared_ptr<ElectrictyLogViewController> create() { return initWithNibName(kClassName); }
    std::string className() const override { return kClassName; }

    void setDiffID(std::string diffID) { diffID_ = std::move(diffID); }
    const std::string& diffID() const { return diffID_; }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidDisappear(bool animated) override;
    bool shouldAutorotateToInterfaceOrientation(ui::InterfaceOrientation o) override {
        return o == ui::InterfaceOrientation::Portrait;
    }
    unsigned supportedInterfaceOrientations() override { return ui::kOrientationMaskPortrait; }

    // ToChangeOperationDelegate: a picked number goes into the field.
    void ChangetextField(const std::string& accountNumber) override;
    // ui::AlertViewDelegate: the answer to the bind question.
    void clickedButtonAtIndex(ui::AlertView& alert, long index) override;

    void loginBtnSelect(ui::Button&);
    void myBindingButtonPressed(ui::Button&);
    void backBtnSelect(ui::Button&);
    // Binds the number in the field to this device: postDatas on a thread
    // of its own.
    void useSoftRecord();
    // The device binding's blocking exchange on the power-grid server; the
    // reply is dropped and failures ignored.
    static void postDatas(const std::string& accountNumber);

    const std::shared_ptr<ui::TextField>& userNumber() const { return userNumber_; }
    const std::shared_ptr<ui::Button>& sureButton() const { return sureButton_; }
    const std::shared_ptr<ui::Button>& myBudingButton() const { return myBudingButton_; }
    const std::shared_ptr<ui::Button>& backBtn() const { return backBtn_; }
    // The bar's right-hand button, which in this layout is the my-bindings
    // button.
    const std::shared_ptr<ui::Button>& bindBtn() const { return bindBtn_; }
    const std::shared_ptr<ui::ImageView>& headBg() const { return headBg_; }
    // The input panel's backdrop picture, behind the field and the button;
    // this layout gives it no picture, so the page's grey shows.
    const std::shared_ptr<ui::ImageView>& bg1() const { return bg1_; }
    const std::shared_ptr<ui::View>& mainView() const { return mainView_; }
    const base::Array& userList() const { return userList_; }

private:
    explicit ElectrictyLogViewController(std::string nibName) : ui::ViewController(std::move(nibName)) {}

    void buildInputPanel(double top);
    void getElectrictyBudingWithData(const std::string& userId);
    // Stores the server's bindings on the device even when the screen has
    // closed meanwhile; an open screen keeps them as its list.
    static void finishRequestElectrictyBudingData(const std::weak_ptr<ElectrictyLogViewController>& screen,
                                                  const std::string& userId, const std::optional<base::Value>& reply);
    bool isRemembered(const std::string& accountNumber);
    void sendInforAdvertisementData(const std::string& accountNumber);
    // Schedules the device binding, posts "reload" when the overview asked,
    // and closes the screen.
    void handOn(const std::string& accountNumber);

    std::string diffID_;
    base::Array userList_;
    std::shared_ptr<ui::TextField> userNumber_;
    std::shared_ptr<ui::Button> sureButton_;
    std::shared_ptr<ui::Button> myBudingButton_;
    std::shared_ptr<ui::Button> backBtn_;
    std::shared_ptr<ui::Button> bindBtn_;
    std::shared_ptr<ui::ImageView> headBg_;
    std::shared_ptr<ui::ImageView> bg1_;
    std::shared_ptr<ui::View> mainView_;
};
