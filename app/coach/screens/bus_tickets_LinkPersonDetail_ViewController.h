#pragma once

// The passenger editor: a panel over the whole key window that takes a
// name, an identity-card number and a mobile number, for a new passenger
// (type 2, with its title shown) or to change one (type 1, filled from
// currentPerson). It sends nothing itself: confirm checks that no value is
// empty or only white space ("请完善联系人信息") and hands the values, as
// typed, to its delegate; cancel tells the delegate. The editor never
// closes itself: its opener, which keeps it alive while shown, puts its view
// on the window and takes it off again in each delegate method.
// Main thread.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "app/coach/core/bus_tickets_link_person.h"
#include "platform/ui/controllers/ViewController.h"
#include "platform/ui/textinput/TextField.h"

namespace ui {
class Button;
class Label;
}  // namespace ui
class bus_tickets_LinkPersonDetail_ViewController;

class bus_tickets_LinkPersonDetail_ViewControllerDelegate {
public:
    virtual ~bus_tickets_LinkPersonDetail_ViewControllerDelegate() = default;
    virtual void bus_tickets_LinkPersonDetail_ViewController_createdLinkPerson(
        bus_tickets_LinkPersonDetail_ViewController& editor, const bus_tickets_link_person& person) = 0;
    virtual void bus_tickets_LinkPersonDetail_ViewControllerCancelled(
        bus_tickets_LinkPersonDetail_ViewController& editor) = 0;
    // Optional: a delegate that only adds never hears of a change.
    virtual bool implementsUpdatedLinkPerson() const { return false; }
    virtual void bus_tickets_LinkPersonDetail_ViewController_updatedLinkPerson(
        bus_tickets_LinkPersonDetail_ViewController&, const bus_tickets_link_person&) {}
};

class bus_tickets_LinkPersonDetail_ViewController : public ui::ViewController, public ui::TextFieldDelegate {
public:
    static constexpr std::int32_t kTypeChange = 1;
    static constexpr std::int32_t kTypeAdd = 2;
    static constexpr const char* kIncomplete = "请完善联系人信息";
    static constexpr const char* kAddTitle = "添加联系人";

    static std::shared_ptr<bus_tickets_LinkPersonDetail_ViewController> create();
    std::string className() const override { return "bus_tickets_LinkPersonDetail_ViewController"; }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    bool textFieldShouldBeginEditing(ui::TextField& field) override;
    bool textFieldShouldReturn(ui::TextField& field) override;

    void onConfirmClicked();
    void onCancelClicked();
    void onContentBackgroundTapped();
    bool validateInputs();

    std::int32_t type() const { return type_; }
    void setType(std::int32_t type) { type_ = type; }
    // The passenger being changed, a copy of the opener's record: confirm
    // writes the new texts into it and hands it to the delegate, which puts
    // it back in its list (the list may have been reloaded meanwhile).
    const std::optional<bus_tickets_link_person>& currentPerson() const { return currentPerson_; }
    void setCurrentPerson(std::optional<bus_tickets_link_person> person) { currentPerson_ = std::move(person); }
    std::shared_ptr<bus_tickets_LinkPersonDetail_ViewControllerDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<bus_tickets_LinkPersonDetail_ViewControllerDelegate> delegate) {
        delegate_ = std::move(delegate);
    }

    const std::shared_ptr<ui::Label>& lblTitle() const { return lblTitle_; }
    const std::shared_ptr<ui::TextField>& txtName() const { return txtName_; }
    const std::shared_ptr<ui::TextField>& txtIdCard() const { return txtIdCard_; }
    const std::shared_ptr<ui::TextField>& txtMobileNumber() const { return txtMobileNumber_; }
    const std::shared_ptr<ui::View>& viewContentBG() const { return viewContentBG_; }
    const std::shared_ptr<ui::Button>& btnConfirm() const { return btnConfirm_; }
    const std::shared_ptr<ui::Button>& btnCancel() const { return btnCancel_; }
    std::shared_ptr<ui::TextField> currentField() const { return currentField_.lock(); }

protected:
    bus_tickets_LinkPersonDetail_ViewController() = default;

private:
    std::int32_t type_ = kTypeChange;
    std::optional<bus_tickets_link_person> currentPerson_;
    std::weak_ptr<bus_tickets_LinkPersonDetail_ViewControllerDelegate> delegate_;
    std::weak_ptr<ui::TextField> currentField_;
    std::shared_ptr<ui::Label> lblTitle_;
    std::shared_ptr<ui::TextField> txtName_;
    std::shared_ptr<ui::TextField> txtIdCard_;
    std::shared_ptr<ui::TextField> txtMobileNumber_;
    std::shared_ptr<ui::View> viewContentBG_;
    std::shared_ptr<ui::Button> btnConfirm_;
    std::shared_ptr<ui::Button> btnCancel_;
};
