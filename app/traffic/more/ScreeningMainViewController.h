#pragma once

// Page 1 of the smart-traffic module, titled "更多": my topics (the signed-in
// user's own reports; the sign-in screen for nobody), the reporters'
// ranking, the topic filter, and the do-not-disturb switch, whose file it
// creates switched on at its first opening. Its back button closes the
// whole module; the base screen posts "dissmisNorvektTraffic" first, so
// that the main screen stops its broadcast and timers. It makes the
// traffic screens it pushes itself; the sign-in, another feature's screen,
// comes through account::presentSignIn.

#include <memory>
#include <string>

#include "app/kit/frame/BaseOfBelvoViewController.h"
#include "platform/ui/table/TableView.h"

class ScreeningMainViewController : public BaseOfBelvoViewController,
                                    public ui::TableViewDataSource,
                                    public ui::TableViewDelegate {
public:
    enum Row : long { kMyTopics = 0, kRanking = 1, kTopicFilter = 2, kDoNotDisturb = 3 };

    static std::shared_ptr<ScreeningMainViewController> create();
    std::string className() const override { return "ScreeningMainViewController"; }

    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    void viewDidDisappear(bool animated) override;
    // The do-not-disturb switch's action: stores the opposite of what the
    // switch shows, then flips it.
    void showLogistic();

    long numberOfSectionsInTableView(ui::TableView& table) override;
    long numberOfRowsInSection(ui::TableView& table, long section) override;
    ui::TableViewCellPtr cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& indexPath) override;
    std::optional<double> heightForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& indexPath) override;
    std::optional<double> heightForHeaderInSection(ui::TableView& table, long section) override;
    std::optional<double> heightForFooterInSection(ui::TableView& table, long section) override;
    void didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& indexPath) override;

    const std::string& closeTag() const { return closeTag_; }
    const std::shared_ptr<ui::Button>& selectBtn() const { return selectBtn_; }
    const std::shared_ptr<ui::TableView>& listTable() const { return listTable_; }

protected:
    ScreeningMainViewController() = default;

private:
    void push(const std::shared_ptr<ui::ViewController>& screen);

    std::string closeTag_;
    std::shared_ptr<ui::Button> selectBtn_;
    std::shared_ptr<ui::TableView> listTable_;
};
