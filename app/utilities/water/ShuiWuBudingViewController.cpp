/*
 * Shows the signed-in user's bound water accounts and lets the user pick or unbind one.
 * viewDidLoad either builds an empty table at once or sends a request whose reply ends in
 * accountsReplied, which builds the table or a notice. The table methods all work on dataArray_,
 * where the row number is the index. A pick goes to the delegate before the screen closes, and a
 * deletion changes the server and the local array independently.
 */
#include "app/utilities/water/ShuiWuBudingViewController.h"

#include "app/kit/frame/FrameMetrics.h"
#include "app/requests/NewPublicNetWorkClass.h"
#include "app/util/Utility.h"
#include "app/utilities/UtilitiesUser.h"
#include "app/utilities/WeatherModels.h"
#include "app/utilities/water/ShuiWuGetDataClass.h"
#include "app/utilities/water/WaterLook.h"
#include "platform/ui/table/TableViewCell.h"
#include "platform/ui/views/Button.h"
#include "platform/ui/views/Label.h"

std::shared_ptr<ShuiWuBudingViewController> ShuiWuBudingViewController::create() {
    return std::shared_ptr<ShuiWuBudingViewController>(new ShuiWuBudingViewController());
}

void ShuiWuBudingViewController::viewDidLoad() {
    ui::ViewController::viewDidLoad();
    iosVerFloat_ = kit::statusBarOffset();
    view()->setBackgroundColor(water_look::background());
    auto back = water_look::addDetailBar(*view(), iosVerFloat_, std::string("我的绑定"));
    back->addTarget(sharedFromThis<ShuiWuBudingViewController>(), &ShuiWuBudingViewController::backButtonPressed,
                    ui::ControlEvent::TouchUpInside);

    const std::string key = UtilitiesUser::key();
    if (!UtilitiesUser::isSignedIn(key)) {
        // dataArray_ is still empty here, so the table reports no rows.
        createTable();
        return;
    }
    // The screen is handed over as a weak pointer, so this argument does not keep a closed screen
    // alive. The request itself captures only a copy of the key and touches no member.
    water_look::request(
        std::weak_ptr<ShuiWuBudingViewController>(sharedFromThis<ShuiWuBudingViewController>()),
        [key] { return NewPublicNetWorkClass().getShuiWuBudingData(Utility::signedUserBody(key)); },
        [](ShuiWuBudingViewController& self, const std::optional<base::Value>& reply) { self.accountsReplied(reply); });
}

void ShuiWuBudingViewController::accountsReplied(const std::optional<base::Value>& reply) {
    // A reply that is not accepted leaves just the bar on screen, with neither table nor notice.
    if (!isAcceptedWeatherReply(reply)) return;
    const base::Array* accounts = reply->findArray("data");
    // A missing "data", or one that is not an array, counts as no accounts and leads to the notice
    // below.
    dataArray_ = accounts ? *accounts : base::Array{};
    if (!dataArray_.empty()) {
        createTable();
        return;
    }
    noticeLabel_ = water_look::label(0, kNoticeTop, kit::screenWidth(), 30,
                                     kNoAccountsNotice, ui::Font::systemFontOfSize(20));
    noticeLabel_->setTextColor(ui::Color::redColor());
    noticeLabel_->setTextAlignment(ui::TextAlignment::Center);
    view()->addSubview(noticeLabel_);
}

// Runs after dataArray_ has its final content, since nothing here reloads the table later. The
// table takes the height left under the bar: a top of 64 in a view 568 high leaves 504.
void ShuiWuBudingViewController::createTable() {
    const double top = iosVerFloat_ + kit::kBarHeight;
    myTableView_ = ui::TableView::create({0, top, kit::screenWidth(), view()->bounds().size.height - top},
                                         ui::TableViewStyle::Grouped);
    myTableView_->setName("waterAccounts");
    myTableView_->setBackgroundColor(ui::Color::clearColor());
    myTableView_->setBackgroundView(nullptr);
    myTableView_->setSeparatorColor(ui::Color::grayColor());
    auto self = sharedFromThis<ShuiWuBudingViewController>();
    // This controller owns the table, so the table gets weak pointers back; strong ones would form
    // a cycle.
    myTableView_->setDataSource(std::weak_ptr<ui::TableViewDataSource>(self));
    myTableView_->setDelegate(std::weak_ptr<ui::TableViewDelegate>(self));
    view()->addSubview(myTableView_);
}

// Reads the account for the unbinding request through stringValue, whereas shownAccountAt goes
// through plainText for display. A row out of range gives an empty text.
std::string ShuiWuBudingViewController::accountAt(long row) const {
    if (row < 0 || static_cast<std::size_t>(row) >= dataArray_.size()) return {};
    return dataArray_[static_cast<std::size_t>(row)].get("account").stringValue();
}

// The account as it is shown and handed to the binding screen's field:
// only a text counts.
std::string ShuiWuBudingViewController::shownAccountAt(long row) const {
    if (row < 0 || static_cast<std::size_t>(row) >= dataArray_.size()) return {};
    return water_look::plainText(dataArray_[static_cast<std::size_t>(row)], "account");
}

ui::TableViewCellPtr ShuiWuBudingViewController::cellForRowAtIndexPath(ui::TableView&, const ui::IndexPath& ip) {
    // A new cell for each call, so no text or style from another row can carry over.
    auto cell = ui::TableViewCell::create();
    cell->setSelectionStyle(ui::CellSelectionStyle::Gray);
    cell->textLabel()->setText(shownAccountAt(ip.row));
    return cell;
}

void ShuiWuBudingViewController::didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) {
    table.deselectRowAtIndexPath(ip, ui::Animated::Yes);
    const std::string account = shownAccountAt(ip.row);
    // The delegate is held weakly; if it is gone, the tap still closes the list.
    if (auto delegate = delegate_.lock()) delegate->ChangetextField(account);
    dismissViewControllerAnimated(ui::Animated::Yes);
}

void ShuiWuBudingViewController::commitEditingStyle(ui::TableView& table, ui::CellEditingStyle style,
                                                    const ui::IndexPath& ip) {
    // The upper bound matters for the erase below, which is undefined past the last element: with
    // three accounts row 2 is accepted and row 3 is refused.
    if (style != ui::CellEditingStyle::Delete || ip.row < 0 || static_cast<std::size_t>(ip.row) >= dataArray_.size()) {
        return;
    }
    const std::string key = UtilitiesUser::key();
    if (UtilitiesUser::isSignedIn(key)) {
        // Copied out before the erase, because afterwards the same row number means the next
        // account or none.
        const std::string account = accountAt(ip.row);
        // The thread holds copies of the key and the account and no pointer to the screen, so the
        // screen may close while the request runs. The result is dropped, and the row goes without
        // waiting for it.
        rt::Thread::detach([key, account] {
            base::Dictionary body = Utility::signedUserBody(key);
            body.set("account", account);
            NewPublicNetWorkClass().deleteShuiWuBudingData(body);
        });
    }
    // Runs signed in or not. The array must shrink before the reload, because the table takes its
    // row count from it.
    dataArray_.erase(dataArray_.begin() + ip.row);
    table.reloadData();
}

void ShuiWuBudingViewController::backButtonPressed(ui::Button&) { dismissViewControllerAnimated(ui::Animated::Yes); }
