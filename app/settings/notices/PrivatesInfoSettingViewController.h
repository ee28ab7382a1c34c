/*
 * Makes one object the screen, the table's data source and delegate, and the receiver of the
 * service's replies. The table reads its rows straight from privateInfoList_, so code that changes
 * the list has to reload the table; replies arrive through the two wsopt overloads and are told
 * apart by operation type.
 */
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/news/rows/PrivateRecords.h"
#include "app/kit/frame/BaseScreen.h"
#include "app/storage/WSOperation.h"
#include "platform/ui/table/TableView.h"

namespace ui {
class ImageView;
class Label;
}

// The signed-in user's private notices, "私信通知": the first page of 20
// ("GetMyNotice"), reloaded each time the list comes on screen, under the
// header "<unread>封未读/共<all>封". An unread notice shows a blue dot; a
// tap presents its thread; a swipe deletes it ("DeleteMessageById"), and
// the row stays until the server confirms.
class PrivatesInfoSettingViewController : public kit::BaseScreen,
                                          public ui::TableViewDataSource,
                                          public ui::TableViewDelegate,
                                          public WSOperationDelegate {
public:
    static constexpr const char* kTitle = "私信通知";
    // Unread count first, then the total; listAnswered passes the two in this order.
    static constexpr const char* kCountsFormat = "%@封未读/共%@封";
    static constexpr const char* kNoConnectionMessage = "网络连接失败，请检查网络状态！";
    static constexpr std::int64_t kCannotConnectCode = -1004;
    // wsopt tells a list reply from a delete reply by these two numbers alone, so they must
    // differ.
    static constexpr std::int32_t kListType = 28;
    static constexpr std::int32_t kDeleteType = 29;
    static constexpr const char* kPageSize = "20";
    // Used for the table, the cells and the row view inside them; the arrow's y in
    // cellForRowAtIndexPath is a fixed 21.5 and has to be moved along with it.
    static constexpr double kRowHeight = 55;
    // Finds the row view again inside a reused cell.
    static constexpr long kRowViewTag = 1;

    static std::shared_ptr<PrivatesInfoSettingViewController> create();
    ~PrivatesInfoSettingViewController() override;
    std::string className() const override { return "PrivatesInfoSettingViewController"; }
    unsigned supportedInterfaceOrientations() override { return ui::kOrientationMaskPortrait; }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void backBtnSelect();

    long numberOfRowsInSection(ui::TableView&, long) override { return static_cast<long>(privateInfoList_.size()); }
    ui::TableViewCellPtr cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& indexPath) override;
    std::optional<double> heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override { return kRowHeight; }
    void didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& indexPath) override;
    ui::CellEditingStyle editingStyleForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override {
        return ui::CellEditingStyle::Delete;
    }
    std::string titleForDeleteConfirmationButtonForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override {
        return "删除";
    }
    // Together with the Delete style above, this lets a swipe reach commitEditingStyle.
    bool respondsToCommitEditingStyle() const override { return true; }
    void commitEditingStyle(ui::TableView& table, ui::CellEditingStyle style, const ui::IndexPath& indexPath) override;

    void wsopt(WSOperation& operation, const base::Value& info) override;
    // The overload for a failed request; the second argument's type is what separates it from the
    // reply above.
    bool wsopt(WSOperation& operation, const fnd::Error& error) override;

    const std::vector<std::shared_ptr<PrivateInfo>>& privateInfoList() const { return privateInfoList_; }
    const std::shared_ptr<ui::TableView>& privateInfoTable() const { return privateInfoTable_; }
    const std::shared_ptr<ui::Label>& textLab() const { return textLab_; }
    // The title bar's background picture.
    const std::shared_ptr<ui::ImageView>& headBg() const { return headBg_; }
    // The row index of the last delete sent (-1 before any).
    long delIndex() const { return delIndex_; }

protected:
    // Protected, so that create() hands out the screen already owned by a shared pointer, which
    // sharedFromThis needs.
    PrivatesInfoSettingViewController() : kit::BaseScreen("PrivatesInfoSettingViewController") {}

private:
    void loadList();
    void listAnswered(const base::Value& info);
    void deleteConfirmed();
    static std::string userId();

    std::shared_ptr<ui::TableView> privateInfoTable_;
    std::shared_ptr<ui::Label> textLab_;
    std::shared_ptr<ui::ImageView> headBg_;
    std::vector<std::shared_ptr<PrivateInfo>> privateInfoList_;
    // Kept after the delete is confirmed; deleteConfirmed checks it against the list's size before
    // use.
    long delIndex_ = -1;
};
