/*
 * The screen shows the violations of one reply as a table with a section per record. Loading the
 * view builds the plate band and the table, then turns the reply into records and reloads; without
 * records a notice is added. A tap on a section header flips the expand flag of its record and
 * reloads the table, which then asks again how many rows each section has. The record list is thus
 * the one state behind the row counts, headers, heights and cells.
 */
#include "app/traffic/violation/QVIIIegalDetailViewController.h"

#include "app/kit/frame/FrameMetrics.h"
#include "app/network/NullSafe.h"
#include "app/traffic/violation/QVIIIegalTableViewCell.h"
#include "app/traffic/violation/ViolationLabel.h"
#include "app/util/Util.h"
#include "platform/base/Guard.h"
#include "platform/sdk/analytics/AppAnalytics.h"
#include "platform/ui/image/Image.h"
#include "platform/ui/views/Button.h"
#include "platform/ui/views/ImageView.h"
#include "platform/ui/views/Label.h"

namespace {

// The table's height: the screen less the bar, the band and the status bar.
constexpr double kTableHeightLess = 114;

std::shared_ptr<ui::View> hairline(const ui::Rect& frame) {
    auto line = ui::View::create(frame);
    line->setName("line");
    line->setBackgroundColor(violationGrey(204));
    return line;
}

}  // namespace

// The screen must be owned by a shared pointer, because it later hands out shared and weak
// pointers to itself.
std::shared_ptr<QVIIIegalDetailViewController> QVIIIegalDetailViewController::create() {
    return std::shared_ptr<QVIIIegalDetailViewController>(new QVIIIegalDetailViewController());
}

// The order matters: the header step also creates the table, which the parsing step reloads. The
// reply and the plate have to be set before this runs, as they are read here to fill the view.
void QVIIIegalDetailViewController::viewDidLoad() {
    BaseOfDravinViewController::viewDidLoad();
    view()->setBackgroundColor(violationGrey(235));
    initNav();
    createHeaderV();
    parseData();
}

void QVIIIegalDetailViewController::viewWillAppear(bool animated) {
    BaseOfDravinViewController::viewWillAppear(animated);
    // This is paired with the end call in viewWillDisappear(); both must pass the same page name.
    sdk::AppAnalytics::beginLogPageView(className());
}

void QVIIIegalDetailViewController::viewWillDisappear(bool animated) {
    BaseOfDravinViewController::viewWillDisappear(animated);
    sdk::AppAnalytics::endLogPageView(className());
}

void QVIIIegalDetailViewController::initNav() {
    leftButton_->setHidden(false);
    titleLabel_->setText(kTitle);
    titleLabel_->setTextColor(ui::Color::whiteColor());
    navBackView_->setImage(Util::createImageWithColor(ui::Color::rgb255(88, 120, 201)));
}

void QVIIIegalDetailViewController::createHeaderV() {
    const double width = view()->bounds().size.width;
    // The band starts below the status bar offset and the navigation bar, and the table follows
    // directly under the band.
    const double top = ios7Hight_ + kit::kBarHeight;
    auto band = ui::View::create(ui::Rect(0, top, width, kBandHeight));
    band->setName("plateBand");
    band->setBackgroundColor(ui::Color::whiteColor());
    band->addSubview(violationLabel("plateLabel", ui::Rect(0, 0, width, kBandHeight), violationGrey(51),
                                    ui::TextAlignment::Center, cityInfoStr_));
    // Starting half a point above the bottom edge with a height of 0.5, the line ends flush with
    // the band and stays inside it.
    band->addSubview(hairline(ui::Rect(0, kBandHeight - 0.5, width, 0.5)));
    view()->addSubview(band);
    createIIIegalT(top + kBandHeight);
}

// The height subtracts a fixed 114 while the top is passed in. The table reaches exactly to the
// screen's bottom only when that top is 114 too, so a change to the bar or band height needs the
// constant changed with it.
void QVIIIegalDetailViewController::createIIIegalT(double top) {
    IIIegalDetailT_ = ui::TableView::create(
        ui::Rect(0, top, view()->bounds().size.width, kit::screenHeight() - kTableHeightLess));
    IIIegalDetailT_->setName("IIIegalDetailT");
    // The record list is still empty at this point, so the table would be told of zero sections
    // until parseData() fills it.
    IIIegalDetailT_->setDataSource(sharedFromThis<QVIIIegalDetailViewController>());
    IIIegalDetailT_->setDelegate(sharedFromThis<QVIIIegalDetailViewController>());
    view()->addSubview(IIIegalDetailT_);
}

void QVIIIegalDetailViewController::parseData() {
    // A null reply or one without a list gives no records, which leads to the notice below and not
    // to an error.
    dataArry_ = violationRecords(dic_);
    IIIegalDetailT_->reloadData();
    if (!dataArry_.empty()) return;
    const ui::Size size = view()->bounds().size;
    // The notice is centred by its height of 15: in a view 568 high it starts at 276.5. Nothing
    // takes it away again, so a second run without records would add another one.
    view()->addSubview(violationLabel("emptyLabel", ui::Rect(0, (size.height - 15) / 2, size.width, 15),
                                      violationGrey(153), ui::TextAlignment::Center, kNoViolations));
}

void QVIIIegalDetailViewController::showOrHide(ui::Control& sender) {
    // The tag is turned back into a section number, the reverse of what viewForHeaderInSection()
    // does. A tag outside the current records is ignored instead of being used as an index.
    const long section = sender.tag() - kFirstHeaderTag;
    if (section < 0 || section >= static_cast<long>(dataArry_.size())) return;
    // The flag lives in the record, not in a view, so it survives the reload that follows. Other
    // sections keep their state, and several can be open at once.
    dataArry_[static_cast<std::size_t>(section)]->toggle();
    IIIegalDetailT_->reloadData();
}

long QVIIIegalDetailViewController::numberOfSectionsInTableView(ui::TableView&) {
    return static_cast<long>(dataArry_.size());
}

long QVIIIegalDetailViewController::numberOfRowsInSection(ui::TableView&, long section) {
    // The index is not checked; it relies on the table asking only for sections counted by
    // numberOfSectionsInTableView().
    return dataArry_[static_cast<std::size_t>(section)]->isExpanded() ? 1 : 0;
}

ui::TableViewCellPtr QVIIIegalDetailViewController::cellForRowAtIndexPath(ui::TableView& table,
                                                                          const ui::IndexPath& ip) {
    auto cell = std::dynamic_pointer_cast<QVIIIegalTableViewCell>(
        table.dequeueReusableCellWithIdentifier(QVIIIegalTableViewCell::kReuseIdentifier));
    if (!cell) cell = QVIIIegalTableViewCell::create();
    // A reused cell may still show another record, so the content is set for reused and new cells
    // alike. The plate comes from the reply's top level, not from the text shown in the band.
    cell->setCellContent(*dataArry_[static_cast<std::size_t>(ip.section)], stringObjectForKey(dic_, "hphm"));
    return cell;
}

std::optional<double> QVIIIegalDetailViewController::heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath& ip) {
    // The height is worked out from the record alone, before a cell exists. It must be taken from
    // the same record that fills the cell, since long content makes the row taller.
    return QVIIIegalTableViewCell::heightForRecord(*dataArry_[static_cast<std::size_t>(ip.section)]);
}

std::optional<double> QVIIIegalDetailViewController::heightForHeaderInSection(ui::TableView&, long) {
    // The header view is built with this same height, so the two have to change together.
    return kHeaderHeight;
}

std::optional<double> QVIIIegalDetailViewController::heightForFooterInSection(ui::TableView&, long) { return 0.0; }

std::shared_ptr<ui::View> QVIIIegalDetailViewController::viewForHeaderInSection(ui::TableView&, long section) {
    const auto& record = *dataArry_[static_cast<std::size_t>(section)];
    const double width = view()->bounds().size.width;
    auto header = ui::View::create(ui::Rect(0, 0, width, kHeaderHeight));
    header->setName("sectionHeader");
    header->setBackgroundColor(ui::Color::whiteColor());
    header->addSubview(hairline(ui::Rect(0, kHeaderHeight - 0.5, width, 0.5)));
    // The three labels share the width without overlapping. At a width of 320 the date runs from
    // 10 to about 156.7, the points from there to about 213.3 and the state from there to 270,
    // which leaves 4 before the mark at 274.
    header->addSubview(violationLabel("dateLabel", ui::Rect(10, 15, width / 3 + 40, 15), violationGrey(51),
                                      ui::TextAlignment::Center, record.date));
    header->addSubview(violationLabel("pointsLabel", ui::Rect(width / 3 + 50, 15, width / 3 - 50, 15),
                                      violationGrey(51), ui::TextAlignment::Center, record.headerPointsText()));
    header->addSubview(violationLabel("stateLabel", ui::Rect(2 * width / 3, 15, width / 3 - 50, 15), violationGrey(51),
                                      ui::TextAlignment::Right, record.handlingText()));
    auto mark = ui::ImageView::create(ui::Rect(width - 46, 4, 36, 36));
    mark->setName("IIIegal");
    mark->setImage(ui::Image::imageNamed("IIIegal"));
    header->addSubview(mark);
    auto button = ui::Button::buttonWithType(ui::ButtonType::Custom);
    button->setName("showOrHide");
    // The button covers the whole header and is added last, above the labels and the mark, so a
    // tap anywhere on the header reaches it.
    button->setFrame(ui::Rect(0, 0, width, kHeaderHeight));
    button->setTag(kFirstHeaderTag + section);
    // The action holds the screen weakly. The screen owns the views and thereby this button, so a
    // strong pointer here would form a cycle and keep the screen alive.
    const std::weak_ptr<QVIIIegalDetailViewController> weak = sharedFromThis<QVIIIegalDetailViewController>();
    button->addAction("showOrHide",
                      base::guard(weak, [](QVIIIegalDetailViewController& self, ui::Control& sender,
                                           const ui::Event*) { self.showOrHide(sender); }),
                      ui::ControlEvent::TouchUpInside);
    header->addSubview(button);
    return header;
}

void QVIIIegalDetailViewController::didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) {
    // Tapping a detail row only clears its highlight; opening and closing is left to the header
    // button.
    table.deselectRowAtIndexPath(ip, ui::Animated::Yes);
}
