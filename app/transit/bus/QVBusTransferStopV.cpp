/*
 * Builds a search block above the inherited table and fills that table from one of two vectors,
 * chosen by busSelectModel_. While the flag is true the rows are tips that ignore taps; once the
 * search button clears it, the rows stand for dataArry_ and a tap hands its line to result_. Row
 * count, cell, height and tap handler read the same flag, so a change to it or to the vector on
 * show needs a reloadData. Nothing in the class sets the flag back to true.
 */
#include "app/transit/bus/QVBusTransferStopV.h"

#include "app/kit/frame/FrameMetrics.h"
#include "app/transit/bus/QVBusSearchCells.h"
#include "app/transit/bus/QVBusSearchPanes.h"
#include "app/transit/bus/TransitDetailLayout.h"
#include "platform/ui/image/Image.h"
#include "platform/ui/views/Button.h"
#include "platform/ui/views/ImageView.h"

namespace {

constexpr double kBlockWidth = 50;
// Two 42-point fields and their 10-point gap: 42 + 10 + 42 = 94, so the picture block and the
// button end level with the lower field.
constexpr double kBlockHeight = 94;

}  // namespace

QVBusTransferStopV::QVBusTransferStopV(const ui::Rect& frame)
    : KTBaseRefreshView(frame), tipArry_(transit::searchTips(transit::kLineFirstTip)) {}

std::shared_ptr<QVBusTransferStopV> QVBusTransferStopV::initWithFrame(const ui::Rect& frame) {
    return adopt(new QVBusTransferStopV(frame));
}

std::shared_ptr<QVBusTransferStopV> QVBusTransferStopV::create(const ui::Rect& frame) { return initWithFrame(frame); }

// sharedFromThis needs an owning shared_ptr, which does not exist while the constructor runs, so
// the views are built here.
void QVBusTransferStopV::didCreate() {
    KTBaseRefreshView::didCreate();
    createSearchView();
}

std::shared_ptr<ui::TextField> QVBusTransferStopV::placeField(const ui::Rect& frame, const char* placeholder,
                                                              long tag) {
    auto field = ui::TextField::create(frame);
    field->setPlaceholder(placeholder);
    field->setTag(tag);
    field->setFont(ui::Font::systemFontOfSize(18));
    field->setBackgroundColor(ui::Color::whiteColor());
    field->layer().setCornerRadius(2);
    // An empty 5-point view keeps the text off the field's left edge.
    field->setLeftView(ui::View::create(ui::Rect(0, 0, 5, frame.size.height)));
    field->setLeftViewMode(ui::TextFieldViewMode::Always);
    // Weak, because the pane owns the field and a strong pointer back would form a cycle.
    field->setDelegate(std::weak_ptr<ui::TextFieldDelegate>(sharedFromThis<QVBusTransferStopV>()));
    return field;
}

void QVBusTransferStopV::createSearchView() {
    const double width = kit::screenWidth();
    auto block = ui::View::create(ui::Rect(10, 10, kBlockWidth, kBlockHeight));
    block->setName("busBlock");
    block->setBackgroundColor(ui::Color::whiteColor());
    auto bus = ui::ImageView::create(ui::Rect(13, 31, 23, 32));
    bus->setImage(ui::Image::imageNamed("bus"));
    block->addSubview(bus);
    addSubview(block);

    // On a 320-point screen the field runs from 70 to 254 and the button from 262 to 312, so 136
    // covers the block, the button and the gaps.
    const ui::Rect startFrame(block->frame().maxX() + 10, 10, width - 136, 42);
    startPosiztionT_ = placeField(startFrame, "当前地址", kStartFieldTag);
    startPosiztionT_->setName("startPosiztionT");
    addSubview(startPosiztionT_);
    endPosiztionT_ = placeField(ui::Rect(startFrame.origin.x, startFrame.maxY() + 10, startFrame.size.width,
                                         startFrame.size.height),
                                "目的地", kEndFieldTag);
    endPosiztionT_->setName("endPosiztionT");
    addSubview(endPosiztionT_);

    searchButton_ = ui::Button::create(ui::Rect(width - 58, 10, kBlockWidth, kBlockHeight));
    searchButton_->setName("searchButton");
    searchButton_->setTitle("搜索", ui::ControlState::Normal);
    searchButton_->setTitleColor(transit::kModuleBlue, ui::ControlState::Normal);
    searchButton_->layer().setBorderWidth(0.5);
    searchButton_->layer().setBorderColor(ui::Color::whiteColor());
    auto glass = ui::ImageView::create(ui::Rect(16, 27, 18, 18));
    glass->setImage(ui::Image::imageNamed("bus_search"));
    searchButton_->addSubview(glass);
    searchButton_->addTarget(sharedFromThis<QVBusTransferStopV>(), &QVBusTransferStopV::hideTextFKeyBoard,
                             ui::ControlEvent::TouchUpInside);
    addSubview(searchButton_);

    // The table moves down to the block's foot (10 + 94 = 104) and loses the same height, so a
    // table that began at 0 keeps its bottom edge.
    const double top = block->frame().maxY();
    auto tableFrame = baseTable()->frame();
    tableFrame.origin.y = top;
    tableFrame.size.height -= top;
    baseTable()->setFrame(tableFrame);
}

void QVBusTransferStopV::hideTextFKeyBoard() {
    startPosiztionT_->resignFirstResponder();
    endPosiztionT_->resignFirstResponder();
    // Must change before the reload, whose callbacks read it.
    busSelectModel_ = false;
    baseTable()->reloadData();
}

long QVBusTransferStopV::numberOfRowsInSection(ui::TableView&, long) {
    return static_cast<long>(busSelectModel_ ? tipArry_.size() : dataArry_.size());
}

ui::TableViewCellPtr QVBusTransferStopV::cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) {
    if (!busSelectModel_) {
        auto cell = table.dequeueReusableCellWithIdentifier(QVStopTableViewCell::kReuseIdentifier);
        return cell ? cell : QVStopTableViewCell::create();
    }
    // The cast gives null for an empty queue and for a cell of another type alike, so one test
    // covers both.
    auto cell = std::dynamic_pointer_cast<QVBusLineTipTableViewCell>(
        table.dequeueReusableCellWithIdentifier(QVBusLineTipTableViewCell::kReuseIdentifier));
    if (!cell) cell = QVBusLineTipTableViewCell::create();
    cell->setCellContent(tipArry_[static_cast<std::size_t>(ip.row)]);
    return cell;
}

std::optional<double> QVBusTransferStopV::heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath& ip) {
    if (!busSelectModel_) return QVStopTableViewCell::kRowHeight;
    return QVBusLineTipTableViewCell::heightForTip(tipArry_[static_cast<std::size_t>(ip.row)]);
}

void QVBusTransferStopV::didSelectRowAtIndexPath(ui::TableView&, const ui::IndexPath& ip) {
    if (busSelectModel_) return;
    // An empty std::function would throw when called, hence the test. The handler gets a reference
    // into dataArry_, which dies if it resizes that vector.
    if (result_) result_(dataArry_[static_cast<std::size_t>(ip.row)]);
}
