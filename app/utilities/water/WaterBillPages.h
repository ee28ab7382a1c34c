#pragma once

// The three pages of the water bill query, each a view with one table
// filled from one request run on a thread of its own: the payments and the
// arrears of the account set as `userId`, and the water price (the same for
// every account, asked for as soon as the page exists). A failed reply
// leaves a page as it was.

#include <memory>
#include <optional>
#include <string>

#include "app/utilities/water/WaterDelegates.h"
#include "platform/base/Value.h"
#include "platform/sdk/hud/ProgressHUD.h"
#include "platform/ui/table/TableView.h"
#include "platform/ui/views/View.h"

#include "app/utilities/water/ShuiWuGetDataClass.h"

// What the payment and arrears pages share: the account, the progress panel
// while its request runs, and the rows of the last accepted reply. Only the
// reply for the account the page holds now is taken: an earlier account's
// reply that arrives late is dropped.
class WaterAccountPage : public ui::View, public ui::TableViewDataSource, public ui::TableViewDelegate {
public:
    static constexpr const char* kLoadingText = "正在请求数据...";

    const std::string& userId() const { return userId_; }
    void setUserId(std::string userId) { userId_ = std::move(userId); }
    // Shows the progress panel and asks for the rows of `userId`.
    void starRequestData();

    const base::Array& dataArray() const { return dataArray_; }
    const std::shared_ptr<ui::TableView>& tableView() const { return tableView_; }
    const std::shared_ptr<sdk::ProgressHUD>& progress() const { return progress_; }

    std::optional<double> heightForHeaderInSection(ui::TableView&, long) override { return 60; }
    std::optional<double> heightForFooterInSection(ui::TableView&, long) override { return 1; }

protected:
    explicit WaterAccountPage(const ui::Rect& frame) : ui::View(frame) {}
    // Builds the grouped table; subclasses add what goes below it.
    virtual void build();
    // The page's request for an account.
    using Query = std::optional<base::Value> (ShuiWuGetDataClass::*)(std::string_view);
    virtual Query query() const = 0;
    // A row "ym：    amount" of the record at `row`.
    std::string monthAndAmount(long row, std::string_view amountKey) const;

private:
    void replied(const std::string& account, const std::optional<base::Value>& reply);

    std::string userId_;
    base::Array dataArray_;
    std::shared_ptr<ui::TableView> tableView_;
    std::shared_ptr<sdk::ProgressHUD> progress_;
};

// "缴费记录": one row per payment, then the ways to pay; a tap on a payment
// hands it to the delegate.
class PayFeesOrderView : public WaterAccountPage {
public:
    static std::shared_ptr<PayFeesOrderView> create(const ui::Rect& frame);
    std::string className() const override { return "PayFeesOrderView"; }
    std::shared_ptr<ToPayFeesOrderViewOperationDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<ToPayFeesOrderViewOperationDelegate> d) { delegate_ = std::move(d); }
    const std::shared_ptr<ui::TableView>& payTableView() const { return tableView(); }
    // The status-bar offset (20 from system 7 on, else 0); the page lies
    // below the bill query's bar and places nothing by it.
    float iosVerFloat() const { return iosVerFloat_; }

    long numberOfSectionsInTableView(ui::TableView&) override { return 2; }
    long numberOfRowsInSection(ui::TableView&, long section) override;
    ui::TableViewCellPtr cellForRowAtIndexPath(ui::TableView&, const ui::IndexPath& ip) override;
    std::optional<double> heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath& ip) override;
    std::shared_ptr<ui::View> viewForHeaderInSection(ui::TableView& table, long section) override;
    void didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) override;

protected:
    using WaterAccountPage::WaterAccountPage;
    Query query() const override;

private:
    std::weak_ptr<ToPayFeesOrderViewOperationDelegate> delegate_;
    float iosVerFloat_ = 0;
};

// "欠费明细": one row per month in arrears, with notes below.
class ArrearageDetailView : public WaterAccountPage {
public:
    static std::shared_ptr<ArrearageDetailView> create(const ui::Rect& frame);
    std::string className() const override { return "ArrearageDetailView"; }
    const std::shared_ptr<ui::TableView>& arrearageTableView() const { return tableView(); }
    // The notes below the table.
    const std::shared_ptr<ui::View>& footView() const { return footView_; }

    long numberOfRowsInSection(ui::TableView&, long) override { return static_cast<long>(dataArray().size()); }
    ui::TableViewCellPtr cellForRowAtIndexPath(ui::TableView&, const ui::IndexPath& ip) override;
    std::optional<double> heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override { return 50; }
    std::shared_ptr<ui::View> viewForHeaderInSection(ui::TableView& table, long section) override;
    void didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) override;

protected:
    using WaterAccountPage::WaterAccountPage;
    void build() override;
    Query query() const override;

private:
    std::shared_ptr<ui::View> footView_;
};

// "水价构成": one section per price group, one row per line of the group.
class WaterPriceView : public ui::View, public ui::TableViewDataSource, public ui::TableViewDelegate {
public:
    // The row of a line: 40 points of text over a one-point dotted line, or,
    // for the group's last line, over a 25-point gap.
    static constexpr double kLineRowHeight = 41;
    static constexpr double kLastLineRowHeight = 66;

    // Asks for the price at once.
    static std::shared_ptr<WaterPriceView> create(const ui::Rect& frame);
    std::string className() const override { return "WaterPriceView"; }
    void starRequestData();

    const base::Array& dataArray() const { return dataArray_; }
    const std::shared_ptr<ui::TableView>& waterTableView() const { return waterTableView_; }

    long numberOfSectionsInTableView(ui::TableView&) override { return static_cast<long>(dataArray_.size()); }
    long numberOfRowsInSection(ui::TableView&, long section) override;
    ui::TableViewCellPtr cellForRowAtIndexPath(ui::TableView&, const ui::IndexPath& ip) override;
    std::optional<double> heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath& ip) override;
    std::optional<double> heightForHeaderInSection(ui::TableView&, long) override { return 60; }
    std::shared_ptr<ui::View> viewForHeaderInSection(ui::TableView& table, long section) override;
    void didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) override;

private:
    explicit WaterPriceView(const ui::Rect& frame) : ui::View(frame) {}
    void build();
    const base::Array& linesOf(long section) const;

    base::Array dataArray_;
    std::shared_ptr<ui::TableView> waterTableView_;
};
