/*
 * Shows a record's photos in a pager and answers the pager's questions about them. The page count
 * draws on both detailCellModel_ and discloseImageArray_, the pictures come from the views in that
 * array, and the addresses come from the record. viewDidLoad() passes displayPage_ to the pager,
 * so the starting page has to be set before the view loads.
 */
#include "app/disclose/viewer/Disclose_DisplayImageViewController.h"

#include "app/disclose/models/Disclose_listCellModel.h"
#include "platform/base/Format.h"
#include "platform/sdk/analytics/AppAnalytics.h"
#include "platform/ui/views/ImageView.h"

std::shared_ptr<Disclose_DisplayImageViewController> Disclose_DisplayImageViewController::create() {
    return std::shared_ptr<Disclose_DisplayImageViewController>(new Disclose_DisplayImageViewController());
}

void Disclose_DisplayImageViewController::viewDidLoad() {
    BaseOfDravinViewController::viewDidLoad();
    leftButton_->setHidden(false);
    view()->setBackgroundColor(ui::Color::whiteColor());
    const ui::Size size = view()->bounds().size;
    // The pager fills what is left below the top bar: with ios7Hight_ at 20 and a view 480 high,
    // it starts at 64 and is 416 high.
    const double top = ios7Hight_ + 44;
    pager_ = DisplayInforImageView::initWithFrame(ui::Rect(0, top, size.width, size.height - top),
                                                  sharedFromThis<Disclose_DisplayImageViewController>());
    pager_->setName("pager");
    view()->addSubview(pager_);
    pager_->setCurrentDisplayPage(displayPage_);
}

void Disclose_DisplayImageViewController::viewWillAppear(bool animated) {
    // Begins the page log that viewWillDisappear() ends; both use className(), so the two calls
    // name the same page.
    BaseOfDravinViewController::viewWillAppear(animated);
    sdk::AppAnalytics::beginLogPageView(className());
}

void Disclose_DisplayImageViewController::viewWillDisappear(bool animated) {
    BaseOfDravinViewController::viewWillDisappear(animated);
    sdk::AppAnalytics::endLogPageView(className());
}

std::uint64_t Disclose_DisplayImageViewController::numberOfImageView(DisplayInforImageView&) {
    if (!detailCellModel_) return 0;
    // Never more pages than photo views to show.
    return std::min<std::uint64_t>(static_cast<std::uint64_t>(detailCellModel_->photoCount()),
                                   discloseImageArray_.size());
}

ui::ImagePtr Disclose_DisplayImageViewController::displayImageWithIndex(std::uint64_t index) {
    // Gives null beyond either limit. Within them it returns whatever the photo view holds at that
    // moment.
    if (index >= discloseImageArray_.size() || index >= Disclose_listCellModel::kMaxPhotos) return nullptr;
    return discloseImageArray_[index]->image();
}

std::optional<std::string> Disclose_DisplayImageViewController::displayImageUrlWithIndex(std::uint64_t index) {
    // Unlike the picture, the address does not depend on how many photo views there are, only on
    // the record and the photo limit.
    if (!detailCellModel_ || index >= Disclose_listCellModel::kMaxPhotos) return std::nullopt;
    return detailCellModel_->photoAddress(static_cast<int>(index));
}

void Disclose_DisplayImageViewController::displayImageWithCurrentPage(std::uint64_t position) {
    // The total is the record's own imgnum text, not the page count given to the pager. Position 2
    // with "5" reads "2/5", and without a record "2/"; the position is printed as it comes, with
    // nothing added.
    const std::string count = detailCellModel_ ? detailCellModel_->imgnum : std::string();
    titleLabel_->setText(base::format("%d/%@", static_cast<int>(position), count));
}
