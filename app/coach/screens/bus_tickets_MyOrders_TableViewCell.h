#pragma once

// One coach order in the user's order list: a white card with the state's
// pictures at its left (background, sign, state text), the route, the
// schedule code with its caption, the departure and the amount, and a
// delete button hidden at the right edge.
//
// Rows show and hide their delete button when the list asks through the
// notification "bus_tickets_myorders_cell_swipe_to_delete" (user
// information "cell": the row meant, as {"section", "row"}; "show": yes or
// no): the cell whose row in its table matches slides the button in (or
// out) in 0.15 s and tells its delegate. Every cell observes the
// notification from its creation until it goes. Main thread.

#include <memory>
#include <string>

#include "platform/base/Value.h"
#include "platform/ui/table/TableView.h"
#include "platform/ui/table/TableViewCell.h"

namespace fnd {
struct Notification;
}
namespace ui {
class Button;
class ImageView;
class Label;
}  // namespace ui
class bus_tickets_MyOrders_TableViewCell;

class bus_tickets_MyOrders_TableViewCellDelegate {
public:
    virtual ~bus_tickets_MyOrders_TableViewCellDelegate() = default;
    virtual bool bus_tickets_MyOrders_TableViewCellShouldShowDelete(bus_tickets_MyOrders_TableViewCell& cell) = 0;
    virtual void bus_tickets_MyOrders_TableViewCellHideDelete(bus_tickets_MyOrders_TableViewCell& cell) = 0;
    virtual void bus_tickets_MyOrders_TableViewCellShowDelete(bus_tickets_MyOrders_TableViewCell& cell) = 0;
};

class bus_tickets_MyOrders_TableViewCell : public ui::TableViewCell {
public:
    static constexpr const char* kIdentifier = "bus_tickets_MyOrders_TableViewCell";
    static constexpr const char* kInterfaceFileName = "bus_tickets_MyOrders_TableViewCell";
    static constexpr const char* kSwipeToDeleteNotification = "bus_tickets_myorders_cell_swipe_to_delete";
    static constexpr double kSlideDuration = 0.15;

    // The cell of the list: the default style under kIdentifier
    // (initWithStyle with those).
    static std::shared_ptr<bus_tickets_MyOrders_TableViewCell> create();
    // The card with its parts, observing the swipe notification from now
    // until the cell goes.
    static std::shared_ptr<bus_tickets_MyOrders_TableViewCell> initWithStyle(ui::TableViewCellStyle style,
                                                                             std::string reuseIdentifier);
    // initWithCoder: the row as its interface file makes it (the default
    // style under kIdentifier), observing the swipe notification alike.
    static std::shared_ptr<bus_tickets_MyOrders_TableViewCell> initWithCoder();
    // Registers the row's interface file (a builder) once.
    static void registerInterfaceFileIfNeeded();
    std::string className() const override { return "bus_tickets_MyOrders_TableViewCell"; }

    // The request's user information for a row.
    static base::Dictionary swipeRequest(const ui::IndexPath& row, bool show);

    void onSwipeToDeleteRequest(const fnd::Notification& notification);
    void showDeleteButton();
    void hideDeleteButton();

    std::shared_ptr<bus_tickets_MyOrders_TableViewCellDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<bus_tickets_MyOrders_TableViewCellDelegate> delegate) {
        delegate_ = std::move(delegate);
    }
    std::shared_ptr<ui::TableView> parentTbl() const { return parentTbl_.lock(); }
    void setParentTbl(std::weak_ptr<ui::TableView> table) { parentTbl_ = std::move(table); }

    const std::shared_ptr<ui::ImageView>& leftImgView() const { return leftImgView_; }
    const std::shared_ptr<ui::ImageView>& signImgView() const { return signImgView_; }
    const std::shared_ptr<ui::ImageView>& txtSignImgView() const { return txtSignImgView_; }
    const std::shared_ptr<ui::Label>& lblRoute() const { return lblRoute_; }
    const std::shared_ptr<ui::Label>& lblBusNumber() const { return lblBusNumber_; }
    const std::shared_ptr<ui::Label>& lblBusNumberCap() const { return lblBusNumberCap_; }
    const std::shared_ptr<ui::Label>& lblTime() const { return lblTime_; }
    const std::shared_ptr<ui::Label>& lblAmount() const { return lblAmount_; }
    const std::shared_ptr<ui::View>& viewContentContainer() const { return viewContentContainer_; }
    const std::shared_ptr<ui::Button>& btnDelete() const { return btnDelete_; }

protected:
    bus_tickets_MyOrders_TableViewCell(ui::TableViewCellStyle style, std::string reuseIdentifier);
    void didCreate() override;

private:
    std::weak_ptr<bus_tickets_MyOrders_TableViewCellDelegate> delegate_;
    std::weak_ptr<ui::TableView> parentTbl_;
    std::shared_ptr<ui::ImageView> leftImgView_;
    std::shared_ptr<ui::ImageView> signImgView_;
    std::shared_ptr<ui::ImageView> txtSignImgView_;
    std::shared_ptr<ui::Label> lblRoute_;
    std::shared_ptr<ui::Label> lblBusNumber_;
    std::shared_ptr<ui::Label> lblBusNumberCap_;
    std::shared_ptr<ui::Label> lblTime_;
    std::shared_ptr<ui::Label> lblAmount_;
    std::shared_ptr<ui::View> viewContentContainer_;
    std::shared_ptr<ui::Button> btnDelete_;
};
