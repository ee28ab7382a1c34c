#include "app/settings/SettingViewController.h"

#include <cmath>
#include <filesystem>
#include <utility>
#include <system_error>

#include "app/account/record/InforResource.h"
#include "app/account/signin/AccountScreenFrame.h"
#include "app/kit/frame/FrameMetrics.h"
#include "app/kit/frame/KTGeneralControl.h"
#include "app/kit/frame/QVAlertView.h"
#include "app/kit/nav/ScreenTable.h"
#include "app/network/QVHTTPRequestEngine.h"
#include "app/news/download/Download.h"
#include "app/news/download/DownloadView.h"
#include "app/settings/CacheClearing.h"
#include "app/settings/NetworkViewController.h"
#include "app/settings/help/AbountInfoViewController.h"
#include "app/settings/help/FAQViewController.h"
#include "app/settings/help/FeedBackViewController.h"
#include "app/settings/skins/HuanFuNewViewController.h"
#include "app/settings/skins/SkinFile.h"
#include "app/share/QVShareCenter.h"
#include "app/storage/QVDataSingleton.h"
#include "app/util/Util.h"
#include "platform/base/Format.h"
#include "platform/base/Guard.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/SearchPaths.h"
#include "platform/sdk/analytics/AppAnalytics.h"
#include "platform/sdk/toast/Toast.h"
#include "platform/ui/alerts/AlertView.h"
#include "platform/ui/app/Application.h"
#include "platform/ui/controllers/NavigationController.h"
#include "platform/ui/image/Image.h"
#include "platform/ui/scroll/ScrollView.h"
#include "platform/ui/table/TableViewCell.h"
#include "platform/ui/views/Button.h"
#include "platform/ui/views/ImageView.h"
#include "platform/ui/views/Label.h"
#include "platform/ui/views/Window.h"

namespace {

constexpr double kSectionGap = 10;
constexpr double kTallScreen = 568;
constexpr double kSwitchTravel = 25;
constexpr double kSwitchDuration = 0.4;

const char* const kRowTitles[SettingViewController::kRowCount] = {
    "清除缓存", "新手引导", "用户帮助", "推荐给好友", "意见反馈", "关于我们", "", "", ""};

ui::Color rowTitleColour() { return ui::Color::rgb255(51, 51, 51); }
ui::Color lineColour() { return ui::Color::rgb255(204, 204, 204); }
ui::Color settingsPageColour() { return ui::Color::rgb255(239, 239, 239); }

std::shared_ptr<ui::Label> blackLabel(const ui::Rect& frame) {
    auto label = ui::Label::create(frame);
    label->setTextColor(ui::Color::blackColor());
    return label;
}

// The picture of the bar that account_frame::buildTitleBar adds.
std::shared_ptr<ui::ImageView> titleBarPicture(const ui::View& root) {
    for (const auto& subview : root.subviews()) {
        if (subview->name() == "titleBar") return std::dynamic_pointer_cast<ui::ImageView>(subview);
    }
    return nullptr;
}

}  // namespace

std::shared_ptr<SettingViewController> SettingViewController::initWithNibName(const std::string& nibName) {
    const bool tall = std::fabs(kit::screenHeight() - kTallScreen) < 0x1p-52;
    return std::shared_ptr<SettingViewController>(new SettingViewController(tall ? kTallNibName : nibName));
}

SettingViewController::~SettingViewController() { DownloadOperation::cancelDownloadByIdentity(this); }

void SettingViewController::viewDidUnload() {
    kit::BaseScreen::viewDidUnload();
    DownloadOperation::cancelDownloadByDelegate(this);
    unreadRequest_ = 0;
}

void SettingViewController::viewDidLoad() {
    kit::BaseScreen::viewDidLoad();
    ios7Hight_ = static_cast<float>(kit::statusBarOffset());
    const double width = kit::screenWidth();
    auto self = sharedFromThis<SettingViewController>();
    view()->setBackgroundColor(settingsPageColour());

    auto back = account_frame::buildTitleBar(*view(), kTitle, "Public-BackBtn.png");
    NaviHeadBg_ = titleBarPicture(*view());
    // This bar's back button stands at the top of the title band.
    back->setFrame(ui::Rect(0, ios7Hight_, 50, 44));
    back->setBackgroundImage(ui::Image::imageNamed("Public-BackBtnON.png"), ui::ControlState::Highlighted);
    back->addTarget(self, &SettingViewController::popSuperView, ui::ControlEvent::TouchUpInside);

    const double top = ios7Hight_ + 50;
    scrollView_ = ui::ScrollView::create(ui::Rect(0, top, width, view()->bounds().size.height - top));
    scrollView_->setName("scrollView");
    scrollView_->setBackgroundColor(ui::Color::clearColor());
    view()->addSubview(scrollView_);
    buildSections(width);

    versionLabel_->setText(Util::appVersion());
    const auto pushes = Util::personalInfoValueForKey(kPushKey);
    showPushState(!pushes || pushes->boolValue(), false);
    progressLoad_ = cache_clearing::addProgressHUD(view());
}

// ---- the sections ----

std::shared_ptr<ui::View> SettingViewController::makeSection(double width, int rows) {
    auto section = ui::View::create(ui::Rect(0, 0, width, kSectionGap + rows * kRowHeight));
    section->setBackgroundColor(ui::Color::clearColor());
    return section;
}

SettingViewController::SectionRow SettingViewController::addSectionRow(ui::View& section, int row,
                                                                       const std::string& title, bool opens) {
    const double width = section.bounds().size.width;
    auto cell = ui::View::create(ui::Rect(0, kSectionGap + row * kRowHeight, width, kRowHeight));
    cell->setBackgroundColor(ui::Color::whiteColor());
    section.addSubview(cell);
    auto label = ui::Label::create(ui::Rect(20, 0, 200, kRowHeight));
    label->setText(title);
    label->setFont(ui::Font::systemFontOfSize(16));
    label->setTextColor(rowTitleColour());
    label->setBackgroundColor(ui::Color::clearColor());
    cell->addSubview(label);
    auto line = ui::View::create(ui::Rect(0, kRowHeight - 0.5, width, 0.5));
    line->setBackgroundColor(lineColour());
    cell->addSubview(line);
    if (!opens) return {cell, nullptr};
    auto arrow = ui::ImageView::create(ui::Rect(width - 26, 17, 10, 16));
    arrow->setImage(ui::Image::imageNamed("bus_tickets_kb_cell_rightarrow.png"));
    cell->addSubview(arrow);
    auto button = ui::Button::create(ui::Rect(0, 0, width, kRowHeight));
    button->setName(title);
    cell->addSubview(button);
    return {cell, button};
}

void SettingViewController::buildSections(double width) {
    auto self = sharedFromThis<SettingViewController>();

    personalInfoView_ = makeSection(width, 1);
    personalInfoView_->setName("personalInfoView");
    auto noticesCell = addSectionRow(*personalInfoView_, 0, "私信通知", false).row;
    // A touch on the notices row asks for the unread count.
    auto noticesRow = ui::Button::create(ui::Rect(0, kSectionGap, width, kRowHeight));
    noticesRow->setName("私信通知");
    noticesRow->addTarget(self, &SettingViewController::setPrivateInfoNum, ui::ControlEvent::TouchUpInside);
    personalInfoView_->addSubview(noticesRow);
    // The badge and its count sit in the notices row.
    privateNumImage_ = KTGeneralControl::createImageView(ui::Rect(100, 7, 27, 28), "bg-number.png");
    privateNumImage_->setHidden(true);
    noticesCell->addSubview(privateNumImage_);
    privateNumLab_ = ui::Label::create(ui::Rect(100, 5, 27, 28));
    privateNumLab_->setName("privateNumLab");
    privateNumLab_->setTextColor(ui::Color::whiteColor());
    privateNumLab_->setTextAlignment(ui::TextAlignment::Center);
    noticesCell->addSubview(privateNumLab_);

    personalView_ = makeSection(width, 1);
    personalView_->setName("personalView");
    initSwitch(*addSectionRow(*personalView_, 0, "推送通知", false).row);

    uploadView_ = makeSection(width, 1);
    uploadView_->setName("uploadView");
    const SectionRow skins = addSectionRow(*uploadView_, 0, "换肤", true);
    skins.button->addTarget(self, &SettingViewController::openSkins, ui::ControlEvent::TouchUpInside);
    colorLabel_ = ui::Label::create(ui::Rect(240, 10, 42, 30));
    colorLabel_->setFont(ui::Font::systemFontOfSize(13));
    colorLabel_->setName("colorLabel");
    skins.row->addSubview(colorLabel_);

    networkView_ = makeSection(width, 1);
    networkView_->setName("networkView");
    downloadBtn_ = addSectionRow(*networkView_, 0, "离线下载", true).button;
    downloadBtn_->addTarget(self, &SettingViewController::offlineRowPressed, ui::ControlEvent::TouchUpInside);

    aboutView_ = makeSection(width, 1);
    aboutView_->setName("aboutView");
    const SectionRow update = addSectionRow(*aboutView_, 0, "检查更新", true);
    update.button->addTarget(self, &SettingViewController::checkUpdateVersion, ui::ControlEvent::TouchUpInside);
    versionLabel_ = blackLabel(ui::Rect(240, 10, 42, 30));
    versionLabel_->setName("versionLabel");
    update.row->addSubview(versionLabel_);
    // Empty until a clear: it then says what is left, beside the row that
    // cleared it.
    dataN_ = blackLabel(ui::Rect(230, 10, 52, 30));
    dataN_->setName("dataN");

    myTableView_ = ui::TableView::create(ui::Rect(0, 0, width, kRowCount * kRowHeight));
    myTableView_->setName("myTableView");
    myTableView_->setBackgroundColor(ui::Color::clearColor());
    myTableView_->setSeparatorStyle(ui::SeparatorStyle::None);
    myTableView_->setScrollEnabled(false);
    myTableView_->setDataSource(std::weak_ptr<ui::TableViewDataSource>(self));
    myTableView_->setDelegate(std::weak_ptr<ui::TableViewDelegate>(self));

    // One below the other, each at its own size.
    double y = 0;
    for (const auto& section : {personalInfoView_, personalView_, uploadView_, networkView_, aboutView_,
                                std::static_pointer_cast<ui::View>(myTableView_)}) {
        ui::Rect frame = section->frame();
        // The list keeps the gap the sections have above their rows.
        if (section == myTableView_) y += kSectionGap;
        frame.origin.y = y;
        section->setFrame(frame);
        scrollView_->addSubview(section);
        y += frame.size.height;
    }
    scrollView_->setContentSize(ui::Size(width, y));
}

void SettingViewController::initSwitch(ui::View& row) {
    auto self = sharedFromThis<SettingViewController>();
    switchBtn_ = ui::View::create(ui::Rect(250, 8, 56, 31));
    switchBtn_->setName("switchBtn");
    segmentBack_ = ui::ImageView::create(ui::Rect(0, 0, 56, 31));
    segmentBack_->setImage(ui::Image::imageNamed("User_segmentBack.png"));
    switchBtn_->addSubview(segmentBack_);
    whiteIm_ = ui::ImageView::create(ui::Rect(kSwitchTravel, 0, 31, 31));
    whiteIm_->setImage(ui::Image::imageNamed("User_selectWhite.png"));
    switchBtn_->addSubview(whiteIm_);
    openPushBtn_ = ui::Button::create(ui::Rect(0, 0, 31, 31));
    openPushBtn_->setName("openPushBtn");
    openPushBtn_->setTag(kPushOnTag);
    closePushBtn_ = ui::Button::create(ui::Rect(31, 0, 31, 31));
    closePushBtn_->setName("closePushBtn");
    closePushBtn_->setTag(kPushOffTag);
    for (const auto& button : {openPushBtn_, closePushBtn_}) {
        button->addTarget(self, &SettingViewController::pushSwitchPressed, ui::ControlEvent::TouchUpInside);
        switchBtn_->addSubview(button);
    }
    row.addSubview(switchBtn_);
}

void SettingViewController::showPushState(bool on, bool animated) {
    openPushBtn_->setSelected(on);
    closePushBtn_->setSelected(!on);
    auto knob = whiteIm_;
    auto track = segmentBack_;
    auto move = [knob, track, on] {
        ui::Rect frame = knob->frame();
        frame.origin.x = on ? kSwitchTravel : 0;
        knob->setFrame(frame);
        track->setAlpha(on ? 1.0 : 0.2);
    };
    auto finish = [track, on](bool) {
        track->setImage(ui::Image::imageNamed(on ? "User_segmentBack.png" : "User_select_segmentBack.png"));
    };
    if (!animated) {
        move();
        finish(true);
        return;
    }
    ui::View::animateWithDuration(kSwitchDuration, move, finish);
}

bool SettingViewController::pushShownOn() const { return whiteIm_ && whiteIm_->frame().origin.x == kSwitchTravel; }

// ---- appearing ----

void SettingViewController::viewWillAppear(bool animated) {
    kit::BaseScreen::viewWillAppear(animated);
    if (auto name = skin_file::skinName(skin_file::readSkin())) colorLabel_->setText(*name);
    if (auto navigation = navigationController()) navigation->setNavigationBarHidden(true, ui::Animated::Yes);
}

void SettingViewController::viewWillDisappear(bool animated) {
    kit::BaseScreen::viewWillDisappear(animated);
    sdk::AppAnalytics::endLogPageView(className());
}

// ---- actions ----

void SettingViewController::popSuperView() {
    if (auto navigation = navigationController()) navigation->popViewControllerAnimated(ui::Animated::Yes);
}

void SettingViewController::pushSwitchPressed(ui::Button& sender) {
    auto& application = ui::Application::shared();
    if (sender.tag() == kPushOnTag || sender.tag() == kPushOffTag) {
        const bool on = sender.tag() == kPushOnTag;
        showPushState(on, true);
        Util::setPersonalInfoValue(base::Value(on), kPushKey);
        if (on) {
            application.registerForRemoteNotificationTypes(kPushTypes);
        } else {
            application.unregisterForRemoteNotifications();
        }
        return;
    }
    Util::setPersonalInfoValue(base::Value(false), kPushKey);
    application.unregisterForRemoteNotifications();
}

void SettingViewController::checkUpdateVersion() {
    // The reply only fills the shared configuration and may show the house
    // alert: it does so whether or not this screen is still there.
    QVHTTPRequestEngine::getInstance()->getSystemConfig(
        [](const auto&, const auto& reply) { updateAnswered(reply ? &*reply : nullptr); }, nullptr);
}

void SettingViewController::updateAnswered(const base::Value* reply) {
    const base::Dictionary* data = reply ? reply->findDictionary("data") : nullptr;
    if (data == nullptr) return;
    // Only a text counts: a number, list or object where a version, address
    // or path is read is kept as none, like a null.
    auto text = [](const base::Dictionary* group, const char* key) -> std::optional<std::string> {
        const std::string* value = group ? group->findString(key) : nullptr;
        if (value == nullptr) return std::nullopt;
        return *value;
    };
    const base::Dictionary* app = data->findDictionary("app");
    const base::Dictionary* news = data->findDictionary("news");
    auto& shared = QVDataSingleton::getInstance();
    shared.setAppVersion(text(app, "version"));
    shared.setAppURL(text(app, "url"));
    shared.setNewsURI(text(news, "regular_uri"));
    shared.setSubjectURI(text(news, "subject_uri"));
    const auto version = shared.appVersion();
    if (!version || !Util::appVersionCompare(*version)) return;
    QVAlertView::showWithTitle(
        kUpdateTitle, kUpdateMessage,
        [](long index) {
            if (index != 1) return;
            if (auto address = QVDataSingleton::getInstance().appURL()) ui::Application::shared().openURL(*address);
        },
        "取消", "确定");
}

void SettingViewController::showDownloadView() {
    auto bar = DownloadView::loadFromNib();
    if (!bar) return;
    bar->sendNotification();
    bar->setFrame(downloadBtn_->convertRectToView(downloadBtn_->bounds(), networkView_.get()));
    networkView_->addSubview(bar);
    networkView_->bringSubviewToFront(bar);
}

void SettingViewController::openSkins() {
    if (auto navigation = navigationController())
        navigation->pushViewController(HuanFuNewViewController::create(), ui::Animated::Yes);
}

void SettingViewController::offlineRowPressed() {
    // Asked with the flag the downloader has, so that looking changes
    // nothing. A running download shows its bar over the row, which then
    // takes the touches; otherwise the row opens the offline settings.
    if (Download::sharedInstance(Download::automaticStart())->isDownloading()) {
        showDownloadView();
        return;
    }
    openNetworkSettings();
}

void SettingViewController::openNetworkSettings() {
    if (auto navigation = navigationController())
        navigation->pushViewController(NetworkViewController::create(), ui::Animated::Yes);
}

// ---- the unread count ----

void SettingViewController::hideBadge() {
    privateNumLab_->setText("");
    privateNumImage_->setHidden(true);
}

void SettingViewController::setPrivateInfoNum() {
    auto user = InforResource::signedInUser();
    if (!user) {
        hideBadge();
        return;
    }
    if (unreadRequest_ != 0) DownloadOperation::cancelDownloadByDelegate(this, unreadRequest_);
    auto operation = WSOperation::operationWithType(kGetMyNoticeType, sharedFromThis<SettingViewController>());
    operation->addPostData("userId", base::Value(user->userId));
    operation->addPostData("isRetrunTotalCount", base::Value("1"));
    operation->addPostData("requiredPage", base::Value("1"));
    operation->addPostData("numPerPage", base::Value("10"));
    unreadRequest_ = operation->doAsyncConnnect();
}

void SettingViewController::wsopt(WSOperation&, const base::Value& info) {
    unreadRequest_ = 0;
    const base::Dictionary* counts = info.findDictionary("list2");
    const base::Value* unread = counts ? counts->find("noreadCount") : nullptr;
    if (unread == nullptr || unread->intValue() < 1) {
        hideBadge();
        return;
    }
    privateNumLab_->setText(unread->description());
    privateNumImage_->setHidden(false);
}

bool SettingViewController::wsopt(WSOperation&, const fnd::Error& error) {
    unreadRequest_ = 0;
    const std::string message = error.code == kCannotConnectCode ? kNoConnectionMessage : error.localizedDescription();
    ui::AlertView::create(std::nullopt, message, {}, "OK")->show();
    return true;
}

// ---- the list ----

void SettingViewController::showCell(ui::TableViewCell& cell, const std::string& title, long) const {
    const double width = kit::screenWidth();
    auto background = ui::View::create(ui::Rect(0, 0, width, kRowHeight));
    background->setBackgroundColor(ui::Color::whiteColor());
    cell.setBackgroundView(background);
    auto selected = ui::View::create(ui::Rect(0, 0, width, kRowHeight));
    selected->setBackgroundColor(kit::skyBlue());
    cell.setSelectedBackgroundView(selected);
    auto label = ui::Label::create(ui::Rect(20, 0, 200, kRowHeight));
    label->setText(title);
    label->setFont(ui::Font::systemFontOfSize(16));
    label->setTextColor(rowTitleColour());
    cell.contentView()->addSubview(label);
    cell.contentView()->addSubview(
        KTGeneralControl::createImageView(ui::Rect(width - 26, 17, 10, 16), "bus_tickets_kb_cell_rightarrow.png"));
    auto line = ui::View::create(ui::Rect(0, 49.5, width, 0.5));
    line->setBackgroundColor(lineColour());
    cell.contentView()->addSubview(line);
}

ui::TableViewCellPtr SettingViewController::cellForRowAtIndexPath(ui::TableView& table,
                                                                 const ui::IndexPath& indexPath) {
    const std::string identifier = base::format("Cell %ld", indexPath.row);
    if (auto reused = table.dequeueReusableCellWithIdentifier(identifier)) return reused;
    auto cell = ui::TableViewCell::create(ui::TableViewCellStyle::Default, identifier);
    const std::string title = kRowTitles[indexPath.row];
    if (!title.empty()) showCell(*cell, title, indexPath.row);
    if (indexPath.row == 0) cell->contentView()->addSubview(dataN_);
    return cell;
}

void SettingViewController::didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& indexPath) {
    auto self = sharedFromThis<SettingViewController>();
    auto navigation = navigationController();
    switch (indexPath.row) {
        case 0: {
            auto sheet = ui::ActionSheet::create(std::nullopt, std::weak_ptr<ui::ActionSheetDelegate>(self), "取消",
                                                 "确定");
            sheet->setTag(1);
            if (auto window = ui::Application::shared().keyWindow()) sheet->showInView(window);
            break;
        }
        case 1:
            presentViewController(ScreenTable::makeScreen("BeginnerViewController", base::Dictionary{{"sourceStr", "1"}}),
                                  ui::Animated::Yes);
            break;
        case 2:
            if (navigation) navigation->pushViewController(FAQViewController::create(), ui::Animated::Yes);
            break;
        case 3:
            shareApplication();
            break;
        case 4:
            if (navigation) navigation->pushViewController(FeedBackViewController::create(), ui::Animated::Yes);
            break;
        case 5:
            presentViewController(AbountInfoViewController::create(), ui::Animated::Yes);
            break;
        default:
            break;
    }
    table.deselectRowAtIndexPath(indexPath, ui::Animated::Yes);
}

void SettingViewController::shareApplication() {
    sdk::AppAnalytics::event("邀请好友", "设置", "");
    std::optional<std::string> displayName;
    if (auto bundle = fnd::Bundle::mainBundle()) {
        if (const base::Value* name = bundle->objectForInfoDictionaryKey("CFBundleDisplayName"))
            displayName = name->description();
    }
    QVShareCenter::getInstance()->presentSnsIconSheetView(sharedFromThis<SettingViewController>(), 6, displayName,
                                                          std::string(kShareText), nullptr, std::nullopt);
}

void SettingViewController::clickedButtonAtIndex(ui::ActionSheet& sheet, long index) {
    if (sheet.tag() == 1 && index == sheet.destructiveButtonIndex()) removingDataView();
}

void SettingViewController::messageComposeViewController(sdk::MessageComposeViewController& controller,
                                                         sdk::MessageComposeResult) {
    controller.dismissViewControllerAnimated(ui::Animated::Yes);
}

void SettingViewController::removingDataView() {
    auto weak = std::weak_ptr<SettingViewController>(sharedFromThis<SettingViewController>());
    auto done = base::guard(weak, [](SettingViewController& screen, bool cleared) {
        if (cleared) {
            screen.dataN_->setText(kClearedText);
        } else {
            sdk::Toast::show(cache_clearing::kFailedMessage);
        }
    });
    cache_clearing::clearStoredNews(std::exchange(progressLoad_, nullptr), std::move(done));
}

// ---- sizes ----

std::uint64_t SettingViewController::fileSizeAtPath(const std::string& path) {
    std::error_code error;
    const auto size = std::filesystem::file_size(path, error);
    return error ? 0 : static_cast<std::uint64_t>(size);
}

double SettingViewController::folderSizeAtPath(const std::string& path) {
    std::error_code error;
    std::uint64_t total = 0;
    for (auto it = std::filesystem::recursive_directory_iterator(path, error);
         !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error)) {
        if (it->is_regular_file(error)) total += fileSizeAtPath(it->path().string());
    }
    return static_cast<double>(total) / 1048576.0;
}
