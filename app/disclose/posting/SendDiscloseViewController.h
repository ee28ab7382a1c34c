#pragma once

// Posting a tip-off, "我要爆料": the shared form with the first category
// chosen, the quick-tag label and a video button. A picked movie is
// converted to MPEG-4 with the medium-quality preset, uploaded with a
// percentage over the form, and its address sent as "video"; a later video
// replaces the earlier one. "发布" sends text, category, the photos'
// addresses and the video's, signed with the user's id; success pops the
// screen under the alert "上传爆料成功！", a refusal keeps what was entered.
//
// The video steps say so when they fail (an export that does not complete,
// a movie without the medium preset, a failed connection, a reply without
// an address) and hide their HUD. The converted files stay in Documents.
//
// Main thread only; the export completes on a worker and hands over to the
// main queue, the upload's connection runs on the main loop.

#include <memory>
#include <string>

#include "app/disclose/posting/DiscloseFormViewController.h"
#include "platform/base/Value.h"

namespace net {
class URLConnection;
}

class SendDiscloseViewController : public DiscloseFormViewController {
public:
    static constexpr const char* kSendTitle = "发布";
    static constexpr const char* kCreatePath = "/disclosure/main/create";
    static constexpr const char* kCreateRequestType = "CreatDisclose";
    static constexpr const char* kEmptyText = "请填写爆料内容！";
    static constexpr const char* kSendFailedToast = "爆料上传失败！";
    static constexpr const char* kVideoSheetTitle = "选择视频";
    static constexpr const char* kVideoTitle = "上传视频";
    static constexpr const char* kLocalVideo = "本地视频";
    static constexpr const char* kCameraVideo = "摄像机";
    static constexpr long kVideoSheetTag = 1000;
    static constexpr double kMaximumVideoSeconds = 30;
    static constexpr const char* kVideoFileFormat = "/Documents/output-%@.mp4";
    static constexpr const char* kVideoDateFormat = "yyyy-MM-dd-HH:mm:ss";
    static constexpr const char* kPercentFormat = "%.0f%%";
    static constexpr const char* kExportFailedToast = "视频转换失败！";
    static constexpr const char* kUnsupportedVideoToast = "该视频无法转换！";
    static constexpr const char* kVideoFailedToast = "视频上传失败！";

    static std::shared_ptr<SendDiscloseViewController> create();
    std::string className() const override { return "SendDiscloseViewController"; }
    // The analytics page view under the class name lasts from will-appear
    // to will-disappear.
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    void selectVedio();
    void sureSendDislcosePressed() override;
    void clickedButtonAtIndex(ui::ActionSheet& sheet, long index) override;

    // Video steps.
    void convert(const std::string& movieURL);
    void uploadVedio(const std::string& path);

    const std::string& vedioUrl() const { return vedioUrl_; }
    const std::shared_ptr<sdk::ProgressHUD>& publicProgress1() const { return publicProgress1_; }
    const std::shared_ptr<ui::Label>& jinduL() const { return jinduL_; }
    const std::shared_ptr<ui::Button>& videoButton() const { return videoButton_; }
    // The bytes of the video upload's reply gathered so far.
    const base::Data& reciveData() const { return reciveData_; }

protected:
    SendDiscloseViewController() = default;

    double categoryBarWidth() override;
    ui::Rect tagPanelFrame() override;
    double progressWidth() override;
    std::optional<std::size_t> initialCategory() const override { return 0; }
    void buidNavView() override;
    void buildExtras() override;
    void formRequestSucceeded(PublicHttpNetworkRequest& request, const base::Value& info) override;
    void formRequestFailed(PublicHttpNetworkRequest& request) override;
    void moviePicked(const std::string& mediaURL) override;
    bool ownUploadUnderway() const override { return videoUnderway_; }

private:
    class VideoUpload;
    friend class VideoUpload;

    std::string convertedVideoPath() const;
    void videoProgress(std::int64_t sent, std::int64_t expected);
    void videoFinished(const base::Data& reply);
    void videoFailed(const std::string& toast);
    void endVideoUpload();

    std::shared_ptr<ui::Button> videoButton_;
    std::shared_ptr<sdk::ProgressHUD> publicProgress1_;
    std::shared_ptr<ui::Label> jinduL_;
    std::shared_ptr<net::URLConnection> videoConnection_;
    std::string vedioUrl_;
    base::Data reciveData_;
    bool videoUnderway_ = false;
};
