#include "app/video/programmes/QVFavorLiveViewController.h"

#include "app/video/programmes/QVLiveDetailViewController.h"
#include "platform/sdk/analytics/AppAnalytics.h"
#include "platform/sdk/imagecache/WebImageViews.h"
#include "platform/ui/controllers/NavigationController.h"
#include "platform/ui/image/Image.h"
#include "platform/ui/views/ImageView.h"
#include "platform/ui/views/Label.h"

// ---- a row ----

std::shared_ptr<QVLiveFavorTableViewCell> QVLiveFavorTableViewCell::create() {
    return adopt(new QVLiveFavorTableViewCell());
}

QVLiveFavorTableViewCell::QVLiveFavorTableViewCell()
    : ui::TableViewCell(ui::TableViewCellStyle::Default, kReuseIdentifier) {}

void QVLiveFavorTableViewCell::didCreate() {
    ui::TableViewCell::didCreate();
    const double width = bounds().size.width;
    const auto& content = contentView();
    auto line = ui::ImageView::create(ui::Rect(0, 70, width, 1));
    line->setImage(ui::Image::imageNamed("titlebar_line"));
    content->addSubview(line);
    logoImgView_ = ui::ImageView::create(ui::Rect(0, 0, 140, 70));
    content->addSubview(logoImgView_);
    titleLabel_ = ui::Label::create(ui::Rect(150, 22, width - 150, 20));
    titleLabel_->setName("favor.title");
    titleLabel_->setFont(ui::Font::systemFontOfSize(14));
    titleLabel_->setBackgroundColor(ui::Color::clearColor());
    content->addSubview(titleLabel_);
    auto icon = ui::ImageView::create(ui::Rect(width - 30, 0, 16, 25));
    icon->setImage(ui::Image::imageNamed("live_icon_tv_favorites"));
    content->addSubview(icon);
}

void QVLiveFavorTableViewCell::setDataWithURL(const std::optional<std::string>& url,
                                              const std::optional<std::string>& title) {
    sdk::setImageWithURL(logoImgView_, url.value_or(""), ui::Image::imageNamed("defaultList.png"));
    titleLabel_->setText(title.value_or(""));
}

// ---- the tab ----

std::shared_ptr<QVFavorLiveViewController> QVFavorLiveViewController::create() {
    return std::shared_ptr<QVFavorLiveViewController>(new QVFavorLiveViewController());
}

void QVFavorLiveViewController::viewDidLoad() {
    ui::ViewController::viewDidLoad();
    sdk::AppAnalytics::event("关注", "关注", "");
    auto self = sharedFromThis<QVFavorLiveViewController>();
    const ui::Size size = view()->bounds().size;
    noFavorImgView_ = ui::ImageView::create(ui::Rect(0, 100, size.width, 120));
    noFavorImgView_->setName("favor.empty");
    noFavorImgView_->setImage(ui::Image::imageNamed(kEmptyImage));
    noFavorImgView_->setHidden(true);
    view()->addSubview(noFavorImgView_);
    tableView_ = ui::TableView::create(ui::Rect(0, 0, size.width, size.height - 38));
    tableView_->setName("favor.table");
    tableView_->setSeparatorStyle(ui::SeparatorStyle::None);
    tableView_->setDataSource(std::weak_ptr<ui::TableViewDataSource>(self));
    tableView_->setDelegate(std::weak_ptr<ui::TableViewDelegate>(self));
    view()->addSubview(tableView_);
    refreshView();
}

void QVFavorLiveViewController::viewWillAppear(bool animated) {
    ui::ViewController::viewWillAppear(animated);
    if (isViewLoaded()) refreshView();
}

void QVFavorLiveViewController::tabBarSelectedIndexChanged(long) {
    if (isViewLoaded()) refreshView();
}

void QVFavorLiveViewController::refreshView() {
    favorList_ = ProgramFavoriteFile::read();
    const bool empty = favorList_.empty();
    noFavorImgView_->setHidden(!empty);
    tableView_->setHidden(empty);
    if (!empty) tableView_->reloadData();
}

long QVFavorLiveViewController::numberOfRowsInSection(ui::TableView&, long) { return long(favorList_.size()); }

ui::TableViewCellPtr QVFavorLiveViewController::cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) {
    auto cell = std::dynamic_pointer_cast<QVLiveFavorTableViewCell>(
        table.dequeueReusableCellWithIdentifier(QVLiveFavorTableViewCell::kReuseIdentifier));
    if (!cell) cell = QVLiveFavorTableViewCell::create();
    const auto& node = favorList_.at(std::size_t(ip.row));
    cell->setDataWithURL(node->imageURL, node->programName);
    return cell;
}

void QVFavorLiveViewController::didSelectRowAtIndexPath(ui::TableView&, const ui::IndexPath& ip) {
    if (ip.row < 0 || std::size_t(ip.row) >= favorList_.size()) return;
    auto program = std::make_shared<QVLiveModelProgram>();
    program->programId = favorList_[std::size_t(ip.row)]->scheduleID;
    auto detail = QVLiveDetailViewController::create();
    detail->setProgram(std::move(program));
    detail->setDetailType(QVLiveDetailViewController::kFromFollowed);
    if (auto navigation = navigationController()) navigation->pushViewController(detail, ui::Animated::Yes);
}
