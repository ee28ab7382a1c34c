#pragma once

#include <memory>
#include <optional>

#include "app/account/client/GetUserCenterData.h"
#include "app/account/signin/CollectionCell.h"
#include "app/kit/frame/BaseScreen.h"
#include "app/kit/frame/ProgressPanel.h"
#include "platform/base/Value.h"
#include "platform/ui/table/TableView.h"

namespace rt {
class OperationQueue;
}
namespace ui {
class PanGestureRecognizer;
}

// The signed-in user's favourite news, "我的收藏": loaded once when the
// screen is built, one row per item with picture, title and summary. A row
// slides open to the left; while one is open the list stands still and a
// tap on a row or a drag on the list only closes it. A tap otherwise opens
// the news detail, presented. Replies for a screen that has gone are
// dropped.
class MyCollectingViewController : public kit::BaseScreen,
                                   public ui::TableViewDataSource,
                                   public ui::TableViewDelegate,
                                   public CollectionDelegate,
                                   public ui::GestureRecognizerDelegate {
public:
    static constexpr const char* kTitle = "我的收藏";

    static std::shared_ptr<MyCollectingViewController> init();
    std::string className() const override { return "MyCollectingViewController"; }

    const base::Array& data_news() const { return dataNews_; }
    bool haveShowDelete() const { return haveShowDelete_; }
    const std::optional<ui::IndexPath>& showDeleteIndexPath() const { return showDeleteIndexPath_; }
    const std::shared_ptr<ui::TableView>& mainTableView() const { return mainTableView_; }
    const std::shared_ptr<ui::PanGestureRecognizer>& panGes() const { return panGes_; }
    const std::shared_ptr<ProgressPanel>& progress() const { return progress_; }
    // Runs the list request, one operation at a time.
    const std::shared_ptr<rt::OperationQueue>& operationQueue() const { return operationQueue_; }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void back();

    // ---- the list ----
    long numberOfRowsInSection(ui::TableView&, long section) override;
    ui::TableViewCellPtr cellForRowAtIndexPath(ui::TableView&, const ui::IndexPath& indexPath) override;
    std::optional<double> heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    std::optional<double> heightForHeaderInSection(ui::TableView&, long) override { return 0.0; }

    // ---- the rows ----
    void tapCollect(const ui::IndexPath& indexPath) override;
    void handleSwipe(ui::View& sliding, const ui::IndexPath& indexPath) override;
    // No operation of the user centre removes a favourite: the row closes
    // and the list stays as it is.
    void deleteCellData(const ui::IndexPath& indexPath) override;

    // The list's drag that closes an open row starts only for a drag along
    // the list: a sideways one is a row's swipe.
    bool gestureRecognizerShouldBegin(ui::GestureRecognizer& recognizer) override;

protected:
    MyCollectingViewController() : kit::BaseScreen("") {}

private:
    void listAnswered(const GetUserCenterData::Reply& reply);
    void closeOpenRow();
    void dragged();
    void slideRow(const ui::IndexPath& indexPath, double x);

    base::Array dataNews_;
    std::shared_ptr<ui::TableView> mainTableView_;
    bool haveShowDelete_ = false;
    std::optional<ui::IndexPath> showDeleteIndexPath_;
    std::shared_ptr<ui::PanGestureRecognizer> panGes_;
    std::shared_ptr<ProgressPanel> progress_;
    std::shared_ptr<rt::OperationQueue> operationQueue_;
};
