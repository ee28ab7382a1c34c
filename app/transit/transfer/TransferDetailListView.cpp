/*
 * Shows a plan's steps as a table and decides from each instruction's wording how a row looks and
 * whether it opens a line. chang is the one classifier: the icon, the grey highlight, the red line
 * name and the tap all depend on it, so a row that highlights is also the kind that may open. The
 * table and its start and end rows are built once in didCreate from the shared search record; the
 * steps arrive later through reloadDetailListTableView. A tap passes through isCanRouteSteps
 * before it reaches the delegate.
 */
#include "app/transit/transfer/TransferDetailListView.h"

#include <array>

#include "app/transit/map/POI.h"
#include "app/transit/map/PublicBusSearchRecord.h"
#include "app/transit/transfer/NewTransferSearchView.h"
#include "platform/ui/image/Image.h"
#include "platform/ui/views/ImageView.h"
#include "platform/ui/views/Label.h"

namespace {

constexpr double kTableWidth = 320;
constexpr double kEndRowHeight = 50;
// The icon covers 12 to 37 down the 50-point row. The joining lines are cut to the space above and
// below it, so a change here means changing their frames too.
const ui::Rect kIconFrame(10, 12, 25, 25);
const ui::Rect kTextFrame(45, 5, 255, 40);

const ui::Color kStepsGrey = ui::Color::grey255(238);

bool contains(const std::string& text, const char* part) { return text.find(part) != std::string::npos; }

// The instruction is shown as it is, so only a text counts; a value of another kind shows nothing.
std::string stepInstruction(const base::Value& step) {
    const std::string* text = step.get("stepInstruction").asString();
    return text ? *text : std::string();
}

std::shared_ptr<ui::ImageView> stepPicture(const char* name, const ui::Rect& frame) {
    auto picture = ui::ImageView::create(frame);
    picture->setName(name);
    return picture;
}

// Serves the step rows and the end rows alike; the two-line limit is for steps, and endRow lowers
// it to one.
std::shared_ptr<ui::Label> stepText(const char* name) {
    auto label = ui::Label::create(kTextFrame);
    label->setName(name);
    label->setTextColor(ui::Color::blackColor());
    label->setFont(ui::Font::systemFontOfSize(15));
    label->setNumberOfLines(2);
    return label;
}

// The start or end row: its icon, the thin line towards the steps and the
// place's name.
std::shared_ptr<ui::View> endRow(const char* name, const char* icon, const ui::Rect& lineFrame,
                                 const std::shared_ptr<POI>& place) {
    auto row = ui::View::create(ui::Rect(0, 0, kTableWidth, kEndRowHeight));
    row->setName(name);
    auto picture = stepPicture("iconImage", kIconFrame);
    picture->setImage(ui::Image::imageNamed(icon));
    row->addSubview(picture);
    auto line = stepPicture("lineImage", lineFrame);
    line->setImage(ui::Image::imageNamed("Bus_detailLineS.png"));
    row->addSubview(line);
    // The place's name on one line; only the step rows wrap to two.
    auto label = stepText("placeLabel");
    label->setNumberOfLines(1);
    // A missing place or a place without a name leaves the label empty, but the row keeps its icon
    // and line.
    label->setText(place && place->name ? *place->name : std::string());
    row->addSubview(label);
    return row;
}

}  // namespace

// The order of the tests decides the result. Walking wins even when the text also mentions a ride,
// and the subway and special buses must come before the plain bus because their texts contain "乘坐"
// too. So "乘坐地铁1号线" is Subway, "乘坐快线2号" is SpecialBus, "乘坐12路" is Bus, and an empty text is Other.
TransferStepKind chang(const std::string& instruction) {
    // Each entry includes "乘坐", so the word counts only directly after it: "乘坐12路夜班" remains an
    // ordinary bus.
    static constexpr std::array<const char*, 4> kSpecialBuses = {"乘坐便捷班车", "乘坐快线", "乘坐游", "乘坐夜"};
    if (contains(instruction, "步行")) return TransferStepKind::Walk;
    if (!contains(instruction, "乘坐")) return TransferStepKind::Other;
    if (contains(instruction, "乘坐地铁")) return TransferStepKind::Subway;
    for (const char* special : kSpecialBuses) {
        if (contains(instruction, special)) return TransferStepKind::SpecialBus;
    }
    return TransferStepKind::Bus;
}

const char* transferStepIcon(TransferStepKind kind) {
    switch (kind) {
        case TransferStepKind::Walk: return "Bus_ThransferWolk.png";
        case TransferStepKind::Other: return "BusIcon_bus_defalut.png";
        case TransferStepKind::Subway: return "BusIcon_subway_pressed.png";
        // Both bus kinds share a picture; what sets them apart is that only an ordinary bus
        // highlights, shows red and opens its line.
        case TransferStepKind::SpecialBus:
        case TransferStepKind::Bus: return "Bus_ThransferBus.png";
    }
    // Reached only by a value outside the enumerators, as the switch returns for each named kind.
    return "BusIcon_bus_defalut.png";
}

std::optional<std::string> isCanRouteSteps(const std::string& instruction) {
    if (chang(instruction) != TransferStepKind::Bus) return std::nullopt;
    return NewTransferSearchView::getStepRouteName(instruction);
}

// ---- the step row ----

TransStepsTableViewCell::TransStepsTableViewCell()
    : ui::TableViewCell(ui::TableViewCellStyle::Default, kReuseIdentifier) {}

std::shared_ptr<TransStepsTableViewCell> TransStepsTableViewCell::create() {
    return adopt(new TransStepsTableViewCell());
}

void TransStepsTableViewCell::didCreate() {
    ui::TableViewCell::didCreate();
    // The list's grey shows between the icons' joining lines.
    setBackgroundColor(ui::Color::clearColor());
    iconMarkImage_ = stepPicture("iconMarkImage", kIconFrame);
    contentView()->addSubview(iconMarkImage_);
    contentLabel_ = stepText("contentLabel");
    contentView()->addSubview(contentLabel_);
    // The two pieces run from 0 to 12.5 and from 37 to 50, so the lower piece of one row meets the
    // upper piece of the next and the icons look strung together.
    for (const ui::Rect& frame : {ui::Rect(22, 0, 2, 12.5), ui::Rect(22, 37, 2, 13)}) {
        auto line = stepPicture("lineImage", frame);
        line->setImage(ui::Image::imageNamed("Bus_detailLineS.png"));
        contentView()->addSubview(line);
    }
}

// Runs for new and reused cells alike, so each path sets the icon, the selection style and the
// text anew.
void TransStepsTableViewCell::showStep(const std::string& instruction) {
    const TransferStepKind kind = chang(instruction);
    iconMarkImage_->setImage(ui::Image::imageNamed(transferStepIcon(kind)));
    setSelectionStyle(kind == TransferStepKind::Bus ? ui::CellSelectionStyle::Gray : ui::CellSelectionStyle::None);
    // The range is looked up only for an ordinary bus; when none is found the step falls through
    // to plain text but keeps its grey highlight.
    const auto lineRange = kind == TransferStepKind::Bus ? NewTransferSearchView::getStepRouteRange(instruction)
                                                         : std::nullopt;
    if (!lineRange) {
        // Cleared before the plain text is set, so that a reused cell does not keep the red line
        // name of its earlier step.
        contentLabel_->setAttributedText(std::nullopt);
        contentLabel_->setText(instruction);
        return;
    }
    // The attributed text brings its own font and colour, so these repeat the values from stepText
    // to keep bus rows looking like the others.
    ui::TextAttributes plain;
    plain.foregroundColor = ui::Color::blackColor();
    plain.font = ui::Font::systemFontOfSize(15);
    ui::AttributedString text(instruction, plain);
    text.addForegroundColor(ui::Color::redColor(), lineRange->location, lineRange->length);
    contentLabel_->setAttributedText(std::move(text));
}

// ---- the list ----

std::shared_ptr<TransferDetailListView> TransferDetailListView::initWithFrame(const ui::Rect& frame) {
    return adopt(new TransferDetailListView(frame));
}

// The start and end rows read the search record here only; reloading the steps later does not
// refresh their names.
void TransferDetailListView::didCreate() {
    ui::View::didCreate();
    setName("listView");
    setBackgroundColor(kStepsGrey);
    transferTable_ = ui::TableView::create(ui::Rect(0, 0, kTableWidth, bounds().size.height), ui::TableViewStyle::Plain);
    transferTable_->setName("transferTable");
    transferTable_->setBackgroundColor(ui::Color::clearColor());
    transferTable_->setSeparatorColor(ui::Color::clearColor());
    transferTable_->setShowsVerticalScrollIndicator(false);
    transferTable_->setShowsHorizontalScrollIndicator(false);
    const auto& record = PublicBusSearchRecord::getInstance();
    headerView_ = endRow("headerView", "Bus_ThransferFrom.png", ui::Rect(22, 37, 2, 13), record.startSearchB);
    footerView_ = endRow("footerView", "Bus_ThransferEnd.png", ui::Rect(22, 0, 2, 12), record.endSearchB);
    transferTable_->setTableHeaderView(headerView_);
    transferTable_->setTableFooterView(footerView_);
    // This view owns the table, so the table gets only weak pointers back; strong ones would keep
    // both alive in a cycle.
    auto self = sharedFromThis<TransferDetailListView>();
    transferTable_->setDataSource(std::weak_ptr<ui::TableViewDataSource>(self));
    transferTable_->setDelegate(std::weak_ptr<ui::TableViewDelegate>(self));
    addSubview(transferTable_);
}

void TransferDetailListView::reloadDetailListTableView(base::Array steps) {
    // Replaced before the reload, because the table's callbacks read stepsArray_ for the row count
    // and the cells.
    stepsArray_ = std::move(steps);
    transferTable_->reloadData();
}

long TransferDetailListView::numberOfRowsInSection(ui::TableView&, long) {
    return static_cast<long>(stepsArray_.size());
}

// Indexes stepsArray_ without a range check and relies on numberOfRowsInSection reporting that
// array's size.
ui::TableViewCellPtr TransferDetailListView::cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) {
    auto cell = std::dynamic_pointer_cast<TransStepsTableViewCell>(
        table.dequeueReusableCellWithIdentifier(TransStepsTableViewCell::kReuseIdentifier));
    if (!cell) cell = TransStepsTableViewCell::create();
    cell->showStep(stepInstruction(stepsArray_[static_cast<std::size_t>(ip.row)]));
    return cell;
}

void TransferDetailListView::didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) {
    // Deselected before the check, so the highlight goes away even when the step opens nothing.
    table.deselectRowAtIndexPath(ip, ui::Animated::Yes);
    const auto line = isCanRouteSteps(stepInstruction(stepsArray_[static_cast<std::size_t>(ip.row)]));
    if (!line) return;
    // The delegate is held weakly; once it is gone a tap has no further effect.
    if (auto delegate = delegate_.lock()) delegate->pushRouteViewController(*line);
}
