#pragma once

#include <memory>
#include <optional>
#include <string>

#include "app/utilities/electricity/account/ElectrictyLogViewController.h"
#include "platform/base/Value.h"
#include "platform/ui/controllers/ViewController.h"
#include "platform/ui/table/TableView.h"

namespace ui {
class Button;
class Label;
}  // namespace ui

// "我的绑定": the electricity account numbers the device remembers for the
// user. A tap hands the number to the binding screen and closes the list; a
// swipe forgets it on the device and, for a signed-in user, unbinds it on
// the user-record service (whatever that answers). A signed-in user with
// nothing remembered gets the server's bindings, remembered and shown, or
// "您的户号暂无绑定！" when there are none. Signed out: the device's rows
// only, and no request.
class BudingViewController : public ui::ViewController,
                             public ui::TableViewDataSource,
                             public ui::TableViewDelegate {
public:
    static constexpr const char* kClassName = "BudingViewController";
    static constexpr const char* kNoBindingsNotice = "您的户号暂无绑定！";

    static std::shared_ptr<BudingViewController> create();
    std::string className() const override { return kClassName; }

    std::shared_ptr<ToChangeOperationDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<ToChangeOperationDelegate> delegate) { delegate_ = std::move(delegate); }
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidDisappear(bool animated) override;
    bool shouldAutorotateToInterfaceOrientation(ui::InterfaceOrientation o) override {
        return o == ui::InterfaceOrientation::Portrait;
    }
    unsigned supportedInterfaceOrientations() override { return ui::kOrientationMaskPortrait; }

    long numberOfRowsInSection(ui::TableView&, long) override { return static_cast<long>(dataArray_.size()); }
    ui::TableViewCellPtr cellForRowAtIndexPath(ui::TableView&, const ui::IndexPath& ip) override;
    void didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) override;
    bool respondsToCommitEditingStyle() const override { return true; }
    void commitEditingStyle(ui::TableView& table, ui::CellEditingStyle style, const ui::IndexPath& ip) override;

    void popView(ui::Button&);

    const std::shared_ptr<ui::TableView>& myTableView() const { return myTableView_; }
    const std::shared_ptr<ui::Label>& noticeLabel() const { return noticeLabel_; }
    const base::Array& dataArray() const { return dataArray_; }

private:
    BudingViewController() = default;

    void createTable(double top);
    // Asks the user-record service for the signed-in user's bindings on a
    // detached thread; the reply comes back on the main thread. When the
    // list has closed by then, the bindings are still stored on the device.
    void getElectrictyBudingWithData();
    // The bindings reply (nothing for a failed exchange): stores the
    // records on the device and shows them, or the no-binding notice.
    void finishRequestElectrictyBudingData(const std::optional<base::Value>& reply);
    // Removes the number from the signed-in user's bindings on the
    // user-record service, on a detached thread; the reply is not used.
    void deleteElectrictyBudingWithData(const std::string& number);
    std::string numberAt(long row) const;

    std::shared_ptr<ui::TableView> myTableView_;
    std::shared_ptr<ui::Label> noticeLabel_;
    base::Array dataArray_;
    double offset_ = 0;
    // The user whose bindings were asked for.
    std::string fetchedUserId_;
    std::weak_ptr<ToChangeOperationDelegate> delegate_;
};
