#include "app/news/download/DownloadView.h"

#include "app/news/download/Download.h"
#include "platform/base/Format.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/nib/NibRegistry.h"
#include "platform/ui/controls/SmallControls.h"
#include "platform/ui/views/Button.h"
#include "platform/ui/views/Label.h"

std::shared_ptr<DownloadView> DownloadView::create() { return adopt(new DownloadView(ui::Rect(0, 0, 320, kHeight))); }

// The interface file: a dark bar with the text over the progress and the
// cancel button on the right.
std::vector<std::shared_ptr<ui::View>> DownloadView::buildInterfaceFile(ui::Responder*) {
    auto bar = create();
    bar->setBackgroundColor(ui::Color::colorWithWhite(0, 0.75));
    bar->downloadLab_ = ui::Label::create(ui::Rect(10, 8, 250, 20));
    bar->downloadLab_->setName("downloadLab");
    bar->downloadLab_->setTextColor(ui::Color::whiteColor());
    bar->downloadLab_->setFont(ui::Font::systemFontOfSize(13));
    bar->addSubview(bar->downloadLab_);
    bar->progressView_ = ui::ProgressView::create(ui::Rect(10, 38, 250, 9));
    bar->progressView_->setName("progressView");
    bar->addSubview(bar->progressView_);
    bar->cancelButton_ = ui::Button::buttonWithType(ui::ButtonType::Custom);
    bar->cancelButton_->setName("cancelButton");
    bar->cancelButton_->setFrame(ui::Rect(264, 10, 50, 40));
    bar->cancelButton_->setTitle("取消", ui::ControlState::Normal);
    bar->cancelButton_->setTitleColor(ui::Color::whiteColor(), ui::ControlState::Normal);
    bar->cancelButton_->addTarget(bar, &DownloadView::cancelPressed,
                                  ui::ControlEvent::TouchUpInside);
    bar->addSubview(bar->cancelButton_);
    return {bar};
}

void DownloadView::registerInterfaceFileIfNeeded() {
    if (!ui::NibRegistry::contains(kInterfaceFileName)) {
        ui::NibRegistry::add(kInterfaceFileName, &DownloadView::buildInterfaceFile);
    }
}

std::shared_ptr<DownloadView> DownloadView::loadFromInterfaceFile() {
    registerInterfaceFileIfNeeded();
    return ui::NibRegistry::loadFirst<DownloadView>(kInterfaceFileName);
}

void DownloadView::sendNotification() {
    fnd::NotificationCenter::defaultCenter().addObserver(sharedFromThis<DownloadView>(),
                                                         &DownloadView::setDownloadPrecess, Download::kNotification);
}

void DownloadView::setDownloadPrecess(const fnd::Notification&) {
    const Download::Progress& progress = Download::progress();
    if (static_cast<int>(progress.downloadProgress) >= 1) {
        cancelPressed();
        return;
    }
    downloadLab_->setText(base::format(kTextFormat, progress.downloadChannelTitle, progress.downloadCountText));
    progressView_->setProgress(progress.downloadProgress);
}

void DownloadView::cancelPressed() {
    auto self = sharedFromThis<DownloadView>();
    fnd::NotificationCenter::defaultCenter().removeObserver(self);
    removeFromSuperview();
    Download::sharedInstance(true)->cancelDownload();
    Download::progress() = Download::Progress{};
}
