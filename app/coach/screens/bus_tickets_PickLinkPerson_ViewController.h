#pragma once

// The passenger picker that the order form pushes: the user's passenger
// book with a tick per row, an add button that opens the passenger editor
// and a confirm button. A tap on a row or on its tick ticks that passenger,
// or unticks the ticked one. Confirm makes the ticked passenger the
// passenger requests' selectedPerson and tells the delegate (the form then
// pops the picker); with nothing ticked it says "请选择联系人". The tick
// starts on the passenger requests' selectedPerson. Main thread.

#include <memory>
#include <optional>
#include <string>

#include "app/coach/screens/bus_tickets_LinkPersonList_ViewController.h"
#include "platform/ui/table/TableViewCell.h"

namespace ui {
class Button;
class Label;
}  // namespace ui
class bus_tickets_PickLinkPerson_ViewController;

class bus_tickets_PickLinkPerson_ViewControllerDelegate {
public:
    virtual ~bus_tickets_PickLinkPerson_ViewControllerDelegate() = default;
    virtual void bus_tickets_PickLinkPerson_ViewControllerDidPicked(bus_tickets_PickLinkPerson_ViewController& picker) = 0;
};

// One passenger with its tick.
class bus_tickets_PickLinkPerson_TableViewCell : public ui::TableViewCell {
public:
    static constexpr const char* kIdentifier = "bus_tickets_PickLinkPerson_TableViewCell";
    static constexpr const char* kInterfaceFileName = "bus_tickets_PickLinkPerson_TableViewCell";
    static std::shared_ptr<bus_tickets_PickLinkPerson_TableViewCell> create();
    // Registers the row's interface file (a builder) once.
    static void registerInterfaceFileIfNeeded();
    std::string className() const override { return "bus_tickets_PickLinkPerson_TableViewCell"; }

    const std::shared_ptr<ui::Label>& lblName() const { return lblName_; }
    const std::shared_ptr<ui::Label>& lblIDCard() const { return lblIDCard_; }
    const std::shared_ptr<ui::Label>& lblMobile() const { return lblMobile_; }
    const std::shared_ptr<ui::Button>& btnCheckStatus() const { return btnCheckStatus_; }

protected:
    bus_tickets_PickLinkPerson_TableViewCell();
    void didCreate() override;

private:
    std::shared_ptr<ui::Label> lblName_;
    std::shared_ptr<ui::Label> lblIDCard_;
    std::shared_ptr<ui::Label> lblMobile_;
    std::shared_ptr<ui::Button> btnCheckStatus_;
};

class bus_tickets_PickLinkPerson_ViewController : public bus_tickets_LinkPersonList_ViewController {
public:
    static constexpr const char* kChoosePassenger = "请选择联系人";
    static constexpr const char* kChecked = "bus_tickets_pickperson_checked.png";
    static constexpr const char* kUnchecked = "bus_tickets_pickperson_unchecked.png";

    static std::shared_ptr<bus_tickets_PickLinkPerson_ViewController> create();
    std::string className() const override { return "bus_tickets_PickLinkPerson_ViewController"; }

    std::string navBarBGImageName() override;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void updateLayout();

    void onConfirmClicked();
    void onCheckPersonClicked(ui::Button& sender);
    void updateSelectedStatusAtIndexPath(const ui::IndexPath& indexPath);

    ui::TableViewCellPtr cellForRowAtIndexPath(ui::TableView&, const ui::IndexPath& indexPath) override;
    void didSelectRowAtIndexPath(ui::TableView&, const ui::IndexPath& indexPath) override;

    std::shared_ptr<bus_tickets_PickLinkPerson_ViewControllerDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<bus_tickets_PickLinkPerson_ViewControllerDelegate> delegate) {
        delegate_ = std::move(delegate);
    }
    const std::optional<bus_tickets_link_person>& selectedPerson() const { return selectedPerson_; }
    const std::shared_ptr<ui::Button>& btnConfirm() const { return btnConfirm_; }
    const std::shared_ptr<ui::Button>& btnAdd() const { return btnAdd_; }

protected:
    bus_tickets_PickLinkPerson_ViewController() = default;

private:
    std::weak_ptr<bus_tickets_PickLinkPerson_ViewControllerDelegate> delegate_;
    std::optional<bus_tickets_link_person> selectedPerson_;
    std::shared_ptr<ui::Button> btnConfirm_;
    std::shared_ptr<ui::Button> btnAdd_;
};
