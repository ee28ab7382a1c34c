#include "app/news/download/DownloadView.h"

#include <vector>

#include "app/news/download/Download.h"
#include "platform/base/Format.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/controls/SmallControls.h"
#include "platform/ui/nib/NibRegistry.h"
#include "platform/ui/views/Button.h"
#include "platform/ui/views/Label.h"

std::shared_ptr<DownloadView> DownloadView::create() { return adopt(new DownloadView(ui::Rect(0, 0, 320, kHeight))); }

void DownloadView::registerInterfaceFileIfNeeded() {
    if (ui::NibRegistry::contains(kInterfaceFileName)) return;
    ui::NibRegistry::add(kInterfaceFileName,
                         [](ui::Responder*) { return std::vector<std::shared_ptr<ui::View>>{DownloadView::create()}; });
}

std::shared_ptr<DownloadView> DownloadView::loadFromNib(ui::Responder* owner) {
    registerInterfaceFileIfNeeded();
    const auto objects = ui::NibRegistry::loadNibNamed(kInterfaceFileName, owner);
    return objects.empty() ? nullptr : std::dynamic_pointer_cast<DownloadView>(objects.front());
}

void DownloadView::didCreate() {
    ui::View::didCreate();
    setBackgroundColor(ui::Color::colorWithWhite(0, 0.75));
    downloadLab_ = ui::Label::create(ui::Rect(10, 8, 250, 20));
    downloadLab_->setName("downloadLab");
    downloadLab_->setTextColor(ui::Color::whiteColor());
    downloadLab_->setFont(ui::Font::systemFontOfSize(13));
    addSubview(downloadLab_);
    progressView_ = ui::ProgressView::create(ui::Rect(10, 38, 250, 9));
    progressView_->setName("progressView");
    addSubview(progressView_);
    cancelButton_ = ui::Button::buttonWithType(ui::ButtonType::Custom);
    cancelButton_->setName("cancelButton");
    cancelButton_->setFrame(ui::Rect(264, 10, 50, 40));
    cancelButton_->setTitle("取消", ui::ControlState::Normal);
    cancelButton_->setTitleColor(ui::Color::whiteColor(), ui::ControlState::Normal);
    cancelButton_->addTarget(sharedFromThis<DownloadView>(), &DownloadView::cancelPressed,
                             ui::ControlEvent::TouchUpInside);
    addSubview(cancelButton_);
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
