/*
 * Shows chosen fields of one record as a table, a caption and a value per row. The opener's title,
 * header, keys and record are only stored at first; viewDidLoad then builds the title bar and the
 * table, loads the captions and fills in the title. After that the table pulls its content through
 * the data source and delegate methods, which read the stored members at the time of the call. The
 * key at a row's index drives both lookups, the caption in the key-name dictionary and the value
 * in the record. New data set after loading needs another showDetailInfo to appear.
 */
#include "app/utilities/electricity/screens/GridInfoDetailViewController.h"

#include "app/kit/frame/BaseScreenBuilders.h"
#include "app/kit/frame/FrameMetrics.h"
#include "app/utilities/electricity/models/ElectricityModels.h"
#include "app/utilities/electricity/screens/ElectrictyBaseViewController.h"
#include "platform/base/Format.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/PropertyList.h"
#include "platform/sdk/analytics/AppAnalytics.h"
#include "platform/ui/image/Image.h"
#include "platform/ui/views/Button.h"
#include "platform/ui/views/ImageView.h"
#include "platform/ui/views/Label.h"

std::shared_ptr<EGInfoDetailTableViewCell> EGInfoDetailTableViewCell::create() {
    return adopt(new EGInfoDetailTableViewCell());
}

// Lays the row out for a 320-point width: the caption runs from 15 to 165, and the right-aligned
// value from 165 to 305, which leaves the same 15-point margin on both sides.
void EGInfoDetailTableViewCell::didCreate() {
    ui::TableViewCell::didCreate();
    setReuseIdentifier(kReuseIdentifier);
    setFrame({0, 0, 320, kRowHeight});
    keyLabel_ = ui::Label::create({15, 0, 150, kRowHeight});
    keyLabel_->setName("keyLabel");
    keyLabel_->setFont(ui::Font::systemFontOfSize(15));
    keyLabel_->setTextColor(ui::Color::rgb255(102, 102, 102));
    valueLabel_ = ui::Label::create({165, 0, 140, kRowHeight});
    valueLabel_->setName("valueLabel");
    valueLabel_->setFont(ui::Font::systemFontOfSize(15));
    valueLabel_->setTextColor(ui::Color::rgb255(51, 51, 51));
    valueLabel_->setTextAlignment(ui::TextAlignment::Right);
    contentView()->addSubview(keyLabel_);
    contentView()->addSubview(valueLabel_);
    // This half-point line at y 43.5 ends exactly at the row's 44-point edge. It is the divider
    // between rows, since viewDidLoad turns the table's own separators off.
    auto line = ui::View::create({0, kRowHeight - 0.5, 320, 0.5});
    line->setBackgroundColor(ui::Color::rgb255(214, 214, 214));
    contentView()->addSubview(line);
}

std::shared_ptr<GridInfoDetailViewController> GridInfoDetailViewController::create() {
    // The protected constructor rules out std::make_shared, so the object is made with new inside
    // the class.
    return std::shared_ptr<GridInfoDetailViewController>(new GridInfoDetailViewController());
}

// Touches no view: the four setters only store their values, because the labels and the table do
// not exist until viewDidLoad.
std::shared_ptr<GridInfoDetailViewController> GridInfoDetailViewController::createFor(
    std::shared_ptr<ModelObject> record, std::string title, std::string header, std::vector<std::string> keys) {
    auto detail = create();
    detail->setChannelTitle(std::move(title));
    detail->setHeaderTitle(std::move(header));
    detail->setDetailKeys(std::move(keys));
    detail->setDetailKeyValue(std::move(record));
    return detail;
}

void GridInfoDetailViewController::viewDidLoad() {
    ui::ViewController::viewDidLoad();
    kit::sizeViewToScreen(*this);
    view()->setBackgroundColor(ui::Color::rgb255(248, 248, 248));
    // Read after sizeViewToScreen, so the table fills what the 64-point bar leaves: a height of
    // 480 gives a table 416 high.
    const double height = view()->bounds().size.height;
    ElectricityTitleBar bar = addElectricityTitleBar(*view(), {87, 25, 147, 34});
    headBg_ = bar.background;
    channelTitleLabel_ = bar.title;
    backBtn_ = bar.back;
    backBtn_->addTarget(sharedFromThis<GridInfoDetailViewController>(), &GridInfoDetailViewController::backBtnSelect,
                        ui::ControlEvent::TouchUpInside);
    auto self = sharedFromThis<GridInfoDetailViewController>();
    detailTableView_ = ui::TableView::create({0, 64, 320, height - 64});
    detailTableView_->setName("detailTableView");
    detailTableView_->setSeparatorStyle(ui::SeparatorStyle::None);
    // The screen owns the table, so the table gets weak references back; strong ones would form a
    // cycle and keep both alive.
    detailTableView_->setDataSource(std::weak_ptr<ui::TableViewDataSource>(self));
    detailTableView_->setDelegate(std::weak_ptr<ui::TableViewDelegate>(self));
    view()->addSubview(detailTableView_);
    // Captions are loaded before showDetailInfo reloads the table, and both calls come last
    // because showDetailInfo uses the title label and the table without a null check.
    loadKeyNames();
    showDetailInfo();
}

// A missing bundle, a missing file and unreadable contents all end as an empty dictionary, so the
// rows still appear with their values and just lack captions.
void GridInfoDetailViewController::loadKeyNames() {
    const auto bundle = fnd::Bundle::mainBundle();
    const auto path = bundle ? bundle->pathForResource(kKeyNameTable, "plist") : std::nullopt;
    detailKeyName_ = path ? fnd::dictionaryWithContentsOfFile(*path).value_or(base::Dictionary()) : base::Dictionary();
}

void GridInfoDetailViewController::showDetailInfo() {
    channelTitleLabel_->setText(channelTitle_);
    detailTableView_->reloadData();
    // The exact title text decides whether the note is added; with another title the work ends at
    // the reload.
    if (channelTitle_ != kArrearsTitle) return;
    auto footer = ui::View::create({0, 0, 320, 120});
    auto note = ui::Label::create({20, 10, 280, 100});
    note->setName("arrearsNote");
    note->setNumberOfLines(0);
    note->setBackgroundColor(ui::Color::clearColor());
    note->setText(kArrearsNote);
    footer->addSubview(note);
    detailTableView_->setTableFooterView(footer);
}

// The number 3 becomes "3.00" and 12.5 becomes "12.50", while the text "12.5" is returned
// unchanged. A value that is neither number nor string gives an empty text.
std::string GridInfoDetailViewController::valueText(const ModelObject& record, const std::string& key) {
    const base::Value value = electricityFieldValue(record, key);
    if (value.isNumber()) return base::format("%.2f", value.doubleValue());
    const std::string* text = value.asString();
    return text ? *text : std::string();
}

ui::TableViewCellPtr GridInfoDetailViewController::cellForRowAtIndexPath(ui::TableView& table,
                                                                         const ui::IndexPath& ip) {
    // The cast gives null both when no cell waits for reuse and when the waiting one is of another
    // type, as the plain fallback below can be; either way a new row is loaded.
    auto cell = std::dynamic_pointer_cast<EGInfoDetailTableViewCell>(
        table.dequeueReusableCellWithIdentifier(EGInfoDetailTableViewCell::kReuseIdentifier));
    if (!cell) {
        cell = loadRowFromInterfaceFile<EGInfoDetailTableViewCell>();
        // If the row cannot be loaded, a plain cell without texts stands in.
        if (!cell) {
            return ui::TableViewCell::create(ui::TableViewCellStyle::Default,
                                             EGInfoDetailTableViewCell::kReuseIdentifier);
        }
        cell->setSelectionStyle(ui::CellSelectionStyle::None);
    }
    const auto row = static_cast<std::size_t>(ip.row);
    // The cast to an unsigned type turns a negative row into a huge number, so this one comparison
    // covers both ends of the range.
    if (row >= detailKeys_.size()) return cell;
    const std::string& key = detailKeys_[row];
    const std::string* caption = detailKeyName_.findString(key);
    // Both labels are written even when there is nothing to show; a reused cell would otherwise
    // keep the texts of the row it served before.
    cell->keyLabel()->setText(caption ? *caption : std::string());
    cell->valueLabel()->setText(detailKeyValue_ ? valueText(*detailKeyValue_, key) : std::string());
    return cell;
}

std::optional<double> GridInfoDetailViewController::heightForHeaderInSection(ui::TableView&, long) {
    return kElectricityHeaderHeight;
}

std::shared_ptr<ui::View> GridInfoDetailViewController::viewForHeaderInSection(ui::TableView&, long) {
    return electricityHeaderView(headerTitle_);
}

void GridInfoDetailViewController::viewWillAppear(bool animated) {
    ui::ViewController::viewWillAppear(animated);
    // Begin and end must carry the same page name, so both use kClassName.
    sdk::AppAnalytics::beginLogPageView(kClassName);
}

void GridInfoDetailViewController::viewDidDisappear(bool animated) {
    ui::ViewController::viewDidDisappear(animated);
    sdk::AppAnalytics::endLogPageView(kClassName);
}

void GridInfoDetailViewController::backBtnSelect() { closeElectricityScreen(*this); }
