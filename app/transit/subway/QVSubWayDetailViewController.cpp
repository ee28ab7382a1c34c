/*
 * Shows one subway line: its name in the navigation bar, its terminals and hours above the table,
 * and a row for each station. The controller hands itself to the table for both roles and answers
 * its questions from `model_`. The title and header texts are read once, while the view loads, so
 * the model has to be filled in before that; the rows are read each time the table asks for a
 * cell.
 */
#include "app/transit/subway/QVSubWayDetailViewController.h"

#include "app/kit/frame/FrameMetrics.h"
#include "app/transit/subway/QVSubWayDetailTableViewCell.h"
#include "platform/base/Format.h"
#include "platform/ui/views/Label.h"

namespace {

std::shared_ptr<ui::Label> headerLabel(const char* name, const ui::Rect& frame, double size, const ui::Color& colour,
                                       std::string text) {
    auto label = ui::Label::create(frame);
    label->setName(name);
    label->setFont(ui::Font::systemFontOfSize(size));
    label->setTextColor(colour);
    label->setText(std::move(text));
    return label;
}

}  // namespace

std::shared_ptr<QVSubWayDetailViewController> QVSubWayDetailViewController::create() {
    return std::shared_ptr<QVSubWayDetailViewController>(new QVSubWayDetailViewController());
}

void QVSubWayDetailViewController::viewDidLoad() {
    // Comes first because initNav() dereferences the left button, which must exist by then.
    BaseOfDravinViewController::viewDidLoad();
    initNav();
    createCauseDetailV();
}

void QVSubWayDetailViewController::initNav() {
    // Back pops (tag 0).
    transit::showBackButton(*leftButton_, 0);
    titleLabel_->setText(model_.linename);
    titleLabel_->setTextColor(ui::Color::whiteColor());
    currentNavView_->setBackgroundColor(transit::kModuleBlue);
}

// The stations' table with the line's header.
void QVSubWayDetailViewController::createCauseDetailV() {
    // Needs a shared_ptr that already owns the controller, which create() provides; it could not
    // be called from the constructor.
    auto self = sharedFromThis<QVSubWayDetailViewController>();
    subWayT_ = transit::makeStopTable(ios7Hight_, self, self);
    subWayT_->setTableHeaderView(createTableHeader());
    view()->addSubview(subWayT_);
}

// The white band covers 60 of the header's 70 points, so a grey strip of 10 separates it from the
// first station.
std::shared_ptr<ui::View> QVSubWayDetailViewController::createTableHeader() const {
    const double width = kit::screenWidth();
    auto header = ui::View::create(ui::Rect(0, 0, width, 70));
    header->setName("lineHeader");
    header->setBackgroundColor(ui::Color::grey255(242));
    auto band = ui::View::create(ui::Rect(0, 0, width, 60));
    band->setBackgroundColor(ui::Color::whiteColor());
    header->addSubview(band);
    auto terminals = headerLabel("terminals", ui::Rect(10, 15, width, 15), 15, ui::Color::grey255(51),
                                 base::format("首站：%@——末站：%@", model_.startsite, model_.endsite));
    band->addSubview(terminals);
    // Placed from the label above: 15 + 15 + 10 puts it at y 40, and its height of 10 leaves 10
    // points to the band's lower edge.
    band->addSubview(headerLabel("times", ui::Rect(10, terminals->frame().maxY() + 10, 200, 10), 13,
                                 ui::Color::grey255(102),
                                 base::format("%@--%@", model_.starttime, model_.endtime)));
    return header;
}

long QVSubWayDetailViewController::numberOfRowsInSection(ui::TableView&, long) {
    return static_cast<long>(model_.lists.size());
}

ui::TableViewCellPtr QVSubWayDetailViewController::cellForRowAtIndexPath(ui::TableView& table,
                                                                          const ui::IndexPath& ip) {
    // Null when the table has no cell to give back. A returned cell still carries another
    // station's texts, so both are set again below.
    auto cell = std::dynamic_pointer_cast<QVSubWayDetailTableViewCell>(
        table.dequeueReusableCellWithIdentifier(QVSubWayDetailTableViewCell::kReuseIdentifier));
    if (!cell) cell = QVSubWayDetailTableViewCell::create();
    cell->setSelectionStyle(ui::CellSelectionStyle::None);
    // The row is not checked against the list; it stays in range because numberOfRowsInSection()
    // reports that same list's size.
    const auto row = static_cast<std::size_t>(ip.row);
    cell->subWayLabel()->setText(model_.lists[row].name);
    cell->dataL()->setText(model_.lists[row].orders);
    cell->drawConnectorsForRow(row);
    return cell;
}

// The line's header is the table's own header view, so the section takes no height and has no
// view.
std::optional<double> QVSubWayDetailViewController::heightForHeaderInSection(ui::TableView&, long) { return 0; }

std::shared_ptr<ui::View> QVSubWayDetailViewController::viewForHeaderInSection(ui::TableView&, long) {
    return nullptr;
}

// A tap leads nowhere; the row is just deselected again.
void QVSubWayDetailViewController::didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) {
    table.deselectRowAtIndexPath(ip, ui::Animated::Yes);
}
