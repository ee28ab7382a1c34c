#include "app/account/signin/security/AccountSafety.h"

#include <utility>

#include "app/account/record/InforResource.h"
#include "app/account/signin/AccountReplyValues.h"
#include "app/account/signin/security/ChangeLoginPassWord.h"
#include "app/kit/frame/BaseScreenBuilders.h"
#include "app/kit/frame/FrameMetrics.h"
#include "app/kit/frame/KTGeneralControl.h"
#include "app/network/CheckNetwork.h"
#include "platform/base/Guard.h"
#include "platform/runloop/Dispatch.h"
#include "platform/runloop/OperationQueue.h"
#include "platform/sdk/analytics/AppAnalytics.h"
#include "platform/ui/controllers/NavigationController.h"
#include "platform/ui/image/Image.h"
#include "platform/ui/table/TableViewCell.h"
#include "platform/ui/views/Button.h"
#include "platform/ui/views/ImageView.h"
#include "platform/ui/views/Label.h"

namespace {

constexpr double kSafetyTableTop = 50;
// How much of the view the footer leaves out, by row count: the footer of
// a user without a pay password (two rows) is 70 points taller.
constexpr double kFooterInsetWithPayPassword = 210;
constexpr double kFooterInsetWithout = 140;

}  // namespace

std::shared_ptr<AccountSafety> AccountSafety::init() { return std::shared_ptr<AccountSafety>(new AccountSafety()); }

AccountSafety::~AccountSafety() {
    if (operationQueue_) operationQueue_->cancelAllOperations();
}

// ---- loading ----

void AccountSafety::viewDidLoad() {
    kit::BaseScreen::viewDidLoad();
    kit::adoptStatusBarOffset(*this);
    account_frame::extendUnderStatusBar(*view());
    view()->setBackgroundColor(ui::Color::whiteColor());
    if (auto navigation = navigationController()) navigation->setNavigationBarHidden(true);
    // Three rows' footer until a status says otherwise, each time a view loads.
    rowNum_ = 3;
    // A view loaded again (after an unload) holds neither the pictures nor
    // the table of the view before it.
    noNetworkImages_.clear();
    tableView_.reset();
    bottomView_.reset();
    progress_ = ProgressPanel::initWithDiscloseView(view());
    operationQueue_ = rt::OperationQueue::create();
    operationQueue_->setMaxConcurrentOperationCount(1);
    auto back = account_frame::buildExtendedTitleBar(*view(), kTitle);
    back->addTarget(weakSelf().lock(), &AccountSafety::back, ui::ControlEvent::TouchUpInside);
    view()->addSubview(progress_);
    loadStatusIfOnline();
}

// Also at the first display, right after loading: the status is asked for
// twice then, as the service has always seen it.
void AccountSafety::viewWillAppear(bool animated) {
    kit::BaseScreen::viewWillAppear(animated);
    sdk::AppAnalytics::beginLogPageView(className());
    loadStatusIfOnline();
}

void AccountSafety::viewWillDisappear(bool animated) {
    kit::BaseScreen::viewWillDisappear(animated);
    sdk::AppAnalytics::endLogPageView(className());
}

void AccountSafety::loadStatusIfOnline() {
    if (!CheckNetwork::isExistenceNetwork()) {
        noNetworkImages_.push_back(account_frame::showNoNetworkImage(*view(), 320));
        return;
    }
    // The table is laid beneath everything else, so pictures left here would
    // lie over it once it loads.
    for (const auto& image : std::exchange(noNetworkImages_, {})) image->removeFromSuperview();
    progress_->setLabelText(kLoadingText);
    progress_->show(ui::Animated::Yes);
    std::optional<std::string> uid;
    if (auto user = InforResource::getPersonalInfo()) uid = user->userId;
    operationQueue_->addOperationWithBlock([weak = weakSelf(), uid] {
        auto reply = GetUserCenterData().getUserIsOpenPassWord(uid);
        rt::DispatchQueue::main()->async(
            base::guard(weak, [reply = std::move(reply)](AccountSafety& self) { self.statusAnswered(reply); }));
    });
}

void AccountSafety::statusAnswered(const GetUserCenterData::Reply& reply) {
    progress_->hide(ui::Animated::Yes);
    if (!account_reply::succeeded(reply)) {
        errorPanel_.show(*view(), ui::Rect((kit::screenWidth() - 220) / 2, 180, 220, 150), kTitle, kFailedMessage,
                         std::weak_ptr<showErrorDelegate>(weakSelf()));
        return;
    }
    const base::Dictionary* data = reply->findDictionary("data");
    statusData_ = data ? std::optional<base::Dictionary>(*data) : std::nullopt;
    const base::Value* isOpen = data ? data->find("isopen") : nullptr;
    // A status without "isopen" reads as 0: no pay password.
    rowNum_ = (isOpen != nullptr ? isOpen->intValue() : 0) == 0 ? 2 : 3;
    buildTable();
}

// Built anew on every status: the footer's height follows the row count.
// The table lies beneath everything else, so the loading HUD and the error
// panel of a later request show over it; the earlier table goes first, as
// the new one would lie under it.
void AccountSafety::buildTable() {
    const double width = kit::screenWidth();
    const double height = view()->bounds().size.height;
    if (tableView_) tableView_->removeFromSuperview();
    tableView_ = ui::TableView::create(ui::Rect(0, kSafetyTableTop, width, height - kSafetyTableTop));
    tableView_->setName("myTableView");
    tableView_->setBackgroundColor(ui::Color::grey255(241));
    tableView_->setSeparatorColor(ui::Color::clearColor());
    tableView_->setDataSource(std::weak_ptr<ui::TableViewDataSource>(weakSelf()));
    tableView_->setDelegate(std::weak_ptr<ui::TableViewDelegate>(weakSelf()));

    const double inset = rowNum_ == 3 ? kFooterInsetWithPayPassword : kFooterInsetWithout;
    bottomView_ = ui::View::create(ui::Rect(0, 0, width, height - inset));
    bottomView_->setName("bottomView");
    bottomView_->setBackgroundColor(ui::Color::whiteColor());
    tableView_->setTableFooterView(bottomView_);
    view()->insertSubviewAtIndex(tableView_, 0);
    tableView_->reloadData();
}

// ---- the table ----

long AccountSafety::numberOfRowsInSection(ui::TableView&, long) { return 1; }

std::optional<double> AccountSafety::heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) {
    return kRowHeight;
}

ui::TableViewCellPtr AccountSafety::cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath&) {
    if (auto cell = table.dequeueReusableCellWithIdentifier(kCellIdentifier)) return cell;
    auto cell = ui::TableViewCell::create(ui::TableViewCellStyle::Default, kCellIdentifier);
    cell->setSelectionStyle(ui::CellSelectionStyle::None);
    cell->setBackgroundColor(ui::Color::whiteColor());
    auto label = ui::Label::create(ui::Rect(20, 0, 200, kRowHeight));
    label->setName("rowTitle");
    label->setText(kRowTitle);
    label->setBackgroundColor(ui::Color::clearColor());
    cell->contentView()->addSubview(label);
    cell->contentView()->addSubview(
        KTGeneralControl::createImageView(ui::Rect(kit::screenWidth() - 26, 15, 16, 16), "User_arrow_blue.png"));
    auto line = KTGeneralControl::createImageView(ui::Rect(0, 44.5, kit::screenWidth(), 0.5), "");
    line->setName("bottomLine");
    line->setBackgroundColor(ui::Color::grey255(204));
    cell->contentView()->addSubview(line);
    return cell;
}

void AccountSafety::didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) {
    table.deselectRowAtIndexPath(ip, ui::Animated::Yes);
    if (ip.row != 0) return;
    if (auto navigation = navigationController()) {
        navigation->pushViewController(ChangeLoginPassWord::init(), ui::Animated::Yes);
    }
}

// ---- leaving and the error panel ----

void AccountSafety::back() {
    if (auto navigation = navigationController()) navigation->popViewControllerAnimated(ui::Animated::Yes);
}

void AccountSafety::backToMainUI() { errorPanel_.fadeOut(); }
