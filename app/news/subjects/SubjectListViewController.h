#pragma once

#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "app/kit/lists/GlimRefreshTableHeaderView.h"
#include "platform/base/Value.h"
#include "platform/ui/controllers/ViewController.h"
#include "platform/ui/table/TableView.h"

namespace ui {
class ActivityIndicatorView;
class Button;
class ImageView;
}  // namespace ui
class News;
class Subject;
class SubjectView;

// One subject (an editor-made collection of news items): a header row with
// the subject's picture and title, and below it a table of the subject's
// items in titled sections. The subject's `link` is asked for as it stands
// (a GET without parameters); a reply replaces every section. A tap opens
// the news item page through the screen table ("NewsDetailViewController"
// with the tapped item's section as "newsList" and its row as "index"),
// presented modally.
//
// A failed request stops the busy indicator and changes nothing; a reply
// that comes after the screen was given another subject is dropped; a reply
// without sections shows the alert "该专题暂无新闻数据". A subject without a
// link loads nothing (its click is still reported).
class SubjectListViewController : public ui::ViewController,
                                  public ui::TableViewDataSource,
                                  public ui::TableViewDelegate,
                                  public GlimRefreshTableHeaderDelegate {
public:
    static constexpr const char* kPageName = "SubjectListViewController";
    static constexpr const char* kNoSectionsMessage = "该专题暂无新闻数据";
    static constexpr const char* kBarImage = "Public-NarBar-Image";
    static constexpr const char* kBackImage = "Public-BackBtn.png";
    static constexpr const char* kHeaderImage = "bg_topicdetails.png";
    static constexpr const char* kRowHighlightImage = "Infor_listHighlight_Image.png";
    static constexpr const char* kSeparatorImage = "Public-segmentationLine.png";
    static constexpr const char* kCellIdentifier = "ddkdkddk";
    static constexpr double kBarHeight = 44;
    static constexpr double kRowHeight = 70;
    static constexpr long kNewsViewTag = 1;
    // The click statistics' type of a subject.
    static constexpr std::int64_t kSubjectClickType = 4;

    static constexpr const char* kNibName = "SubjectListViewController";
    static constexpr const char* kTallNibName = "SubjectListNextViewController";

    // The screen of a subject, over kTallNibName on a 568-point-high screen,
    // else over kNibName.
    static std::shared_ptr<SubjectListViewController> initWithSubject(std::shared_ptr<Subject> subject = nullptr);
    // initWithNibName:bundle: — the screen without a subject, over the named
    // interface file (the one named after the class when none is given):
    // inside the power-grid channel "Grid" followed by that name; elsewhere
    // kTallNibName on a 568-point-high screen.
    static std::shared_ptr<SubjectListViewController> initWithNibName(std::string nibName = {});
    ~SubjectListViewController() override;
    std::string className() const override { return "SubjectListViewController"; }
    unsigned supportedInterfaceOrientations() override { return ui::kOrientationMaskPortrait; }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    bool shouldAutorotateToInterfaceOrientation(ui::InterfaceOrientation orientation) override {
        return orientation == ui::InterfaceOrientation::Portrait;
    }

    // Replaces the kept subject, starts the busy indicator and loads it.
    void loadSubjectList(std::shared_ptr<Subject> subject);
    // Reports the click and asks for the subject's link.
    void loadMore();
    // The back button: dismisses the screen, animated.
    void btnPressed();

    // ---- table ----
    long numberOfSectionsInTableView(ui::TableView& table) override;
    long numberOfRowsInSection(ui::TableView& table, long section) override;
    std::optional<std::string> titleForHeaderInSection(ui::TableView& table, long section) override;
    ui::TableViewCellPtr cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) override;
    std::optional<double> heightForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) override;
    void didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) override;

    // ---- pull to refresh (a header the screen answers when one is attached) ----
    void setRefreshHeaderView(std::shared_ptr<GlimRefreshTableHeaderView> header) {
        refreshHeaderView_ = std::move(header);
    }
    const std::shared_ptr<GlimRefreshTableHeaderView>& refreshHeaderView() const { return refreshHeaderView_; }
    bool reloading() const { return reloading_; }
    // Loads the kept subject again from the start.
    void reloadTableViewDataSource();
    // Tells the header that the load has ended.
    void doneLoadingTableViewData();
    void glimRefreshTableHeaderDidTriggerRefresh(GlimRefreshTableHeaderView& view) override;
    bool glimRefreshTableHeaderDataSourceIsLoading(GlimRefreshTableHeaderView& view) override;
    base::Date glimRefreshTableHeaderDataSourceLastUpdated(GlimRefreshTableHeaderView& view) override;
    bool respondsToLastUpdated() const override { return true; }
    void scrollViewDidScroll(ui::ScrollView& scrollView) override;
    void scrollViewDidEndDragging(ui::ScrollView& scrollView, bool willDecelerate) override;

    // ---- read back ----
    const std::shared_ptr<Subject>& subject() const { return subject_; }
    void setSubject(std::shared_ptr<Subject> value) { subject_ = std::move(value); }
    const base::Array& newsList() const { return newsList_; }
    const std::shared_ptr<SubjectView>& subjectView() const { return subjectView_; }
    void setSubjectView(std::shared_ptr<SubjectView> value) { subjectView_ = std::move(value); }
    const std::shared_ptr<ui::View>& tableContainer() const { return tableContainer_; }
    void setTableContainer(std::shared_ptr<ui::View> value) { tableContainer_ = std::move(value); }
    const std::shared_ptr<ui::TableView>& subjectsTableView() const { return subjectsTableView_; }
    const std::shared_ptr<ui::ActivityIndicatorView>& subjectListUpdatingIndicator() const {
        return subjectListUpdatingIndicator_;
    }
    const std::shared_ptr<ui::Button>& backButton() const { return backButton_; }
    float ios7Hight() const { return ios7Hight_; }

    // The item record a row shows (title, digest, picture) and, for a tap,
    // with its id and link too.
    enum class ForTap { No, Yes };
    static std::shared_ptr<News> newsFrom(const base::Value& record, ForTap forTap);

protected:
    SubjectListViewController(std::string nibName, std::shared_ptr<Subject> subject)
        : ui::ViewController(std::move(nibName)), subject_(std::move(subject)) {}

private:
    void buildBar();
    void buildHeader();
    void buildTable();
    // Whether the subject a load asked for is still the one kept.
    bool stillShows(const std::weak_ptr<Subject>& asked) const;
    void subjectReplied(const base::Value* reply);
    void stopIndicator();
    const base::Array* sectionItems(long section) const;

    std::shared_ptr<Subject> subject_;
    std::shared_ptr<SubjectView> subjectView_;
    std::shared_ptr<ui::View> tableContainer_;
    std::shared_ptr<ui::TableView> subjectsTableView_;
    std::shared_ptr<ui::ActivityIndicatorView> subjectListUpdatingIndicator_;
    std::shared_ptr<ui::Button> backButton_;
    base::Array newsList_;
    std::shared_ptr<GlimRefreshTableHeaderView> refreshHeaderView_;
    bool reloading_ = false;
    float ios7Hight_ = 0;
};
