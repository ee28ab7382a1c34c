/*
 * Shows two account queries as tables: the months in arrears, and the payments followed by a fixed
 * list of ways to pay. Both screens take the same path: loading the view sets a request object and
 * starts a search, the search puts the account number into the parameters, and the base class runs
 * the request, keeps the records in gridDateArray and reloads the table. The table callbacks read
 * that array afresh, so sections, rows and taps follow the last outcome. A tapped record goes to a
 * detail screen together with a list of keys.
 */
#include "app/utilities/electricity/screens/ElectricityRecordScreens.h"

#include <utility>

#include "app/utilities/electricity/models/ElectricityModels.h"
#include "app/utilities/electricity/requests/ElectricityRequests.h"
#include "app/utilities/electricity/screens/ElectrictyBaseViewCell.h"
#include "app/utilities/electricity/screens/GridInfoDetailViewController.h"
#include "platform/base/Format.h"
#include "platform/base/Text.h"

namespace {

constexpr const char* kAmountHeader = "电费单位（元）";
// "yyyy年MM月" is the first eight characters of "yyyy年MM月dd日".
constexpr std::size_t kMonthLength = 8;

// Each entry needs a "-" between name and description, since the payments table splits it there
// and sets neither label without one. The static list is built on the first call and shared after
// that.
const std::vector<std::string>& waysOfPaying() {
    static const std::vector<std::string> ways = {
        "银行代扣-客户可带好电费缴费卡，至代收电费的银行网点填写代扣协议，可由银行进行自动代扣电费",
        "电话银行交费-客户可拨打代收电费的银行的电话银行号码，根据语音提示，进行电费交费",
        "支付宝交费-客户可至供电公司授权的第三方网络支付平台（如支付宝等），根据网页提示，进行电费交费",
        "网银交费-客户可至代收电费银行的网上银行，根据网银页面提示，进行电费交费",
        "供电或银行的自助交费机-客户可至供电公司或代收电费银行的自助交费终端，根据屏幕提示，进行电费交费",
        "现金交费-客户可至供电公司营业厅或代收电费银行的现金收费网点交费",
        "电费充值卡交费-客户可至供电公司或授权的代理单位购买电费充值卡，按充值卡背面的提示，进行电费充值交费"};
    return ways;
}

template <class Model>
std::shared_ptr<Model> recordAt(const HttpModelObject::Models& rows, long row) {
    // The sign is tested first, since a negative row cast to size_t would become a huge index. A
    // null result means a row outside the list or a record of another class.
    if (row < 0 || static_cast<std::size_t>(row) >= rows.size()) return nullptr;
    return std::dynamic_pointer_cast<Model>(rows[static_cast<std::size_t>(row)]);
}

std::shared_ptr<GridInfoDetailViewController> detailOf(std::shared_ptr<ModelObject> record, const char* title,
                                                       std::vector<std::string> keys) {
    return GridInfoDetailViewController::createFor(std::move(record), title, kAmountHeader, std::move(keys));
}

// The query of an account: nothing without its number.
bool setAccountQuery(ElectrictyBaseViewController& screen, const std::optional<std::string>& number) {
    // On false the old parameters stay as they were and the caller must not search. Only an absent
    // number stops the query; a present but empty one is passed on.
    if (!number) return false;
    screen.setParams(base::Dictionary{{"user_id", *number}});
    return true;
}

}  // namespace

std::string electricityRowMonth(const std::string& date) {
    // For example, "2014-03-05" converts to "2014年03月05日" and is cut to "2014年03月".
    const auto converted = ElectrictyBaseViewController::changeTimeFormatWithTime(date);
    if (!converted) return {};
    return base::text::substringToIndex(*converted, kMonthLength);
}

// ---- arrears ----

std::shared_ptr<QianfeiMingxiViewController> QianfeiMingxiViewController::initWithNibName(const std::string& nibName) {
    return std::shared_ptr<QianfeiMingxiViewController>(
        new QianfeiMingxiViewController(isTallScreen() ? layoutFor(kClassName) : nibName));
}

QianfeiMingxiViewController::QianfeiMingxiViewController(std::string nibName)
    : ElectrictyBaseViewController(std::move(nibName)) {}

void QianfeiMingxiViewController::viewDidLoad() {
    // The base call comes first because it builds the table and spinner that the search uses. The
    // request must be set before the search, which does nothing without one.
    ElectrictyBaseViewController::viewDidLoad();
    setHttpModelObject(ElectricityArrearList::create());
    searchBtnSelect();
}

void QianfeiMingxiViewController::searchBtnSelect(ui::Button*) {
    // The parameters are rebuilt from userNumber on each search, so a number set after loading
    // counts from the next search on.
    if (setAccountQuery(*this, userNumber())) ElectrictyBaseViewController::searchBtnSelect();
}

long QianfeiMingxiViewController::numberOfSectionsInTableView(ui::TableView&) {
    // With no records there is no section, so the header does not stand above an empty table.
    return gridDateArray().empty() ? 0 : 1;
}

long QianfeiMingxiViewController::numberOfRowsInSection(ui::TableView&, long) {
    return static_cast<long>(gridDateArray().size());
}

std::optional<std::string> QianfeiMingxiViewController::titleForHeaderInSection(ui::TableView&, long) {
    return std::string(kSectionHeader);
}

std::optional<double> QianfeiMingxiViewController::heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) {
    return ElectrictyBaseViewCell::kRowHeight;
}

ui::TableViewCellPtr QianfeiMingxiViewController::cellForRowAtIndexPath(ui::TableView& table,
                                                                        const ui::IndexPath& ip) {
    auto cell = queryRow<ElectrictyBaseViewCell>(table);
    if (!cell) {
        // A bare cell stands in when the interface file yields no row, so the table still gets a
        // cell.
        return ui::TableViewCell::create(ui::TableViewCellStyle::Default, ElectrictyBaseViewCell::kReuseIdentifier);
    }
    if (auto arrear = recordAt<ElectricityArrearModel>(gridDateArray(), ip.row)) {
        // A time of "2014-03-05" shows as "2014年03月："; one that cannot be read leaves the colon
        // alone.
        cell->timeLabel()->setText(base::format("%@：", electricityRowMonth(arrear->time)));
        cell->valueLabel()->setText(base::format("%.2f", arrear->owe_sum()));
    }
    return cell;
}

void QianfeiMingxiViewController::didSelectRowAtIndexPath(ui::TableView&, const ui::IndexPath& ip) {
    auto arrear = recordAt<ElectricityArrearModel>(gridDateArray(), ip.row);
    if (!arrear) return;
    openFromRow(detailOf(arrear, GridInfoDetailViewController::kArrearsTitle, {"fee_need", "owe_damage", "owe_sum"}));
}

// ---- payments ----

std::shared_ptr<JiaofeiJiluViewController> JiaofeiJiluViewController::initWithNibName(const std::string& nibName) {
    return std::shared_ptr<JiaofeiJiluViewController>(
        new JiaofeiJiluViewController(isTallScreen() ? layoutFor(kClassName) : nibName));
}

JiaofeiJiluViewController::JiaofeiJiluViewController(std::string nibName)
    : ElectrictyBaseViewController(std::move(nibName)) {}

void JiaofeiJiluViewController::viewDidLoad() {
    ElectrictyBaseViewController::viewDidLoad();
    setHttpModelObject(ElectricityPayRecordList::create());
    // Filled before the search, so that the second section has its rows when a reply reloads the
    // table.
    payTypeArray_ = waysOfPaying();
    searchBtnSelect();
}

void JiaofeiJiluViewController::searchBtnSelect(ui::Button*) {
    if (setAccountQuery(*this, userNumber())) ElectrictyBaseViewController::searchBtnSelect();
}

// The ways of paying depend on the payments: an empty or failed query hides both sections.
long JiaofeiJiluViewController::numberOfSectionsInTableView(ui::TableView&) { return gridDateArray().empty() ? 0 : 2; }

long JiaofeiJiluViewController::numberOfRowsInSection(ui::TableView&, long section) {
    return static_cast<long>(section == 0 ? gridDateArray().size() : payTypeArray_.size());
}

std::optional<std::string> JiaofeiJiluViewController::titleForHeaderInSection(ui::TableView&, long section) {
    return std::string(section == 0 ? kPaymentsHeader : kWaysHeader);
}

std::optional<double> JiaofeiJiluViewController::heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath& ip) {
    return ip.section == 0 ? ElectrictyBaseViewCell::kRowHeight : QianfeiTableViewCell::kRowHeight;
}

ui::TableViewCellPtr JiaofeiJiluViewController::cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) {
    if (ip.section == 0) {
        auto cell = queryRow<ElectrictyBaseViewCell>(table);
        if (!cell) {
            return ui::TableViewCell::create(ui::TableViewCellStyle::Default, ElectrictyBaseViewCell::kReuseIdentifier);
        }
        if (auto payment = recordAt<ElectricityPayRecordModel>(gridDateArray(), ip.row)) {
            cell->timeLabel()->setText(electricityRowMonth(payment->time));
            cell->valueLabel()->setText(base::format("%.2f", payment->fee_all));
        }
        return cell;
    }
    auto cell = queryRow<QianfeiTableViewCell>(table);
    if (!cell) {
        return ui::TableViewCell::create(ui::TableViewCellStyle::Default, QianfeiTableViewCell::kReuseIdentifier);
    }
    if (ip.row >= 0 && static_cast<std::size_t>(ip.row) < payTypeArray_.size()) {
        const std::string& way = payTypeArray_[static_cast<std::size_t>(ip.row)];
        // The name before the first "-", its description after it.
        const auto dash = way.find('-');
        if (dash != std::string::npos) {
            cell->timeLabel()->setText(way.substr(0, dash));
            const auto rest = way.find('-', dash + 1);
            // The length stops the description before a second "-": in "a-b-c" dash is 1 and rest
            // is 3, so one character, "b", is taken. Without a second dash, as in the entries of
            // waysOfPaying, npos takes everything to the end.
            cell->valueLabel()->setText(way.substr(dash + 1, rest == std::string::npos ? rest : rest - dash - 1));
        }
    }
    return cell;
}

void JiaofeiJiluViewController::didSelectRowAtIndexPath(ui::TableView&, const ui::IndexPath& ip) {
    // Rows of the second section do nothing, and a payment opens only while an embedding screen is
    // alive, unlike an arrears row, which can open from its own screen.
    if (ip.section != 0 || !delegate()) return;
    auto payment = recordAt<ElectricityPayRecordModel>(gridDateArray(), ip.row);
    if (!payment) return;
    openFromRow(detailOf(payment, JiaofeiJiluViewController::kTitle, {"fee", "fee_punishment", "fee_all", "pay_type"}));
}
