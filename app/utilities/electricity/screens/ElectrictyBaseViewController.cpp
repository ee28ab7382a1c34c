/*
 * Runs the life of an electricity query screen, from building its views to showing an outcome.
 * viewDidLoad lays out the table, the title bar and an optional picker. searchBtnSelect sends the
 * current parameters through the request object; queryFinished stores the records and shows the
 * table, while queryFailed empties them, hides the table and reports the reason. Subclasses must
 * set the request before searching and supply the rows. Records outlive an unloaded view but the
 * table and spinner do not, so both outcomes check that the view is loaded before touching them.
 */
#include "app/utilities/electricity/screens/ElectrictyBaseViewController.h"

#include <cmath>
#include <limits>

#include "app/kit/frame/BaseScreenBuilders.h"
#include "app/kit/frame/FrameMetrics.h"
#include "app/util/VekTaAddition.h"
#include "platform/base/Guard.h"
#include "platform/base/Json.h"
#include "platform/sdk/analytics/AppAnalytics.h"
#include "platform/sdk/toast/Toast.h"
#include "platform/ui/controllers/NavigationController.h"
#include "platform/ui/controls/SmallControls.h"
#include "platform/ui/image/Image.h"
#include "platform/ui/views/Button.h"
#include "platform/ui/views/ImageView.h"
#include "platform/ui/views/Label.h"

namespace {

// The server's reason in a refusal's reply text: a non-empty "errorMessage" text.
std::string refusalMessage(const std::string& replyText) {
    // A reply that does not parse, or whose message is absent or empty, falls through to the
    // general server text.
    const auto reply = base::json::parse(replyText);
    const std::string* message = reply ? reply->findString("errorMessage") : nullptr;
    if (message != nullptr && !message->empty()) return *message;
    return ElectrictyBaseViewController::kServerErrorText;
}

// The height shrinks by what the origin gains, so the bottom edge stays put: a frame at 0 and 480
// high, moved by 55, starts at 55 and is 425 high. A negative shift undoes this.
ui::Rect movedDown(ui::Rect frame, double by) {
    frame.origin.y += by;
    frame.size.height -= by;
    return frame;
}

}  // namespace

bool ElectrictyBaseViewController::isTallScreen() {
    // The tolerance is so small that in effect only a height of 568 itself passes; a still taller
    // screen does not count as tall.
    return std::fabs(kit::screenHeight() - kTallScreenHeight) < std::numeric_limits<double>::epsilon();
}

std::string ElectrictyBaseViewController::layoutFor(const std::string& name) {
    if (!isTallScreen()) return name;
    const auto suffix = name.rfind("ViewController");
    if (suffix == std::string::npos) return name;
    // The name is split at its last "ViewController": "JiaofeiJiluViewController" becomes
    // "JiaofeiJiluNextViewController".
    return name.substr(0, suffix) + "Next" + name.substr(suffix);
}

void ElectrictyBaseViewController::viewDidLoad() {
    ui::ViewController::viewDidLoad();
    // Sizing comes before layOutTable, which reads the view's bounds. The picker comes last
    // because it is inserted directly above the table, which must already be in place.
    kit::sizeViewToScreen(*this);
    view()->setBackgroundColor(ui::Color::rgb255(248, 248, 248));
    layOutTable();
    buildTitleBar();
    if (layoutHasPicker()) addPicker();
}

void ElectrictyBaseViewController::layOutTable() {
    auto self = sharedFromThis<ElectrictyBaseViewController>();
    const double height = view()->bounds().size.height + (isTallScreen() ? kTallScreenExtra : 0);
    const double contentTop = kTitleBarHeight + (layoutHasPicker() ? RaskTimePickView::kHeight : 0);

    if (layoutHasErrorLabel()) {
        // Behind the table: a table with rows covers an earlier message.
        errorMessageLabel_ = ui::Label::create({20, contentTop + 30, 280, 80});
        errorMessageLabel_->setName("errorMessageLabel");
        errorMessageLabel_->setNumberOfLines(0);
        errorMessageLabel_->setTextAlignment(ui::TextAlignment::Center);
        errorMessageLabel_->setFont(ui::Font::systemFontOfSize(15));
        errorMessageLabel_->setTextColor(ui::Color::rgb255(120, 120, 120));
        view()->addSubview(errorMessageLabel_);
    }

    tableView_ = ui::TableView::create({0, 0, 320, height});
    tableView_->setName("tableView");
    // The table gets weak references, so it does not keep alive the screen that owns it.
    tableView_->setDataSource(std::weak_ptr<ui::TableViewDataSource>(self));
    tableView_->setDelegate(std::weak_ptr<ui::TableViewDelegate>(self));
    tableView_->setBackgroundColor(ui::Color::whiteColor());
    tableView_->setSeparatorStyle(ui::SeparatorStyle::None);
    // The rows start below the title bar and the picker, which lie over
    // the table's top.
    tableView_->setContentInset({contentTop, 0, 0, 0});
    // At offset 0 the first row would lie under the bar; the negative offset brings the inset into
    // view from the start.
    tableView_->setContentOffset({0, -contentTop});
    tableView_->setBackgroundView(nullptr);
    view()->addSubview(tableView_);

    indicatorView_ = ui::ActivityIndicatorView::create(ui::ActivityIndicatorViewStyle::Gray);
    indicatorView_->setName("indicatorView");
    // Centres the spinner in the uncovered part: for a height of 480 and a top of 64 it lands at
    // 64 + 208 = 272.
    indicatorView_->setCenter({160, contentTop + (height - contentTop) / 2});
    view()->addSubview(indicatorView_);
}

// The picture is added first so that the button and the title are drawn over it. The button has no
// action yet; buildTitleBar attaches one or removes the button.
ElectricityTitleBar addElectricityTitleBar(ui::View& root, const ui::Rect& titleFrame) {
    ElectricityTitleBar bar;
    bar.background = ui::ImageView::create({0, 0, 320, ElectrictyBaseViewController::kTitleBarHeight});
    bar.background->setName("headBg");
    bar.background->setImage(ui::Image::imageNamed("Public_navDetail_Image.png"));
    root.addSubview(bar.background);
    bar.back = kit::makeBarButton("backBtn", {0, 20, 50, 44}, "Public_navDetailBack_Image.png",
                                  "Public_navDetailBack_ImageON.png");
    bar.back->setHidden(false);
    root.addSubview(bar.back);
    bar.title = ui::Label::create(titleFrame);
    bar.title->setName("channelTitleLabel");
    bar.title->setFont(ui::Font::fontWithName("Arial", 20));
    bar.title->setTextColor(ui::Color::rgb255(77, 188, 230));
    bar.title->setTextAlignment(ui::TextAlignment::Center);
    root.addSubview(bar.title);
    return bar;
}

std::shared_ptr<ui::View> electricityHeaderView(const std::string& title) {
    auto header = ui::View::create({0, 0, 320, kElectricityHeaderHeight});
    header->setBackgroundColor(ui::Color::rgb255(240, 240, 240));
    auto label = ui::Label::create({15, 0, 290, kElectricityHeaderHeight});
    label->setName("headerTitle");
    label->setFont(ui::Font::systemFontOfSize(14));
    label->setTextColor(ui::Color::rgb255(102, 102, 102));
    label->setText(title);
    header->addSubview(label);
    return header;
}

void ElectrictyBaseViewController::buildTitleBar() {
    ElectricityTitleBar bar = addElectricityTitleBar(*view(), {60, 20, 200, 44});
    headBg_ = bar.background;
    titleLabel_ = bar.title;
    titleLabel_->setText(screenTitle());
    // The shared title bar adds a button in any case, so it is taken out again here and backBtn_
    // stays null.
    if (!hasBackButton()) {
        bar.back->removeFromSuperview();
        return;
    }
    backBtn_ = bar.back;
    backBtn_->addTarget(sharedFromThis<ElectrictyBaseViewController>(), &ElectrictyBaseViewController::backBtnSelect,
                        ui::ControlEvent::TouchUpInside);
}

void ElectrictyBaseViewController::addPicker() {
    slideView_ = ui::View::create({0, kTitleBarHeight, 320, RaskTimePickView::kHeight});
    slideView_->setName("slideView");
    // The picker is the first object of its interface file; without one the
    // screen has no picker and no query button.
    timeView_ = RaskTimePickView::loadFromNib();
    if (!timeView_) return;
    timeView_->setFrame(slideView_->frame());
    timeView_->setDelegate(std::weak_ptr<RaskTimePickViewDelegate>(sharedFromThis<ElectrictyBaseViewController>()));
    // The picker forwards its query button's tap to searchBtnSelect.
    searchBtn_ = timeView_->searchButton();
    // Above the table, below the title bar: the slider slides out from
    // behind it.
    view()->insertSubviewAbove(timeView_, tableView_);
}

void ElectrictyBaseViewController::viewWillAppear(bool animated) {
    ui::ViewController::viewWillAppear(animated);
    // A subclass is logged under its own name as well as under the shared kPageName; the test
    // keeps a plain base screen from being logged twice. viewDidDisappear ends both under the same
    // conditions.
    if (className() != kPageName) sdk::AppAnalytics::beginLogPageView(className());
}

void ElectrictyBaseViewController::viewDidAppear(bool animated) {
    ui::ViewController::viewDidAppear(animated);
    if (timeView_) timeView_->setUserInteractionEnabled(true);
    sdk::AppAnalytics::beginLogPageView(kPageName);
}

void ElectrictyBaseViewController::viewDidDisappear(bool animated) {
    ui::ViewController::viewDidDisappear(animated);
    sdk::AppAnalytics::endLogPageView(kPageName);
    if (className() != kPageName) sdk::AppAnalytics::endLogPageView(className());
}

void ElectrictyBaseViewController::viewDidUnload() {
    ui::ViewController::viewDidUnload();
    slideView_.reset();
    searchBtn_.reset();
    tableView_.reset();
    indicatorView_.reset();
    errorMessageLabel_.reset();
    headBg_.reset();
    titleLabel_.reset();
    backBtn_.reset();
}

void ElectrictyBaseViewController::searchBtnSelect(ui::Button*) {
    // Without a request the spinner must not start, since no outcome would come to stop it.
    if (!httpModelObject_) return;
    if (indicatorView_) indicatorView_->startAnimating();
    // The screen owns the request, so callbacks that held the screen strongly could form a cycle.
    // The weak reference lets a closed screen go.
    std::weak_ptr<ElectrictyBaseViewController> weak = sharedFromThis<ElectrictyBaseViewController>();
    httpModelObject_->getDataWithParameters(
        params_,
        base::guard(weak, [](ElectrictyBaseViewController& self, const HttpModelObject::Models& models) {
            self.queryFinished(models);
        }),
        base::guard(weak, [](ElectrictyBaseViewController& self, const fnd::Error& error) { self.queryFailed(error); }));
}

void ElectrictyBaseViewController::queryFinished(const HttpModelObject::Models& models) {
    // Stored before the reload, because the subclasses' section and row counts read this array.
    gridDateArray_ = models;
    // An outcome that comes while the view is unloaded only keeps the rows.
    if (!isViewLoaded()) return;
    indicatorView_->stopAnimating();
    // Undoes the hiding of an earlier failure. The white table then covers the old message, so the
    // label's text need not be cleared.
    tableView_->setHidden(false);
    reloadTableView();
}

void ElectrictyBaseViewController::queryFailed(const fnd::Error& error) {
    // Clearing comes before the view check, so a view loaded later does not show records from
    // before the failure.
    gridDateArray_.clear();
    if (!isViewLoaded()) return;
    indicatorView_->stopAnimating();
    tableView_->setHidden(true);
    reloadTableView();
    // In this domain the error's description carries the reply text, which refusalMessage parses;
    // an error of another domain gets the network text.
    if (error.domain == HttpModelObject::kErrorDomain) {
        showMessage(refusalMessage(error.localizedDescription()));
    } else {
        sdk::Toast::show(view(), kNetworkErrorText);
    }
}

void ElectrictyBaseViewController::showMessage(const std::string& message) {
    if (errorMessageLabel_) {
        errorMessageLabel_->setText(message);
    } else {
        sdk::Toast::show(view(), message);
    }
}

void ElectrictyBaseViewController::reloadTableView() {
    if (tableView_) tableView_->reloadData();
}

void ElectrictyBaseViewController::showSlideView(bool shown) {
    auto table = tableView_;
    // The shift is relative to the current frame, so calls must alternate between true and false:
    // two openings in a row would move the table by 110. The table must exist by now.
    const ui::Rect target = movedDown(table->frame(), shown ? kSlideShift : -kSlideShift);
    ui::View::animateWithDuration(kSlideDuration, [table, target] { table->setFrame(target); });
}

std::optional<std::string> ElectrictyBaseViewController::changeTimeFormatWithTime(const std::string& text) {
    const auto date = VekTaAddition::dateFromString(text, "yyyy-MM-dd");
    if (!date) return std::nullopt;
    return VekTaAddition::stringWithFormat(*date, "yyyy年MM月dd日");
}

ui::TableViewCellPtr ElectrictyBaseViewController::cellForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) {
    return ui::TableViewCell::create();
}

std::optional<double> ElectrictyBaseViewController::heightForHeaderInSection(ui::TableView& table, long section) {
    // Both header methods ask titleForHeaderInSection, so height and view agree: a title gives 30
    // points and a strip, none gives 0 and no view. Subclasses need only supply the title.
    return titleForHeaderInSection(table, section) ? kElectricityHeaderHeight : 0;
}

std::shared_ptr<ui::View> ElectrictyBaseViewController::viewForHeaderInSection(ui::TableView& table, long section) {
    const auto title = titleForHeaderInSection(table, section);
    return title ? electricityHeaderView(*title) : nullptr;
}

void ElectrictyBaseViewController::giveSelectedBackground(ui::TableViewCell& cell) {
    // The size is taken from the cell's bounds at this moment, so the cell needs its frame first.
    // queryRow comes here for reused cells too and replaces their earlier background.
    auto selected = ui::View::create(cell.bounds());
    selected->setBackgroundColor(kit::skyBlue());
    cell.setSelectedBackgroundView(selected);
}

void closeElectricityScreen(ui::ViewController& screen) {
    if (auto navigation = screen.navigationController()) {
        navigation->popViewControllerAnimated(ui::Animated::Yes);
    } else {
        screen.dismissViewControllerAnimated(ui::Animated::Yes);
    }
}

void ElectrictyBaseViewController::backBtnSelect() { closeElectricityScreen(*this); }

void ElectrictyBaseViewController::openFromRow(const std::shared_ptr<ui::ViewController>& screen) {
    // The reference to the embedding screen is weak, so one that has gone reads as null and this
    // screen becomes the opener.
    std::shared_ptr<ui::ViewController> opener = delegate();
    if (!opener) opener = sharedFromThis<ui::ViewController>();
    if (auto navigation = opener->navigationController()) {
        navigation->pushViewController(screen, ui::Animated::Yes);
    } else {
        opener->presentViewController(screen, ui::Animated::Yes);
    }
}
