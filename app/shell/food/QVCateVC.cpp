/*
 * Puts the food list under a styled title bar and turns a tapped row into a news detail screen.
 * The list begins loading as it is created in viewDidLoad, and its selection callback packs the
 * rows and the tapped position into a property dictionary for the screen table. Page-view logging
 * follows the screen's appearances.
 */
#include "app/shell/food/QVCateVC.h"

#include <algorithm>

#include "app/kit/frame/BackByTag.h"
#include "app/kit/frame/FrameMetrics.h"
#include "app/kit/nav/ScreenTable.h"
#include "app/news/News.h"
#include "app/shell/food/QVPZCateV.h"
#include "platform/base/Guard.h"
#include "platform/sdk/analytics/AppAnalytics.h"

std::shared_ptr<QVCateVC> QVCateVC::create() { return std::shared_ptr<QVCateVC>(new QVCateVC()); }

void QVCateVC::viewDidLoad() {
    BaseOfBelvoViewController::viewDidLoad();
    titleLabel_->setText(kTitle);
    titleLabel_->setTextColor(ui::Color::whiteColor());
    leftButton_->setHidden(false);
    leftButton_->setImage(ui::Image::imageNamed("Public-BackBtn.png"), ui::ControlState::Normal);
    leftButton_->setTag(static_cast<long>(kit::BackTag::Dismiss));
    navBackView_->setBackgroundColor(ui::Color::rgb255(88, 120, 201));

    const double top = ios7Hight_ + kit::kBarHeight;
    listView_ = QVPZCateV::initWithFrame(ui::Rect(0, top, kit::screenWidth(), kit::screenHeight() - 64));
    listView_->setName("cateList");
    // The screen owns the list and the list keeps this callback, so capturing the screen strongly
    // would form a cycle and neither would be freed.
    const std::weak_ptr<QVCateVC> weakSelf = sharedFromThis<QVCateVC>();
    listView_->setSelectRow(base::guard(
        weakSelf, [](QVCateVC& screen, const std::shared_ptr<News>& article, const std::vector<std::shared_ptr<News>>& rows) {
            base::Array list;
            for (const auto& row : rows) list.push_back(base::Value(row));
            // Compares pointers, not contents: the list hands over an element of this same vector,
            // so the third row gives 2 even if another article has equal fields.
            const auto index = std::find(rows.begin(), rows.end(), article) - rows.begin();
            screen.presentViewController(
                ScreenTable::makeScreen("NewsDetailViewController",
                                        base::Dictionary{{"newsList", list}, {"index", static_cast<std::int64_t>(index)}}),
                ui::Animated::Yes);
        }));
    view()->addSubview(listView_);
}

void QVCateVC::viewWillAppear(bool animated) {
    BaseOfBelvoViewController::viewWillAppear(animated);
    sdk::AppAnalytics::beginLogPageView(className());
}

void QVCateVC::viewWillDisappear(bool animated) {
    BaseOfBelvoViewController::viewWillDisappear(animated);
    sdk::AppAnalytics::endLogPageView(className());
}
