/*
 * Lists the electricity account numbers bound to the user, lets one be picked and lets rows be
 * deleted. viewDidLoad shows the rows stored on the device; only a signed-in user without stored
 * rows makes it ask the server, on a thread of its own. The reply returns to the main queue, is
 * stored through rememberServerBindings and is read back, so the table shows store rows on either
 * path. Picking a row hands its number to the delegate and closes the screen.
 */
#include "app/utilities/electricity/account/BudingViewController.h"

#include "app/kit/frame/FrameMetrics.h"
#include "app/requests/NewPublicNetWorkClass.h"
#include "app/util/Utility.h"
#include "app/utilities/ElectricGridAccountCache.h"
#include "app/utilities/UtilitiesUser.h"
#include "app/utilities/WeatherModels.h"
#include "platform/runloop/Dispatch.h"
#include "platform/runloop/Thread.h"
#include "platform/sdk/analytics/AppAnalytics.h"
#include "platform/ui/image/Image.h"
#include "platform/ui/table/TableViewCell.h"
#include "platform/ui/views/Button.h"
#include "platform/ui/views/ImageView.h"
#include "platform/ui/views/Label.h"

std::shared_ptr<BudingViewController> BudingViewController::create() {
    return std::shared_ptr<BudingViewController>(new BudingViewController());
}

void BudingViewController::viewDidLoad() {
    ui::ViewController::viewDidLoad();
    // Kept in a member because the table may be created only after the server's reply and needs
    // the same top then.
    offset_ = kit::statusBarOffset();
    const double width = kit::screenWidth();
    view()->setBackgroundColor(ui::Color::whiteColor());

    auto bar = ui::ImageView::create({0, 0, width, kit::kBarHeight + offset_});
    bar->setImage(ui::Image::imageNamed("Public_navDetail_Image.png"));
    view()->addSubview(bar);
    auto back = ui::Button::buttonWithType(ui::ButtonType::Custom);
    back->setName("backBtn");
    back->setFrame({0, offset_, 50, kit::kBarHeight});
    back->setImage(ui::Image::imageNamed("Public_navDetailBack_Image.png"), ui::ControlState::Normal);
    back->setImage(ui::Image::imageNamed("Public_navDetailBack_ImageON.png"), ui::ControlState::Highlighted);
    back->addTarget(sharedFromThis<BudingViewController>(), &BudingViewController::popView,
                    ui::ControlEvent::TouchUpInside);
    view()->addSubview(back);
    auto title = ui::Label::create({93, offset_ + 9, 123, 21});
    title->setText("我的绑定");
    title->setFont(ui::Font::boldSystemFontOfSize(18));
    title->setTextColor(ui::Color::rgb255(77, 188, 230));
    title->setTextAlignment(ui::TextAlignment::Center);
    title->setBackgroundColor(ui::Color::clearColor());
    view()->addSubview(title);

    const std::string key = UtilitiesUser::key();
    dataArray_ = ElectricGridAccountCache().queryuserHistoryMessage(key).value_or(base::Array{});
    // Stored rows are shown without asking the server. A signed-out user gets the table at once
    // even if it is empty, since the request needs a user id.
    if (!dataArray_.empty() || !UtilitiesUser::isSignedIn(key)) {
        createTable(kit::kBarHeight + offset_);
        return;
    }
    getElectrictyBudingWithData();
}

void BudingViewController::viewWillAppear(bool animated) {
    ui::ViewController::viewWillAppear(animated);
    sdk::AppAnalytics::beginLogPageView(kClassName);
}

void BudingViewController::viewDidDisappear(bool animated) {
    ui::ViewController::viewDidDisappear(animated);
    sdk::AppAnalytics::endLogPageView(kClassName);
}

void BudingViewController::createTable(double top) {
    // The table fills the view below the bar: with top 64 in a view 568 high it gets 504.
    myTableView_ = ui::TableView::create({0, top, kit::screenWidth(), view()->bounds().size.height - top},
                                         ui::TableViewStyle::Grouped);
    myTableView_->setName("myTableView");
    myTableView_->setBackgroundColor(ui::Color::clearColor());
    myTableView_->setBackgroundView(nullptr);
    myTableView_->setSeparatorColor(ui::Color::grayColor());
    auto self = sharedFromThis<BudingViewController>();
    // The screen owns the table through myTableView_, so the table gets weak pointers back; strong
    // ones would keep both alive in a cycle.
    myTableView_->setDataSource(std::weak_ptr<ui::TableViewDataSource>(self));
    myTableView_->setDelegate(std::weak_ptr<ui::TableViewDelegate>(self));
    view()->addSubview(myTableView_);
}

void BudingViewController::getElectrictyBudingWithData() {
    // The id is fixed when the request starts and then used for the request, the storing and the
    // reading back, so a change of user before the reply cannot file the numbers under another
    // key.
    fetchedUserId_ = UtilitiesUser::key();
    // The thread holds the screen weakly, so a slow request does not keep a closed screen alive.
    std::weak_ptr<BudingViewController> weak = sharedFromThis<BudingViewController>();
    rt::Thread::detach([weak, userId = fetchedUserId_] {
        auto reply = NewPublicNetWorkClass().getElectrictyBudingData(Utility::signedUserBody(userId));
        // Views may be changed only on the main thread, so the reply is handed over before
        // anything is shown.
        rt::DispatchQueue::main()->async([weak, userId, reply] {
            if (auto self = weak.lock()) {
                self->finishRequestElectrictyBudingData(reply);
                // finishRequestElectrictyBudingData stores the reply itself; without this return
                // it would be stored twice.
                return;
            }
            // The numbers belong to the user: a list closed meanwhile still
            // leaves them on the device.
            rememberServerBindings(userId, reply);
        });
    });
}

void BudingViewController::finishRequestElectrictyBudingData(const std::optional<base::Value>& reply) {
    const auto bindings = rememberServerBindings(fetchedUserId_, reply);
    // Without a result neither the table nor the notice is added. The notice is for a result that
    // holds no bindings.
    if (!bindings) return;
    dataArray_ = *bindings;
    if (dataArray_.empty()) {
        noticeLabel_ = ui::Label::create({0, 100, kit::screenWidth(), 40});
        noticeLabel_->setName("noBindings");
        noticeLabel_->setText(kNoBindingsNotice);
        noticeLabel_->setFont(ui::Font::systemFontOfSize(20));
        noticeLabel_->setTextColor(ui::Color::redColor());
        noticeLabel_->setTextAlignment(ui::TextAlignment::Center);
        noticeLabel_->setBackgroundColor(ui::Color::clearColor());
        view()->addSubview(noticeLabel_);
        return;
    }
    // The records are on the device now; the list shows the device's rows.
    dataArray_ = ElectricGridAccountCache().queryuserHistoryMessage(fetchedUserId_).value_or(base::Array{});
    createTable(kit::kBarHeight + offset_);
}

std::string BudingViewController::numberAt(long row) const {
    // A row outside the list gives the same empty text as a row without a number, so callers
    // cannot tell the two apart.
    if (row < 0 || static_cast<std::size_t>(row) >= dataArray_.size()) return {};
    // The store keeps accounts as texts; a row without one (a null) is no
    // number, never the text "<null>".
    const std::string* number = dataArray_[static_cast<std::size_t>(row)].findString("UserAccount");
    return number ? *number : std::string();
}

ui::TableViewCellPtr BudingViewController::cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) {
    auto cell = table.dequeueReusableCellWithIdentifier("Identifier");
    if (!cell) cell = ui::TableViewCell::create(ui::TableViewCellStyle::Default, "Identifier");
    cell->setSelectionStyle(ui::CellSelectionStyle::Gray);
    // A reused cell still carries the text of its earlier row, so the text is set each time, even
    // when it is empty.
    cell->textLabel()->setText(numberAt(ip.row));
    return cell;
}

void BudingViewController::didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) {
    table.deselectRowAtIndexPath(ip, ui::Animated::Yes);
    const std::string number = numberAt(ip.row);
    // If the delegate is already gone the choice is dropped, and the screen closes all the same. A
    // row without a number passes on an empty text.
    if (auto delegate = delegate_.lock()) delegate->ChangetextField(number);
    dismissViewControllerAnimated(ui::Animated::Yes);
}

void BudingViewController::commitEditingStyle(ui::TableView& table, ui::CellEditingStyle style,
                                              const ui::IndexPath& ip) {
    // The range check covers the index and the erase below, which both need an existing row.
    if (style != ui::CellEditingStyle::Delete || ip.row < 0 || static_cast<std::size_t>(ip.row) >= dataArray_.size()) {
        return;
    }
    const base::Value row = dataArray_[static_cast<std::size_t>(ip.row)];
    // This has to come before the erase, because numberAt reads dataArray_ by position: with three
    // rows, erasing row 1 first would send the number of the former row 2.
    if (UtilitiesUser::isSignedIn(UtilitiesUser::key())) deleteElectrictyBudingWithData(numberAt(ip.row));
    // The store finds the row by its pid, not by the account number, so another row with the same
    // number stays.
    ElectricGridAccountCache().deleteRow(row.get("pid").description());
    dataArray_.erase(dataArray_.begin() + ip.row);
    // The cells read dataArray_ by row, so the table is reloaded only once the entry is gone.
    table.reloadData();
}

void BudingViewController::deleteElectrictyBudingWithData(const std::string& number) {
    base::Dictionary body{{"account", number}};
    for (const auto& [name, value] : Utility::signedUserBody(UtilitiesUser::key())) body.set(name, value);
    // The closure owns the body and holds no pointer to the screen, so the request can outlast it.
    // Nothing reads the result: the row leaves the device without waiting for the server.
    rt::Thread::detach([body = std::move(body)] { NewPublicNetWorkClass().deleteElectrictyBudingData(body); });
}

// Going back tells the delegate nothing, unlike picking a row.
void BudingViewController::popView(ui::Button&) { dismissViewControllerAnimated(ui::Animated::Yes); }
