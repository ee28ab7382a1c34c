#pragma once

#include <memory>
#include <optional>
#include <string>

#include "app/account/client/GetUserCenterData.h"
#include "app/account/signin/BirthdayPicker.h"
#include "app/kit/frame/BaseScreen.h"
#include "platform/base/Value.h"
#include "platform/ui/scroll/ScrollView.h"
#include "platform/ui/textinput/TextField.h"

namespace ui {
class Button;
class Label;
}  // namespace ui

// "修改信息": a small form, 320 points wide, for the user's legal name,
// mobile number and ID card, with gender buttons, the birthday, the
// profession and a note on the reward for complete data. It opens with the
// fields empty and fills them from the user's record as soon as the
// user-centre service answers; "确定" stays off until then, so the form
// never sends anything over the user's data that the user did not leave in
// it. "确定" saves the three fields, the chosen gender, the birthday (the
// record's, or the one confirmed in the picker) and the record's
// profession; a success pops the form, each failure adds a notice
// ("网络请求失败,请重试") over it, which stays until the screen goes.
// "取消" and the back button pop it. No screen opens it: it is reached by
// its name in the screen table.
class ChangeDataViewController : public kit::BaseScreen,
                                 public ui::TextFieldDelegate,
                                 public ui::ScrollViewDelegate,
                                 public ui::ActionSheetDelegate {
public:
    static constexpr const char* kTitle = "修改信息";
    static constexpr const char* kFailureNotice = "网络请求失败,请重试";
    static constexpr long kNoticeTag = 10001;
    enum ButtonTag : long { kCancelTag = 3, kBirthdayTag = 4, kManTag = 7, kConfirmTag = 10, kProfessionTag = 25,
                            kWomanTag = 26 };

    static std::shared_ptr<ChangeDataViewController> init();
    std::string className() const override { return "ChangeDataViewController"; }

    const std::shared_ptr<ui::ScrollView>& mainView() const { return mainView_; }
    const std::shared_ptr<ui::TextField>& tureName() const { return tureName_; }
    const std::shared_ptr<ui::TextField>& phoneNo() const { return phoneNo_; }
    const std::shared_ptr<ui::TextField>& peoId() const { return peoId_; }
    const std::shared_ptr<ui::Button>& seleBtn1() const { return seleBtn1_; }
    const std::shared_ptr<ui::Button>& seleBtn2() const { return seleBtn2_; }
    const std::shared_ptr<ui::Button>& sureButton() const { return sureButton_; }
    const std::shared_ptr<ui::Label>& birthdayLabel() const { return birthdayLabel_; }
    const std::shared_ptr<ui::Label>& professionLabel() const { return professionLabel_; }
    const std::shared_ptr<ui::Label>& tipLabel() const { return tipLabel_; }
    const std::shared_ptr<BirthdayPicker>& picker() const { return picker_; }

    // Every button of the form, by tag.
    void selectBirthday(ui::Button& sender);
    void popSuperView();
    // The notice of a failed request, showing `message` (kFailureNotice from
    // the form's own requests).
    void requestError(const std::string& message);

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    bool textFieldShouldReturn(ui::TextField& field) override;
    void scrollViewDidEndDecelerating(ui::ScrollView& scrollView) override;
    void clickedButtonAtIndex(ui::ActionSheet& sheet, long index) override;

protected:
    ChangeDataViewController() : kit::BaseScreen("") {}

private:
    std::weak_ptr<ChangeDataViewController> weakSelf() { return sharedFromThis<ChangeDataViewController>(); }
    void buildTitleBar();
    void buildForm();
    std::shared_ptr<ui::Label> addLabel(const ui::Rect& frame, const std::string& text, double size = 18);
    std::shared_ptr<ui::TextField> addField(double top);
    std::shared_ptr<ui::Button> addButton(const ui::Rect& frame, ButtonTag tag);
    void loadRecord();
    void recordAnswered(const GetUserCenterData::Reply& reply);
    void chooseGender(int gender);
    void showBirthday();
    void save();
    void saveAnswered(const GetUserCenterData::Reply& reply);
    void restForm();

    std::optional<base::Dictionary> record_;
    int gender_ = 0;
    std::string year_, month_, day_, profession_;

    std::shared_ptr<ui::ScrollView> mainView_;
    std::shared_ptr<ui::TextField> tureName_, phoneNo_, peoId_;
    std::shared_ptr<ui::Button> seleBtn1_, seleBtn2_, sureButton_;
    std::shared_ptr<ui::Label> birthdayLabel_, professionLabel_, tipLabel_;
    std::shared_ptr<BirthdayPicker> picker_;
};
