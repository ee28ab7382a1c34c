/*
 * Shows one outage notice as a table of three sections, each with a heading in row 0 and its value
 * in row 1. Everything comes from the record in datas_, which has to be set before the view loads:
 * viewDidLoad builds the header and the table and, as its last step, reveals and reloads the
 * table, while setting a record later reloads nothing. The cell and height methods branch on the
 * same sections, and the places' label and its row are both measured by placesTextSize, so the two
 * have to change together.
 */
#include "app/utilities/electricity/notices/PowerFailDatailViewController.h"

#include <algorithm>

#include "app/kit/frame/FrameMetrics.h"
#include "app/utilities/electricity/grid/DetailHeader.h"
#include "platform/base/Format.h"
#include "platform/sdk/analytics/AppAnalytics.h"
#include "platform/ui/image/Image.h"
#include "platform/ui/text/Font.h"
#include "platform/ui/text/TextMetrics.h"
#include "platform/ui/views/Button.h"
#include "platform/ui/views/ImageView.h"
#include "platform/ui/views/Label.h"

namespace {

// Indexed by section, so the order has to match the value rows in cellForRowAtIndexPath and their
// heights in heightForRowAtIndexPath.
constexpr const char* kDetailHeadings[] = {"停电区县", "停电开始结束时间", "停电区域"};

// A clear, black, left-aligned label of the detail rows.
std::shared_ptr<ui::Label> detailLabel(const ui::Rect& frame, const ui::Font& font, const std::string& text) {
    auto label = ui::Label::create(frame);
    label->setBackgroundColor(ui::Color::clearColor());
    label->setTextColor(ui::Color::blackColor());
    label->setTextAlignment(ui::TextAlignment::Left);
    label->setFont(font);
    label->setText(text);
    return label;
}

}  // namespace

std::shared_ptr<PowerFailDatailViewController> PowerFailDatailViewController::initWithNibName(std::string nibName) {
    // The constructor is private, which std::make_shared could not reach, hence the plain new.
    return std::shared_ptr<PowerFailDatailViewController>(new PowerFailDatailViewController(std::move(nibName)));
}

void PowerFailDatailViewController::viewDidLoad() {
    ui::ViewController::viewDidLoad();
    const ui::Size size = view()->bounds().size;
    view()->setBackgroundColor(ui::Color::rgb255(248, 248, 248));

    headBg_ = ui::ImageView::create({0, 0, size.width, kit::kBarHeight});
    headBg_->setName("headBg");
    headBg_->setImage(ui::Image::imageNamed("Public_navDetail_Image.png"));
    view()->addSubview(headBg_);
    navImage_ = ui::ImageView::create({0, 0, size.width, kit::kBarHeight});
    navImage_->setName("navImage");
    view()->addSubview(navImage_);

    backButton_ = ui::Button::buttonWithType(ui::ButtonType::Custom);
    backButton_->setName("backButton");
    backButton_->setFrame({0, 0, 50, kit::kBarHeight});
    backButton_->setImage(ui::Image::imageNamed("Public_navDetailBack_Image.png"), ui::ControlState::Normal);
    backButton_->setImage(ui::Image::imageNamed("Public_navDetailBack_ImageON.png"), ui::ControlState::Highlighted);
    backButton_->addTarget(sharedFromThis<PowerFailDatailViewController>(), &PowerFailDatailViewController::backClick,
                           ui::ControlEvent::TouchUpInside);
    view()->addSubview(backButton_);

    const double listTop = kit::kBarHeight;
    // The height gives up the status bar's offset as well as the header bar, because the content
    // is moved down by that offset below and the table's end would otherwise leave the screen.
    pfDatailTableview_ = ui::TableView::create(
        {0, listTop, size.width, size.height - kit::statusBarOffset() - listTop});
    pfDatailTableview_->setName("pfDatailTableview");
    pfDatailTableview_->setBackgroundView(nullptr);
    pfDatailTableview_->setBackgroundColor(ui::Color::clearColor());
    auto self = sharedFromThis<PowerFailDatailViewController>();
    pfDatailTableview_->setDataSource(std::weak_ptr<ui::TableViewDataSource>(self));
    pfDatailTableview_->setDelegate(std::weak_ptr<ui::TableViewDelegate>(self));
    // Stays hidden until didFinishLoadingFlickrDataWithResults shows it at the end of this method.
    pfDatailTableview_->setHidden(true);
    view()->addSubview(pfDatailTableview_);
    electricity::layOutUnderStatusBar(*view(), headBg_.get());
    // Set after the status bar layout, so this frame is the one that stays.
    navImage_->setFrame({0, 0, 320, kit::kBarHeight});
    didFinishLoadingFlickrDataWithResults();
}

// Runs straight from viewDidLoad, since the record is already in hand and there is nothing to wait
// for. It needs the table to exist.
void PowerFailDatailViewController::didFinishLoadingFlickrDataWithResults() {
    pfDatailTableview_->setHidden(false);
    pfDatailTableview_->reloadData();
    pfDatailTableview_->flashScrollIndicators();
}

// Unlike shownField, this also accepts a number: a "StartTime" of 930 reads as "930", while a
// "PowerTitle" of 930 would read as the empty text. A missing key, a null or a nested value gives
// the empty text too.
std::string PowerFailDatailViewController::field(std::string_view key) const {
    const base::Value* value = datas_.find(key);
    if (value == nullptr) return std::string();
    if (const std::string* text = value->asString()) return *text;
    return value->isNumber() ? value->description() : std::string();
}

// The district and the places are shown as they are: only a text counts.
std::string PowerFailDatailViewController::shownField(std::string_view key) const {
    const base::Value* value = datas_.find(key);
    const std::string* text = value ? value->asString() : nullptr;
    return text ? *text : std::string();
}

// The height limit of 1e9 is in effect none, so the text wraps at kPlacesWidth and every line
// counts. The font has to stay the one the value rows use in cellForRowAtIndexPath, or the label
// would no longer fit its text.
ui::Size PowerFailDatailViewController::placesTextSize(const std::string& text) {
    return ui::TextMetrics::sizeWithFont(text, ui::Font::boldSystemFontOfSize(17), ui::Size{kPlacesWidth, 1e9},
                                         ui::LineBreakMode::WordWrap);
}

double PowerFailDatailViewController::placesTextHeight(const std::string& text) {
    return placesTextSize(text).height;
}

ui::TableViewCellPtr PowerFailDatailViewController::cellForRowAtIndexPath(ui::TableView& table,
                                                                          const ui::IndexPath& ip) {
    auto cell = table.dequeueReusableCellWithIdentifier(kReuseIdentifier);
    if (!cell) {
        cell = ui::TableViewCell::create(ui::TableViewCellStyle::Default, kReuseIdentifier);
        cell->setBackgroundColor(ui::Color::grey255(244));
    }
    // A row shows only what this use adds: nothing of an earlier use stays.
    auto old = cell->contentView()->subviews();
    // The loop walks a copy of the list, because removing a subview changes the cell's own list.
    for (const auto& subview : old) subview->removeFromSuperview();
    cell->setAccessoryType(ui::CellAccessoryType::None);
    cell->setSelectionStyle(ui::CellSelectionStyle::None);

    auto& content = *cell->contentView();
    const ui::Font value = ui::Font::boldSystemFontOfSize(17);
    if (ip.row == 0) {
        // The clamp keeps the index inside the three headings whatever section is asked for.
        const auto section = static_cast<std::size_t>(std::clamp<long>(ip.section, 0, 2));
        content.addSubview(detailLabel({10, 10, 300, 15}, ui::Font::fontWithName("Arial", 14), kDetailHeadings[section]));
        return cell;
    }
    switch (ip.section) {
        case 0: content.addSubview(detailLabel({10, 10, 300, 20}, value, shownField("PowerTitle"))); break;
        case 1:
            // The two labels span 10 to 30 and 28 to 48 points. They overlap by 2 points, which
            // hides nothing because their backgrounds are clear, and both end within kTimesHeight
            // (55).
            content.addSubview(detailLabel({10, 10, 300, 20}, value, base::format("开始：%@", field("StartTime"))));
            content.addSubview(detailLabel({10, 28, 300, 20}, value, base::format("结束：%@", field("EndTime"))));
            break;
        // The label starts 5 points down and the row is the text's height plus 15, which leaves 10
        // points below it: a text 42 points high fills 5 to 47 in a row of 57.
        default: {
            const std::string places = shownField("PowerArea");
            auto label = detailLabel({{10, 5}, placesTextSize(places)}, value, places);
            // Zero means no limit on lines; a label shows a single line by default and would cut
            // the places short.
            label->setNumberOfLines(0);
            label->setLineBreakMode(ui::LineBreakMode::WordWrap);
            content.addSubview(label);
            break;
        }
    }
    return cell;
}

// Mirrors the branches of cellForRowAtIndexPath. Only the places' row depends on the record; it
// reads the field through shownField, as the cell does, so the measured text is the shown one.
std::optional<double> PowerFailDatailViewController::heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath& ip) {
    if (ip.row == 0) return kHeadingHeight;
    if (ip.section == 0) return kDistrictHeight;
    if (ip.section == 1) return kTimesHeight;
    return placesTextHeight(shownField("PowerArea")) + kPlacesPadding;
}

void PowerFailDatailViewController::backClick(ui::Button&) { dismissViewControllerAnimated(ui::Animated::Yes); }

void PowerFailDatailViewController::viewWillAppear(bool animated) {
    ui::ViewController::viewWillAppear(animated);
    // Begin and end pass the same page name, which is what pairs them in the analytics.
    sdk::AppAnalytics::beginLogPageView(kClassName);
}

void PowerFailDatailViewController::viewDidDisappear(bool animated) {
    ui::ViewController::viewDidDisappear(animated);
    sdk::AppAnalytics::endLogPageView(kClassName);
}
