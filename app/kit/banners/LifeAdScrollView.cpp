/*
 * Shows a ring of adverts through three image views laid side by side, each one frame wide, with a
 * button filling the middle one. didCreate builds the views; fillFirst and refill pick three
 * advert indices and pass them to show, which loads the images and stamps the centre index on the
 * button. centerButtonClick reads that tag back to find the advert to report. The place in the
 * ring is the index inherited from the base banner.
 */
#include "app/kit/banners/LifeAdScrollView.h"

#include "app/kit/banners/BannerSupport.h"
#include "platform/ui/controls/SmallControls.h"
#include "platform/ui/views/Button.h"
#include "platform/ui/views/ImageView.h"
#include "platform/ui/views/Label.h"

std::shared_ptr<LifeAdScrollView> LifeAdScrollView::initWithFrame(const ui::Rect& frame) {
    return adopt(new LifeAdScrollView(frame));
}

void LifeAdScrollView::didCreate() {
    AdvertLoopBanner::didCreate();
    // Each banner keeps its own index, so a banner made for a screen shown
    // again does not start from where an earlier one stopped.
    setIndex(kStartIndex);
    const ui::Size size = bounds().size;
    left_ = makeImageView(0, "leftImageView");
    center_ = makeImageView(size.width, "centerImageView");
    right_ = makeImageView(2 * size.width, "rightImageView");

    // The button is a child of the centre image view, so that view has to accept touches for a tap
    // to reach the button.
    center_->setUserInteractionEnabled(true);
    centerButton_ = ui::Button::buttonWithType(ui::ButtonType::Custom);
    centerButton_->setName("centerButton");
    centerButton_->setFrame({0, 0, size.width, size.height});
    centerButton_->addTarget(sharedFromThis<LifeAdScrollView>(), &LifeAdScrollView::centerButtonClick,
                             ui::ControlEvent::TouchUpInside);
    center_->addSubview(centerButton_);
}

std::shared_ptr<ui::ImageView> LifeAdScrollView::makeImageView(double x, const std::string& name) {
    const ui::Size size = bounds().size;
    auto view = ui::ImageView::create({x, 0, size.width, size.height});
    view->setName(name);
    addSubview(view);
    return view;
}

void LifeAdScrollView::show(std::size_t left, std::size_t center, std::size_t right) {
    banner_support::loadAdvertImage(left_, advertAt(left));
    banner_support::loadAdvertImage(center_, advertAt(center));
    banner_support::loadAdvertImage(right_, advertAt(right));
    center_->setTag(static_cast<long>(center));
    // centerButtonClick looks only at its sender's tag, so the tag has to change together with the
    // centre image or a tap would report another advert.
    centerButton_->setTag(static_cast<long>(center));
}

void LifeAdScrollView::fillFirst() {
    const std::size_t count = advertCount();
    if (count == 1) {
        show(0, 0, 0);
        setScrollEnabled(false);
    } else if (count == 2) {
        // With two adverts the other one stands on both sides of the centre, so a swipe either way
        // leads to it.
        show(0, 1, 0);
    } else {
        show(0, 1, 2);
    }
}

void LifeAdScrollView::refill() {
    const std::size_t count = advertCount();
    if (count < 2) {
        show(0, 0, 0);
        return;
    }
    // The early return above keeps count from being zero in these modulo steps. Adding count
    // before subtracting 1 keeps the unsigned value from wrapping below zero: with 3 adverts and
    // current 0, the left is (0 + 3 - 1) % 3 = 2 and the right is 1.
    const std::size_t current = index() % count;
    show((current + count - 1) % count, current, (current + 1) % count);
}

void LifeAdScrollView::setScrollConfiguration() {
    setIndex(kStartIndex);
    if (auto control = pageControl()) {
        control->setNumberOfPages(static_cast<long>(advertCount()));
        syncPageControl();
        control->setUserInteractionEnabled(false);
        schedulePageControlPlacement();
    }
}

void LifeAdScrollView::setAdTitleArray(std::vector<std::string> titles, std::uint32_t style) {
    adTitleArray_ = std::move(titles);
    // The list is stored before this check, so style 0 still replaces the titles but creates no
    // labels.
    if (style == 0) return;
    const ui::Size size = bounds().size;
    const ui::TextAlignment alignment = style == 1   ? ui::TextAlignment::Left
                                        : style == 2 ? ui::TextAlignment::Center
                                                     : ui::TextAlignment::Right;
    const std::shared_ptr<ui::ImageView> views[] = {left_, center_, right_};
    for (std::size_t i = 0; i < 3; ++i) {
        auto label = ui::Label::create({10, size.height - 40, size.width, 20});
        label->setName("adTitle");
        label->setTextAlignment(alignment);
        label->setText(i < adTitleArray_.size() ? adTitleArray_[i] : std::string());
        views[i]->addSubview(label);
    }
}

void LifeAdScrollView::centerButtonClick(ui::Button& sender) {
    // A negative tag would turn into a huge index in the cast below, so it is dropped first.
    if (sender.tag() < 0) return;
    const base::Value& advert = advertAt(static_cast<std::size_t>(sender.tag()));
    const base::Dictionary* entries = advert.asDictionary();
    if (!entries) return;
    // A copy: the delegate may hand the banner a new list while it handles the tap.
    const base::Dictionary copy = *entries;
    if (auto d = delegateOne()) d->toPushNextPage_one(copy);
}
