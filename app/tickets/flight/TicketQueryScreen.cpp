/*
 * Runs the query form that the flight and train searches build on: two place fields, a day row, a
 * search button, and below them either the search history or a sign-in prompt. viewDidLoad builds
 * the day panel and the form, and showHistoryOrLogin then picks the lower part, again at each
 * appearance. The day lives twice, as the label's text and as selectStr_, and both are written
 * together. The history table reads historyRecordArry_, so that list is changed before the table
 * reloads.
 */
#include "app/tickets/flight/TicketQueryScreen.h"

#include "app/account/record/InforResource.h"
#include "app/account/signin/SignInPresenter.h"
#include "app/kit/frame/FrameMetrics.h"
#include "app/kit/frame/KTGeneralControl.h"
#include "app/tickets/flight/QVQueryTableViewCell.h"
#include "app/tickets/flight/TicketLook.h"
#include "app/tickets/flight/TicketQueryHistory.h"
#include "app/util/Utility.h"
#include "platform/base/Guard.h"
#include "platform/runloop/Clock.h"
#include "platform/ui/app/Application.h"
#include "platform/ui/app/Screen.h"
#include "platform/ui/controllers/NavigationController.h"
#include "platform/ui/text/TextMetrics.h"
#include "platform/ui/views/Button.h"
#include "platform/ui/views/Label.h"
#include "platform/ui/views/Window.h"

namespace {

using tickets::kAccentOrange;
using tickets::kThemeBlue;
using tickets::ticketLabel;

constexpr double kCardTop = 15;
constexpr double kCardHeight = 130;
constexpr double kDayRowTop = 80;
constexpr double kDayRowHeight = 50;
// Tops are relative to the header view and build on each other: the card ends at 145, the search
// button starts at 155 and the caption at 15 + 130 + 10 + 50 + 25 = 230.
constexpr double kSearchTop = kCardTop + kCardHeight + 10;
constexpr double kSearchHeight = 50;
constexpr double kCaptionTop = kSearchTop + kSearchHeight + 25;
constexpr double kLoginPanelHeight = 108;
constexpr double kLoginButtonHeight = 44;
constexpr double kClearButtonHeight = 40;
// Measured up from the screen's bottom: on a 568-point screen the bar starts at 303 and the wheel
// right under it at 353.
constexpr double kPanelBarFromBottom = 265;
constexpr double kPanelBarHeight = 50;
constexpr double kPickerHeight = 250;
constexpr double kPanelButtonWidth = 75;
constexpr const char* kHistoryCaption = "历史查询";
constexpr const char* kDayCaption = "出发时间:";
constexpr const char* kLastRowIdentifier = "historyLastRow";

ui::Color grey(int level) { return ui::Color::grey255(level); }

// An invisible button over `frame` that runs `action` on touch-up-inside.
template <class Screen>
std::shared_ptr<ui::Button> invisibleButton(const std::string& name, const ui::Rect& frame,
                                            const std::weak_ptr<Screen>& weak, void (Screen::*action)()) {
    // The action is given the screen as a weak pointer, so a button held in the screen's own views
    // does not keep that screen alive. `name` serves both as the view's name and as the action's.
    auto button = ui::Button::buttonWithType(ui::ButtonType::Custom);
    button->setName(name);
    button->setFrame(frame);
    button->addAction(
        name, base::guard(weak, [action](Screen& self, ui::Control&, const ui::Event*) { (self.*action)(); }),
        ui::ControlEvent::TouchUpInside);
    return button;
}

// A thin grey 204 line.
std::shared_ptr<ui::View> hairline(const std::string& name, const ui::Rect& frame) {
    auto line = ui::View::create(frame);
    line->setName(name);
    line->setBackgroundColor(grey(204));
    return line;
}

}  // namespace

TicketQueryScreen::~TicketQueryScreen() {
    // The day panel lives in the window, not in this screen's view.
    if (backView_) backView_->removeFromSuperview();
}

// Asks for the record on each call, so a sign-in or sign-out shows at the next check. A record
// without a usable user id counts as signed out.
bool TicketQueryScreen::isSignedIn() {
    auto user = InforResource::getPersonalInfo();
    return user && user->hasUsableUserId();
}

void TicketQueryScreen::viewDidLoad() {
    BaseOfDravinViewController::viewDidLoad();
    view()->setBackgroundColor(grey(235));
    startObserving();
    tickets::paintThemeBar(*this, queryTitle());
    rightButton_->setHidden(false);
    rightButton_->setImage(ui::Image::imageNamed(rightButtonImage()), ui::ControlState::Normal);
    const std::weak_ptr<TicketQueryScreen> weak = sharedFromThis<TicketQueryScreen>();
    rightButton_->addAction(
        "rightButtonPressed",
        base::guard(weak, [](TicketQueryScreen& self, ui::Control&, const ui::Event*) { self.rightButtonPressed(); }),
        ui::ControlEvent::TouchUpInside);
    // The order matters: createHeaderV makes the header and the day label, showHistoryOrLogin
    // places its views below that header, and the day can be written only once the label exists.
    createDatePanel();
    createHeaderV();
    showHistoryOrLogin();
    const base::Date today = rt::now();
    // One reading of the clock feeds both texts, so the day shown and the day kept in selectStr_
    // cannot fall on either side of midnight.
    startContentTimeL_->setText(Utility::formateDate(today, openingDayFormat()));
    selectStr_ = Utility::formateDate(today, kSentDayFormat);
}

// The sign-in state may have changed while another screen was in front, so the lower part is
// chosen again. Without the header there is nothing to place it under, hence the test.
void TicketQueryScreen::viewWillAppear(bool animated) {
    BaseOfDravinViewController::viewWillAppear(animated);
    if (headerV_) showHistoryOrLogin();
}

// Valid only after createHeaderV, since it reads the header's frame. The result is in the
// coordinates of the screen's view.
double TicketQueryScreen::headerBottom() const { return headerV_->frame().origin.y + kHeaderHeight; }

// ---- the form ----

void TicketQueryScreen::createHeaderV() {
    const double width = view()->bounds().size.width;
    headerV_ = ui::View::create(ui::Rect(0, ios7Hight_ + kit::kBarHeight, width, kHeaderHeight));
    headerV_->setName("headerV");
    view()->addSubview(headerV_);
    createCard(width);

    const std::weak_ptr<TicketQueryScreen> weak = sharedFromThis<TicketQueryScreen>();
    searchButton_ = KTGeneralControl::createButton(ui::Rect(0, kSearchTop, width, kSearchHeight), 18,
                                                   ui::Color::whiteColor(), std::nullopt, std::nullopt,
                                                   std::string(kSearchTitle));
    searchButton_->setName("searchButton");
    searchButton_->setBackgroundColor(kThemeBlue);
    searchButton_->addAction(
        "searchPlane",
        base::guard(weak, [](TicketQueryScreen& self, ui::Control&, const ui::Event*) { self.searchPlane(); }),
        ui::ControlEvent::TouchUpInside);
    headerV_->addSubview(searchButton_);

    const double captionWidth = 80;
    const double captionLeft = (width - captionWidth) / 2;
    headerV_->addSubview(
        ticketLabel("historyCaption", ui::Rect(captionLeft, kCaptionTop, captionWidth, 20), 15, 1, grey(51),
                    kHistoryCaption));
    headerV_->addSubview(hairline("captionLineLeft", ui::Rect(15, kCaptionTop + 10, captionLeft - 20, 0.5)));
    headerV_->addSubview(
        hairline("captionLineRight", ui::Rect(captionLeft + captionWidth + 5, kCaptionTop + 10, captionLeft - 20, 0.5)));
}

void TicketQueryScreen::createCard(double width) {
    auto card = ui::View::create(ui::Rect(0, kCardTop, width, kCardHeight));
    card->setName("card");
    card->setBackgroundColor(ui::Color::whiteColor());
    headerV_->addSubview(card);
    const double columnWidth = 110;
    // The arrival column ends 15 points from the right edge, mirroring the departure column: at a
    // width of 320 it starts at 195.
    const double rightColumn = width - 15 - columnWidth;
    card->addSubview(KTGeneralControl::createImageView(ui::Rect(15, 12, 20, 20), "leftPlane"));
    card->addSubview(ticketLabel("departureCaption", ui::Rect(40, 12, 80, 20), 15, 0, grey(51), "出发地点"));
    card->addSubview(KTGeneralControl::createImageView(ui::Rect((width - 30) / 2, 25, 30, 30), "twoDirect"));
    card->addSubview(KTGeneralControl::createImageView(ui::Rect(rightColumn, 12, 20, 20), "rightPlane"));
    card->addSubview(ticketLabel("arrivalCaption", ui::Rect(rightColumn + 25, 12, 80, 20), 15, 0, grey(51), "到达地点"));
    card->addSubview(hairline("cardLine", ui::Rect(15, kDayRowTop, width - 30, 0.5)));
    card->addSubview(ticketLabel("dayCaption", ui::Rect(15, kDayRowTop, 75, kDayRowHeight), 15, 0, grey(51), kDayCaption));
    startContentTimeL_ = ticketLabel("startContentTimeL", ui::Rect(90, kDayRowTop, width - 130, kDayRowHeight), 15, 0,
                                     grey(51));
    card->addSubview(startContentTimeL_);
    card->addSubview(KTGeneralControl::createImageView(ui::Rect(width - 30, kDayRowTop + 17, 10, 16), "rightArrow"));

    const std::weak_ptr<TicketQueryScreen> weak = sharedFromThis<TicketQueryScreen>();
    // Larger than the picture it covers: at a width of 320 the picture spans 145 to 175 and the
    // button 135 to 185, 10 points more on each side.
    directButton_ = invisibleButton("changeDirect", ui::Rect((width - 50) / 2, 15, 50, 50), weak,
                                    &TicketQueryScreen::changeDirect);
    card->addSubview(directButton_);
    // Covers the whole day row, so a tap on the caption, the day or the arrow opens the panel.
    dayButton_ = invisibleButton("startT", ui::Rect(0, kDayRowTop, width, kDayRowHeight), weak,
                                 &TicketQueryScreen::startT);
    card->addSubview(dayButton_);

    // The fields lie in the screen's view, so that an open suggestion list
    // reaches over the rows below the card and takes their touches.
    const double cardTop = headerV_->frame().origin.y + kCardTop;
    // The fields span 36 to 80 within the card, ending where the day row begins. Their frames are
    // offset by the header's origin because they are not children of the card.
    createFields(ui::Rect(15, cardTop + 36, columnWidth, 44), ui::Rect(rightColumn, cardTop + 36, columnWidth, 44));
}

// setTexts takes the departure first, so passing the arrival first swaps the two ends.
void TicketQueryScreen::changeDirect() { setTexts(arrivalText(), departureText()); }

// ---- the day panel ----

void TicketQueryScreen::createDatePanel() {
    // Made once; a view loaded again (after a memory warning) puts the same
    // panel back in the window rather than leaving a second one there.
    if (!backView_) buildDatePanel();
    // The wheel starts on the day the form starts with.
    datePicker_->setDate(rt::now());
    if (auto window = ui::Application::shared().keyWindow()) window->addSubview(backView_);
}

void TicketQueryScreen::buildDatePanel() {
    const ui::Size screen = ui::Screen::mainScreen().bounds().size;
    // Closed, the panel is a strip of height 0 at the bottom edge. Its children are laid out for
    // the full screen from the start, so opening and closing change only the panel's own frame.
    backView_ = ui::View::create(ui::Rect(0, screen.height, screen.width, 0));
    backView_->setName("datePanel");
    backView_->setClipsToBounds(true);
    const std::weak_ptr<TicketQueryScreen> weak = sharedFromThis<TicketQueryScreen>();
    // The dimmed backdrop is itself the button that closes the panel. It is added first, so the
    // bar and the wheel lie above it and a tap on them does not close the panel.
    alphaView_ = invisibleButton("hidenView", ui::Rect(0, 0, screen.width, screen.height), weak,
                                 &TicketQueryScreen::hidenView);
    alphaView_->setBackgroundColor(ui::Color(0, 0, 0, 0.5));
    backView_->addSubview(alphaView_);

    const double barTop = screen.height - kPanelBarFromBottom;
    auto bar = ui::View::create(ui::Rect(0, barTop, screen.width, kPanelBarHeight));
    bar->setName("datePanelBar");
    bar->setBackgroundColor(ui::Color::whiteColor());
    backView_->addSubview(bar);
    cancelButton_ = invisibleButton("cancelBtnClick", ui::Rect(0, 0, kPanelButtonWidth, kPanelBarHeight), weak,
                                    &TicketQueryScreen::cancelBtnClick);
    sureButton_ = invisibleButton("sureBtnClick",
                                  ui::Rect(screen.width - kPanelButtonWidth, 0, kPanelButtonWidth, kPanelBarHeight),
                                  weak, &TicketQueryScreen::sureBtnClick);
    // The tuples hold copies of the shared pointers, so the calls still reach the member buttons.
    // Both tuples must have the same type, or the braced list does not compile.
    for (auto& [button, title, colour] : {std::tuple{cancelButton_, kCancel, grey(153)},
                                          std::tuple{sureButton_, kConfirm, kThemeBlue}}) {
        button->setTitle(std::string(title), ui::ControlState::Normal);
        button->setTitleColor(colour, ui::ControlState::Normal);
        button->titleLabel()->setFont(ui::Font::fontWithName(KTGeneralControl::kFontName, 17));
        bar->addSubview(button);
    }

    datePicker_ = ui::DatePicker::create(ui::Rect(0, barTop + kPanelBarHeight, screen.width, kPickerHeight));
    datePicker_->setName("datePicker");
    datePicker_->setBackgroundColor(ui::Color::whiteColor());
    datePicker_->setDatePickerMode(ui::DatePickerMode::Date);
    // Called while the panel is built; opening the panel again or reloading the view does not call
    // it.
    limitDays(*datePicker_);
    // The form follows the wheel at each change of value, before any button of the bar is tapped.
    datePicker_->addAction(
        "changeDate",
        base::guard(weak, [](TicketQueryScreen& self, ui::Control&, const ui::Event*) { self.changeDate(); }),
        ui::ControlEvent::ValueChanged);
    backView_->addSubview(datePicker_);
}

void TicketQueryScreen::startT() {
    resignFields();
    // Showing the panel is just this change of frame; the wheel keeps the day it was last left on.
    backView_->setFrame(ui::Screen::mainScreen().bounds());
}

void TicketQueryScreen::hidenView() {
    const ui::Size screen = ui::Screen::mainScreen().bounds().size;
    backView_->setFrame(ui::Rect(0, screen.height, screen.width, 0));
}

void TicketQueryScreen::changeDate() {
    const base::Date day = datePicker_->date();
    // The label starts in openingDayFormat() and moves to kTurnedDayFormat at the first turn,
    // while selectStr_ keeps kSentDayFormat throughout, so its form does not depend on whether the
    // wheel was used.
    startContentTimeL_->setText(Utility::formateDate(day, kTurnedDayFormat));
    selectStr_ = Utility::formateDate(day, kSentDayFormat);
}

// ---- searching ----

bool TicketQueryScreen::recordSearch() {
    const std::string departure = departureText();
    const std::string arrival = arrivalText();
    // Nothing is stored unless both places are filled in and a user is signed in; true tells the
    // caller that the pair went into the history.
    if (departure.empty() || arrival.empty() || !isSignedIn()) return false;
    // add returns the updated list, so memory and store agree without a second load. The table is
    // not reloaded here; showHistoryOrLogin does that when the screen next appears.
    historyRecordArry_ = TicketQueryHistory::add(historyKey(), TicketQueryHistory::entryFor(departure, arrival));
    return true;
}

void TicketQueryScreen::pushScreen(const std::shared_ptr<ui::ViewController>& screen) {
    // A screen outside a navigation stack pushes nothing.
    if (auto navigation = navigationController()) navigation->pushViewController(screen, ui::Animated::Yes);
}

// ---- history or sign-in prompt ----

void TicketQueryScreen::showHistoryOrLogin() {
    // Can run any number of times: a view is made only when there is none and added only when it
    // has no parent. The prompt is kept for later use, unlike the table.
    if (isSignedIn()) {
        // Loaded before the reload below, because the table's row count and texts come from this
        // list.
        historyRecordArry_ = TicketQueryHistory::load(historyKey());
        if (loginV_) loginV_->removeFromSuperview();
        if (!planeT_) createPlaneQT();
        if (!planeT_->superview()) view()->addSubview(planeT_);
        planeT_->reloadData();
    } else {
        // The table exists only while a user is signed in; the next sign-in
        // makes a new one.
        if (planeT_) {
            planeT_->removeFromSuperview();
            planeT_.reset();
        }
        if (!loginV_) createLoginV();
        if (!loginV_->superview()) view()->addSubview(loginV_);
    }
    // The indicator lies over the history table, as one made with it would.
    if (auto parent = weatherProgress_->superview()) parent->bringSubviewToFront(weatherProgress_);
}

void TicketQueryScreen::createLoginV() {
    const double width = view()->bounds().size.width;
    loginV_ = ui::View::create(ui::Rect(0, headerBottom(), width, kLoginPanelHeight));
    loginV_->setName("loginV");
    loginV_->addSubview(
        ticketLabel("loginPrompt", ui::Rect(0, 0, width, kLoginButtonHeight), 16, 1, grey(51), kLoginPrompt));
    // Lies exactly over the prompt's text, so the words act as the button; the rest of the
    // 108-point panel does not respond to it.
    loginV_->addSubview(invisibleButton("loginClick", ui::Rect(0, 0, width, kLoginButtonHeight),
                                        std::weak_ptr<TicketQueryScreen>(sharedFromThis<TicketQueryScreen>()),
                                        &TicketQueryScreen::loginClick));
}

void TicketQueryScreen::createPlaneQT() {
    const ui::Size size = view()->bounds().size;
    // Starts 10 points under the header and takes all the height left in the view. The screen is
    // passed for both of the table's roles, so its row methods below answer for it.
    const double top = headerBottom() + 10;
    planeT_ = KTGeneralControl::createTableView(ui::Rect(0, top, size.width, size.height - top),
                                               sharedFromThis<TicketQueryScreen>(),
                                               sharedFromThis<TicketQueryScreen>());
    planeT_->setName("planeT");
}

void TicketQueryScreen::loginClick() {
    // The prompt can still be on show after a sign-in, as it is replaced only by
    // showHistoryOrLogin; the state is therefore checked again.
    if (isSignedIn()) return;
    account::presentSignIn(sharedFromThis<TicketQueryScreen>());
}

void TicketQueryScreen::clearHistory() {
    TicketQueryHistory::clear(historyKey());
    // The stored list and the one in memory are both emptied before the reload, which then finds a
    // single row with the no-history text.
    historyRecordArry_.clear();
    if (planeT_) planeT_->reloadData();
}

long TicketQueryScreen::numberOfRowsInSection(ui::TableView&, long) {
    // One row more than the entries, for the closing row: six entries give seven rows, and an
    // empty history still gives one.
    return static_cast<long>(historyRecordArry_.size()) + 1;
}

std::optional<double> TicketQueryScreen::heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) {
    return kHistoryRowHeight;
}

ui::TableViewCellPtr TicketQueryScreen::cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) {
    // With three entries, rows 0 to 2 are searches and row 3 is the closing row. This test also
    // keeps the index below within the list.
    if (ip.row >= static_cast<long>(historyRecordArry_.size())) return lastRow(table, view()->bounds().size.width);
    auto reused = table.dequeueReusableCellWithIdentifier(QVQueryTableViewCell::kReuseIdentifier);
    auto cell = std::dynamic_pointer_cast<QVQueryTableViewCell>(reused);
    // The cast gives null both when there was no cell to reuse and when the cell is of another
    // class; either way a new one is made.
    if (!cell) cell = QVQueryTableViewCell::create();
    cell->contentL()->setText(historyRecordArry_[static_cast<std::size_t>(ip.row)]);
    return cell;
}

ui::TableViewCellPtr TicketQueryScreen::lastRow(ui::TableView& table, double width) {
    // Its content differs with the history: a reused row is emptied first.
    auto cell = table.dequeueReusableCellWithIdentifier(kLastRowIdentifier);
    if (cell) {
        // Walks a copy of the list, since removing a subview changes the list being walked.
        for (const auto& subview : std::vector(cell->contentView()->subviews())) subview->removeFromSuperview();
    } else {
        cell = ui::TableViewCell::create(ui::TableViewCellStyle::Default, kLastRowIdentifier);
    }
    const ui::Rect line(0, 0, width, kHistoryRowHeight);
    if (historyRecordArry_.empty()) {
        cell->contentView()->addSubview(ticketLabel("noHistory", line, 16, 1, grey(51), kNoHistory));
        return cell;
    }
    cell->contentView()->addSubview(ticketLabel("clearHistory", line, 16, 1, kAccentOrange, kClearHistory));
    // The underline under the centred text.
    const double textWidth =
        ui::TextMetrics::sizeWithFont(kClearHistory, ui::Font::fontWithName(KTGeneralControl::kFontName, 16)).width;
    auto underline = ui::View::create(ui::Rect((width - textWidth) / 2, 24, textWidth, 1));
    underline->setName("clearUnderline");
    underline->setBackgroundColor(kAccentOrange);
    cell->contentView()->addSubview(underline);
    // Added last, so it lies above the text and the underline, centred in the row's height.
    cell->contentView()->addSubview(invisibleButton(
        "clearButton", ui::Rect(0, (kHistoryRowHeight - kClearButtonHeight) / 2, width, kClearButtonHeight),
        std::weak_ptr<TicketQueryScreen>(sharedFromThis<TicketQueryScreen>()), &TicketQueryScreen::clearHistory));
    return cell;
}

void TicketQueryScreen::didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) {
    table.deselectRowAtIndexPath(ip, ui::Animated::Yes);
    // Touches on the closing row that miss its button arrive here and clear the history as well.
    // With no entries this just clears an empty list.
    if (ip.row >= static_cast<long>(historyRecordArry_.size())) {
        clearHistory();
        return;
    }
    // The two names are copies, so they stay valid even if the search changes the history list.
    const auto [departure, arrival] = TicketQueryHistory::splitEntry(historyRecordArry_[static_cast<std::size_t>(ip.row)]);
    // The fields are filled before the search starts because recordSearch reads the places from
    // them, not from the tapped row.
    setTexts(departure, arrival);
    searchPlane();
}
