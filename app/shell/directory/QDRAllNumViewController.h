#pragma once

// The numbers of one directory category, titled with the category's name:
// one 60-point row per service (icon, name, "热线电话:" with the number, a
// call button). The call button calls the row's number; a tap on the row
// pushes its detail. Main thread only; the screen is the weakly held
// delegate of its table and its request sender.

#include <memory>
#include <string>

#include "app/kit/frame/BaseOfDravinViewController.h"
#include "app/requests/SendPublicNetworkRequest.h"
#include "app/shell/directory/PhoneCaller.h"
#include "platform/base/Value.h"
#include "platform/ui/table/TableView.h"

class QDRAllNumViewController : public BaseOfDravinViewController,
                                public ui::TableViewDataSource,
                                public ui::TableViewDelegate,
                                public PublicRequestDelegate {
public:
    static constexpr double kRowHeight = 60;
    static constexpr const char* kHotlineFormat = "热线电话:%@";
    // A row's call button has tag kFirstCallTag + row.
    static constexpr long kFirstCallTag = 10;

    static std::shared_ptr<QDRAllNumViewController> create();
    std::string className() const override { return "QDRAllNumViewController"; }

    // The category, set before the screen is pushed.
    const std::string& idMain() const { return idMain_; }
    void setIdMain(std::string id) { idMain_ = std::move(id); }
    const std::string& nameMain() const { return nameMain_; }
    void setNameMain(std::string name) { nameMain_ = std::move(name); }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    // A call button's tap: the sender's tag less 10 is the row.
    void callPhone(ui::Control& sender);

    const std::shared_ptr<ui::TableView>& myTableView() const { return myTableView_; }
    const base::Array& mainArray() const { return mainArray_; }
    const std::shared_ptr<SendPublicNetworkRequest>& requestData() const { return requestData_; }
    const std::shared_ptr<web::WebView>& phoneCallWebView() const { return caller_.phoneCallWebView(); }

    long numberOfRowsInSection(ui::TableView& table, long section) override;
    ui::TableViewCellPtr cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) override;
    std::optional<double> heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override { return kRowHeight; }
    void didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) override;

    void withOpt(PublicHttpNetworkRequest& request, const base::Value& info) override;
    void withOpt(PublicHttpNetworkRequest& request, const std::optional<fnd::Error>& error) override;

protected:
    QDRAllNumViewController() = default;

private:
    ui::TableViewCellPtr numberCell(const base::Value& entry, long row);

    std::shared_ptr<ui::TableView> myTableView_;
    std::shared_ptr<SendPublicNetworkRequest> requestData_;
    PhoneCaller caller_;
    base::Array mainArray_;
    std::string idMain_;
    std::string nameMain_;
};
