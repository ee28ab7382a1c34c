#pragma once

#include <memory>
#include <string>

#include "app/kit/frame/BaseScreen.h"
#include "platform/ui/alerts/ActionSheet.h"
#include "platform/ui/table/TableView.h"

class DownloadView;
namespace sdk {
class ProgressHUD;
}
namespace ui {
class Button;
class ImageView;
class Switch;
}  // namespace ui

// Offline download and network settings, "离线下载": the switch that stores
// "isDownLoad" (the launch downloads automatically on Wi-Fi when it is on)
// and restarts the downloader, the button that starts a download at once
// (an alert without a network, a warning toast off Wi-Fi), two entries
// without behaviour and clearing the stored news history. While a download
// runs its bar shows under the switch.
class NetworkViewController : public kit::BaseScreen,
                              public ui::TableViewDataSource,
                              public ui::TableViewDelegate,
                              public ui::ActionSheetDelegate {
public:
    static constexpr const char* kTitle = "离线下载";
    static constexpr const char* kTallNibName = "NetworkNextViewController";
    static constexpr const char* kDownloadKey = "isDownLoad";
    static constexpr long kRowCount = 5;
    static constexpr const char* kSwitchText = "Wifi连接时自动下载离线新闻";
    static constexpr const char* kLoadText = "点击下载离线数据";
    static constexpr const char* kNoNetworkMessage = "您当前无可用网络，请检查网络状态。";
    static constexpr const char* kCellularMessage = "您当前应用非wifi网络，建议您在wifi网络下使用该功能。";

    static constexpr const char* kNibName = "NetworkViewController";

    // initWithNibName:bundle: the tall layout "NetworkNextViewController" on
    // a screen 568 points high, else the given one.
    static std::shared_ptr<NetworkViewController> initWithNibName(const std::string& nibName);
    // initWithNibName with the screen's own layout name.
    static std::shared_ptr<NetworkViewController> create() { return initWithNibName(kNibName); }
    std::string className() const override { return "NetworkViewController"; }
    unsigned supportedInterfaceOrientations() override { return ui::kOrientationMaskPortrait; }

    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void backBtnSelect();
    void switchPressed();
    void networkBtnPressed();
    void showDownloadView();
    void removingDataView();
    // The clearing thread's work: the shared deletes of the stored news.
    static bool removingRequestData();

    long numberOfRowsInSection(ui::TableView&, long) override { return kRowCount; }
    ui::TableViewCellPtr cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& indexPath) override;
    void didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& indexPath) override;
    void clickedButtonAtIndex(ui::ActionSheet& sheet, long index) override;

    const std::shared_ptr<ui::Switch>& downloadSwitch() const { return downloadSwitch_; }
    const std::shared_ptr<ui::Button>& loadBtn() const { return loadBtn_; }
    const std::shared_ptr<ui::TableView>& myTableView() const { return myTableView_; }
    const std::shared_ptr<ui::ImageView>& headBg() const { return headBg_; }
    // The clearing HUD until the first clear takes it.
    const std::shared_ptr<sdk::ProgressHUD>& progressLoad() const { return progressLoad_; }
    // The bar shown last, if any.
    std::shared_ptr<DownloadView> downloadView();

protected:
    using kit::BaseScreen::BaseScreen;

private:
    // The clearing HUD, added when the view loads; the screen's first clear
    // shows it and lets it go, so later clears run without it.
    std::shared_ptr<sdk::ProgressHUD> progressLoad_;
    std::shared_ptr<ui::TableView> myTableView_;
    std::shared_ptr<ui::ImageView> headBg_;
    std::shared_ptr<ui::Switch> downloadSwitch_;
    std::shared_ptr<ui::Button> loadBtn_;
};
