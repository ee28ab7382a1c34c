#pragma once

#include <memory>
#include <string>
#include <vector>

#include "app/video/programmes/QVLiveModelProgram.h"
#include "platform/ui/controllers/ViewController.h"
#include "platform/ui/table/TableView.h"
#include "app/video/programmes/QVLiveColumnCell.h"

namespace ui {
class Button;
class ImageView;
class Label;
}  // namespace ui

// A hot column's row: picture, title and its rank on the badge.
class QVHotListTableViewCell : public QVLiveColumnCell {
public:
    static constexpr const char* kReuseIdentifier = "hotLiveCell";
    static std::shared_ptr<QVHotListTableViewCell> create();
    std::string className() const override { return "QVHotListTableViewCell"; }

    void setProgramData(const QVLiveModelProgram& program, long index);

    const std::shared_ptr<ui::Label>& hotNumLabel() const { return hotNumLabel_; }

protected:
    QVHotListTableViewCell();
    void didCreate() override;

private:
    std::shared_ptr<ui::Label> hotNumLabel_;
};

// The hot tab: the server's ten hot columns by day, week or month; a row
// opens the column's page as a news item.
class QVHotLiveViewController : public ui::ViewController,
                                public ui::TableViewDataSource,
                                public ui::TableViewDelegate,
                                public ProgrammeTabTableObserver {
public:
    static constexpr double kRowHeight = 70;
    static constexpr double kBarHeight = 38;
    enum SortTag : long { kByDay = 1, kByWeek = 2, kByMonth = 3 };

    static std::shared_ptr<QVHotLiveViewController> create();
    std::string className() const override { return "QVHotLiveViewController"; }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void hotLiveListSortBtnClicked(ui::Button& sender);
    // The table's "frame": the bar keeps right below the table.
    void observeValueForKeyPath(std::string_view keyPath) override;

    long numberOfRowsInSection(ui::TableView&, long section) override;
    ui::TableViewCellPtr cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) override;
    std::optional<double> heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override { return kRowHeight; }
    void didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) override;

    const std::vector<QVLiveModelProgram>& programArray() const { return programArray_; }
    const std::shared_ptr<ui::TableView>& tableView() const { return tableView_; }
    // The 38-point bar of the sort buttons under the table.
    const std::shared_ptr<ui::View>& toolbarView() const { return toolbarView_; }
    const std::shared_ptr<ui::Button>& daySortBtn() const { return daySortBtn_; }
    const std::shared_ptr<ui::Button>& weekSortBtn() const { return weekSortBtn_; }
    const std::shared_ptr<ui::Button>& monthSortBtn() const { return monthSortBtn_; }

protected:
    QVHotLiveViewController() = default;

private:
    std::shared_ptr<ui::Button> sortButton(long tag, const std::string& title, double x, double width);
    void loaded(const base::Value& reply);

    std::vector<QVLiveModelProgram> programArray_;
    // The number of the ranking request sent last.
    long sortRequest_ = 0;
    std::shared_ptr<ui::TableView> tableView_;
    std::shared_ptr<ui::View> toolbarView_;
    std::shared_ptr<ui::Button> daySortBtn_, weekSortBtn_, monthSortBtn_;
};
