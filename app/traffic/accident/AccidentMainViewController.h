#pragma once

// Page 2 of the smart-traffic module, titled "Norvekt交通": a driver in a
// minor two-car accident settles it without waiting for the police. Two
// tabs over a horizontal pager: "获取事故编号", the four-step flow
// (conditions and hours, the located address and six photos uploaded as
// they are taken, both parties' plates and mobiles, confirmation and
// submission), and "查看事故进度", the signed-in user's cases.
//
// The steps are panels laid over tab 1's page; steps 2 to 4 are built on
// first reaching them and keep their content while hidden, until an
// accepted submission forgets them or a memory warning unloads the view
// (the next load builds every panel, tab and list afresh). The photos live under Documents as
// "11" … "66" (a slot has a photo exactly when its file exists); they are
// deleted when the screen loads and after an accepted submission.
//
// The code is split by concern over three files: AccidentMainViewController
// (tabs, steps, hours, locating, checks), AccidentPhotos (the camera, the
// photo files, uploads, the preview and the submission) and AccidentHistory
// (the progress list). Blocking requests run on detached threads and come
// back through base::guard, so a screen that has gone drops them.

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/kit/frame/BaseOfBelvoViewController.h"
#include "app/kit/lists/GlimRefreshNewTableHeaderView.h"
#include "app/traffic/client/RankingPostData.h"
#include "platform/base/Value.h"
#include "platform/media/ImagePickerController.h"
#include "platform/runloop/Timer.h"
#include "platform/sdk/map/MapSearch.h"
#include "platform/ui/alerts/AlertView.h"
#include "platform/ui/table/TableView.h"
#include "platform/ui/textinput/TextField.h"

namespace fnd {
struct Notification;
}
namespace sdk {
class ProgressHUD;
}
namespace web {
class WebView;
}
class AccidentFourView;
class AccidentIMGView;
class AccidentThreeView;
class QvbvLocalMagnder;

class AccidentMainViewController : public BaseOfBelvoViewController,
                                   public ui::TableViewDataSource,
                                   public ui::TableViewDelegate,
                                   public ui::TextFieldDelegate,
                                   public ui::AlertViewDelegate,
                                   public sdk::GeoCodeSearchDelegate,
                                   public media::ImagePickerControllerDelegate,
                                   public GlimRefreshNewTableHeaderDelegate {
public:
    static constexpr const char* kTitle = "Norvekt交通";
    static constexpr const char* kGeocodeErrorText = "抱歉！定位出错，请从新定位！";
    // How long the address lookup waits for the fix it started when no
    // position is stored yet.
    static constexpr double kFixWaitSeconds = 30;
    // Tags of the step panels inside tab 1's page.
    static constexpr long kStepOneTag = 111;
    static constexpr long kStepTwoTag = 2222;
    static constexpr long kTabStripTag = 222222;
    static constexpr long kFirstTabTag = 11;
    static constexpr long kProgressTabTag = 12;
    static constexpr double kPageWidth = 320;
    // The message of an accepted case; from this UTF-16 index (its line
    // break) to the end it is red.
    static constexpr const char* kAcceptedMessage =
        "您的信息已提交，请自行撤离事故现场，保持电话畅通，等待事故处理人员与您联系。\n"
        "注：对不自行撤离造成交通阻塞的，将依法处以200元以上500元以下的罚款";
    static constexpr std::size_t kAcceptedRedFrom = 38;
    // Said when a photo could not be saved (a full disk); the slot keeps its
    // placeholder and may be taken again.
    static constexpr const char* kPhotoNotSavedMessage = "照片保存失败，请清理手机存储空间后重拍";

    // The six photo slots: the button tag (also the Documents file name),
    // the label under the button, the placeholder, the framing guide over
    // the camera ("" for none) and whether step 3 needs it.
    struct PhotoSlot {
        long tag;
        const char* label;
        const char* placeholder;
        const char* guide;
        bool required;
    };
    static const std::array<PhotoSlot, 6> kSlots;

    static std::shared_ptr<AccidentMainViewController> create();
    ~AccidentMainViewController() override;
    std::string className() const override { return "AccidentMainViewController"; }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewDidDisappear(bool animated) override;
    // A memory warning took the view: the panels, tabs and list it held go
    // too, so the next load builds them afresh in the new view.
    void viewDidUnload() override;
    // The back button: leftBTNClick, then the base's own back (dismiss).
    void leftButtonPressed(ui::Button& sender) override;

    // ---- actions ----
    // Leaving: tells the module's other pages to stop their broadcast and
    // timers.
    void leftBTNClick();
    void comeToSecView();
    void ClickPhoneBTN();
    void popToFirstView();
    void comeToThreeView();
    void popSecondView();
    void comeToFourView();
    void popThreeView();
    void startLocationServer();
    void pushHelpView();
    void switchChannel(ui::Button& sender);
    void comeToSystemPhotoView(ui::Button& sender);
    void dismissPhotoIMGView(ui::Button& sender);
    void reTakePhotoView(ui::Button& sender);
    void requestSubmitData(ui::Button& sender);

    // ---- delegates ----
    void scrollViewDidScroll(ui::ScrollView& scrollView) override;
    void scrollViewDidEndDragging(ui::ScrollView& scrollView, bool willDecelerate) override;
    bool textFieldShouldReturn(ui::TextField& field) override;
    void clickedButtonAtIndex(ui::AlertView& alertView, long index) override;
    void onGetReverseGeoCodeResult(sdk::GeoCodeSearch& search, const sdk::ReverseGeoCodeResult& result,
                                   sdk::SearchErrorCode error) override;
    void didFinishPickingMediaWithInfo(media::ImagePickerController& picker,
                                       const media::PickedMediaInfo& info) override;
    void imagePickerControllerDidCancel(media::ImagePickerController& picker) override;
    void keyboardHeightChanged(const fnd::Notification& notification);

    long numberOfRowsInSection(ui::TableView& table, long section) override;
    ui::TableViewCellPtr cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& indexPath) override;
    std::optional<double> heightForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& indexPath) override;
    void glimRefreshTableHeaderDidTriggerRefresh(GlimRefreshNewTableHeaderView& view) override;
    bool glimRefreshTableHeaderDataSourceIsLoading(GlimRefreshNewTableHeaderView& view) override;
    base::Date glimRefreshTableHeaderDataSourceLastUpdated(GlimRefreshNewTableHeaderView& view) override;
    bool respondsToLastUpdated() const override { return true; }

    // ---- state, for tests ----
    const std::string& currentAddress() const { return currentAddress_; }
    const std::string& lat() const { return lat_; }
    const std::string& lng() const { return lng_; }
    // The uploaded address of slot index 0 … 5.
    const std::string& imageUR(std::size_t index) const { return imageURs_.at(index); }
    // The six slots' photo addresses, in slot order.
    const std::string& imageUR1() const { return imageUR(0); }
    const std::string& imageUR2() const { return imageUR(1); }
    const std::string& imageUR3() const { return imageUR(2); }
    const std::string& imageUR4() const { return imageUR(3); }
    const std::string& imageUR5() const { return imageUR(4); }
    const std::string& imageUR6() const { return imageUR(5); }
    long cameraTag() const { return cameraTag_; }
    long curChannelId() const { return curChannelId_; }
    const std::shared_ptr<ui::ScrollView>& upScrollView() const { return upScrollView_; }
    const std::shared_ptr<ui::ScrollView>& myScrollView() const { return myScrollView_; }
    const std::vector<std::shared_ptr<ui::ScrollView>>& bottomListArray() const { return bottomListArray_; }
    // The page of the tab last selected, and the selected tab's underline.
    const std::shared_ptr<ui::ScrollView>& necessarysView() const { return necessarysView_; }
    const std::shared_ptr<ui::ImageView>& buttonBackground() const { return buttonBackground_; }
    // The tab records (channel id and title), each tab title's width and x position.
    const std::vector<std::pair<std::string, std::string>>& myArray() const { return myArray_; }
    const std::vector<double>& pointArray() const { return pointArray_; }
    const std::vector<double>& everyArray() const { return everyArray_; }
    // The pager page last seen; whether paging may switch tabs; 1 while a
    // switch is driven by paging; whether the tabs overflow the strip.
    long currentPage() const { return currentPage_; }
    bool boolNow() const { return boolNow_; }
    int differIn() const { return differIn_; }
    bool imageBool() const { return imageBool_; }
    // The off-screen web view that dials, once made.
    const std::shared_ptr<web::WebView>& phoneCallWebView() const { return phoneCallWebView_; }
    const std::shared_ptr<sdk::GeoCodeSearch>& geocodesearch() const { return geocodesearch_; }
    const std::shared_ptr<ui::ScrollView>& firScrollView() const { return firScrollView_; }
    const std::shared_ptr<ui::ScrollView>& secScrollView() const { return secScrollView_; }
    const std::shared_ptr<AccidentThreeView>& threeScrollView() const { return threeScrollView_; }
    const std::shared_ptr<AccidentFourView>& fourScrollView() const { return fourScrollView_; }
    const std::shared_ptr<AccidentIMGView>& customerIMGView() const { return customerIMGView_; }
    const std::shared_ptr<ui::Label>& locationLabel() const { return locationLabel_; }
    const std::shared_ptr<ui::TableView>& myTableView() const { return myTableView_; }
    const std::vector<base::Value>& historyArray() const { return historyArray_; }
    // The progress list's pull-down header, its loading flag and its footer.
    const std::shared_ptr<GlimRefreshNewTableHeaderView>& refreshHeaderView() const { return refreshHeaderView_; }
    bool reloading() const { return reloading_; }
    const std::shared_ptr<ui::View>& footView() const { return footView_; }
    // The location manager last started (nothing before the first locating).
    const std::shared_ptr<QvbvLocalMagnder>& locak() const { return locak_; }
    const std::shared_ptr<sdk::ProgressHUD>& publicProgress() const { return publicProgress_; }
    // The step-2 button of a slot; nothing before step 2 is built.
    std::shared_ptr<ui::Button> slotButton(long tag) const;
    // Documents/<tag>.
    static std::string photoFilePath(long tag);

protected:
    AccidentMainViewController() = default;

private:
    // ---- tabs (AccidentMainViewController.cpp) ----
    void initUpData();
    void addChannleList(const std::vector<std::pair<std::string, std::string>>& channels);
    void loadScrollViewWithPage(long page);
    void changeboolNow();
    std::shared_ptr<ui::Button> tabButton(long tag) const;
    double pagerHeight() const;
    std::shared_ptr<ui::ScrollView> firstPage() const { return bottomListArray_.at(0); }
    bool presentSignInWhenSignedOut();

    // ---- steps ----
    void reloadAccidentCodeView1();
    void reloadAccidentCodeView2();
    void reloadAccidentCodeView3();
    void reloadAccidentCodeView4();
    void addSlotButtons(ui::ScrollView& panel);
    void dial110();
    // The "消息" alert with the one button "确定".
    void showAlertView(const std::string& message);
    void raiseThreePanel(double by);

    // ---- locating ----
    void locate();
    void reloadLocationAddress();
    void geocodeStoredPosition();
    void fixArrived(const fnd::Notification& notification);
    void fixWaitEnded();
    void setCurrentAddress(std::string address);
    void showProgress();
    void hideProgress();

    // ---- photos and submission (AccidentPhotos.cpp) ----
    // Opens the camera for the slot of `sender` (a slot button, or the
    // preview's "重拍" tagged with its slot).
    void openCamera(ui::Button& sender);
    // The camera's overlay: the framing guide of the slot of `sender`.
    std::shared_ptr<ui::View> cameraOverlayAddedTo(ui::Button& sender);
    // Writes the photo as the slot's file, atomically; false (and no file)
    // when it could not be written.
    bool saveImage(const ui::Image& image, const std::string& name);
    // Worker thread: uploads the photo as the user's and hands the answer to
    // the screen on the main loop without waiting.
    static void uploadTrafficImageData(std::weak_ptr<AccidentMainViewController> screen, const std::string& uid,
                                       std::shared_ptr<const ui::Image> image);
    void finishUploadTrafficImageData(const std::optional<base::Value>& answer);
    // The slot back to its placeholder, without file or uploaded address.
    void clearSlot(long tag);
    void openPreview(long tag);
    void closePreview(std::function<void()> then);
    // Worker thread: signs the case with the user's id and sends it.
    static RankingPostData::Reply reloadPostSubmitData(RankingPostData& client, AccidentSubmission submission);
    void finishPostSubmitData(const std::optional<base::Value>& answer);
    void resetFlowAfterAcceptance();
    static void deletePhotoFiles();
    static std::size_t slotIndex(long tag);

    // ---- progress list (AccidentHistory.cpp) ----
    void reloadAccidentCodeViewHistory();
    void requestHistoryData();
    // The header's reload: the progress view, then the request.
    void reloadTrafficHistoryData();
    void finishAccidentHistoryData(const std::optional<base::Value>& answer);
    void doneLoadingTableViewData();

    std::string currentAddress_;
    std::string lat_ = "0";
    std::string lng_ = "0";
    std::array<std::string, 6> imageURs_;
    long cameraTag_ = 0;

    std::shared_ptr<ui::ScrollView> firScrollView_;
    std::shared_ptr<ui::ScrollView> secScrollView_;
    std::shared_ptr<AccidentThreeView> threeScrollView_;
    std::shared_ptr<AccidentFourView> fourScrollView_;
    std::shared_ptr<AccidentIMGView> customerIMGView_;
    std::shared_ptr<ui::Label> locationLabel_;

    // Tabs and pager.
    std::vector<std::pair<std::string, std::string>> myArray_;
    std::vector<std::shared_ptr<ui::ScrollView>> bottomListArray_;
    std::shared_ptr<ui::ScrollView> necessarysView_;
    std::shared_ptr<ui::ScrollView> upScrollView_;
    std::shared_ptr<ui::ScrollView> myScrollView_;
    std::shared_ptr<ui::ImageView> buttonBackground_;
    std::vector<double> pointArray_;
    std::vector<double> everyArray_;
    std::vector<std::shared_ptr<ui::Button>> tabButtons_;
    long curChannelId_ = -1;
    long currentPage_ = 0;
    bool boolNow_ = true;
    int differIn_ = 0;
    bool imageBool_ = false;

    // Progress list.
    std::shared_ptr<ui::TableView> myTableView_;
    std::vector<base::Value> historyArray_;
    std::shared_ptr<GlimRefreshNewTableHeaderView> refreshHeaderView_;
    bool reloading_ = false;
    std::shared_ptr<ui::View> footView_;

    std::shared_ptr<web::WebView> phoneCallWebView_;
    std::shared_ptr<sdk::GeoCodeSearch> geocodesearch_;
    std::shared_ptr<QvbvLocalMagnder> locak_;
    std::shared_ptr<sdk::ProgressHUD> publicProgress_;
    // The bounded wait for a first fix; a newer locating run replaces it.
    std::shared_ptr<rt::Timer> fixWait_;
    std::uint64_t locateRun_ = 0;
    // A reverse lookup asked and not yet answered. Its answer is dropped
    // while the screen is covered (the search has no delegate then), so the
    // screen asks again when it reappears.
    bool awaitingAddress_ = false;
    std::shared_ptr<ui::AlertView> hoursAlert_;
    bool observesKeyboard_ = false;
    bool signInOnAppearance_ = false;
};
