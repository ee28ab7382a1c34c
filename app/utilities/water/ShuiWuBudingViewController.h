#pragma once

#include <memory>
#include <optional>
#include <string>

#include "app/utilities/water/WaterDelegates.h"
#include "platform/base/Value.h"
#include "platform/ui/controllers/ViewController.h"
#include "platform/ui/table/TableView.h"

namespace ui {
class Button;
class Label;
}  // namespace ui

// "我的绑定": the water accounts the server has bound to the signed-in
// user, as they stood when the list opened. A tap hands the account to the
// binding screen and closes the list; a swipe unbinds it on the server and
// drops the row whatever the server answers. Nobody signed in: an empty
// table and no request. The device's remembered accounts are not touched.
class ShuiWuBudingViewController : public ui::ViewController,
                                   public ui::TableViewDataSource,
                                   public ui::TableViewDelegate {
public:
    static constexpr const char* kNoAccountsNotice = "您的户号暂无绑定！";
    // The notice's line, from the top of the view.
    static constexpr double kNoticeTop = 100;

    static std::shared_ptr<ShuiWuBudingViewController> create();
    std::string className() const override { return "ShuiWuBudingViewController"; }

    std::shared_ptr<ToShuiWuBudingDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<ToShuiWuBudingDelegate> delegate) { delegate_ = std::move(delegate); }
    void viewDidLoad() override;

    long numberOfRowsInSection(ui::TableView&, long) override { return static_cast<long>(dataArray_.size()); }
    ui::TableViewCellPtr cellForRowAtIndexPath(ui::TableView&, const ui::IndexPath& ip) override;
    void didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) override;
    bool respondsToCommitEditingStyle() const override { return true; }
    void commitEditingStyle(ui::TableView& table, ui::CellEditingStyle style, const ui::IndexPath& ip) override;

    void backButtonPressed(ui::Button&);

    const std::shared_ptr<ui::TableView>& myTableView() const { return myTableView_; }
    const std::shared_ptr<ui::Label>& noticeLabel() const { return noticeLabel_; }
    const base::Array& dataArray() const { return dataArray_; }
    // The status-bar offset.
    double iosVerFloat() const { return iosVerFloat_; }

private:
    ShuiWuBudingViewController() = default;

    void createTable();
    void accountsReplied(const std::optional<base::Value>& reply);
    std::string accountAt(long row) const;
    std::string shownAccountAt(long row) const;

    std::shared_ptr<ui::TableView> myTableView_;
    std::shared_ptr<ui::Label> noticeLabel_;
    base::Array dataArray_;
    double iosVerFloat_ = 0;
    std::weak_ptr<ToShuiWuBudingDelegate> delegate_;
};
