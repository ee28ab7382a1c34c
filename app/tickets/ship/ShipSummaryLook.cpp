/*
 * Supplies the table, headers, footers and rows of an order summary, keeping no state between
 * calls. summaryTable registers the cell classes, and the two row functions dequeue from the table
 * they are given, so it should be one made by summaryTable. Footers depend on the section number
 * alone, while the row titles come in from the caller, shaped like the result of summaryTitles.
 */
#include "app/tickets/ship/ShipSummaryLook.h"

#include "app/kit/frame/KTGeneralControl.h"
#include "app/tickets/ship/QVCarInfoTableViewCell.h"
#include "app/tickets/ship/QVCarOderPayTableViewCell.h"
#include "app/tickets/ship/QVGeneralPassagerTableViewCell.h"
#include "app/tickets/ship/QVPassagerInfoTableViewCell.h"
#include "app/tickets/ship/ShipLook.h"

namespace ship {
namespace {

constexpr double kCollectionNoteHeight = 40;
constexpr double kSummaryGap = 10;
const ui::Color kSummaryNoteBlue = ui::Color::rgb255(88, 120, 201);
constexpr const char* kCollectionNote = "北港区开船前2小时、南港区开船前3小时取票";

}  // namespace

// The outer index is the section and the inner one the row, so [1][2] is "出发时间:"; reordering
// either moves titles to other rows. The inner spaces widen the shorter titles towards the
// four-character ones.
std::vector<std::vector<std::string>> summaryTitles() {
    return {{"订  单  号:", "订单日期:", "代  理  商:", "总      价:"},
            {"航      线:", "票      价:", "出发时间:"},
            {"车牌号"},
            {"姓名:", "身份证号:", "手机:"}};
}

std::shared_ptr<ui::TableView> summaryTable(const ui::Rect& frame, std::weak_ptr<ui::TableViewDataSource> dataSource,
                                            std::weak_ptr<ui::TableViewDelegate> delegate) {
    auto table = KTGeneralControl::createTableView(frame, std::move(dataSource), std::move(delegate));
    table->setName("carOrderPayT");
    // summaryTitleRow dequeues by this identifier and summaryCollectorRow by that of
    // QVGeneralPassagerTableViewCell, so both must be registered before the table asks for rows.
    table->registerClass(QVCarOderPayTableViewCell::kReuseIdentifier,
                         [](const std::string& identifier) {
                             return QVCarOderPayTableViewCell::initWithStyle(ui::TableViewCellStyle::Default, identifier);
                         });
    table->registerClass(QVPassagerInfoTableViewCell::kReuseIdentifier,
                         [](const std::string&) { return QVPassagerInfoTableViewCell::create(); });
    table->registerClass(QVGeneralPassagerTableViewCell::kReuseIdentifier,
                         [](const std::string&) { return QVGeneralPassagerTableViewCell::create(); });
    table->registerClass(QVCarInfoTableViewCell::kReuseIdentifier,
                         [](const std::string&) { return QVCarInfoTableViewCell::create(); });
    return table;
}

std::shared_ptr<ui::View> summaryHeader(double width, const std::string& title) {
    auto header = ui::View::create(ui::Rect(0, 0, width, kSummaryHeaderHeight));
    header->setBackgroundColor(ui::Color::whiteColor());
    header->addSubview(ticketLabel("sectionTitle", ui::Rect(15, 0, width - 30, kSummaryHeaderHeight), 15, 0,
                                   ui::Color::blackColor(), title));
    return header;
}

// summaryFooter takes its height from here too, so the view matches the height a delegate reports
// from this function: 40 for section 1, 10 for any other.
double summaryFooterHeight(long section) {
    return section == 1 ? kCollectionNoteHeight : kSummaryGap;
}

std::shared_ptr<ui::View> summaryFooter(double width, long section) {
    auto footer = ui::View::create(ui::Rect(0, 0, width, summaryFooterHeight(section)));
    if (section == 1) {
        // The label is 40 - 4 = 36 high from y = 2, which leaves 2 points free above and below.
        auto note = ticketLabel("collectionNote", ui::Rect(15, 2, width - 30, kCollectionNoteHeight - 4), 12, 0,
                                kSummaryNoteBlue, kCollectionNote);
        footer->setBackgroundColor(ui::Color::whiteColor());
        footer->addSubview(note);
    }
    return footer;
}

ui::TableViewCellPtr summaryTitleRow(ui::TableView& table, const ui::IndexPath& ip,
                                     const std::vector<std::vector<std::string>>& titles, const std::string* content) {
    auto cell = std::dynamic_pointer_cast<QVCarOderPayTableViewCell>(
        table.dequeueReusableCellWithIdentifier(QVCarOderPayTableViewCell::kReuseIdentifier, ip));
    // A cell of another class fails the cast, and the null is passed on to the caller.
    if (!cell) return cell;
    // The section must be a valid index into titles; only the row is checked.
    const auto& list = titles[static_cast<std::size_t>(ip.section)];
    const auto row = static_cast<std::size_t>(ip.row);
    // A row past the list, such as row 3 of a section with three titles, gets an empty title,
    // which also clears the text of a reused cell.
    cell->titleLabel()->setText(row < list.size() ? list[row] : std::string());
    // Null leaves the label to the caller; a reused cell still carries its earlier text then.
    if (content) cell->contentLabel()->setText(*content);
    return cell;
}

ui::TableViewCellPtr summaryCollectorRow(ui::TableView& table, const ui::IndexPath& ip,
                                         const std::shared_ptr<QVGetTicketPeopleModel>& collector) {
    auto cell = std::dynamic_pointer_cast<QVGeneralPassagerTableViewCell>(
        table.dequeueReusableCellWithIdentifier(QVGeneralPassagerTableViewCell::kReuseIdentifier, ip));
    if (!cell) return cell;
    if (collector) cell->setCellTicketContent(collector);
    // Hidden on each dequeue and after filling, so the marks are off whether the cell is new or
    // reused, with or without a collector.
    cell->circleImageV()->setHidden(true);
    cell->selectButton()->setHidden(true);
    return cell;
}

}  // namespace ship
