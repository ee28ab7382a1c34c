/*
 * Builds the load-more strip and runs its waiting state. An interface file registered in code
 * assembles the label, indicator and button, and awakeFromNib hides the indicator until it is
 * needed. A tap shows and starts the indicator, then passes the request to the delegate. The strip
 * has no view of the outcome, so the indicator runs until endLoadingMore is called from outside.
 */
#include "app/kit/lists/VekTaNGridViewLoadMoreView.h"

#include "platform/ui/controls/SmallControls.h"
#include "platform/ui/views/Button.h"
#include "platform/ui/views/Label.h"

namespace {

// The strip's layout: 273 × 35, the text across it, the indicator at its left.
std::vector<std::shared_ptr<ui::View>> buildLoadMoreView(ui::Responder*) {
    auto view = VekTaNGridViewLoadMoreView::initWithCoder({0, 0, 273, 35});
    view->setBackgroundColor(ui::Color::rgb255(235, 235, 235));
    auto label = ui::Label::create({0, 0, 273, 35});
    label->setBackgroundColor(ui::Color::clearColor());
    label->setTextAlignment(ui::TextAlignment::Center);
    label->setFont(ui::Font::systemFontOfSize(14));
    label->setTextColor(ui::Color::grey255(102));
    label->setText("加载更多");
    view->addSubview(label);
    view->setLabel(label);
    auto indicator = ui::ActivityIndicatorView::create(ui::ActivityIndicatorViewStyle::Gray);
    // Centred vertically in the 35-point strip: 7.5 above, 20 for the indicator and 7.5 below.
    indicator->setFrame({60, 7.5, 20, 20});
    view->addSubview(indicator);
    view->setIndicator(indicator);
    auto button = ui::Button::create({0, 0, 273, 35});
    button->setName("loadMoreButton");
    button->addTarget(view, &VekTaNGridViewLoadMoreView::loadMoreTapped, ui::ControlEvent::TouchUpInside);
    // Added last so that it lies over the label and the indicator and takes taps anywhere on the
    // strip.
    view->addSubview(button);
    return {view};
}

}  // namespace

std::shared_ptr<VekTaNGridViewLoadMoreView> VekTaNGridViewLoadMoreView::initWithFrame(const ui::Rect& frame) {
    return adopt(new VekTaNGridViewLoadMoreView(frame));
}

std::shared_ptr<VekTaNGridViewLoadMoreView> VekTaNGridViewLoadMoreView::initWithCoder(const ui::Rect& frame) {
    return initWithFrame(frame);
}

std::shared_ptr<VekTaNGridViewLoadMoreView> VekTaNGridViewLoadMoreView::create(const ui::Rect& frame) {
    return initWithFrame(frame);
}

void VekTaNGridViewLoadMoreView::registerInterfaceFileIfNeeded() {
    // An interface file already registered under this name stays in force, and repeated calls
    // change nothing.
    if (!ui::NibRegistry::contains(kInterfaceFileName)) ui::NibRegistry::add(kInterfaceFileName, buildLoadMoreView);
}

void VekTaNGridViewLoadMoreView::didCreate() {
    ui::View::didCreate();
    config();
}

void VekTaNGridViewLoadMoreView::config() {
    layer().setCornerRadius(kCornerRadius);
    setClipsToBounds(true);
}

void VekTaNGridViewLoadMoreView::awakeFromNib() {
    if (indicator_) indicator_->setHidden(true);
}

void VekTaNGridViewLoadMoreView::endLoadingMore() {
    if (indicator_) indicator_->stopAnimating();
    if (label_) label_->setText("");
    if (indicator_) indicator_->setHidden(true);
}

void VekTaNGridViewLoadMoreView::loadMoreTapped() {
    if (indicator_) {
        indicator_->setHidden(false);
        indicator_->startAnimating();
    }
    // The delegate is held weakly, so once its owner is gone the tap only starts the indicator.
    if (auto d = delegate()) d->loadMore(*this);
}
