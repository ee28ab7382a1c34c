/*
 * Shows the companies of one utility as a table with a section per company. Loading the view
 * builds the bar and the table, then asks for the list; the subclasses for water, electricity and
 * gas each pass their engine request to sendListRequest. The reply comes back through listReplied,
 * where the subclass's sectionsFromReply turns records into a company name and caption and value
 * pairs. The table methods read only sections_, so a new kind of list needs just a request and a
 * mapping to rows.
 */
#include "app/utilities/screens/public/QVCompanyListViewController.h"

#include "app/kit/frame/BackByTag.h"
#include "app/kit/frame/FrameMetrics.h"
#include "app/kit/frame/KTGeneralControl.h"
#include "app/util/Util.h"
#include "app/utilities/screens/public/QVCauseDetailTableViewCell.h"
#include "platform/base/Guard.h"
#include "platform/ui/views/Label.h"

namespace {

// Keeps the reply's records and gives one section per record.
template <class Model, class Rows>
std::vector<QVCompanyListViewController::Section> keepAndSection(const base::Value* reply, std::vector<Model>& kept,
                                                                 Rows rows) {
    std::vector<QVCompanyListViewController::Section> sections;
    for (Model& model : modelsFromReplyData<Model>(reply)) {
        // The section copies what it needs from the record first; the move on the next line leaves
        // the record's strings unspecified, so the two steps must not be swapped.
        sections.push_back({model.company, rows(model)});
        kept.push_back(std::move(model));
    }
    return sections;
}

}  // namespace

std::shared_ptr<QVCompanyListViewController> QVCompanyListViewController::createForNoticeType(
    const std::string& noticeType) {
    // "1" is water and "3" electricity; every other value, an empty one included, opens the gas
    // list.
    if (noticeType == "1") return QVCauseDetailViewController::create();
    if (noticeType == "3") return QVWireViewController::create();
    return QVGSViewController::create();
}

void QVCompanyListViewController::viewDidLoad() {
    BaseOfDravinViewController::viewDidLoad();
    // The table has to be made before the request goes out, because the reply handler reloads it
    // without a null check.
    initNav();
    createCauseDetailV();
    loadList();
    // A view loaded again (after a memory warning) starts a list of its own
    // for the companies it has just asked for.
    clearDataArry();
    sections_.clear();
}

void QVCompanyListViewController::initNav() {
    leftButton_->setHidden(false);
    leftButton_->setTag(static_cast<long>(kit::BackTag::Pop));
    titleLabel_->setText(kTitle);
    titleLabel_->setTextColor(ui::Color::whiteColor());
    navBackView_->setImage(Util::createImageWithColor(kit::houseBlue()));
}

void QVCompanyListViewController::createCauseDetailV() {
    // The screen must already be owned by a shared_ptr, as the create functions ensure. The table
    // gets weak pointers to it, since the screen owns the table and strong ones would form a
    // cycle.
    auto self = sharedFromThis<QVCompanyListViewController>();
    const double top = ios7Hight_ + kit::kBarHeight;
    causeDetailT_ = KTGeneralControl::createTableView(
        {0, top, kit::screenWidth(), kit::screenHeight() - tableHeightAllowance()},
        std::weak_ptr<ui::TableViewDataSource>(self), std::weak_ptr<ui::TableViewDelegate>(self));
    causeDetailT_->setName("companies");
    view()->addSubview(causeDetailT_);
}

void QVCompanyListViewController::sendListRequest(EngineRequest request) {
    // The callback is tied to a weak pointer, so a request still under way does not by itself keep
    // a closed screen alive.
    std::weak_ptr<QVCompanyListViewController> weak = sharedFromThis<QVCompanyListViewController>();
    // Each load of the view lists the companies of its own request: a reply
    // to the request of a view since unloaded would add its companies a
    // second time to the list the new view shows.
    const unsigned load = ++listLoad_;
    (QVHTTPRequestEngine::getInstance().get()->*request)(
        base::guard(weak,
                    [load](QVCompanyListViewController& screen, const QVHTTPRequestOperation::Pointer&,
                           const QVHTTPRequestOperation::ResponseObject& reply) {
                        // If the view loads twice, listLoad_ is 2 and the first reply, which
                        // captured 1, is dropped here.
                        if (load != screen.listLoad_) return;
                        // A reply without a body is passed on as null. The pointer refers to the
                        // callback's own argument, so it must not be kept after the call.
                        screen.listReplied(reply ? &*reply : nullptr);
                    }),
        // A failure leaves the table empty under the title.
        nullptr);
}

void QVCompanyListViewController::listReplied(const base::Value* reply) {
    // Sections are appended, not replaced; viewDidLoad is what empties the list. The reload must
    // follow, so that the table's counts agree with sections_ again.
    for (Section& section : sectionsFromReply(reply)) sections_.push_back(std::move(section));
    causeDetailT_->reloadData();
}

long QVCompanyListViewController::numberOfRowsInSection(ui::TableView&, long section) {
    // The index is not checked: the section must be below sections_.size(), which holds while the
    // table is reloaded after each change.
    return static_cast<long>(sections_[static_cast<std::size_t>(section)].rows.size());
}

ui::TableViewCellPtr QVCompanyListViewController::cellForRowAtIndexPath(ui::TableView&, const ui::IndexPath& ip) {
    // A new cell is made for each request instead of being taken from a reuse queue, so no text
    // from another row can remain in it.
    auto cell = QVCauseDetailTableViewCell::create();
    const auto section = static_cast<std::size_t>(ip.section);
    const auto row = static_cast<std::size_t>(ip.row);
    cell->waterPriceLabel()->setText(sections_[section].rows[row].first);
    cell->waterContentLabel()->setText(sections_[section].rows[row].second);
    return cell;
}

std::shared_ptr<ui::View> QVCompanyListViewController::viewForHeaderInSection(ui::TableView&, long section) {
    const double width = kit::screenWidth();
    // Of the 50 points, the top 10 stay grey as a gap between companies and the white strip takes
    // the other 40; the line at 49.5 closes the bottom edge.
    auto header = ui::View::create({0, 0, width, 50});
    header->setBackgroundColor(ui::Color::rgb255(242, 242, 242));
    auto strip = ui::View::create({0, 10, width, 40});
    strip->setBackgroundColor(ui::Color::whiteColor());
    header->addSubview(strip);
    const double left = companyNameLeft();
    auto name = KTGeneralControl::createLabel({left, 0, width - left - 10, 40}, 15, 0, ui::Color::rgb255(51, 51, 51));
    name->setText(sections_[static_cast<std::size_t>(section)].company);
    strip->addSubview(name);
    auto line = ui::View::create({0, 49.5, width, 0.5});
    line->setBackgroundColor(ui::Color::rgb255(204, 204, 204));
    header->addSubview(line);
    return header;
}

void QVCompanyListViewController::didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) {
    // A tap opens nothing; the row is only deselected again.
    table.deselectRowAtIndexPath(ip, ui::Animated::Yes);
}

// ---- water ----

std::shared_ptr<QVCauseDetailViewController> QVCauseDetailViewController::create() {
    return std::shared_ptr<QVCauseDetailViewController>(new QVCauseDetailViewController());
}

void QVCauseDetailViewController::getWaterList() { sendListRequest(&QVHTTPRequestEngine::getWater); }

std::vector<QVCompanyListViewController::Section> QVCauseDetailViewController::sectionsFromReply(
    const base::Value* reply) {
    // Records are kept in dataArry_ in the same order as their sections. The pairs appear as rows
    // in the order written here, so each water company has three.
    return keepAndSection(reply, dataArry_, [](const QVWaterModel& water) {
        return std::vector<std::pair<std::string, std::string>>{
            {"实时水价:", water.price}, {"联系方式:", water.contact}, {"公司位置:", water.address}};
    });
}

// ---- electricity ----

std::shared_ptr<QVWireViewController> QVWireViewController::create() {
    return std::shared_ptr<QVWireViewController>(new QVWireViewController());
}

void QVWireViewController::getWireList() { sendListRequest(&QVHTTPRequestEngine::getWire); }

std::vector<QVCompanyListViewController::Section> QVWireViewController::sectionsFromReply(const base::Value* reply) {
    return keepAndSection(reply, dataArry_, [](const QVWireModel& wire) {
        // Electricity has a single row, whose value is the record's miaosu text.
        return std::vector<std::pair<std::string, std::string>>{{"电力价格:", wire.miaosu}};
    });
}

// ---- gas ----

std::shared_ptr<QVGSViewController> QVGSViewController::create() {
    return std::shared_ptr<QVGSViewController>(new QVGSViewController());
}

void QVGSViewController::getGasList() { sendListRequest(&QVHTTPRequestEngine::getGas); }

std::vector<QVCompanyListViewController::Section> QVGSViewController::sectionsFromReply(const base::Value* reply) {
    return keepAndSection(reply, dataArry_, [](const QVGasModel& gas) {
        return std::vector<std::pair<std::string, std::string>>{{"燃气价格:", gas.price}, {"服务热线:", gas.contact}};
    });
}
