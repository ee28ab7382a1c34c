#pragma once

// The barcode of a coach order, large, with its route, on a dark screen:
// the caption picture of the barcode text (the travel number's last 12
// characters) and a save button that writes the picture into the photo
// album. The album's answer is shown: "条码已保存至相册" after a save,
// "条码保存失败" when the save failed (album access refused, a write
// error). Main thread; the album answers on the main loop.

#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "app/coach/base/bus_tickets_BaseViewController.h"
#include "app/coach/core/bus_tickets_orderticketresponse.h"
#include "platform/foundation/Error.h"
#include "platform/ui/image/Image.h"

namespace ui {
class Button;
class ImageView;
class Label;
}  // namespace ui

class bus_tickets_SaveBarcode_ViewController : public bus_tickets_BaseViewController {
public:
    static constexpr const char* kSaved = "条码已保存至相册";
    static constexpr const char* kNotSaved = "条码保存失败";

    static std::shared_ptr<bus_tickets_SaveBarcode_ViewController> create();
    std::string className() const override { return "bus_tickets_SaveBarcode_ViewController"; }

    std::optional<std::string> titleImageViewName() override { return "bus_tickets_saveticket_title.png"; }
    std::string navBarBGImageName() override;
    std::optional<std::string> backImageName() override { return "bus_tickets_navbar_leftarrow_white.png"; }
    bool showTabBar() override { return false; }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    // The outlets are let go.
    void viewDidUnload() override;

    void generateBarcode();
    void updateRouteInfo();
    void onSaveTicketClicked();
    // image:didFinishSavingWithError:contextInfo:
    void imageDidFinishSavingWithError(const std::optional<fnd::Error>& error);

    const std::optional<bus_tickets_order_center_orderdetail>& orderDetail() const { return orderDetail_; }
    void setOrderDetail(std::optional<bus_tickets_order_center_orderdetail> order) { orderDetail_ = std::move(order); }
    // The view setters replace the stored pointer only.
    const std::shared_ptr<ui::View>& barcodeContainerView() const { return barcodeContainerView_; }
    void setBarcodeContainerView(std::shared_ptr<ui::View> value) { barcodeContainerView_ = std::move(value); }
    const std::shared_ptr<ui::ImageView>& imgViewbarcode() const { return imgViewbarcode_; }
    void setImgViewbarcode(std::shared_ptr<ui::ImageView> value) { imgViewbarcode_ = std::move(value); }
    const std::shared_ptr<ui::Label>& lblBarcode() const { return lblBarcode_; }
    void setLblBarcode(std::shared_ptr<ui::Label> value) { lblBarcode_ = std::move(value); }
    const std::shared_ptr<ui::Label>& lblRoute() const { return lblRoute_; }
    void setLblRoute(std::shared_ptr<ui::Label> value) { lblRoute_ = std::move(value); }
    const std::shared_ptr<ui::View>& footView() const { return footView_; }
    void setFootView(std::shared_ptr<ui::View> value) { footView_ = std::move(value); }
    const std::shared_ptr<ui::Button>& btnSave() const { return btnSave_; }

protected:
    bus_tickets_SaveBarcode_ViewController() = default;

private:
    std::string barcodeText() const;
    ui::ImagePtr barcodePicture() const;
    void layoutParts();

    std::optional<bus_tickets_order_center_orderdetail> orderDetail_;
    std::shared_ptr<ui::View> barcodeContainerView_;
    std::shared_ptr<ui::ImageView> imgViewbarcode_;
    std::shared_ptr<ui::Label> lblBarcode_;
    std::shared_ptr<ui::Label> lblRoute_;
    std::shared_ptr<ui::View> footView_;
    std::shared_ptr<ui::Button> btnSave_;
};
