/*
 * Runs the network settings screen: a table whose first two rows carry a download switch and a
 * download button, and whose row 4 clears the stored news. viewDidLoad makes the switch, the
 * button and the clearing HUD once, and cells built later borrow the two controls. Both controls
 * cancel the shared downloader before starting it again, with a progress bar placed on the page in
 * between. Clearing passes from the action sheet to removingDataView, which hands the work to the
 * cache clearing code.
 */
#include "app/settings/NetworkViewController.h"

#include <utility>

#include "app/account/signin/AccountScreenFrame.h"
#include "app/kit/frame/FrameMetrics.h"
#include "app/network/CheckNetwork.h"
#include "app/news/download/Download.h"
#include "app/news/download/DownloadView.h"
#include "app/settings/CacheClearing.h"
#include "app/settings/help/HelpPages.h"
#include "app/util/Util.h"
#include "platform/sdk/analytics/AppAnalytics.h"
#include "platform/sdk/toast/Toast.h"
#include "platform/ui/app/Application.h"
#include "platform/ui/app/DeviceProfile.h"
#include "platform/ui/controllers/NavigationController.h"
#include "platform/ui/controls/SmallControls.h"
#include "platform/ui/image/Image.h"
#include "platform/ui/table/TableViewCell.h"
#include "platform/ui/views/Button.h"
#include "platform/ui/views/ImageView.h"
#include "platform/ui/views/Label.h"
#include "platform/ui/views/Window.h"

namespace {

// The list starts 10 points below the bar (whose bottom is at 44).
constexpr double kNetworkListTop = 54;
constexpr double kCellHeight = 44;

// Indexed by table row, so the order must match the row numbers tested in the cell and selection
// methods. Rows 0 and 1 are blank because their cells carry a label or button of their own.
const char* const kRowTexts[NetworkViewController::kRowCount] = {"", "", "上传图片质量设置", "上传视频质量设置",
                                                               "清空历史数据"};

ui::Color networkPageColour() { return ui::Color::rgb255(239, 239, 239); }

}  // namespace

// The caller's nib name counts only on screens that are not tall; a tall one gets kTallNibName
// instead.
std::shared_ptr<NetworkViewController> NetworkViewController::initWithNibName(const std::string& nibName) {
    return std::shared_ptr<NetworkViewController>(
        new NetworkViewController(help_pages::isTallScreen() ? kTallNibName : nibName));
}

void NetworkViewController::viewDidLoad() {
    kit::BaseScreen::viewDidLoad();
    account_frame::extendUnderStatusBar(*view());
    auto self = sharedFromThis<NetworkViewController>();
    view()->setBackgroundColor(networkPageColour());
    const ui::Rect bounds = view()->bounds();
    // The height fills what is left below the list's top: a view 480 points high gives 480 - 54 =
    // 426.
    myTableView_ = ui::TableView::create(ui::Rect(0, kNetworkListTop, 320, bounds.maxY() - kNetworkListTop));
    myTableView_->setName("myTableView");
    myTableView_->setBackgroundColor(ui::Color::clearColor());
    // Data source and delegate are handed over as weak pointers, so the table, which this screen
    // owns, does not keep the screen alive in return.
    myTableView_->setDataSource(std::weak_ptr<ui::TableViewDataSource>(self));
    myTableView_->setDelegate(std::weak_ptr<ui::TableViewDelegate>(self));
    view()->addSubview(myTableView_);
    auto headBar = help_pages::buildHeadBg(*view(), kTitle, 320);
    headBg_ = headBar.headBg;
    headBar.back->addTarget(self, &NetworkViewController::backBtnSelect, ui::ControlEvent::TouchUpInside);

    // The switch's own width since system 5.
    const bool system5 = ui::DeviceProfile::current().systemVersionFloat() >= 5.0;
    downloadSwitch_ = ui::Switch::create(system5 ? ui::Rect(221, 8, 79, 23) : ui::Rect(201, 8, 29, 23));
    downloadSwitch_->setName("downloadSwitch");
    downloadSwitch_->addTarget(self, &NetworkViewController::switchPressed, ui::ControlEvent::ValueChanged);
    // A value that was never stored reads as off.
    const auto stored = Util::personalInfoValueForKey(kDownloadKey);
    downloadSwitch_->setOn(stored && stored->boolValue());

    loadBtn_ = ui::Button::create(ui::Rect(10, 0, 300, kCellHeight));
    loadBtn_->setName("loadBtn");
    loadBtn_->addTarget(self, &NetworkViewController::networkBtnPressed, ui::ControlEvent::TouchUpInside);
    // The label's x of 10 adds to the button's own 10, so the text starts at 20, in line with the
    // label of the switch row.
    auto loadLabel = ui::Label::create(ui::Rect(10, 0, 320, kCellHeight));
    loadLabel->setText(kLoadText);
    loadLabel->setFont(ui::Font::boldSystemFontOfSize(17));
    loadLabel->setTextColor(ui::Color::blackColor());
    loadLabel->setBackgroundColor(ui::Color::clearColor());
    loadBtn_->addSubview(loadLabel);

    // A download already running when the screen opens gets its bar here, without being restarted.
    if (Download::sharedInstance(false)->isDownloading()) showDownloadView();
    // Added last, so the HUD lies above the table, the head bar and a download bar placed just
    // before.
    progressLoad_ = cache_clearing::addProgressHUD(view());
}

void NetworkViewController::viewDidAppear(bool animated) {
    kit::BaseScreen::viewDidAppear(animated);
    sdk::AppAnalytics::beginLogPageView(className());
}

void NetworkViewController::viewWillDisappear(bool animated) {
    kit::BaseScreen::viewWillDisappear(animated);
    sdk::AppAnalytics::endLogPageView(className());
}

void NetworkViewController::backBtnSelect() {
    if (auto navigation = navigationController()) navigation->popViewControllerAnimated(ui::Animated::Yes);
}

// ---- the downloader ----

void NetworkViewController::switchPressed() {
    const bool on = downloadSwitch_->isOn();
    // Stored before the downloader is touched, for both positions, since viewDidLoad sets the
    // switch from this value.
    Util::setPersonalInfoValue(base::Value(on), kDownloadKey);
    auto downloader = Download::sharedInstance(false);
    // Switching off ends with this cancel; switching on also drops a running download before a new
    // one begins.
    downloader->cancelDownload();
    if (!on) return;
    showDownloadView();
    downloader->download();
}

// Without a network it warns and leaves the downloader alone. Any answer other than WiFi, an empty
// optional included, shows the cellular message but still goes on to download.
void NetworkViewController::networkBtnPressed() {
    const auto kind = CheckNetwork::isExistenceTpye();
    if (kind == std::optional<std::string>("NotReachable")) {
        Util::showAlertMessage(kNoNetworkMessage);
        return;
    }
    if (kind != std::optional<std::string>("ReachableViaWiFi")) sdk::Toast::show(kCellularMessage);
    auto downloader = Download::sharedInstance(false);
    downloader->cancelDownload();
    showDownloadView();
    downloader->downloading();
}

// Searches from the topmost subview down, so with several bars on the page the one on top is
// returned; null when there is none.
std::shared_ptr<DownloadView> NetworkViewController::downloadView() {
    const auto& subviews = view()->subviews();
    for (auto it = subviews.rbegin(); it != subviews.rend(); ++it) {
        if (auto bar = std::dynamic_pointer_cast<DownloadView>(*it)) return bar;
    }
    return nullptr;
}

void NetworkViewController::showDownloadView() {
    auto bar = DownloadView::loadFromNib(this);
    // If the nib yields no bar the page stays as it was, and callers still start their download.
    if (!bar) return;
    bar->sendNotification();
    // In the second frame, 98 is the list's top of 54 plus one 44-point row, which puts the bar
    // over the download button while the list is unscrolled.
    bar->setFrame(kit::statusBarOverlaps() ? ui::Rect(10, 92, 310, 40) : ui::Rect(10, 98, 300, 40));
    view()->addSubview(bar);
    view()->bringSubviewToFront(bar);
}

// ---- clearing ----

void NetworkViewController::removingDataView() {
    // The exchange empties progressLoad_ as it passes the HUD on, because the HUD leaves the view
    // once hidden; a later clear passes null and runs without one. The callback captures nothing,
    // so it can still run after the screen has gone.
    cache_clearing::clearStoredNews(
        std::exchange(progressLoad_, nullptr),
        [](bool cleared) {
            if (!cleared) sdk::Toast::show(cache_clearing::kFailedMessage);
        },
        &NetworkViewController::removingRequestData);
}

// Handed over as a plain function and run on the detached thread, so it has to stay static and use
// no screen state.
bool NetworkViewController::removingRequestData() { return cache_clearing::removingRequestData(); }

// Tag 1 marks the sheet opened from row 4. Only its destructive button starts the clear; any other
// button leaves the data alone.
void NetworkViewController::clickedButtonAtIndex(ui::ActionSheet& sheet, long index) {
    if (sheet.tag() == 1 && index == sheet.destructiveButtonIndex()) removingDataView();
}

// ---- the list ----

ui::TableViewCellPtr NetworkViewController::cellForRowAtIndexPath(ui::TableView& table,
                                                                 const ui::IndexPath& indexPath) {
    // A new cell is built on every call, so nothing from another row has to be reset.
    auto cell = ui::TableViewCell::create(ui::TableViewCellStyle::Default, "Cell");
    auto background = ui::View::create(ui::Rect(0, 0, kit::screenWidth(), kCellHeight));
    background->setBackgroundColor(networkPageColour());
    cell->setBackgroundView(background);
    cell->textLabel()->setBackgroundColor(ui::Color::clearColor());
    // From 43 the line reaches 44.5, half a point past the 44-point row.
    auto line = ui::ImageView::create(ui::Rect(5, 43, 310, 1.5));
    line->setImage(ui::Image::imageNamed("Public-segmentationLine.png"));
    cell->contentView()->addSubview(line);
    if (indexPath.row == 0) {
        cell->setSelectionStyle(ui::CellSelectionStyle::None);
        auto label = ui::Label::create(ui::Rect(20, 0, 200, kCellHeight));
        label->setText(kSwitchText);
        label->setFont(ui::Font::boldSystemFontOfSize(14));
        label->setTextColor(ui::Color::blackColor());
        cell->contentView()->addSubview(label);
        // The same switch goes into whichever cell is built for row 0, so its position survives a
        // table reload.
        cell->contentView()->addSubview(downloadSwitch_);
    } else {
        cell->setAccessoryType(ui::CellAccessoryType::DisclosureIndicator);
        if (indexPath.row == 1) {
            cell->contentView()->addSubview(loadBtn_);
        } else {
            // Reached by rows 2 and up only; the row must stay below kRowCount, as the lookup is
            // unchecked.
            cell->textLabel()->setText(kRowTexts[indexPath.row]);
        }
    }
    return cell;
}

void NetworkViewController::didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& indexPath) {
    if (indexPath.row == 4) {
        auto sheet = ui::ActionSheet::create(std::nullopt,
                                             std::weak_ptr<ui::ActionSheetDelegate>(sharedFromThis<NetworkViewController>()),
                                             "取消", "确定");
        // clickedButtonAtIndex tests this tag, so the two values must change together.
        sheet->setTag(1);
        if (auto window = ui::Application::shared().keyWindow()) sheet->showInView(window);
    }
    // Runs for every row, with or without a sheet, so no row stays highlighted.
    table.deselectRowAtIndexPath(indexPath, ui::Animated::Yes);
}
