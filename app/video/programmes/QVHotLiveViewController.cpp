/*
 * Shows a ranking of columns that three buttons under the table sort by day, week or month. A tap
 * goes to hotLiveListSortBtnClicked, which marks the button, numbers the request and sends the
 * button's tag as the order type. The reply passes through loaded into programArray_, from which
 * the table's callbacks answer by row. The bar is tied to the table through
 * observeValueForKeyPath, called by the table when its frame is set. viewDidLoad must build the
 * table, the bar and all three buttons before it starts the first request.
 */
#include "app/video/programmes/QVHotLiveViewController.h"

#include "app/kit/frame/QVHTTPResponseProgress.h"
#include "app/kit/nav/ScreenTable.h"
#include "app/news/News.h"
#include "app/video/programmes/QVHTTPRequestLive.h"
#include "platform/base/Format.h"
#include "platform/base/Guard.h"
#include "platform/sdk/analytics/AppAnalytics.h"
#include "platform/sdk/hud/ProgressHUD.h"
#include "platform/ui/image/Image.h"
#include "platform/ui/views/Button.h"
#include "platform/ui/views/ImageView.h"
#include "platform/ui/views/Label.h"

// ---- a row ----

std::shared_ptr<QVHotListTableViewCell> QVHotListTableViewCell::create() { return adopt(new QVHotListTableViewCell()); }

QVHotListTableViewCell::QVHotListTableViewCell() : QVLiveColumnCell(kReuseIdentifier) {}

void QVHotListTableViewCell::didCreate() {
    // The base class builds the picture and title first, so the badge added afterwards lies on top
    // of the picture.
    QVLiveColumnCell::didCreate();
    const auto& content = contentView();
    auto badge = ui::ImageView::create(ui::Rect(0, 32, 50, 18));
    badge->setImage(ui::Image::imageNamed("ico_hotTV"));
    content->addSubview(badge);
    // Sits inside the badge: the badge covers x 0 to 50 and y 32 to 50, the number x 26 to 40 and
    // y 33 to 47.
    hotNumLabel_ = ui::Label::create(ui::Rect(26, 33, 14, 14));
    hotNumLabel_->setName("hot.rank");
    hotNumLabel_->setTextColor(ui::Color::whiteColor());
    hotNumLabel_->setFont(ui::Font::fontWithName("Helvetica Bold Oblique", 12));
    content->addSubview(hotNumLabel_);
}

// The rank is the row's place in the list plus one: row 0 shows 1, row 9 shows 10. Reused cells
// get picture, title and rank all replaced.
void QVHotListTableViewCell::setProgramData(const QVLiveModelProgram& program, long index) {
    showColumn(program.imgSrc, program.title);
    hotNumLabel_->setText(base::format("%d", index + 1));
}

// ---- the tab ----

std::shared_ptr<QVHotLiveViewController> QVHotLiveViewController::create() {
    return std::shared_ptr<QVHotLiveViewController>(new QVHotLiveViewController());
}

void QVHotLiveViewController::viewDidLoad() {
    ui::ViewController::viewDidLoad();
    sdk::AppAnalytics::event("热播", "热播", "");
    auto self = sharedFromThis<QVHotLiveViewController>();
    const ui::Size size = view()->bounds().size;
    auto bar = ui::ImageView::create(ui::Rect(0, size.height - kBarHeight, size.width, kBarHeight));
    bar->setImage(ui::Image::imageNamed("Bar-three-background.png"));
    // The sort buttons become subviews of this image view, so it has to accept touches for them to
    // be tapped.
    bar->setUserInteractionEnabled(true);
    toolbarView_ = bar;
    // The table grows with the view; the bar follows the table's frame.
    tableView_ = makeProgrammeTabTable(ui::Rect(0, 0, size.width, size.height - kBarHeight), "hot.table", self, self,
                                       std::static_pointer_cast<ProgrammeTabTableObserver>(self));
    tableView_->setAutoresizingMask(ui::AutoresizingMask::FlexibleHeight);
    view()->addSubview(tableView_);
    view()->addSubview(toolbarView_);
    // The buttons share the bar equally: at a width of 320 each is about 106.7 wide, starting at
    // 0, 106.7 and 213.3.
    const double third = size.width / 3;
    daySortBtn_ = sortButton(kByDay, "按日排序", 0, third);
    weekSortBtn_ = sortButton(kByWeek, "按周排序", third, third);
    monthSortBtn_ = sortButton(kByMonth, "按月排序", 2 * third, third);
    // Loads the day ranking as if its button had been tapped. It must come last, because the
    // handler goes through all three buttons, and it works because no button is selected yet.
    hotLiveListSortBtnClicked(*daySortBtn_);
}

void QVHotLiveViewController::viewWillAppear(bool animated) {
    ui::ViewController::viewWillAppear(animated);
    sdk::AppAnalytics::beginLogPageView(className());
}

void QVHotLiveViewController::viewWillDisappear(bool animated) {
    ui::ViewController::viewWillDisappear(animated);
    sdk::AppAnalytics::endLogPageView(className());
}

// The tag is more than a label for the button: it is sent as the request's order type, so the
// SortTag values must stay those the service expects. toolbarView_ must exist before the call, as
// the button is added to it.
std::shared_ptr<ui::Button> QVHotLiveViewController::sortButton(long tag, const std::string& title, double x,
                                                                double width) {
    auto button = ui::Button::create(ui::Rect(x, 0, width, kBarHeight));
    button->setTag(tag);
    button->setTitle(title, ui::ControlState::Normal);
    button->setTitleColor(ui::Color::blackColor(), ui::ControlState::Normal);
    button->setTitleColor(ui::Color::rgb255(96, 200, 233), ui::ControlState::Selected);
    button->titleLabel()->setFont(ui::Font::systemFontOfSize(12));
    button->addTarget(sharedFromThis<QVHotLiveViewController>(), &QVHotLiveViewController::hotLiveListSortBtnClicked,
                      ui::ControlEvent::TouchUpInside);
    toolbarView_->addSubview(button);
    return button;
}

void QVHotLiveViewController::observeValueForKeyPath(std::string_view keyPath) {
    // A frame may be set before viewDidLoad has stored both views; there is nothing to move then.
    if (keyPath != "frame" || !tableView_ || !toolbarView_) return;
    ui::Rect bar = toolbarView_->frame();
    // Only the bar's y changes. If the table grows from a height of 462 to 530 at y 0, the bar
    // moves from 462 to 530.
    bar.origin.y = tableView_->frame().maxY();
    toolbarView_->setFrame(bar);
}

void QVHotLiveViewController::hotLiveListSortBtnClicked(ui::Button& sender) {
    // A tap on the order already selected sends no second request.
    if (sender.isSelected()) return;
    // Compares addresses, so exactly the tapped button ends up selected and the other two are
    // cleared.
    for (const auto& button : {daySortBtn_, weekSortBtn_, monthSortBtn_}) button->setSelected(button.get() == &sender);
    sdk::ProgressHUD::showHUDAddedTo(view(), ui::Animated::Yes);
    // The callbacks hold the controller weakly, so a pending request does not keep a closed tab
    // alive.
    std::weak_ptr<QVHotLiveViewController> weak = sharedFromThis<QVHotLiveViewController>();
    // Only the order chosen last fills the ranking: the reply of an order
    // chosen before it, arriving later, would show under the new button.
    const long request = ++sortRequest_;
    QVHTTPRequestLive::getHotLiveListWithOrderType(
        sender.tag(),
        base::guard(weak, [request](QVHotLiveViewController& self, const QVHTTPRequestOperation::Pointer&,
                                    const QVHTTPRequestOperation::ResponseObject& reply) {
            // Done before the number is checked: a late reply's request put up a progress display
            // too, so it must also take one down.
            sdk::ProgressHUD::hideHUDForView(self.view(), ui::Animated::Yes);
            // The first load is request 1; tapping week and then month makes 2 and 3. If reply 2
            // arrives after the second tap, it meets sortRequest_ at 3 and is dropped.
            if (reply && request == self.sortRequest_) self.loaded(*reply);
        }),
        base::guard(weak, [](QVHotLiveViewController& self, const QVHTTPRequestOperation::Pointer&,
                             const fnd::Error& error) {
            sdk::ProgressHUD::hideHUDForView(self.view(), ui::Animated::Yes);
            QVHTTPResponseProgress::httpRequestError(error);
        }));
}

void QVHotLiveViewController::loaded(const base::Value& reply) {
    // A reply that fails the check leaves the previous rows in place.
    if (!QVHTTPResponseProgress::verifyResponseObjectWithErrorMessage(reply)) return;
    // Cleared before "list" is looked up, so an accepted reply without that array empties the
    // table.
    programArray_.clear();
    if (const base::Array* list = reply.findArray("list")) {
        for (const auto& item : *list) {
            // Entries that are not dictionaries are skipped, and the ranks close up: if the second
            // of three is skipped, the third shows rank 2.
            if (const base::Dictionary* column = item.asDictionary()) {
                programArray_.push_back(QVLiveModelProgram::initWithDic(*column));
            }
        }
    }
    tableView_->reloadData();
}

long QVHotLiveViewController::numberOfRowsInSection(ui::TableView&, long) { return long(programArray_.size()); }

ui::TableViewCellPtr QVHotLiveViewController::cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) {
    auto cell = std::dynamic_pointer_cast<QVHotListTableViewCell>(
        table.dequeueReusableCellWithIdentifier(QVHotListTableViewCell::kReuseIdentifier));
    if (!cell) cell = QVHotListTableViewCell::create();
    cell->setProgramData(programArray_.at(std::size_t(ip.row)), ip.row);
    return cell;
}

void QVHotLiveViewController::didSelectRowAtIndexPath(ui::TableView&, const ui::IndexPath& ip) {
    // A reference into programArray_, which loaded clears and refills; use it only within this
    // call and do not store it.
    const QVLiveModelProgram& column = programArray_[std::size_t(ip.row)];
    auto news = News::create();
    // The page is a news page, so the column is recast as a news item, its programId serving as
    // the news id.
    news->newsId = column.programId;
    news->title = column.title;
    news->link = column.linkUrl;
    news->addToRead();
    // Made by name through the screen table, so this code does not depend on the news screen's
    // class; the item travels as the "news" property.
    presentViewController(ScreenTable::makeScreen("NewsDetailViewController", base::Dictionary{{"news", news}}),
                          ui::Animated::Yes);
}
