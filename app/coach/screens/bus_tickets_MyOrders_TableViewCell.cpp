/*
 * Builds the order card and slides its delete button in and out. swipeRequest packs a row and the
 * wish to show or hide; onSwipeToDeleteRequest reads the same keys in each observing cell, and the
 * cell that finds itself at that row acts. A cell answers only while its parent table is set and
 * alive; a delegate is optional. Showing and hiding swap the same parts between two sets of
 * frames, so a part moved by one has to be moved back by the other.
 */
#include "app/coach/screens/bus_tickets_MyOrders_TableViewCell.h"

#include <utility>
#include <vector>

#include "app/coach/screens/CoachOrderLook.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/image/Image.h"
#include "platform/ui/nib/NibRegistry.h"
#include "platform/ui/views/Button.h"
#include "platform/ui/views/ImageView.h"
#include "platform/ui/views/Label.h"

namespace {

// Where the parts sit with the delete button in (shown) and out (hidden).
const ui::Rect kDeleteHidden(309, 35, 1, 38);
// Both button frames end at the card's right edge, 309 + 1 and 235 + 75 = 310, so the button grows
// leftwards out of a 1-point strip.
const ui::Rect kDeleteShown(235, 35, 75, 38);
const ui::Rect kCaptionHidden(212, 24, 42, 17);
const ui::Rect kCaptionShown(212, 24, 32, 17);
const ui::Rect kTimeHidden(125, 45, 166, 17);
// Shortened to end at 125 + 95 = 220, clear of the button at 235; at its full width the text would
// run to 291, underneath it.
const ui::Rect kTimeShown(125, 45, 95, 17);

std::shared_ptr<ui::ImageView> namedImageView(const std::string& name, const ui::Rect& frame) {
    auto view = ui::ImageView::create(frame);
    view->setName(name);
    return view;
}

}  // namespace

std::shared_ptr<bus_tickets_MyOrders_TableViewCell> bus_tickets_MyOrders_TableViewCell::create() {
    return initWithStyle(ui::TableViewCellStyle::Default, kIdentifier);
}

std::shared_ptr<bus_tickets_MyOrders_TableViewCell> bus_tickets_MyOrders_TableViewCell::initWithStyle(
    ui::TableViewCellStyle style, std::string reuseIdentifier) {
    return adopt(new bus_tickets_MyOrders_TableViewCell(style, std::move(reuseIdentifier)));
}

bus_tickets_MyOrders_TableViewCell::bus_tickets_MyOrders_TableViewCell(ui::TableViewCellStyle style,
                                                                       std::string reuseIdentifier)
    : ui::TableViewCell(style, std::move(reuseIdentifier)) {}

std::shared_ptr<bus_tickets_MyOrders_TableViewCell> bus_tickets_MyOrders_TableViewCell::initWithCoder() {
    return adopt(new bus_tickets_MyOrders_TableViewCell(ui::TableViewCellStyle::Default, kIdentifier));
}

void bus_tickets_MyOrders_TableViewCell::registerInterfaceFileIfNeeded() {
    if (ui::NibRegistry::contains(kInterfaceFileName)) return;
    // The builder ignores its owner and makes a new cell at each call.
    ui::NibRegistry::add(kInterfaceFileName,
                         [](ui::Responder*) { return std::vector<std::shared_ptr<ui::View>>{initWithCoder()}; });
}

// The keys must stay the ones onSwipeToDeleteRequest looks up. Showing the button of row 3 in
// section 0 gives {"cell": {"section": 0, "row": 3}, "show": true}.
base::Dictionary bus_tickets_MyOrders_TableViewCell::swipeRequest(const ui::IndexPath& row, bool show) {
    return base::Dictionary{{"cell", base::Dictionary{{"section", std::int64_t{row.section}}, {"row", std::int64_t{row.row}}}},
                            {"show", show}};
}

void bus_tickets_MyOrders_TableViewCell::didCreate() {
    ui::TableViewCell::didCreate();
    setBackgroundColor(ui::Color::clearColor());
    setSelectionStyle(ui::CellSelectionStyle::None);
    viewContentContainer_ = ui::View::create(ui::Rect(5, 7, 310, 107));
    viewContentContainer_->setName("viewContentContainer");
    viewContentContainer_->setBackgroundColor(ui::Color::whiteColor());
    viewContentContainer_->setClipsToBounds(true);
    contentView()->addSubview(viewContentContainer_);

    // The parts are placed in the container's coordinates. The left picture takes the card's full
    // height of 107 and a width of 110; the route, time and amount start at 125.
    leftImgView_ = namedImageView("leftImgView", ui::Rect(0, 0, 110, 107));
    signImgView_ = namedImageView("signImgView", ui::Rect(33, 16, 44, 44));
    txtSignImgView_ = namedImageView("txtSignImgView", ui::Rect(20, 68, 70, 22));
    lblRoute_ = coach::orderLabel("lblRoute", ui::Rect(125, 3, 180, 20), 15);
    lblRoute_->setFont(ui::Font::boldSystemFontOfSize(15));
    // The card starts in the hidden arrangement: the caption ends at 212 + 42 = 254, exactly where
    // the schedule code begins.
    lblBusNumberCap_ = coach::orderLabel("lblBusNumberCap", kCaptionHidden, 12, "班次:");
    lblBusNumberCap_->setTextColor(ui::Color::grey255(120));
    lblBusNumber_ = coach::orderLabel("lblBusNumber", ui::Rect(254, 24, 54, 17), 12);
    lblTime_ = coach::orderLabel("lblTime", kTimeHidden, 12);
    lblTime_->setTextColor(ui::Color::grey255(120));
    lblAmount_ = coach::orderLabel("lblAmount", ui::Rect(125, 74, 150, 26), 18);
    lblAmount_->setFont(ui::Font::boldSystemFontOfSize(18));
    lblAmount_->setTextColor(ui::Color::rgb255(255, 128, 0));
    btnDelete_ = coach::orderButton("btnDelete", kDeleteHidden, "删除");
    btnDelete_->setBackgroundColor(ui::Color::rgb255(231, 76, 60));
    btnDelete_->titleLabel()->setFont(ui::Font::systemFontOfSize(14));
    // Narrowing alone is not enough, as the 1-point frame would still show as a red line at the
    // edge.
    btnDelete_->setHidden(true);
    for (const auto& part : std::vector<std::shared_ptr<ui::View>>{leftImgView_, signImgView_, txtSignImgView_, lblRoute_,
                                                                   lblBusNumberCap_, lblBusNumber_, lblTime_, lblAmount_,
                                                                   btnDelete_}) {
        viewContentContainer_->addSubview(part);
    }

    // Done last, so a request finds the labels and the button already made. It also cannot move to
    // the constructor, because sharedFromThis needs an object that a shared pointer already owns.
    fnd::NotificationCenter::defaultCenter().addObserver(sharedFromThis<bus_tickets_MyOrders_TableViewCell>(),
                                                         &bus_tickets_MyOrders_TableViewCell::onSwipeToDeleteRequest,
                                                         kSwipeToDeleteNotification);
}

void bus_tickets_MyOrders_TableViewCell::onSwipeToDeleteRequest(const fnd::Notification& notification) {
    auto table = parentTbl();
    if (!table) return;
    // The table is asked at each request, since a reused cell changes its row; a cell that has no
    // row at the moment ignores the request.
    const auto own = table->indexPathForCell(*this);
    const base::Value* meant = notification.userInfo.find("cell");
    // The list has one section: rows alone are compared.
    if (!own || !meant || (*meant)["row"].integerValue() != own->row) return;
    if (notification.userInfo["show"].boolValue()) {
        showDeleteButton();
    } else {
        hideDeleteButton();
    }
}

void bus_tickets_MyOrders_TableViewCell::showDeleteButton() {
    // The delegate hears of showing before the slide starts, but of hiding only after the slide
    // has ended.
    if (auto listener = delegate()) listener->bus_tickets_MyOrders_TableViewCellShowDelete(*this);
    // Put back to the strip and made visible before the animation, so the slide starts at the edge
    // whatever frame the button had.
    btnDelete_->setFrame(kDeleteHidden);
    btnDelete_->setHidden(false);
    ui::View::animateWithDuration(kSlideDuration, [this] {
        btnDelete_->setFrame(kDeleteShown);
        lblBusNumberCap_->setFrame(kCaptionShown);
        lblTime_->setFrame(kTimeShown);
        // The code lies between 254 and 308, within the button's 235 to 310, and their heights
        // overlap, so it gives way completely.
        lblBusNumber_->setHidden(true);
    });
}

void bus_tickets_MyOrders_TableViewCell::hideDeleteButton() {
    // The completion runs after the slide, when the cell may be gone; a weak pointer lets it do
    // nothing then, and the delegate is not told.
    std::weak_ptr<bus_tickets_MyOrders_TableViewCell> weak = sharedFromThis<bus_tickets_MyOrders_TableViewCell>();
    ui::View::animateWithDuration(
        kSlideDuration,
        [this] {
            btnDelete_->setFrame(kDeleteHidden);
            lblBusNumberCap_->setFrame(kCaptionHidden);
            lblTime_->setFrame(kTimeHidden);
            lblBusNumber_->setHidden(false);
        },
        [weak](bool) {
            auto cell = weak.lock();
            if (!cell) return;
            // Hidden only now, so that the button stays in sight while it shrinks to the edge.
            cell->btnDelete_->setHidden(true);
            if (auto listener = cell->delegate()) listener->bus_tickets_MyOrders_TableViewCellHideDelete(*cell);
        });
}
