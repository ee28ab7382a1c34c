#pragma once

#include <memory>
#include <string>
#include <vector>

#include "app/kit/frame/BaseOfBelvoViewController.h"
#include "app/utilities/PublicCauseModels.h"
#include "platform/ui/table/TableView.h"

// The public utilities' first screen, "公共事业": three tiles open the
// joint-payment pages (standards, methods, addresses) and below them the
// utilities' notices, one row per notice in reply order, open the water,
// electricity or gas company list by the notice's type. The notices are
// asked for once, when the view loads; a failed request leaves the list
// empty and the tiles usable. Presented in its own navigation stack, its
// back button dismisses the stack.
class QVPublicCauseViewController : public BaseOfBelvoViewController,
                                    public ui::TableViewDataSource,
                                    public ui::TableViewDelegate {
public:
    static constexpr const char* kTitle = "公共事业";
    static constexpr const char* kEventLabel = "公共事务";
    static constexpr double kHeaderHeight = 316;
    static constexpr double kRowHeight = 44;

    static std::shared_ptr<QVPublicCauseViewController> create();
    std::string className() const override { return "QVPublicCauseViewController"; }

    void viewDidLoad() override;

    // The tile actions: each records its analytics event and pushes the
    // joint-payment page it names.
    void comeInGs(ui::Button& sender);
    void comeInWire(ui::Button& sender);
    void comeInWater(ui::Button& sender);

    // ui::TableViewDataSource / ui::TableViewDelegate
    long numberOfRowsInSection(ui::TableView&, long) override { return static_cast<long>(dataArry_.size()); }
    ui::TableViewCellPtr cellForRowAtIndexPath(ui::TableView&, const ui::IndexPath& ip) override;
    std::optional<double> heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override { return kRowHeight; }
    std::optional<double> heightForHeaderInSection(ui::TableView&, long) override { return 10; }
    std::shared_ptr<ui::View> viewForHeaderInSection(ui::TableView&, long) override;
    std::optional<double> heightForFooterInSection(ui::TableView&, long) override { return 0; }
    void didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) override;

    const std::vector<QVNoticeModel>& dataArry() const { return dataArry_; }
    const std::shared_ptr<ui::TableView>& publicCauseT() const { return publicCauseT_; }
    const std::vector<std::shared_ptr<ui::Button>>& tiles() const { return tiles_; }

protected:
    QVPublicCauseViewController() = default;

private:
    void initNav();
    void createPublicCauseT();
    std::shared_ptr<ui::View> createHeaderV();
    void getNoticeList();
    void noticesReplied(const base::Value* reply);
    void openPaymentPage(const std::string& event, const std::string& sourceStr);

    std::vector<QVNoticeModel> dataArry_;
    std::shared_ptr<ui::TableView> publicCauseT_;
    std::vector<std::shared_ptr<ui::Button>> tiles_;
    // Counts the notice requests; only the latest one's reply is listed.
    unsigned noticeLoad_ = 0;
};
