#pragma once

// The bill payment home ("生活缴费"): a header with the advert banner and
// the grid of payment modules the server lists, over a table of the user's
// earlier payment accounts. Tiles, adverts and rows open through the
// module dispatcher; "账单" opens the bill page (or the sign-in screen).
//
// The adverts are asked for once per screen and only while the network is
// up; a reply whose "lastTime" equals the one kept for the process changes
// nothing. The home data is asked for every time the screen is about to
// show, so the grid and the accounts follow the server after every return.
// A swipe deletes an account on the server; the account with that id goes
// from the list once the server accepts, "删除失败！" shows otherwise.
//
// Replies hold the screen weakly: a reply after the screen has gone is
// dropped. Main thread only.

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/kit/banners/LifeAdScrollView.h"
#include "app/kit/frame/BaseOfBelvoViewController.h"
#include "app/network/QVHTTPRequestOperation.h"
#include "app/shell/home/SingleHomeModelView.h"
#include "platform/base/Value.h"
#include "platform/sdk/hud/ProgressHUD.h"
#include "platform/ui/table/TableView.h"

class ActionTable;

class LifePayMainViewController : public BaseOfBelvoViewController,
                                  public ui::TableViewDataSource,
                                  public ui::TableViewDelegate,
                                  public LifeAdView_oneDelegate,
                                  public SingleHomeModelDelegate {
public:
    static constexpr const char* kTitle = "生活缴费";
    static constexpr const char* kBillsTitle = "账单";
    static constexpr const char* kLoadingText = "努力加载...";
    static constexpr const char* kDeleteFailedText = "删除失败！";
    static constexpr const char* kAdvertPath = "/systemapi_v38/ad/info/";
    static constexpr const char* kAdvertModuleId = "14";
    static constexpr const char* kHomePath = "/payment_v38/main/index";
    static constexpr const char* kDeletePath = "/payment_v38/main/del_userlog";
    // The back button's tag: neither pop (0) nor dismiss (1) by the base's
    // rule; the screen leaves the way it came (see leftButtonPressed).
    static constexpr long kBackTag = 3;
    static constexpr double kBannerHeight = 160;
    static constexpr double kLineHeight = 5;

    static std::shared_ptr<LifePayMainViewController> create();
    ~LifePayMainViewController() override;
    std::string className() const override { return "LifePayMainViewController"; }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    // Leaves the way the screen came: dismissed when it is the first screen
    // of a presented stack, popped when it was pushed.
    void leftButtonPressed(ui::Button& sender) override;

    // The "账单" button: nothing offline; the bill page for a signed-in user,
    // the sign-in screen otherwise.
    void rightButtonPressed(ui::Button& sender);
    // Asks for the home data (the grid and the accounts).
    void requestInformationData();
    // Deletes the account of that row on the server.
    void deleteHistoryData(std::size_t row);

    // SingleHomeModelDelegate: a tile's module.
    void toPushNextPage(const base::Dictionary* record) override;
    // LifeAdView_oneDelegate: a tapped advert.
    void toPushNextPage_one(const base::Dictionary& advert) override;

    // ui::TableViewDataSource
    long numberOfRowsInSection(ui::TableView&, long section) override;
    ui::TableViewCellPtr cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) override;
    bool respondsToCommitEditingStyle() const override { return true; }
    void commitEditingStyle(ui::TableView& table, ui::CellEditingStyle style, const ui::IndexPath& ip) override;
    // ui::TableViewDelegate
    std::optional<double> heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    void didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) override;

    const std::shared_ptr<ui::TableView>& lifeTabelView() const { return lifeTabelView_; }
    const std::shared_ptr<ui::View>& headerView() const { return headerView_; }
    const std::shared_ptr<ui::View>& modulView() const { return modulView_; }
    const std::shared_ptr<ui::Label>& headerLineLabel() const { return headerLineLabel_; }
    const std::shared_ptr<LifeAdScrollView>& adScrollView() const { return adScrollView_; }
    const std::shared_ptr<sdk::ProgressHUD>& requestProgress() const { return requestProgress_; }
    const base::Dictionary& lifeAdDic() const { return lifeAdDic_; }
    const base::Dictionary& inforAllDic() const { return inforAllDic_; }
    const base::Array& modelAllArray() const { return modelAllArray_; }
    const base::Array& userlogArray() const { return userlogArray_; }

protected:
    LifePayMainViewController() = default;

private:
    using Reply = QVHTTPRequestOperation::ResponseObject;

    void buildHeader();
    void requestAdverts();
    void advertReplied(const Reply& reply);
    void showWithoutAdverts();
    void bulidLiveAdView();
    void homeReplied(const Reply& reply);
    void bulidModulView();
    void addSeparators(std::size_t modules);
    void deleteReplied(const Reply& reply, std::size_t row, const std::string& deletedId);
    void deleteFailed();
    // Puts the line below the grid and sets the header on the table again,
    // `headerHeight` high.
    void placeLineAndHeader(double headerHeight);
    std::shared_ptr<ui::ViewController> strongSelf() { return sharedFromThis<LifePayMainViewController>(); }

    std::shared_ptr<ui::TableView> lifeTabelView_;
    std::shared_ptr<ui::View> headerView_;
    std::shared_ptr<ui::View> modulView_;
    std::shared_ptr<ui::Label> headerLineLabel_;
    std::shared_ptr<LifeAdScrollView> adScrollView_;
    // "努力加载..." over the table, for the home data and the deletes.
    std::shared_ptr<sdk::ProgressHUD> requestProgress_;
    // The retry and back actions the home request names for the error view.
    std::shared_ptr<ActionTable> errorActions_;
    base::Dictionary lifeAdDic_;
    base::Dictionary inforAllDic_;
    base::Array modelAllArray_;
    base::Array userlogArray_;
};
