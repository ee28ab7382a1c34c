#pragma once

#include <memory>
#include <string>

#include "platform/ui/views/View.h"

namespace fnd {
struct Notification;
}
namespace ui {
class Button;
class Label;
class ProgressView;
}  // namespace ui

// The offline download's bar: "正在下载离线新闻数据-<channel>(<k>/<n>)", a
// progress bar and a cancel button. Once subscribed it follows
// "DownloadNotification"; progress 1 closes it. Closing it (or its cancel
// button) cancels the download and clears the shared progress.
class DownloadView : public ui::View {
public:
    static constexpr double kHeight = 60;
    static constexpr const char* kTextFormat = "正在下载离线新闻数据-%@(%@)";

    static constexpr const char* kInterfaceFileName = "DownloadView";

    // The bar as the nib "DownloadView" lays it out, 320 points wide.
    static std::shared_ptr<DownloadView> create();
    // The first object of the nib "DownloadView" (its builder registered on
    // first use) loaded with `owner`; null when that object is no bar.
    static std::shared_ptr<DownloadView> loadFromNib(ui::Responder* owner = nullptr);
    std::string className() const override { return "DownloadView"; }

    const std::shared_ptr<ui::Label>& downloadLab() const { return downloadLab_; }
    const std::shared_ptr<ui::ProgressView>& progressView() const { return progressView_; }
    const std::shared_ptr<ui::Button>& cancelButton() const { return cancelButton_; }

    void sendNotification();
    void setDownloadPrecess(const fnd::Notification& notification);
    void cancelPressed();

protected:
    using ui::View::View;
    void didCreate() override;
    void layoutSubviews() override;

private:
    std::shared_ptr<ui::Label> downloadLab_;
    std::shared_ptr<ui::ProgressView> progressView_;
    std::shared_ptr<ui::Button> cancelButton_;
};
