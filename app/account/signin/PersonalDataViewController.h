#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/account/client/GetUserCenterData.h"
#include "app/account/signin/AccountScreenFrame.h"
#include "app/account/signin/BirthdayPicker.h"
#include "app/kit/frame/BaseScreen.h"
#include "app/kit/frame/ProgressPanel.h"
#include "platform/base/Value.h"
#include "platform/media/ImagePickerController.h"
#include "platform/ui/alerts/AlertView.h"
#include "platform/ui/controls/PickerView.h"
#include "platform/ui/scroll/ScrollView.h"
#include "platform/ui/textinput/TextField.h"

namespace rt {
class OperationQueue;
}
namespace ui {
class Button;
class GestureRecognizer;
class ImageView;
class Label;
}  // namespace ui

// The signed-in user's personal data, pushed by the user centre. It loads
// the user's record from the user-centre service and shows it as a header
// (avatar and nickname) over a form: legal name, mobile (read only here:
// mobile binding changes it), gender, birthday, ID card and profession,
// then one confirm button that saves the whole record. The nickname has its
// own edit button and request. "注销" signs the user out after a
// confirmation. A tap on the avatar slides up the avatar panel: a picture
// from the camera or the photo library, cropped in the picker, is kept as
// "currentImage.png" (JPEG, quality 0.5) in the documents folder, shown at
// once, scaled down and uploaded.
//
// Nothing is checked on the device: the server decides. Without a network
// the screen shows the no-network picture and nothing else. The load and
// the nickname change run one at a time on the screen's queue; the save,
// the upload and the push unbinding each run on a thread of their own.
// Replies come back to the main thread; one that arrives after the screen
// has gone is dropped.
class PersonalDataViewController : public kit::BaseScreen,
                                   public ui::TextFieldDelegate,
                                   public ui::ScrollViewDelegate,
                                   public ui::PickerViewDataSource,
                                   public ui::PickerViewDelegate,
                                   public ui::AlertViewDelegate,
                                   public ui::ActionSheetDelegate,
                                   public media::ImagePickerControllerDelegate,
                                   public showErrorDelegate,
                                   public cancelPickerDelegate {
public:
    static constexpr const char* kTitle = "个人资料";
    static constexpr const char* kDefaultAvatar = "User_info_profile_default_images.png";
    static constexpr const char* kAvatarFileName = "currentImage.png";
    static constexpr double kAvatarFileQuality = 0.5;
    // The upload's reduction, a single-precision constant as the service
    // has always received it.
    static constexpr float kUploadScale = 0.2875f;
    static constexpr double kPanelHeight = 170;
    static constexpr double kPanelSlideSeconds = 0.2;
    static constexpr double kProfessionPanelHeight = 200;
    // The buttons of the form by tag.
    enum RowTag : long { kBirthdayTag = 4, kManTag = 7, kConfirmTag = 10, kProfessionTag = 25, kWomanTag = 26 };

    static std::shared_ptr<PersonalDataViewController> init();
    std::string className() const override { return "PersonalDataViewController"; }

    // The profession names in id order (id 1 first).
    static const std::vector<std::string>& myPickerData();
    // The name of a profession id as received; empty for an unknown id.
    static std::string professionName(const std::string& id);

    // ---- state ----
    const std::optional<base::Dictionary>& dataDic() const { return dataDic_; }
    const std::string& str_profession() const { return strProfession_; }
    int isMan_or_woman() const { return isManOrWoman_; }
    const std::string& year() const { return year_; }
    const std::string& month() const { return month_; }
    const std::string& day() const { return day_; }
    bool is_edit() const { return isEdit_; }
    bool is_show_picker() const { return isShowPicker_; }
    // A form field is being edited (the form may be slid up).
    bool now_is_edit() const { return now_is_edit_; }

    // ---- views ----
    const std::shared_ptr<ui::ScrollView>& mainView() const { return mainView_; }
    const std::shared_ptr<ui::ImageView>& headI() const { return headI_; }
    const std::shared_ptr<ui::TextField>& userNie() const { return userNie_; }
    // The nickname's background: the middle piece and its two end caps.
    const std::shared_ptr<ui::ImageView>& userNieBg() const { return userNieBg_; }
    const std::shared_ptr<ui::ImageView>& userNieBgLeft() const { return userNieBgLeft_; }
    const std::shared_ptr<ui::ImageView>& userNieBgRight() const { return userNieBgRight_; }
    const std::shared_ptr<ui::Button>& change_userName() const { return changeUserName_; }
    const std::shared_ptr<ui::TextField>& tureName() const { return tureName_; }
    const std::shared_ptr<ui::Button>& sureBtn() const { return sureBtn_; }
    const std::shared_ptr<ui::TextField>& phoneNo() const { return phoneNo_; }
    const std::shared_ptr<ui::TextField>& peoId() const { return peoId_; }
    const std::shared_ptr<ui::Button>& seleBtn1() const { return seleBtn1_; }
    const std::shared_ptr<ui::Button>& seleBtn2() const { return seleBtn2_; }
    const std::shared_ptr<ui::Label>& BothW() const { return bothW_; }
    const std::shared_ptr<ui::Label>& jopW() const { return jopW_; }
    const std::shared_ptr<ui::View>& profession() const { return profession_; }
    const std::shared_ptr<ui::PickerView>& pickerView_pro() const { return pickerViewPro_; }
    const std::shared_ptr<BirthdayPicker>& birthdayPicker() const { return birthdayPicker_; }
    const std::shared_ptr<ui::View>& changeHeadView() const { return changeHeadView_; }
    const std::shared_ptr<ui::View>& middleView() const { return middleView_; }
    const std::shared_ptr<ProgressPanel>& progress() const { return progress_; }
    // Runs the info load and the nickname change, one operation at a time.
    const std::shared_ptr<rt::OperationQueue>& operationQueue() const { return operationQueue_; }
    const std::shared_ptr<ShowErrorView>& errorView() const { return errorPanel_.view(); }
    std::optional<std::string> errorMessage() const { return errorPanel_.shownMessage(); }

    // ---- actions ----
    // The form's buttons, by tag.
    void selectBirthday(ui::Button& sender);
    void changeNickname();
    void signOut();
    void popSuperView();
    // The avatar panel (the avatar's tap, its three buttons).
    void clickChanghead(ui::GestureRecognizer& recognizer);
    void getCarmer();
    void getLibrary();
    void getCancel();
    // The profession panel's two buttons.
    void professionBack();
    void professionConfirm();
    void requestError(const std::string& message);
    void backToMainUI() override;

    // Writes the picture as JPEG of quality 0.5 into the documents folder
    // under `name`; false when it could not be encoded or written.
    static bool saveImage(const ui::Image& image, const std::string& name);
    // The picture redrawn at `factor` of its size, at scale 1.
    static std::shared_ptr<const ui::Image> scaleImage(const ui::Image& image, float factor);

    // ---- lifecycle and delegates ----
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    bool shouldChangeCharactersInRange(ui::TextField& field, base::Range range, const std::string& replacement) override;
    bool textFieldShouldReturn(ui::TextField& field) override;
    void textFieldDidBeginEditing(ui::TextField& field) override;
    void scrollViewDidEndDecelerating(ui::ScrollView& scrollView) override;
    void scrollViewDidScroll(ui::ScrollView& scrollView) override;
    long numberOfComponentsInPickerView(ui::PickerView&) override { return 1; }
    long numberOfRowsInComponent(ui::PickerView&, long component) override;
    std::optional<std::string> titleForRow(ui::PickerView&, long row, long component) override;
    std::shared_ptr<ui::View> viewForRow(ui::PickerView& picker, long row, long component,
                                         std::shared_ptr<ui::View> reusing) override;
    void clickedButtonAtIndex(ui::AlertView& alert, long index) override;
    void clickedButtonAtIndex(ui::ActionSheet& sheet, long index) override;
    void removePickerView() override;
    void didFinishPickingMediaWithInfo(media::ImagePickerController& picker,
                                       const media::PickedMediaInfo& info) override;
    void imagePickerControllerDidCancel(media::ImagePickerController& picker) override;

protected:
    PersonalDataViewController() : kit::BaseScreen("") {}

private:
    std::weak_ptr<PersonalDataViewController> weakSelf() { return sharedFromThis<PersonalDataViewController>(); }

    // The form.
    void buildTitleBar();
    void loadUserInfo(const std::string& uid);
    void userInfoAnswered(const GetUserCenterData::Reply& reply);
    void buildForm();
    void buildHeader();
    std::shared_ptr<ui::View> addRow(double top, int grey, const char* label);
    std::shared_ptr<ui::TextField> addField(double top, const std::string& text, ui::ReturnKeyType returnKey);
    std::shared_ptr<ui::Button> addRowButton(ui::Rect frame, RowTag tag);
    void layoutNickname();
    void layoutNicknameFor(const std::string& text);
    std::string valueOf(const char* key) const;
    void chooseGender(int gender);
    void endFormEditing();
    void moveForm(double top, double height);
    void restForm();

    // The pickers.
    void openBirthdayPicker();
    void openProfessionPicker();
    void slideProfessionPanel(double top);

    // Saving.
    void save();
    void saveAnswered(const GetUserCenterData::Reply& reply);
    void nicknameAnswered(const GetUserCenterData::Reply& reply, const std::string& nickname);
    bool replySucceeded(const GetUserCenterData::Reply& reply);

    // Signing out.
    void confirmSignOut();

    // The avatar panel and the upload.
    void buildAvatarPanel();
    void closeAvatarPanel();
    void presentPicker(media::ImagePickerSourceType source);
    void uploadAvatar(const std::shared_ptr<const ui::Image>& picture);
    void avatarAnswered(const GetUserCenterData::Reply& reply);

    std::shared_ptr<rt::OperationQueue> operationQueue_;
    std::optional<base::Dictionary> dataDic_;
    std::string strProfession_;
    int isManOrWoman_ = 0;
    std::string year_, month_, day_;
    bool isEdit_ = false;
    bool isShowPicker_ = false;
    bool now_is_edit_ = false;

    std::shared_ptr<ui::ScrollView> mainView_;
    std::shared_ptr<ui::ImageView> headI_;
    std::shared_ptr<ui::TextField> userNie_;
    std::shared_ptr<ui::ImageView> userNieBg_, userNieBgLeft_, userNieBgRight_;
    std::shared_ptr<ui::Button> changeUserName_;
    std::shared_ptr<ui::TextField> tureName_, phoneNo_, peoId_;
    std::shared_ptr<ui::Button> seleBtn1_, seleBtn2_;
    std::shared_ptr<ui::Button> sureBtn_;
    std::shared_ptr<ui::Label> bothW_, jopW_;
    std::shared_ptr<ui::View> profession_;
    std::shared_ptr<ui::PickerView> pickerViewPro_;
    std::shared_ptr<BirthdayPicker> birthdayPicker_;
    std::shared_ptr<ui::View> changeHeadView_, middleView_;
    std::shared_ptr<ProgressPanel> progress_;
    account_frame::ErrorPanel errorPanel_;
};
