/*
 * Builds a list of switches over the topic file and writes each tap straight back to it.
 * viewDidLoad fills the row titles and reads the stored dictionary; a cell derives its switch from
 * that copy, and a tap goes through showLogistic to traffic_settings and, once written, into the
 * copy. A row number, a switch's tag and a dictionary key are the same code, so reordering the
 * titles would change what the stored entries mean.
 */
#include "app/traffic/more/SittingTopicViewController.h"

#include "app/kit/frame/BackByTag.h"
#include "app/kit/frame/FrameMetrics.h"
#include "app/traffic/more/TrafficSettingFiles.h"
#include "platform/base/Format.h"
#include "platform/sdk/analytics/AppAnalytics.h"
#include "platform/ui/image/Image.h"
#include "platform/ui/table/TableViewCell.h"

namespace {

constexpr double kTopicRowHeight = 50;
constexpr double kTopicHeaderHeight = 20;
constexpr double kTopicFooterHeight = 1;

}  // namespace

// The constructor is protected, so std::make_shared cannot reach it. The object has to be shared,
// as viewDidLoad and the cells call sharedFromThis.
std::shared_ptr<SittingTopicViewController> SittingTopicViewController::create() {
    return std::shared_ptr<SittingTopicViewController>(new SittingTopicViewController());
}

void SittingTopicViewController::viewDidLoad() {
    BaseOfBelvoViewController::viewDidLoad();
    styleHouseBar(kTitle, kit::BackTag::Pop);

    // Row r is topic code r; row 0 bears the filter's own title.
    arr_ = {kTitle, "畅通", "事故", "拥堵", "管制", "施工", "障碍", "预警"};

    // The same two heights set the list's top and are taken off its height, so that its bottom
    // edge meets the view's.
    const double top = ios7Hight_ + kit::kBarHeight;
    listTable_ = ui::TableView::create(
        ui::Rect(0, top, kit::screenWidth(), view()->bounds().size.height - kit::kBarHeight - ios7Hight_),
        ui::TableViewStyle::Grouped);
    listTable_->setName("topicTable");
    listTable_->setBackgroundView(nullptr);
    listTable_->setSeparatorStyle(ui::SeparatorStyle::SingleLine);
    auto self = sharedFromThis<SittingTopicViewController>();
    listTable_->setDataSource(std::weak_ptr<ui::TableViewDataSource>(self));
    listTable_->setDelegate(std::weak_ptr<ui::TableViewDelegate>(self));
    view()->addSubview(listTable_);

    thePath_ = traffic_settings::topicFilePath();
    // This also creates a missing file before a switch can be used, which matters because
    // setTopicShown refuses to write when there is no file to read.
    norvektDic_ = traffic_settings::loadOrCreateTopics();
}

void SittingTopicViewController::viewDidAppear(bool animated) {
    BaseOfBelvoViewController::viewDidAppear(animated);
    sdk::AppAnalytics::beginLogPageView(className());
}

void SittingTopicViewController::viewDidDisappear(bool animated) {
    BaseOfBelvoViewController::viewDidDisappear(animated);
    sdk::AppAnalytics::endLogPageView(className());
}

long SittingTopicViewController::numberOfRowsInSection(ui::TableView&, long) {
    return static_cast<long>(arr_.size());
}

ui::TableViewCellPtr SittingTopicViewController::cellForRowAtIndexPath(ui::TableView&, const ui::IndexPath& indexPath) {
    const long row = indexPath.row;
    auto cell = ui::TableViewCell::create(ui::TableViewCellStyle::Default, "topicRow");
    cell->setSelectionStyle(ui::CellSelectionStyle::None);
    cell->textLabel()->setText(arr_[static_cast<std::size_t>(row)]);

    auto toggle = ui::Button::create(ui::Rect(kit::screenWidth() - 60, 10, 50, 30));
    toggle->setName("topicSwitch");
    toggle->setBackgroundImage(ui::Image::imageNamed("switchDudeOn.png"), ui::ControlState::Normal);
    toggle->setBackgroundImage(ui::Image::imageNamed("switchDude.png"), ui::ControlState::Selected);
    toggle->setTag(row);
    // A code the file does not hold counts as shown.
    const std::string* stored = norvektDic_.findString(base::format("%ld", row));
    // Selected means filtered out: "0" gives a selected switch with the Selected image, while "1"
    // gives the Normal one.
    toggle->setSelected(stored && *stored == "0");
    toggle->addTarget(sharedFromThis<SittingTopicViewController>(), &SittingTopicViewController::showLogistic,
                      ui::ControlEvent::TouchUpInside);
    cell->contentView()->addSubview(toggle);
    btnArr_.push_back(toggle);
    return cell;
}

// The switch flips first and the new state is stored: a shown topic becomes selected, so shown is
// false and "0" is written; the next tap writes "1".
void SittingTopicViewController::showLogistic(ui::Button& sender) {
    sender.setSelected(!sender.isSelected());
    const bool shown = !sender.isSelected();
    if (traffic_settings::setTopicShown(sender.tag(), shown)) {
        // The copy follows only a successful write, so a cell built later shows what the file
        // holds.
        norvektDic_.set(base::format("%ld", sender.tag()), shown ? "1" : "0");
    }
}

std::optional<double> SittingTopicViewController::heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) {
    return kTopicRowHeight;
}

std::optional<double> SittingTopicViewController::heightForHeaderInSection(ui::TableView&, long) {
    return kTopicHeaderHeight;
}

std::optional<double> SittingTopicViewController::heightForFooterInSection(ui::TableView&, long) {
    return kTopicFooterHeight;
}
