/*
 * Shows the private notices in a table under a line of counts and keeps both in step with the
 * service. Appearing on screen sends a list request; its reply reaches wsopt, which passes it to
 * listAnswered to refill privateInfoList_ and reload the table. A swipe goes through
 * commitEditingStyle, which remembers the row in delIndex_ and sends a delete; that reply comes
 * back through wsopt to deleteConfirmed. Either request first cancels what is still pending, so a
 * reply fits the list and row index held at that moment.
 */
#include "app/settings/notices/PrivatesInfoSettingViewController.h"


#include "app/account/record/InforResource.h"
#include "app/account/signin/AccountScreenFrame.h"
#include "app/kit/frame/FrameMetrics.h"
#include "app/network/NullSafe.h"
#include "app/settings/notices/PrivateViews.h"
#include "app/settings/notices/PrivatesInfoDetailViewController.h"
#include "platform/base/Format.h"
#include "platform/sdk/analytics/AppAnalytics.h"
#include "platform/ui/alerts/AlertView.h"
#include "platform/ui/controllers/NavigationController.h"
#include "platform/ui/image/Image.h"
#include "platform/ui/table/TableViewCell.h"
#include "platform/ui/views/ImageView.h"
#include "platform/ui/views/Label.h"

namespace {

constexpr double kHeaderTop = 50;
constexpr double kHeaderHeight = 30;

void showNoticeAlert(const std::string& message) { ui::AlertView::create("", message, {}, "确定")->show(); }

}  // namespace

std::shared_ptr<PrivatesInfoSettingViewController> PrivatesInfoSettingViewController::create() {
    return std::shared_ptr<PrivatesInfoSettingViewController>(new PrivatesInfoSettingViewController());
}

PrivatesInfoSettingViewController::~PrivatesInfoSettingViewController() {
    // No shared pointer to the screen can be taken once its destructor runs, so its requests are
    // found by bare address.
    DownloadOperation::cancelDownloadByIdentity(this);
}

std::string PrivatesInfoSettingViewController::userId() { return InforResource::signedInUserId(); }

void PrivatesInfoSettingViewController::viewDidLoad() {
    kit::BaseScreen::viewDidLoad();
    account_frame::extendUnderStatusBar(*view());
    auto self = sharedFromThis<PrivatesInfoSettingViewController>();
    const ui::Rect bounds = view()->bounds();
    view()->setBackgroundColor(ui::Color::whiteColor());

    textLab_ = ui::Label::create(ui::Rect(10, kHeaderTop, bounds.size.width - 20, kHeaderHeight));
    textLab_->setName("textLab");
    textLab_->setFont(ui::Font::systemFontOfSize(13));
    textLab_->setTextColor(ui::Color::rgb255(102, 102, 102));
    view()->addSubview(textLab_);

    const double top = kHeaderTop + kHeaderHeight;
    // maxY rather than the height, because the bounds may start above 0: from y -20 with height
    // 568 the bottom edge is 548, and the table gets 548 - 80 = 468.
    privateInfoTable_ = ui::TableView::create(ui::Rect(0, top, bounds.size.width, bounds.maxY() - top));
    privateInfoTable_->setName("privateInfoTable");
    privateInfoTable_->setRowHeight(kRowHeight);
    privateInfoTable_->setEditing(false);
    // Weak pointers: the screen owns the table, and a strong pointer back would keep both alive
    // for good.
    privateInfoTable_->setDataSource(std::weak_ptr<ui::TableViewDataSource>(self));
    privateInfoTable_->setDelegate(std::weak_ptr<ui::TableViewDelegate>(self));
    view()->addSubview(privateInfoTable_);

    // The bar picture spans (0, -20, width, 64): it ends at y 44.
    account_frame::ExtendedBarLook look = account_frame::houseExtendedBarLook();
    look.buttonFrame.origin.y = 0;
    account_frame::buildExtendedTitleBar(*view(), kTitle, look, 44)
        ->addTarget(self, &PrivatesInfoSettingViewController::backBtnSelect, ui::ControlEvent::TouchUpInside);
    // The builder's result is used for the back button's target, so the bar is looked up by name
    // among the subviews. It is renamed afterwards, and headBg_ stays null if the bar is not an
    // image view.
    for (const auto& subview : view()->subviews()) {
        if (subview->name() != "titleBar") continue;
        headBg_ = std::dynamic_pointer_cast<ui::ImageView>(subview);
        subview->setName("headBg");
    }
}

void PrivatesInfoSettingViewController::viewWillAppear(bool animated) {
    kit::BaseScreen::viewWillAppear(animated);
    sdk::AppAnalytics::beginLogPageView(className());
    // Signed out, the request goes without a user and the service answers.
    loadList();
}

void PrivatesInfoSettingViewController::viewWillDisappear(bool animated) {
    kit::BaseScreen::viewWillDisappear(animated);
    sdk::AppAnalytics::endLogPageView(className());
}

void PrivatesInfoSettingViewController::backBtnSelect() {
    auto navigation = navigationController();
    // A stack of 1 has nothing beneath this screen to return to, so it is dismissed as a presented
    // screen instead.
    if (navigation && navigation->viewControllers().size() > 1) {
        navigation->popViewControllerAnimated(ui::Animated::Yes);
    } else {
        dismissViewControllerAnimated(ui::Animated::Yes);
    }
}

// ---- requests ----

void PrivatesInfoSettingViewController::loadList() {
    DownloadOperation::cancelDownloadByDelegate(this);
    auto operation = WSOperation::operationWithType(kListType, sharedFromThis<PrivatesInfoSettingViewController>());
    operation->addPostData("userId", base::Value(userId()));
    operation->addPostData("isRetrunTotalCount", base::Value("1"));
    operation->addPostData("requiredPage", base::Value("1"));
    operation->addPostData("numPerPage", base::Value(kPageSize));
    operation->doAsyncConnnect();
}

void PrivatesInfoSettingViewController::commitEditingStyle(ui::TableView&, ui::CellEditingStyle style,
                                                           const ui::IndexPath& indexPath) {
    if (style != ui::CellEditingStyle::Delete) return;
    // Checked while still signed: a negative row cast to std::size_t would become a huge index.
    if (indexPath.row < 0 || indexPath.row >= static_cast<long>(privateInfoList_.size())) return;
    const auto& record = privateInfoList_[static_cast<std::size_t>(indexPath.row)];
    // The reply handler gets no row, so the index is kept here until the server confirms.
    delIndex_ = indexPath.row;
    // A list reply arriving after this point would replace the rows and make delIndex_ name
    // another notice, so a pending load is dropped too.
    DownloadOperation::cancelDownloadByDelegate(this);
    auto operation = WSOperation::operationWithType(kDeleteType, sharedFromThis<PrivatesInfoSettingViewController>());
    operation->addPostData("noticeId", base::Value(record->noticeId));
    operation->addPostData("userId", base::Value(userId()));
    operation->doAsyncConnnect();
}

void PrivatesInfoSettingViewController::wsopt(WSOperation& operation, const base::Value& info) {
    if (operation.optType() == kListType) {
        listAnswered(info);
    } else if (operation.optType() == kDeleteType) {
        deleteConfirmed();
    }
}

void PrivatesInfoSettingViewController::listAnswered(const base::Value& info) {
    privateInfoList_.clear();
    for (const auto& object : arrayObjectForKey(info, "list")) {
        if (auto record = DicElement::elementWithDic<PrivateInfo>(&object)) privateInfoList_.push_back(record);
    }
    privateInfoTable_->reloadData();
    const base::Dictionary counts = dictionaryObjectForKey(info, "list2");
    // Both numbers come from the service, not from the rows held: 3 unread of 37 reads "3封未读/共37封"
    // though one page has 20.
    textLab_->setText(base::format(kCountsFormat, stringObjectForKey(counts, "noreadCount"),
                                   stringObjectForKey(counts, "totalCount")));
}

// The row stored when the delete was sent goes, when the list still has it.
// The list cannot change meanwhile: a reload cancels the pending delete.
void PrivatesInfoSettingViewController::deleteConfirmed() {
    if (delIndex_ < 0 || delIndex_ >= static_cast<long>(privateInfoList_.size())) return;
    // Later rows move up by one: removing 2 of 0 to 4 turns 3 and 4 into 2 and 3, so the table
    // must reload before it is asked for a row again.
    privateInfoList_.erase(privateInfoList_.begin() + delIndex_);
    privateInfoTable_->reloadData();
}

bool PrivatesInfoSettingViewController::wsopt(WSOperation& operation, const fnd::Error& error) {
    showNoticeAlert(error.code == kCannotConnectCode ? kNoConnectionMessage : error.localizedDescription());
    return true;
}

// ---- the list ----

ui::TableViewCellPtr PrivatesInfoSettingViewController::cellForRowAtIndexPath(ui::TableView& table,
                                                                             const ui::IndexPath& indexPath) {
    static const std::string kIdentifier = "privateInfoCell";
    auto cell = table.dequeueReusableCellWithIdentifier(kIdentifier);
    std::shared_ptr<PrivateView> row;
    if (cell) {
        // A reused cell already holds its row view and arrow; the tag finds the row view, so
        // nothing is added twice.
        row = std::dynamic_pointer_cast<PrivateView>(cell->contentView()->viewWithTag(kRowViewTag));
    } else {
        cell = ui::TableViewCell::create(ui::TableViewCellStyle::Default, kIdentifier);
        cell->setBackgroundColor(ui::Color::clearColor());
        cell->setSelectionStyle(ui::CellSelectionStyle::Gray);
        row = PrivateView::create(ui::Rect(0, 0, table.bounds().size.width, kRowHeight));
        row->setTag(kRowViewTag);
        cell->contentView()->addSubview(row);
        // On a screen 320 wide the arrow runs from x 310 to 317; 21.5 puts its middle at 27, about
        // half the row height of 55.
        auto chevron = ui::ImageView::create(ui::Rect(kit::screenWidth() - 10, 21.5, 7, 11));
        chevron->setImage(ui::Image::imageNamed("smartright.png"));
        cell->contentView()->addSubview(chevron);
    }
    // Filled for new and reused cells alike, or a reused one would still show its former notice.
    // The index is not checked here: it relies on the table's row count matching the list, hence
    // the reload after a change.
    if (row) row->setPrivateInfo(privateInfoList_[static_cast<std::size_t>(indexPath.row)]);
    return cell;
}

void PrivatesInfoSettingViewController::didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& indexPath) {
    if (indexPath.row < 0 || indexPath.row >= static_cast<long>(privateInfoList_.size())) return;
    auto detail = PrivatesInfoDetailViewController::create();
    detail->setPersonalInfo(privateInfoList_[static_cast<std::size_t>(indexPath.row)]);
    presentViewController(detail, ui::Animated::Yes);
}
