/*
 * Builds a dark screen with a white card for route, barcode picture and barcode text, and a foot
 * bar with the save button. The views are created once in viewDidLoad, while the order's data is
 * read in viewWillAppear, so setOrderDetail has to come before the screen appears. barcodeText()
 * is the one source of the code: the label, the shown picture and the saved picture all derive
 * from it. Saving builds a new picture, hands it to the photo album and turns the album's answer
 * into an alert.
 */
#include "app/coach/screens/bus_tickets_SaveBarcode_ViewController.h"

#include <cmath>

#include "app/coach/base/ViewControllerBusTickets.h"
#include "app/coach/core/bus_tickets_CommonMgr.h"
#include "app/coach/core/bus_tickets_CoreMgr.h"
#include "app/coach/screens/CoachOrderLook.h"
#include "platform/base/Format.h"
#include "platform/base/Guard.h"
#include "platform/media/PhotoAlbum.h"
#include "platform/ui/app/DeviceProfile.h"
#include "platform/ui/views/Button.h"
#include "platform/ui/views/ImageView.h"
#include "platform/ui/views/Label.h"

namespace {

// Picks the bar picture and the foot bar's height on the screen, so both follow the same version
// test.
bool onSystem7() { return ui::DeviceProfile::current().systemVersionFloat() >= 7; }

}  // namespace

std::shared_ptr<bus_tickets_SaveBarcode_ViewController> bus_tickets_SaveBarcode_ViewController::create() {
    return std::shared_ptr<bus_tickets_SaveBarcode_ViewController>(new bus_tickets_SaveBarcode_ViewController());
}

std::string bus_tickets_SaveBarcode_ViewController::navBarBGImageName() {
    return onSystem7() ? "bus_tickets_navbar_bg_blackIOS7.png" : "bus_tickets_navbar_bg_black.png";
}

void bus_tickets_SaveBarcode_ViewController::viewDidLoad() {
    bus_tickets_BaseViewController::viewDidLoad();
    view()->setBackgroundColor(ui::Color::rgb255(40, 40, 40));
    // The origin given here is provisional: layoutParts() centres the card at each appearance. The
    // size stays, and the three parts stack inside its 200 points: 10 to 34, 40 to 160 and 166 to
    // 190.
    barcodeContainerView_ = ui::View::create(ui::Rect(0, 0, 300, 200));
    barcodeContainerView_->setName("barcodeContainerView");
    barcodeContainerView_->setBackgroundColor(ui::Color::whiteColor());
    barcodeContainerView_->layer().setCornerRadius(6);
    view()->addSubview(barcodeContainerView_);
    lblRoute_ = coach::orderLabel("lblRoute", ui::Rect(10, 10, 280, 24), 17);
    lblRoute_->setFont(ui::Font::boldSystemFontOfSize(17));
    lblRoute_->setTextAlignment(ui::TextAlignment::Center);
    imgViewbarcode_ = ui::ImageView::create(ui::Rect(10, 40, 280, 120));
    imgViewbarcode_->setName("imgViewbarcode");
    lblBarcode_ = coach::orderLabel("lblBarcode", ui::Rect(10, 166, 280, 24), 15);
    lblBarcode_->setTextAlignment(ui::TextAlignment::Center);
    for (const auto& part : std::vector<std::shared_ptr<ui::View>>{lblRoute_, imgViewbarcode_, lblBarcode_}) {
        barcodeContainerView_->addSubview(part);
    }

    footView_ = ui::View::create(ui::Rect(0, 0, 320, 44));
    footView_->setName("footView");
    footView_->setBackgroundColor(ui::Color::rgb255(20, 20, 20));
    btnSave_ = coach::orderButton("btnSave", ui::Rect(90, 5, 140, 34), "保存到相册");
    btnSave_->addTarget(sharedFromThis<bus_tickets_SaveBarcode_ViewController>(),
                        &bus_tickets_SaveBarcode_ViewController::onSaveTicketClicked, ui::ControlEvent::TouchUpInside);
    footView_->addSubview(btnSave_);
    view()->addSubview(footView_);
}

// Drops this screen's own references too, since a shared_ptr kept here would hold the old views
// alive after the base class has let its view go.
void bus_tickets_SaveBarcode_ViewController::viewDidUnload() {
    bus_tickets_BaseViewController::viewDidUnload();
    barcodeContainerView_.reset();
    imgViewbarcode_.reset();
    lblBarcode_.reset();
    lblRoute_.reset();
    footView_.reset();
    btnSave_.reset();
}

void bus_tickets_SaveBarcode_ViewController::viewWillAppear(bool animated) {
    bus_tickets_BaseViewController::viewWillAppear(animated);
    // The picture takes its size from imgViewbarcode_, so viewDidLoad must have run. Filling at
    // each appearance picks up an order set since the last one.
    generateBarcode();
    updateRouteInfo();
    layoutParts();
}

void bus_tickets_SaveBarcode_ViewController::layoutParts() {
    const ui::Rect bounds = view()->bounds();
    // For a view 568 points high the bar starts at 480, or at 460 on system 7 and later.
    double footY = std::floor(bounds.size.height - 88);
    if (onSystem7()) footY -= 20;
    footView_->setFrame(ui::Rect(0, footY, 320, 44));
    // The card sits above the middle to leave room for the foot bar: 568 / 2 - 88 and 480 / 2 - 44
    // both put its centre at 196.
    const double raise = bus_tickets_CommonMgr::isTallDevice() ? 88 : 44;
    barcodeContainerView_->setCenter(ui::Point(bounds.size.width / 2, bounds.size.height / 2 - raise));
}

std::string bus_tickets_SaveBarcode_ViewController::barcodeText() const {
    // Without an order, or with an order that has no travel number, the empty text is passed on.
    return bus_tickets_CoreMgr::getBarcodeByTravelNumber(orderDetail_ ? orderDetail_->travelNumber.value_or("") : "");
}

ui::ImagePtr bus_tickets_SaveBarcode_ViewController::barcodePicture() const {
    // The picture is generated at the image view's size, 280 by 120 as built, with any fraction
    // cut off by the casts.
    const ui::Rect frame = imgViewbarcode_->frame();
    return bus_tickets_CommonMgr::generateCode128WithContent(barcodeText(), static_cast<std::int64_t>(frame.size.width),
                                                             static_cast<std::int64_t>(frame.size.height),
                                                             bus_tickets_CommonMgr::ShowText::Yes);
}

void bus_tickets_SaveBarcode_ViewController::generateBarcode() { imgViewbarcode_->setImage(barcodePicture()); }

void bus_tickets_SaveBarcode_ViewController::updateRouteInfo() {
    // Without an order an empty one stands in, so the route reads "-".
    const auto order = orderDetail_.value_or(bus_tickets_order_center_orderdetail());
    lblRoute_->setText(base::format("%@-%@", order.fromSite.value_or(""), order.destName.value_or("")));
    lblBarcode_->setText(barcodeText());
}

void bus_tickets_SaveBarcode_ViewController::onSaveTicketClicked() {
    // The album answers later, and the weak reference lets the screen close meanwhile; guard then
    // drops the answer.
    std::weak_ptr<ui::Responder> weak = weak_from_this();
    media::imageWriteToSavedPhotosAlbum(
        barcodePicture(), base::guard(weak, [](ui::Responder& screen, const ui::ImagePtr&,
                                               const std::optional<fnd::Error>& error) {
            // The cast holds because the weak reference was taken from this very object.
            static_cast<bus_tickets_SaveBarcode_ViewController&>(screen).imageDidFinishSavingWithError(error);
        }));
}

void bus_tickets_SaveBarcode_ViewController::imageDidFinishSavingWithError(const std::optional<fnd::Error>& error) {
    ViewControllerBusTickets::showAlert(error ? kNotSaved : kSaved);
}
