/*
 * Shows one subject as a fixed header row above a table of titled sections. A load runs from
 * loadSubjectList, which keeps the subject and makes sure the view exists, through loadMore, which
 * sends the request, to subjectReplied, which fills newsList_ and reloads the table. The table
 * callbacks read newsList_ through sectionItems, and its records stay raw until newsFrom turns
 * them into News objects for a drawn row or a tap. subject_ doubles as the mark by which a late
 * reply is told from a current one.
 */
#include "app/news/subjects/SubjectListViewController.h"

#include "app/kit/frame/FrameMetrics.h"
#include "app/kit/nav/ScreenTable.h"
#include "app/network/NullSafe.h"
#include "app/network/QVHTTPRequestEngine.h"
#include "app/news/ImageShow.h"
#include "app/news/News.h"
#include "app/news/Subject.h"
#include "app/news/rows/NewsRowViews.h"
#include "app/storage/DownloadOperation.h"
#include "app/storage/GlobalStatus.h"
#include "app/util/Util.h"
#include "platform/base/Guard.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/runloop/Clock.h"
#include "platform/sdk/analytics/AppAnalytics.h"
#include "platform/ui/controls/SmallControls.h"
#include "platform/ui/views/Button.h"
#include "platform/ui/views/ImageView.h"

// The constructor is protected, so the object is made with new inside the class instead of with
// make_shared. Unlike initWithNibName, this path does not look at the grid channel.
std::shared_ptr<SubjectListViewController> SubjectListViewController::initWithSubject(
    std::shared_ptr<Subject> subject) {
    // The test is for exactly 568 points: a screen of 480 or 667 points takes kNibName.
    const char* nibName = kit::screenHeight() == 568 ? kTallNibName : kNibName;
    return std::shared_ptr<SubjectListViewController>(new SubjectListViewController(nibName, std::move(subject)));
}

std::shared_ptr<SubjectListViewController> SubjectListViewController::initWithNibName(std::string nibName) {
    // The grid channel is tested first and wins over the screen height. Inside it an empty name
    // gives "GridSubjectListViewController" and "Foo" gives "GridFoo", on a 568-point screen too.
    if (GlobalStatus::stayInGridChannel()) {
        nibName = std::string("Grid") + (nibName.empty() ? kNibName : nibName);
    } else if (kit::screenHeight() == 568) {
        // This replaces a name the caller passed as well as an empty one. On other heights the
        // argument goes to the constructor unchanged.
        nibName = kTallNibName;
    }
    return std::shared_ptr<SubjectListViewController>(new SubjectListViewController(std::move(nibName), nullptr));
}

SubjectListViewController::~SubjectListViewController() {
    // The pictures asked for on this screen's behalf are no longer wanted.
    DownloadOperation::cancelDownloadByDelegate(this);
    // The header is shared and may outlive the screen, so it must not keep a delegate that is
    // being destroyed.
    if (refreshHeaderView_) refreshHeaderView_->setDelegate({});
}

// Each call builds a new News, so changes made to the result never reach the records in newsList_.
std::shared_ptr<News> SubjectListViewController::newsFrom(const base::Value& record, ForTap forTap) {
    auto news = News::create();
    news->title = stringObjectForKey(record, "title");
    news->content = stringObjectForKey(record, "digest");
    // A missing picture still gets its record, so the row shows its placeholder.
    news->image_Image = ImageShow::create();
    news->image_Image->src = stringObjectForKey(record, "imgurl");
    // A row draws without the id and the link, so they are read only when the item is about to be
    // opened.
    if (forTap == ForTap::Yes) {
        news->newsId = stringObjectForKey(record, "news_id");
        news->link = stringObjectForKey(record, "showlink");
    }
    return news;
}

// ---- building ----

void SubjectListViewController::viewDidLoad() {
    ui::ViewController::viewDidLoad();
    // This has to be set before the bar and the container are laid out, since both add it to their
    // frames. With an offset of 20 on a 568-point screen the bar is 64 high and the container
    // starts at 64 with a height of 504.
    ios7Hight_ = static_cast<float>(kit::statusBarOffset());
    view()->setBackgroundColor(ui::Color::rgb255(239, 239, 239));
    buildBar();
    const double width = kit::screenWidth();
    tableContainer_ = ui::View::create(ui::Rect(0, ios7Hight_ + kBarHeight, width,
                                                kit::screenHeight() - kBarHeight - ios7Hight_));
    tableContainer_->setName("tableContainer");
    view()->addSubview(tableContainer_);
    // buildHeader and buildTable add their views to tableContainer_, so the container must exist
    // by now.
    buildHeader();
    buildTable();

    subjectListUpdatingIndicator_ = ui::ActivityIndicatorView::create(ui::ActivityIndicatorViewStyle::Gray);
    subjectListUpdatingIndicator_->setName("subjectListUpdatingIndicator");
    subjectListUpdatingIndicator_->setHidesWhenStopped(true);
    subjectListUpdatingIndicator_->setCenter(view()->center());
    // Added last, so the indicator lies above the bar and the table while a load runs.
    view()->addSubview(subjectListUpdatingIndicator_);
}

void SubjectListViewController::buildBar() {
    const double width = kit::screenWidth();
    // The bar picture reaches up behind the status bar, while the back button below starts at
    // ios7Hight_ and so stays clear of it.
    auto bar = ui::ImageView::create(ui::Rect(0, 0, width, ios7Hight_ + kBarHeight));
    bar->setName("navBar");
    bar->setImage(ui::Image::imageNamed(kBarImage));
    view()->addSubview(bar);

    backButton_ = ui::Button::buttonWithType(ui::ButtonType::Custom);
    backButton_->setName("backButton");
    backButton_->setFrame(ui::Rect(0, ios7Hight_, 50, kBarHeight));
    backButton_->setImage(ui::Image::imageNamed(kBackImage), ui::ControlState::Normal);
    backButton_->setImage(ui::Image::imageNamed(kBackImage), ui::ControlState::Highlighted);
    // sharedFromThis needs a shared owner. The factories hand the object out in a shared_ptr
    // before its view is loaded, so this code must not be moved into the constructor.
    backButton_->addTarget(sharedFromThis<SubjectListViewController>(), &SubjectListViewController::btnPressed,
                           ui::ControlEvent::TouchUpInside);
    view()->addSubview(backButton_);
}

void SubjectListViewController::buildHeader() {
    const ui::Rect frame(0, 0, kit::screenWidth(), kRowHeight);
    auto background = ui::ImageView::create(frame);
    background->setName("headerBackground");
    background->setImage(ui::Image::imageNamed(kHeaderImage));
    tableContainer_->addSubview(background);

    subjectView_ = SubjectView::create(frame);
    subjectView_->setName("subjectView");
    // A screen made by initWithNibName has no subject yet; subjectReplied fills the header once
    // one has loaded.
    if (subject_) subjectView_->setSubject(subject_);
    // The header shows the subject; it does not react to taps.
    subjectView_->bottomBtn()->removeFromSuperview();
    tableContainer_->addSubview(subjectView_);
}

void SubjectListViewController::buildTable() {
    // The table takes what the header row leaves: a container 504 high gives a table 434 high,
    // starting at 70.
    const double height = tableContainer_->frame().size.height;
    subjectsTableView_ = ui::TableView::create(ui::Rect(0, kRowHeight, kit::screenWidth(), height - kRowHeight));
    subjectsTableView_->setName("subjectsTableView");
    subjectsTableView_->setRowHeight(kRowHeight);
    subjectsTableView_->setBackgroundView(nullptr);
    subjectsTableView_->setBackgroundColor(ui::Color::rgb255(239, 239, 239));
    // newsList_ is still empty at this point, so the table starts with no sections until a reply
    // arrives.
    subjectsTableView_->setDataSource(sharedFromThis<SubjectListViewController>());
    subjectsTableView_->setDelegate(sharedFromThis<SubjectListViewController>());
    tableContainer_->addSubview(subjectsTableView_);
}

// ---- appearance ----

void SubjectListViewController::viewWillAppear(bool animated) {
    ui::ViewController::viewWillAppear(animated);
    // Redraws the rows from the sections already held; no request is sent when the screen comes
    // back.
    subjectsTableView_->reloadData();
    // Paired with endLogPageView in viewWillDisappear, which must use the same page name.
    sdk::AppAnalytics::beginLogPageView(kPageName);
}

void SubjectListViewController::viewWillDisappear(bool animated) {
    ui::ViewController::viewWillDisappear(animated);
    sdk::AppAnalytics::endLogPageView(kPageName);
}

// ---- loading ----

void SubjectListViewController::loadSubjectList(std::shared_ptr<Subject> subject) {
    // The subject is stored before view() is called, because a first call builds the header and
    // buildHeader reads subject_. If the view already exists, the header keeps the former subject
    // until the reply arrives. Reloading with subject_ itself works, since the parameter is a
    // separate copy of the pointer.
    subject_ = std::move(subject);
    view();  // the indicator and the header live in the view
    subjectListUpdatingIndicator_->startAnimating();
    loadMore();
}

// Every load passes through here, so a pull to refresh reports a click again.
void SubjectListViewController::loadMore() {
    fnd::NotificationCenter::defaultCenter().removeObserver(weak_from_this());
    auto engine = QVHTTPRequestEngine::getInstance();
    // Without an id the click is not sent; without a link nothing loads.
    engine->clickCount(kSubjectClickType, subject_ ? subject_->subjectId : std::nullopt);
    if (!subject_ || !subject_->link) {
        // loadSubjectList has already started the indicator, and no reply will come to stop it.
        stopIndicator();
        return;
    }
    const std::string link = *subject_->link;
    // The callbacks hold the screen and the subject weakly, so a pending request keeps neither of
    // them alive.
    std::weak_ptr<SubjectListViewController> weak = sharedFromThis<SubjectListViewController>();
    // A reply for a subject that has since been replaced is dropped: it
    // would show that subject's sections (and picture) under the new one.
    std::weak_ptr<Subject> asked = subject_;
    engine->getSubjectNewsDetailList(
        link,
        base::guard(weak, [asked](SubjectListViewController& screen, const QVHTTPRequestOperation::Pointer&,
                                  const QVHTTPRequestOperation::ResponseObject& reply) {
            // This check also protects subjectReplied, which uses subject_ without testing it for
            // null: a true result means that subject_ is set.
            if (!screen.stillShows(asked)) return;
            screen.subjectReplied(reply ? &*reply : nullptr);
        }),
        base::guard(weak, [asked](SubjectListViewController& screen, const QVHTTPRequestOperation::Pointer&,
                                  const fnd::Error&) {
            // The failure of an older load must not stop the indicator of the newer one.
            if (screen.stillShows(asked)) screen.stopIndicator();
        }));
}

// Compares object identity, not ids: two Subject objects with the same id count as different. A
// subject that no longer exists gives false. Two loads of the same object both pass, so the later
// reply decides what is shown.
bool SubjectListViewController::stillShows(const std::weak_ptr<Subject>& asked) const {
    const auto subject = asked.lock();
    return subject && subject == subject_;
}

void SubjectListViewController::subjectReplied(const base::Value* reply) {
    // Whatever came, the load has ended.
    stopIndicator();
    // An empty or malformed reply leaves the sections already shown in place.
    if (!reply || !reply->isDictionary()) return;
    doneLoadingTableViewData();
    const base::Dictionary data = dictionaryObjectForKey(*reply, "data");
    // The reply's picture is used only when the subject came without one, so a picture that was
    // passed in stays, and a refresh does not replace the one set here.
    if (!subject_->image_Image) {
        subject_->image_Image = ImageShow::create();
        subject_->image_Image->src = stringObjectForKey(data, "imgurl");
    }
    // Must follow the step above, so that the header is given the subject with its picture.
    subjectView_->setSubject(subject_);
    newsList_ = arrayObjectForKey(data, "list");
    if (newsList_.empty()) Util::showAlertMessage(kNoSectionsMessage);
    // This runs for an empty list too, so the former sections disappear along with the alert.
    subjectsTableView_->reloadData();
}

void SubjectListViewController::stopIndicator() {
    // loadMore can be called before the view is built, when there is no indicator yet.
    if (subjectListUpdatingIndicator_) subjectListUpdatingIndicator_->stopAnimating();
}

// ---- pull to refresh ----

void SubjectListViewController::reloadTableViewDataSource() {
    // Raised before the request, since the header asks through
    // glimRefreshTableHeaderDataSourceIsLoading whether a load is under way.
    reloading_ = true;
    loadSubjectList(subject_);
}

void SubjectListViewController::doneLoadingTableViewData() {
    reloading_ = false;
    // A dictionary reply to an ordinary load comes through here too, and the header is optional,
    // so both views are tested first.
    if (refreshHeaderView_ && subjectsTableView_) {
        refreshHeaderView_->glimRefreshScrollViewDataSourceDidFinishedLoading(*subjectsTableView_);
    }
}

void SubjectListViewController::glimRefreshTableHeaderDidTriggerRefresh(GlimRefreshTableHeaderView&) {
    reloadTableViewDataSource();
}

bool SubjectListViewController::glimRefreshTableHeaderDataSourceIsLoading(GlimRefreshTableHeaderView&) {
    return reloading_;
}

base::Date SubjectListViewController::glimRefreshTableHeaderDataSourceLastUpdated(GlimRefreshTableHeaderView&) {
    return rt::now();
}

void SubjectListViewController::scrollViewDidScroll(ui::ScrollView& scrollView) {
    if (refreshHeaderView_) refreshHeaderView_->glimRefreshScrollViewDidScroll(scrollView);
}

void SubjectListViewController::scrollViewDidEndDragging(ui::ScrollView& scrollView, bool) {
    if (refreshHeaderView_) refreshHeaderView_->glimRefreshScrollViewDidEndDragging(scrollView);
}

void SubjectListViewController::btnPressed() { dismissViewControllerAnimated(ui::Animated::Yes); }

// ---- table ----

const base::Array* SubjectListViewController::sectionItems(long section) const {
    // The result points into newsList_ and holds only until subjectReplied assigns a new list, so
    // callers use it at once and do not keep it. A bad index, a record that is not a dictionary
    // and one without a "list" array all give null, which callers treat as no rows.
    if (section < 0 || section >= static_cast<long>(newsList_.size())) return nullptr;
    const base::Dictionary* record = newsList_[static_cast<std::size_t>(section)].asDictionary();
    return record ? record->findArray("list") : nullptr;
}

long SubjectListViewController::numberOfSectionsInTableView(ui::TableView&) {
    // Records without items are counted as well, which keeps section numbers equal to positions in
    // newsList_. Two records, one with three items and one without a list, give two sections of 3
    // and 0 rows.
    return static_cast<long>(newsList_.size());
}

long SubjectListViewController::numberOfRowsInSection(ui::TableView&, long section) {
    const base::Array* items = sectionItems(section);
    return items ? static_cast<long>(items->size()) : 0;
}

std::optional<std::string> SubjectListViewController::titleForHeaderInSection(ui::TableView&, long section) {
    if (section < 0 || section >= static_cast<long>(newsList_.size())) return std::nullopt;
    return stringObjectForKey(newsList_[static_cast<std::size_t>(section)], "name");
}

ui::TableViewCellPtr SubjectListViewController::cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) {
    auto cell = table.dequeueReusableCellWithIdentifier(kCellIdentifier);
    // The subviews are built once for each new cell; a reused cell already has them and only gets
    // new content below.
    if (!cell) {
        cell = ui::TableViewCell::create(ui::TableViewCellStyle::Default, kCellIdentifier);
        cell->setSelectionStyle(ui::CellSelectionStyle::Gray);
        cell->setBackgroundColor(ui::Color::clearColor());
        const ui::Rect frame(0, 0, table.frame().size.width, kRowHeight);
        cell->contentView()->setFrame(frame);
        cell->contentView()->setBackgroundColor(ui::Color::clearColor());
        auto row = SingleRowHeightNewsView::create(frame);
        // The tag is how the row view is found again in a reused cell.
        row->setTag(kNewsViewTag);
        // Taps reach the table's row selection.
        row->bottomBtn()->setFrame(frame);
        row->bottomBtn()->setImage(ui::Image::imageNamed(kRowHighlightImage), ui::ControlState::Highlighted);
        row->bottomBtn()->setEnabled(false);
        cell->contentView()->addSubview(row);
        // The line takes the last point of the row: y is 69 in a height of 70.
        auto separator = ui::ImageView::create(ui::Rect(0, kRowHeight - 1, kit::screenWidth(), 1));
        separator->setImage(ui::Image::imageNamed(kSeparatorImage));
        cell->contentView()->addSubview(separator);
    }
    const base::Array* items = sectionItems(ip.section);
    // A path outside the data still returns a cell, because the table has to be given one.
    if (items && ip.row >= 0 && ip.row < static_cast<long>(items->size())) {
        if (auto row = std::dynamic_pointer_cast<NewsPreview>(cell->contentView()->viewWithTag(kNewsViewTag))) {
            row->setNews(newsFrom((*items)[static_cast<std::size_t>(ip.row)], ForTap::No));
        }
    }
    return cell;
}

std::optional<double> SubjectListViewController::heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) {
    return kRowHeight;
}

void SubjectListViewController::didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) {
    // Done before the range check, so the highlight fades even when the row opens nothing.
    table.deselectRowAtIndexPath(ip, ui::Animated::Yes);
    const base::Array* items = sectionItems(ip.section);
    if (!items || ip.row < 0 || ip.row >= static_cast<long>(items->size())) return;
    // The whole section is converted one for one and in order, so ip.row stays the right index
    // into it. A tap on row 2 of five items passes five News objects and index 2; leaving a record
    // out here would shift the index.
    base::Array section;
    for (const auto& record : *items) {
        section.push_back(base::Value(std::static_pointer_cast<base::Object>(newsFrom(record, ForTap::Yes))));
    }
    auto detail = ScreenTable::makeScreen("NewsDetailViewController",
                                          base::Dictionary{{"newsList", std::move(section)},
                                                           {"index", static_cast<std::int64_t>(ip.row)}});
    presentViewController(detail, ui::Animated::Yes);
}
