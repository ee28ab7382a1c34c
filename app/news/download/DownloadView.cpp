/*
 * Shows the running offline download and lets the user end it. The view is built in code but
 * reached through the nib registry, so loadFromNib registers a builder before it loads. Once
 * sendNotification has subscribed the bar, a notification is just a signal: setDownloadPrecess
 * reads the numbers and texts from the shared Download::progress(). A finished run and a press on
 * the button both end in cancelPressed, which unsubscribes, removes the view, cancels the download
 * and resets that shared state.
 */
#include "app/news/download/DownloadView.h"

#include <algorithm>

#include "app/news/download/Download.h"
#include "platform/base/Format.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/controls/SmallControls.h"
#include "platform/ui/nib/NibRegistry.h"
#include "platform/ui/views/Button.h"
#include "platform/ui/views/Label.h"

std::shared_ptr<DownloadView> DownloadView::create() { return adopt(new DownloadView(ui::Rect(0, 0, 320, kHeight))); }

std::shared_ptr<DownloadView> DownloadView::loadFromNib(ui::Responder* owner) {
    // The check keeps a later load from registering the builder again.
    if (!ui::NibRegistry::contains(kInterfaceFileName)) {
        ui::NibRegistry::add(kInterfaceFileName,
                             [](ui::Responder*) { return std::vector<std::shared_ptr<ui::View>>{create()}; });
    }
    const auto objects = ui::NibRegistry::loadNibNamed(kInterfaceFileName, owner);
    return objects.empty() ? nullptr : std::dynamic_pointer_cast<DownloadView>(objects.front());
}

void DownloadView::didCreate() {
    ui::View::didCreate();
    setBackgroundColor(ui::Color::colorWithWhite(0, 0.75));
    downloadLab_ = ui::Label::create();
    downloadLab_->setName("downloadLab");
    downloadLab_->setTextColor(ui::Color::whiteColor());
    downloadLab_->setFont(ui::Font::systemFontOfSize(13));
    addSubview(downloadLab_);
    progressView_ = ui::ProgressView::create();
    progressView_->setName("progressView");
    addSubview(progressView_);
    cancelButton_ = ui::Button::buttonWithType(ui::ButtonType::Custom);
    cancelButton_->setName("cancelButton");
    cancelButton_->setTitle("取消", ui::ControlState::Normal);
    cancelButton_->setTitleColor(ui::Color::whiteColor(), ui::ControlState::Normal);
    cancelButton_->addTarget(sharedFromThis<DownloadView>(), &DownloadView::cancelPressed,
                             ui::ControlEvent::TouchUpInside);
    addSubview(cancelButton_);
    // Must come after the three subviews are made, because layoutSubviews uses them without a null
    // check.
    layoutSubviews();
}

// The label above the progress bar, both left of the cancel button, all
// within the bar's bounds: the screens that show it give it a frame of their
// own (40 points high, 300 or 310 wide).
void DownloadView::layoutSubviews() {
    ui::View::layoutSubviews();
    const ui::Rect area = bounds();
    const double width = area.size.width;
    const double middle = area.size.height / 2;
    // At 320 by 60 the button is min(50, 80) = 50 wide and starts at x 266. The texts get 320 - 50
    // - 20 = 250, from x 8 to 258, with the label at y 12 to 30 and the progress bar from y 34.
    const double buttonWidth = std::min(50.0, width / 4);
    const double textWidth = std::max(0.0, width - buttonWidth - 20);
    downloadLab_->setFrame(ui::Rect(8, std::max(0.0, middle - 18), textWidth, 18));
    progressView_->setFrame(ui::Rect(8, middle + 4, textWidth, 9));
    cancelButton_->setFrame(ui::Rect(width - buttonWidth - 4, 0, buttonWidth, area.size.height));
}

void DownloadView::sendNotification() {
    fnd::NotificationCenter::defaultCenter().addObserver(sharedFromThis<DownloadView>(),
                                                         &DownloadView::setDownloadPrecess, Download::kNotification);
}

void DownloadView::setDownloadPrecess(const fnd::Notification&) {
    const Download::Progress& progress = Download::progress();
    // The cast drops the fraction, so 0.99 gives 0 and updates the bar, while 1.0 gives 1 and
    // closes it.
    if (static_cast<int>(progress.downloadProgress) >= 1) {
        cancelPressed();
        return;
    }
    downloadLab_->setText(base::format(kTextFormat, progress.downloadChannelTitle, progress.downloadCountText));
    progressView_->setProgress(progress.downloadProgress);
}

void DownloadView::cancelPressed() {
    // Holds the bar alive to the end of the method, since removeFromSuperview may let go of the
    // last other reference.
    auto self = sharedFromThis<DownloadView>();
    // Unsubscribing comes first, so that a notification posted during the cancel does not call
    // back into this closing bar.
    fnd::NotificationCenter::defaultCenter().removeObserver(self);
    removeFromSuperview();
    Download::sharedInstance(true)->cancelDownload();
    Download::progress() = Download::Progress{};
}
