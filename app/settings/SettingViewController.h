#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "app/kit/frame/BaseScreen.h"
#include "app/storage/WSOperation.h"
#include "platform/sdk/composer/ComposeViewControllers.h"
#include "platform/ui/alerts/ActionSheet.h"
#include "platform/ui/table/TableView.h"

namespace sdk {
class ProgressHUD;
}
namespace ui {
class Button;
class ImageView;
class Label;
class ScrollView;
}  // namespace ui

// The settings, "设置", which the user centre pushes. Below the bar a
// scroll view stacks the sections: the unread private notices
// (personalInfoView, a badge), the push switch (personalView), the skin
// (uploadView: its name, opens the skin chooser), the offline download
// (networkView: opens the network settings; the download bar covers it
// while a download runs), the version with the update check (aboutView),
// then the list of nine rows: clearing the cache (with the size left after
// a clear), the guide, help, recommending the application, feedback,
// about, and three empty rows.
class SettingViewController : public kit::BaseScreen,
                              public ui::TableViewDataSource,
                              public ui::TableViewDelegate,
                              public ui::ActionSheetDelegate,
                              public sdk::MessageComposeViewControllerDelegate,
                              public WSOperationDelegate {
public:
    static constexpr const char* kTitle = "设置";
    static constexpr const char* kNibName = "SettingViewController";
    static constexpr const char* kTallNibName = "SettingNextViewController";
    static constexpr long kRowCount = 9;
    static constexpr double kRowHeight = 50;
    static constexpr long kPushOnTag = 122;
    static constexpr long kPushOffTag = 221;
    static constexpr std::int32_t kGetMyNoticeType = 28;
    static constexpr const char* kPushKey = "isOpenPush";
    static constexpr unsigned kPushTypes = 7;  // badge, sound and alert
    static constexpr const char* kClearedText = "0.0KB";
    static constexpr const char* kNoConnectionMessage = "网络连接失败，请检查网络状态！";
    static constexpr std::int64_t kCannotConnectCode = -1004;
    static constexpr const char* kUpdateTitle = "升级提示";
    static constexpr const char* kUpdateMessage = "检测到新版本，是否现在更新？";
    static constexpr const char* kShareText =
        "看直播、查违章、换公交、玩游戏……QuviMarsk一网打尽，欢迎下载QuviMarsk客户端，体验Ostrel本地最赞的客户端，没有之一";

    // initWithNibName:bundle: "SettingNextViewController" on a screen 568
    // points high, else the given layout name.
    static std::shared_ptr<SettingViewController> initWithNibName(const std::string& nibName);
    // initWithNibName with the screen's own layout name unless given.
    static std::shared_ptr<SettingViewController> create(const std::string& nibName = kNibName) {
        return initWithNibName(nibName);
    }
    ~SettingViewController() override;
    std::string className() const override { return "SettingViewController"; }
    unsigned supportedInterfaceOrientations() override { return ui::kOrientationMaskPortrait; }

    // The user centre's first-run value, kept and read nowhere.
    void setDiffFirst(std::int32_t value) { diffFirst_ = value; }
    std::int32_t diffFirst() const { return diffFirst_; }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    // The old web service's calls of the screen are cancelled.
    void viewDidUnload() override;

    // ---- actions ----
    void popSuperView();
    // Pops the screen too.
    void backBtnPressed() { popSuperView(); }
    // Tag 122 turns pushes on, 221 off; any other tag stores off.
    void pushSwitchPressed(ui::Button& sender);
    void checkUpdateVersion();
    void showDownloadView();
    void setPrivateInfoNum();
    // The upload section's button: it has nothing to do.
    void uploadBtnPressed() {}
    void openSkins();
    void openNetworkSettings();
    // The offline row: the download bar over it while a download runs,
    // else the offline settings.
    void offlineRowPressed();

    // ---- the list ----
    long numberOfRowsInSection(ui::TableView&, long) override { return kRowCount; }
    ui::TableViewCellPtr cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& indexPath) override;
    std::optional<double> heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override { return kRowHeight; }
    void didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& indexPath) override;
    void clickedButtonAtIndex(ui::ActionSheet& sheet, long index) override;
    // A message composer presented over the screen is dismissed.
    void messageComposeViewController(sdk::MessageComposeViewController& controller,
                                      sdk::MessageComposeResult result) override;

    // ---- the unread count ----
    void wsopt(WSOperation& operation, const base::Value& info) override;
    bool wsopt(WSOperation& operation, const fnd::Error& error) override;

    // Size helpers: a file's bytes (0 when missing) and a folder's files in
    // megabytes (0 when missing).
    static std::uint64_t fileSizeAtPath(const std::string& path);
    static double folderSizeAtPath(const std::string& path);

    // Its views, for tests.
    const std::shared_ptr<ui::ScrollView>& scrollView() const { return scrollView_; }
    const std::shared_ptr<ui::TableView>& myTableView() const { return myTableView_; }
    const std::shared_ptr<ui::Label>& privateNumLab() const { return privateNumLab_; }
    const std::shared_ptr<ui::ImageView>& privateNumImage() const { return privateNumImage_; }
    const std::shared_ptr<ui::Label>& versionLabel() const { return versionLabel_; }
    const std::shared_ptr<ui::Label>& dataN() const { return dataN_; }
    const std::shared_ptr<ui::Label>& colorLabel() const { return colorLabel_; }
    const std::shared_ptr<ui::View>& personalInfoView() const { return personalInfoView_; }
    const std::shared_ptr<ui::View>& personalView() const { return personalView_; }
    const std::shared_ptr<ui::View>& uploadView() const { return uploadView_; }
    const std::shared_ptr<ui::View>& networkView() const { return networkView_; }
    const std::shared_ptr<ui::View>& aboutView() const { return aboutView_; }
    const std::shared_ptr<ui::Button>& downloadBtn() const { return downloadBtn_; }
    const std::shared_ptr<ui::Button>& openPushBtn() const { return openPushBtn_; }
    const std::shared_ptr<ui::Button>& closePushBtn() const { return closePushBtn_; }
    const std::shared_ptr<ui::ImageView>& whiteIm() const { return whiteIm_; }
    const std::shared_ptr<ui::ImageView>& segmentBack() const { return segmentBack_; }
    // The custom push switch: the track, the knob and the two buttons.
    const std::shared_ptr<ui::View>& switchBtn() const { return switchBtn_; }
    // The status-bar offset: 20 from system 7 on, else 0.
    float ios7Hight() const { return ios7Hight_; }
    // The title bar's picture.
    const std::shared_ptr<ui::ImageView>& NaviHeadBg() const { return NaviHeadBg_; }
    // A background picture slot of the user area that nothing places or
    // fills: it stays empty.
    const std::shared_ptr<ui::ImageView>& userbg() const { return userbg_; }
    // The clearing HUD until the first clear takes it.
    const std::shared_ptr<sdk::ProgressHUD>& progressLoad() const { return progressLoad_; }
    // The push switch of the layout: the custom switch is that switch.
    const std::shared_ptr<ui::View>& openPushSwitch() const { return switchBtn_; }
    // Whether the switch shows pushes on.
    bool pushShownOn() const;

protected:
    explicit SettingViewController(std::string nibName) : kit::BaseScreen(std::move(nibName)) {}

private:
    void buildSections(double width);
    std::shared_ptr<ui::View> makeSection(double width, int rows);
    // A row of a section and, for a row that opens something, the button
    // over it.
    struct SectionRow {
        std::shared_ptr<ui::View> row;
        std::shared_ptr<ui::Button> button;
    };
    SectionRow addSectionRow(ui::View& section, int row, const std::string& title, bool opens);
    void initSwitch(ui::View& row);
    void showPushState(bool on, bool animated);
    // Fills a row; `type` is passed by the list but not read.
    void showCell(ui::TableViewCell& cell, const std::string& title, long type) const;
    // Clears the cached channels, subjects and news on a worker thread.
    void removingDataView();
    void shareApplication();
    void hideBadge();
    static void updateAnswered(const base::Value* reply);

    std::int32_t diffFirst_ = 0;
    float ios7Hight_ = 0;
    // The clearing HUD, added when the view loads; the screen's first clear
    // shows it and lets it go, so later clears run without it.
    std::shared_ptr<sdk::ProgressHUD> progressLoad_;
    std::shared_ptr<ui::ScrollView> scrollView_;
    std::shared_ptr<ui::ImageView> NaviHeadBg_;
    std::shared_ptr<ui::TableView> myTableView_;
    std::shared_ptr<ui::View> personalInfoView_;
    std::shared_ptr<ui::View> personalView_;
    std::shared_ptr<ui::View> uploadView_;
    std::shared_ptr<ui::View> networkView_;
    std::shared_ptr<ui::View> aboutView_;
    std::shared_ptr<ui::Button> downloadBtn_;
    std::shared_ptr<ui::ImageView> userbg_;
    std::shared_ptr<ui::ImageView> privateNumImage_;
    std::shared_ptr<ui::Label> privateNumLab_;
    std::shared_ptr<ui::Label> versionLabel_;
    std::shared_ptr<ui::Label> dataN_;
    std::shared_ptr<ui::Label> colorLabel_;
    std::shared_ptr<ui::View> switchBtn_;
    std::shared_ptr<ui::ImageView> segmentBack_;
    std::shared_ptr<ui::ImageView> whiteIm_;
    std::shared_ptr<ui::Button> openPushBtn_;
    std::shared_ptr<ui::Button> closePushBtn_;
    std::uint64_t unreadRequest_ = 0;
};
