#pragma once

// The passenger manager: the signed-in user's passenger book with an edit
// and a delete button per row and an add button below. Adding works as in
// the picker. A change opens the editor on a copy of the row's passenger; an
// unchanged confirm sends nothing, a changed one sends all four values and
// reloads the list on success (a refused change stays listed until the
// next load). Delete asks first ("确定删除该联系人?"); "取消" keeps the row.
// Refusals show the centre's last message. Main thread.

#include <memory>
#include <optional>
#include <string>

#include "app/coach/screens/bus_tickets_LinkPersonList_ViewController.h"
#include "platform/ui/table/TableViewCell.h"

namespace ui {
class Button;
class Label;
}  // namespace ui

// One passenger with its edit and delete buttons.
class bus_tickets_LinkPersonMgr_TableViewCell : public ui::TableViewCell {
public:
    static constexpr const char* kIdentifier = "bus_tickets_LinkPersonMgr_TableViewCell";
    static constexpr const char* kInterfaceFileName = "bus_tickets_LinkPersonMgr_TableViewCell";
    static std::shared_ptr<bus_tickets_LinkPersonMgr_TableViewCell> create();
    // Registers the row's interface file (a builder) once.
    static void registerInterfaceFileIfNeeded();
    std::string className() const override { return "bus_tickets_LinkPersonMgr_TableViewCell"; }

    const std::shared_ptr<ui::Button>& btnEdit() const { return btnEdit_; }
    const std::shared_ptr<ui::Button>& btnDelete() const { return btnDelete_; }
    const std::shared_ptr<ui::Label>& lblName() const { return lblName_; }
    const std::shared_ptr<ui::Label>& lblIDCard() const { return lblIDCard_; }
    const std::shared_ptr<ui::Label>& lblMobile() const { return lblMobile_; }

protected:
    bus_tickets_LinkPersonMgr_TableViewCell();
    void didCreate() override;

private:
    std::shared_ptr<ui::Button> btnEdit_;
    std::shared_ptr<ui::Button> btnDelete_;
    std::shared_ptr<ui::Label> lblName_;
    std::shared_ptr<ui::Label> lblIDCard_;
    std::shared_ptr<ui::Label> lblMobile_;
};

class bus_tickets_LinkPersonMgr_ViewController : public bus_tickets_LinkPersonList_ViewController {
public:
    static constexpr const char* kDeleteTitle = "确认";
    static constexpr const char* kDeleteQuestion = "确定删除该联系人?";
    // The editor's frame when it changes a passenger.
    static constexpr double kEditorWidth = 320;
    static constexpr double kEditorHeight = 568;

    static std::shared_ptr<bus_tickets_LinkPersonMgr_ViewController> create();
    std::string className() const override { return "bus_tickets_LinkPersonMgr_ViewController"; }

    std::string navBarBGImageName() override;
    bool wantsFullScreen() override { return true; }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void updateLayout();

    void onEditPersonClicked(ui::Button& sender);
    void onDeletePersonClicked(ui::Button& sender);
    // Removes the first listed passenger with that id (none: the list is
    // left alone); the caller reloads the table.
    void removePersonLocallyByPersonId(const std::optional<std::string>& personId);

    bool implementsUpdatedLinkPerson() const override { return true; }
    void bus_tickets_LinkPersonDetail_ViewController_updatedLinkPerson(bus_tickets_LinkPersonDetail_ViewController& editor,
                                                                       const bus_tickets_link_person& person) override;

    ui::TableViewCellPtr cellForRowAtIndexPath(ui::TableView&, const ui::IndexPath& indexPath) override;
    void didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& indexPath) override;

    const std::optional<bus_tickets_link_person>& selectedPersonData() const { return selectedPersonData_; }
    const std::shared_ptr<ui::Button>& btnAdd() const { return btnAdd_; }

protected:
    bus_tickets_LinkPersonMgr_ViewController() = default;

private:
    void deletePerson(const bus_tickets_link_person& person);

    std::optional<bus_tickets_link_person> selectedPersonData_;
    std::shared_ptr<ui::Button> btnAdd_;
};
