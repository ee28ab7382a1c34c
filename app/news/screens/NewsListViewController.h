#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/base/Value.h"
#include "platform/ui/controllers/ViewController.h"
#include "platform/ui/table/TableView.h"

namespace ui {
class Button;
}
class News;

// A stand-alone list of news items, adverts and subjects given to it, over
// the news row views, with a "更多" row that asks its owner for more through
// the notification "getMoreNewsList". No screen of the system opens it; it
// is registered in the kit's screen table for any caller ("newsList": the
// records).
//
// A row tap opens, through the screen table and presented from this
// screen: an item "NewsDetailViewController" {"newsList", "index"} (the
// items appended last), an advert with a link "AdDetailViewController"
// {"ad"}, a subject "SubjectListViewController" {"subject"}.
class NewsListViewController : public ui::ViewController,
                               public ui::TableViewDataSource,
                               public ui::TableViewDelegate {
public:
    static constexpr const char* kGetMoreNewsListNotification = "getMoreNewsList";
    static constexpr const char* kMoreIdentifier = "More";
    static constexpr const char* kMoreText = "更多";
    static constexpr const char* kLoadingText = "正在加载 ...";
    static constexpr double kRowHeight = 70;
    // Kinds of rows (cellType) and tags of their row views.
    static constexpr long kNewsKind = 0;
    static constexpr long kAdvertKind = 2;
    static constexpr long kSubjectKind = 6;
    static constexpr long kSingleNewsTag = 1;
    static constexpr long kBigNewsTag = 2;
    static constexpr long kAdvertTag = 3;
    static constexpr long kBigAdvertTag = 5;
    static constexpr long kSubjectTag = 6;

    using Rows = std::vector<std::shared_ptr<base::Object>>;

    // initWithNewsList:isMore: the screen over `newsList` (kept, shown once
    // loaded); `isMore` has no effect.
    static std::shared_ptr<NewsListViewController> initWithNewsList(Rows newsList = {}, bool isMore = false);
    // initWithNibName:bundle: — initWithNewsList with no list; the screen
    // has no interface file, so the name is not used.
    static std::shared_ptr<NewsListViewController> initWithNibName(const std::string& nibName = {});
    std::string className() const override { return "NewsListViewController"; }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    // Keeps the list and reloads; the table shows a "More" row after it
    // when `more` is true.
    void reloadNewsList(Rows list, bool more);
    // setNewslist:isMore: keeps the list without reloading; `isMore` has no
    // effect.
    void setNewslist(Rows list, bool /*isMore*/ = false) { newsList_ = std::move(list); }
    // Appends the rows; the items among them become newsDetailList.
    void appendTableWith(const Rows& rows);
    // The record at the index; nothing beyond the end.
    std::shared_ptr<base::Object> getNewsByIndex(std::size_t index) const;
    // Asks the owner for more ("getMoreNewsList", object: this screen).
    void loadMore();

    long cellType(long row) const;
    static std::string cellIdf(long kind);
    static double cellHeight(long) { return kRowHeight; }
    void setupCell(ui::TableViewCell& cell, long row);
    void assignNews(ui::TableViewCell& cell, long row);
    void showNewsWithBtn(ui::Button& sender);

    long numberOfRowsInSection(ui::TableView& table, long section) override;
    ui::TableViewCellPtr cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) override;
    std::optional<double> heightForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) override;
    void didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) override;

    bool shouldAutorotateToInterfaceOrientation(ui::InterfaceOrientation o) override {
        return o == ui::InterfaceOrientation::Portrait;
    }
    unsigned supportedInterfaceOrientations() override { return ui::kOrientationMaskPortrait; }

    const std::shared_ptr<ui::TableView>& newsTableView() const { return newsTableView_; }
    const Rows& newsList() const { return newsList_; }
    const std::vector<std::shared_ptr<News>>& newsDetailList() const { return newsDetailList_; }
    void setNewsDetailList(std::vector<std::shared_ptr<News>> list) { newsDetailList_ = std::move(list); }
    std::int64_t listCount() const { return listCount_; }
    bool isFavoriteList() const { return isFavoriteList_; }
    void setIsFavoriteList(bool favourites) { isFavoriteList_ = favourites; }

protected:
    explicit NewsListViewController(Rows newsList) : newsList_(std::move(newsList)) {}

private:
    std::shared_ptr<NewsListViewController> self();
    // The reuse identifier of the row view the row needs.
    std::string rowIdentifier(long row) const;
    void presentScreen(std::string_view className, const base::Dictionary& properties);

    std::shared_ptr<ui::TableView> newsTableView_;
    Rows newsList_;
    bool isFavoriteList_ = false;
    std::int64_t listCount_ = 0;
    std::vector<std::shared_ptr<News>> newsDetailList_;
};
