#pragma once

// The food guide's list: the broadcaster's static food pages ("list.shtml",
// then "list_2.shtml", "list_3.shtml", …) one page per load, each article
// an 80-point row. The first page loads as the view is made; a pull-up
// appends the next page; a pull-down reloads the first page and replaces
// the rows. A tap hands the article and every row to the selection
// callback. A page that fails only hides the HUD and ends the load, so the
// same page is asked for again by the next pull (after a failed pull-down,
// the page after the rows shown). Main thread only.

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "app/kit/lists/KTBaseRefreshView.h"

class News;
namespace sdk {
class ProgressHUD;
}

class QVPZCateV : public KTBaseRefreshView {
public:
    using SelectRow = std::function<void(const std::shared_ptr<News>& article,
                                         const std::vector<std::shared_ptr<News>>& rows)>;

    static constexpr const char* kFirstPagePath = "/app/nrzx/meishi/list.shtml";
    static constexpr const char* kPagePathFormat = "/app/nrzx/meishi/list_%ld.shtml";

    // initWithFrame: the progress HUD, and the first page asked for at once.
    static std::shared_ptr<QVPZCateV> initWithFrame(const ui::Rect& frame);
    std::string className() const override { return "QVPZCateV"; }

    // The page path of a page number: page 0 is "list.shtml", page n is
    // "list_<n + 1>.shtml".
    static std::string pagePath(std::int64_t page);

    const SelectRow& selectRow() const { return selectRow_; }
    void setSelectRow(SelectRow selectRow) { selectRow_ = std::move(selectRow); }
    const std::vector<std::shared_ptr<News>>& dataArry() const { return dataArry_; }
    const std::shared_ptr<sdk::ProgressHUD>& publicProgress() const { return publicProgress_; }

    // Loads the page given by currentPage().
    void queryListData() override;
    // A pull-down starts again at the first page.
    void glimRefreshTableDidTriggerRefresh(std::int32_t position) override;
    void elasticRefreshStartRefresh(sdk::ElasticRefreshView& view) override;

    long numberOfRowsInSection(ui::TableView& table, long section) override;
    ui::TableViewCellPtr cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) override;
    std::optional<double> heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    void didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) override;

protected:
    using KTBaseRefreshView::KTBaseRefreshView;
    void didCreate() override;

private:
    void reloadFirstPage();
    void takePage(std::int64_t page, const base::Value& reply);

    std::shared_ptr<sdk::ProgressHUD> publicProgress_;
    std::vector<std::shared_ptr<News>> dataArry_;
    SelectRow selectRow_;
    // Tells the replies of a page that was replaced by a newer load apart.
    std::uint64_t loadGeneration_ = 0;
    // The page of the last reply taken into the rows: a failed reload of the
    // first page leaves the rows as they are, so the next pull-up goes on
    // after this page.
    std::optional<std::int64_t> lastTakenPage_;
};
