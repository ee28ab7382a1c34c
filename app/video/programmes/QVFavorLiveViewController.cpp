/*
 * Shows the columns stored in the followed-column file and opens the detail of the one tapped.
 * viewDidLoad fixes the file path and builds two views over the same area, the table and the
 * empty-list picture. refreshView then reads the file into favorList_ and shows one of the two,
 * and the table's callbacks answer from that list by row number. Since refreshView uses both
 * views, its callers here first check that the view is loaded.
 */
#include "app/video/programmes/QVFavorLiveViewController.h"

#include "app/kit/frame/FrameMetrics.h"
#include "app/video/programmes/QVLiveDetailViewController.h"
#include "platform/sdk/analytics/AppAnalytics.h"
#include "platform/ui/controllers/NavigationController.h"
#include "platform/ui/image/Image.h"
#include "platform/ui/views/ImageView.h"
#include "platform/ui/views/Label.h"

// ---- a row ----

std::shared_ptr<QVLiveFavorTableViewCell> QVLiveFavorTableViewCell::create() {
    return adopt(new QVLiveFavorTableViewCell());
}

QVLiveFavorTableViewCell::QVLiveFavorTableViewCell() : QVLiveColumnCell(kReuseIdentifier) {}

void QVLiveFavorTableViewCell::didCreate() {
    QVLiveColumnCell::didCreate();
    const double width = kit::screenWidth();
    // Placed from the right edge: on a screen 320 wide the icon runs from x 290 to 306, which
    // leaves a margin of 14.
    auto icon = ui::ImageView::create(ui::Rect(width - 30, 0, 16, 25));
    icon->setImage(ui::Image::imageNamed("live_icon_tv_favorites"));
    contentView()->addSubview(icon);
}

// ---- the tab ----

std::shared_ptr<QVFavorLiveViewController> QVFavorLiveViewController::create() {
    return std::shared_ptr<QVFavorLiveViewController>(new QVFavorLiveViewController());
}

void QVFavorLiveViewController::viewDidLoad() {
    ui::ViewController::viewDidLoad();
    sdk::AppAnalytics::event("关注", "关注", "");
    // The path has to be set before the first refreshView, which reads from it.
    filePath_ = ProgramFavoriteFile::path();
    auto self = sharedFromThis<QVFavorLiveViewController>();
    const ui::Size size = view()->bounds().size;
    noFavorImgView_ = ui::ImageView::create(ui::Rect(0, 100, size.width, 120));
    noFavorImgView_->setName("favor.empty");
    noFavorImgView_->setImage(ui::Image::imageNamed(kEmptyImage));
    // Hidden until the first refreshView has read the file, so the empty-list picture does not
    // flash up before the list is known.
    noFavorImgView_->setHidden(true);
    view()->addSubview(noFavorImgView_);
    // The table stops 38 points above the bottom of the view. This controller is both data source
    // and delegate.
    tableView_ = makeProgrammeTabTable(ui::Rect(0, 0, size.width, size.height - 38), "favor.table", self, self);
    view()->addSubview(tableView_);
}

void QVFavorLiveViewController::viewWillAppear(bool animated) {
    ui::ViewController::viewWillAppear(animated);
    sdk::AppAnalytics::beginLogPageView(className());
    // Also runs when a pushed detail is popped, so a change made to the file in the meantime shows
    // on return.
    if (isViewLoaded()) refreshView();
}

void QVFavorLiveViewController::viewWillDisappear(bool animated) {
    ui::ViewController::viewWillDisappear(animated);
    sdk::AppAnalytics::endLogPageView(className());
}

// The index is not used: whichever tab was chosen, the list is read again. Before viewDidLoad both
// views are null, so the call is then ignored.
void QVFavorLiveViewController::tabBarSelectedIndexChanged(long) {
    if (isViewLoaded()) refreshView();
}

void QVFavorLiveViewController::refreshView() {
    favorList_ = ProgramFavoriteFile::read(filePath_);
    const bool empty = favorList_.empty();
    noFavorImgView_->setHidden(!empty);
    tableView_->setHidden(empty);
    if (!empty) tableView_->reloadData();
}

long QVFavorLiveViewController::numberOfRowsInSection(ui::TableView&, long) { return long(favorList_.size()); }

ui::TableViewCellPtr QVFavorLiveViewController::cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) {
    // The cast gives null both when no cell waits for reuse and when the cell is of another class;
    // either way a new one is made.
    auto cell = std::dynamic_pointer_cast<QVLiveFavorTableViewCell>(
        table.dequeueReusableCellWithIdentifier(QVLiveFavorTableViewCell::kReuseIdentifier));
    if (!cell) cell = QVLiveFavorTableViewCell::create();
    const auto& node = favorList_.at(std::size_t(ip.row));
    cell->setDataWithURL(node->imageURL, node->programName);
    return cell;
}

void QVFavorLiveViewController::didSelectRowAtIndexPath(ui::TableView&, const ui::IndexPath& ip) {
    auto program = std::make_shared<QVLiveModelProgram>();
    // The detail receives a programme with only its id filled in, taken from the node's
    // scheduleID; kFromFollowed tells it which kind of opening this is.
    program->programId = favorList_[std::size_t(ip.row)]->scheduleID;
    auto detail = QVLiveDetailViewController::create();
    detail->setProgram(std::move(program));
    detail->setDetailType(QVLiveDetailViewController::kFromFollowed);
    if (auto navigation = navigationController()) navigation->pushViewController(detail, ui::Animated::Yes);
}
