/*
 * Runs the search form for sailings: two ports, a day and a button that pushes the results screen.
 * The chosen ports are stored as the text of the two labels, and the day in selectDate_. One wheel
 * serves both ports, with selectFlag_ telling which is being chosen, and a second wheel serves the
 * day. Both wheels write their value to the form as they turn, and the search reads it from there.
 * The wheels sit in panels in the window, so the form has to take them down itself.
 */
#include "app/tickets/ship/QVShipViewController.h"

#include "app/kit/frame/KTGeneralControl.h"
#include "app/tickets/ship/QVShipSearchViewController.h"
#include "app/tickets/ship/ShipLook.h"
#include "app/util/Utility.h"
#include "platform/base/Guard.h"
#include "platform/runloop/Clock.h"
#include "platform/sdk/toast/Toast.h"
#include "platform/ui/gestures/GestureRecognizer.h"
#include "platform/ui/text/Font.h"

namespace {

constexpr double kBlockTop = 10;
// The port area fills the first 85 points and the day row the other 45, so this must equal
// kDayRowTop + kDayRowHeight.
constexpr double kBlockHeight = 130;
// The buttons run from 30 to 80 and so cover the port names, which are drawn from 38 to 68.
constexpr double kPortButtonTop = 30;
constexpr double kPortButtonHeight = 50;
constexpr double kDayRowTop = 85;
constexpr double kDayRowHeight = 45;
constexpr double kSearchHeight = 40;

using ship::ticketLabel;
// The labels the form leaves in the platform's own label font and colour.
constexpr double kPlainSize = ui::Font::kDefaultLabelSize;
const ui::Color kPlainInk = ui::Color::blackColor();

}  // namespace

std::shared_ptr<QVShipViewController> QVShipViewController::create() {
    return std::shared_ptr<QVShipViewController>(new QVShipViewController());
}

// Both pointers are still null if the view never loaded, hence the checks.
QVShipViewController::~QVShipViewController() {
    // The two panels live in the window, not in the form's view.
    if (backView_) backView_->removeFromSuperview();
    if (cityBackView_) cityBackView_->removeFromSuperview();
}

void QVShipViewController::viewDidLoad() {
    ShipScreen::viewDidLoad();
    // The ports and the day chosen live as long as the form: a view loaded
    // again (after a memory warning under the sailings) shows them as they
    // were, and only the first load starts from the defaults.
    const bool firstLoad = !startCityL_;
    // The texts are copied here because createPortBlock replaces both labels with new ones that
    // show the defaults.
    const std::optional<std::string> keptStart = firstLoad ? std::nullopt : std::optional(startCityL_->text());
    const std::optional<std::string> keptEnd = firstLoad ? std::nullopt : std::optional(endCityL_->text());
    // The wheel starts on the departure port again after each load.
    selectFlag_ = true;
    // Both lists must be filled before createPortBlock, which shows the first entry of each as the
    // default port.
    startCityA_ = {"Marsk"};
    // The island port of the city's own sea routes is third.
    endCityA_ = {"上海", "温州", "梅山岛", "厦门"};
    // Set before createPortBlock, which writes the day into its label.
    if (firstLoad) selectDate_ = rt::now();
    const double width = view()->bounds().size.width;
    createPortBlock(width);
    // Puts the kept ports over the defaults, so it has to follow createPortBlock.
    if (keptStart) startCityL_->setText(*keptStart);
    if (keptEnd) endCityL_->setText(*keptEnd);
    createNotes(width);
    // Needs selectDate_ to be settled, since the day wheel is turned to it.
    createPanels();
}

// Replaces the label and button members on each load, and fills the port labels with the first
// entries. The block's children use its own coordinates, so their tops count from the block and
// not from the screen.
void QVShipViewController::createPortBlock(double width) {
    auto block = ui::View::create(ui::Rect(0, kBlockTop, width, kBlockHeight));
    block->setName("portBlock");
    block->setBackgroundColor(ui::Color::whiteColor());
    view()->addSubview(block);
    const double half = width / 2;
    const std::weak_ptr<QVShipViewController> weak = sharedFromThis<QVShipViewController>();

    block->addSubview(ticketLabel("startCaption", ui::Rect(0, 8, half, 20), kPlainSize, 1, kPlainInk, "出发地点"));
    block->addSubview(ticketLabel("endCaption", ui::Rect(half, 8, half, 20), kPlainSize, 1, kPlainInk, "到达地点"));
    startCityL_ = ticketLabel("startCityL", ui::Rect(0, 38, half, 30), 18, 1, kPlainInk,
                              startCityA_.empty() ? std::string() : startCityA_.front());
    endCityL_ = ticketLabel("endCityL", ui::Rect(half, 38, half, 30), 18, 1, kPlainInk,
                            endCityA_.empty() ? std::string() : endCityA_.front());
    block->addSubview(startCityL_);
    block->addSubview(endCityL_);
    block->addSubview(KTGeneralControl::createImageView(ui::Rect(half - 20, 48, 40, 10), "sigleDirect"));
    // The buttons are added after the labels and lie over them, so a tap on a port's name reaches
    // the button.
    startCityButton_ = ship::actionButton("startCity", ui::Rect(0, kPortButtonTop, half, kPortButtonHeight),
                                          base::guard(weak, [](QVShipViewController& self) { self.startCity(); }));
    endCityButton_ = ship::actionButton("endCity", ui::Rect(half, kPortButtonTop, half, kPortButtonHeight),
                                        base::guard(weak, [](QVShipViewController& self) { self.endCity(); }));
    block->addSubview(startCityButton_);
    block->addSubview(endCityButton_);

    block->addSubview(ship::hairline("dayLine", ui::Rect(0, kDayRowTop, width, 0.5)));
    block->addSubview(ticketLabel("dayCaption", ui::Rect(15, kDayRowTop, 80, kDayRowHeight), kPlainSize, 0, kPlainInk,
                                  "出发时间:"));
    // Ends 35 points from the right edge, which leaves room for the arrow at width - 25. On a
    // width of 375 the label spans 95 to 340 and the arrow 350 to 360.
    startTimeContentL_ = ticketLabel("startTimeContentL", ui::Rect(95, kDayRowTop, width - 130, kDayRowHeight),
                                     kPlainSize, 0, kPlainInk,
                                     selectDate_ ? Utility::formateDate(*selectDate_, kDayFormat) : std::string());
    // The day label itself answers a tap; the arrow beside it does not.
    startTimeContentL_->setUserInteractionEnabled(true);
    startTimeContentL_->addGestureRecognizer(ui::TapGestureRecognizer::create(sharedFromThis<QVShipViewController>(),
                                                                              &QVShipViewController::selectStartTime));
    block->addSubview(startTimeContentL_);
    block->addSubview(KTGeneralControl::createImageView(ui::Rect(width - 25, kDayRowTop + 14, 10, 16), "rightArrow"));
}

// Stacks the notes and the button downwards from the port block. With top at 140, the presale note
// is at 148, the button runs from 176 to 216, the closing note starts at 228 and the reading note
// at 250.
void QVShipViewController::createNotes(double width) {
    const double top = kBlockTop + kBlockHeight;
    view()->addSubview(ticketLabel("presaleNote", ui::Rect(15, top + 8, width - 30, 20), kPlainSize, 0, kPlainInk,
                                   kPresaleNote));
    const std::weak_ptr<QVShipViewController> weak = sharedFromThis<QVShipViewController>();
    // The callback holds the form weakly: the form owns the button, so a strong pointer would keep
    // both alive.
    searchButton_ = ship::actionButton(
        "queryShipTicket", ui::Rect(0, top + 36, width, kSearchHeight),
        base::guard(weak, [](QVShipViewController& self) { self.queryShipTicket(); }));
    searchButton_->setBackgroundColor(ship::kShipBlue);
    searchButton_->setTitle(kSearchTitle, ui::ControlState::Normal);
    searchButton_->setTitleColor(ui::Color::whiteColor(), ui::ControlState::Normal);
    view()->addSubview(searchButton_);
    // The two standing notes are smaller than the rest so that each fits
    // the width of the screen (the second on two lines).
    const double notesTop = top + 36 + kSearchHeight + 12;
    view()->addSubview(
        ticketLabel("closingNote", ui::Rect(15, notesTop, width - 30, 20), 13, 0, ship::kNoteGrey, kClosingNote));
    auto reading =
        ticketLabel("readingNote", ui::Rect(15, notesTop + 22, width - 30, 36), 13, 0, ship::kNoteGrey, kReadingNote);
    // The label's 36 points of height are meant for these two lines.
    reading->setNumberOfLines(2);
    view()->addSubview(reading);
}

void QVShipViewController::createPanels() {
    // The wheels and their panels are made once; a view loaded again (after
    // a memory warning) puts the same panels back in the window rather than
    // leaving a second pair there, the day wheel back on the form's day.
    if (!backView_) buildPanels();
    if (selectDate_) datePicker_->setDate(*selectDate_);
    backView_->addToKeyWindow();
    cityBackView_->addToKeyWindow();
}

// Creates the two wheels and wraps each in a panel. Wheels and panels stay in members, so they
// outlast a reload of the view, and their callbacks go to the form and not to views that are
// replaced.
void QVShipViewController::buildPanels() {
    const std::weak_ptr<QVShipViewController> weak = sharedFromThis<QVShipViewController>();
    datePicker_ = ui::DatePicker::create();
    datePicker_->setName("datePicker");
    datePicker_->setDatePickerMode(ui::DatePickerMode::Date);
    // Sets the lower end of the day wheel from a day kept as text; no upper end is set here.
    datePicker_->setMinimumDate(dateFromString(kEarliestDay));
    // Each change of the wheel goes to changeDate at once, so the form's day is up to date before
    // the panel's buttons are touched.
    datePicker_->addAction(
        "changeDate",
        base::guard(weak, [](QVShipViewController& self, ui::Control&, const ui::Event*) { self.changeDate(); }),
        ui::ControlEvent::ValueChanged);
    // The three callbacks are told apart by position: cancel, confirm, then hide. The city panel
    // below uses the same order.
    backView_ = ShipPickerPanel::create("backView", datePicker_,
                                        {base::guard(weak, [](QVShipViewController& self) { self.cancelBtnClick(); }),
                                         base::guard(weak, [](QVShipViewController& self) { self.sureBtnClick(); }),
                                         base::guard(weak, [](QVShipViewController& self) { self.hidenView(); })});

    cityPickerView_ = ui::PickerView::create();
    cityPickerView_->setName("cityPickerView");
    cityPickerView_->setShowsSelectionIndicator(true);
    // Data source and delegate are passed as weak pointers, since the form owns the wheel and a
    // strong pointer back would form a cycle.
    cityPickerView_->setDataSource(std::weak_ptr<ui::PickerViewDataSource>(sharedFromThis<QVShipViewController>()));
    cityPickerView_->setDelegate(std::weak_ptr<ui::PickerViewDelegate>(sharedFromThis<QVShipViewController>()));
    cityBackView_ = ShipPickerPanel::create(
        "cityBackView", cityPickerView_,
        {base::guard(weak, [](QVShipViewController& self) { self.cancelCityBtnClick(); }),
         base::guard(weak, [](QVShipViewController& self) { self.sureCityBtnClick(); }),
         base::guard(weak, [](QVShipViewController& self) { self.hidenCityBackView(); })});
}

// ---- ports ----

void QVShipViewController::startCity() {
    // The flag is set before the wheel can answer, because didSelectRow uses it to pick the label.
    // The reload then makes the wheel ask for its rows again, which matters as the lists differ in
    // length: one departure port against four arrival ports.
    selectFlag_ = true;
    showCityView();
    cityPickerView_->reloadAllComponents();
}

void QVShipViewController::endCity() {
    // False sends the chosen row to the arrival label; the steps are otherwise those of startCity.
    selectFlag_ = false;
    showCityView();
    cityPickerView_->reloadAllComponents();
}

void QVShipViewController::showCityView() { cityBackView_->open(); }

void QVShipViewController::hidenCityBackView() { cityBackView_->close(); }

// The count and the titles both come from shownPorts(), so they agree as long as the wheel is
// reloaded after the list changes.
long QVShipViewController::numberOfRowsInComponent(ui::PickerView&, long) {
    return static_cast<long>(shownPorts().size());
}

std::optional<std::string> QVShipViewController::titleForRow(ui::PickerView&, long row, long) {
    // Not range-checked: the row must lie below the count given by numberOfRowsInComponent.
    return shownPorts()[static_cast<std::size_t>(row)];
}

// Writes the port into the form as soon as the wheel reports a row, without waiting for the
// confirm button. The result of titleForRow can be dereferenced directly because that method
// returns a string for any valid row.
void QVShipViewController::didSelectRow(ui::PickerView& picker, long row, long component) {
    (selectFlag_ ? startCityL_ : endCityL_)->setText(*titleForRow(picker, row, component));
}

// ---- day ----

void QVShipViewController::selectStartTime() { showView(); }

void QVShipViewController::showView() { backView_->open(); }

void QVShipViewController::hidenView() { backView_->close(); }

// Updates the stored day and its label together. The search uses selectDate_, so changing just one
// of them would show a day other than the one searched.
void QVShipViewController::changeDate() {
    selectDate_ = datePicker_->date();
    startTimeContentL_->setText(Utility::formateDate(*selectDate_, kDayFormat));
}

std::optional<base::Date> QVShipViewController::dateFromString(const std::string& text) {
    return Utility::stringToDate(text);
}

// ---- search ----

void QVShipViewController::queryShipTicket() {
    // The day is optional and is dereferenced below, so an empty one ends here with a toast and no
    // screen is pushed.
    if (!selectDate_) {
        sdk::Toast::show(kNoDay);
        return;
    }
    auto search = QVShipSearchViewController::create();
    search->setCurrentDate(*selectDate_);
    // The port names are read from the labels, so whatever text these show is what gets searched.
    search->setStartCityStr(startCityL_->text());
    search->setEndCityStr(endCityL_->text());
    // Set before the push, like the values above, so that it is in place when the screen appears.
    search->setHidesBottomBarWhenPushed(true);
    pushScreen(search);
}
