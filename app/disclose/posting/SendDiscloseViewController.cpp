/*
 * Adds the video path to the shared form and sends the finished tip-off. A movie from the sheet
 * and picker enters at moviePicked(), goes through convert() and, once exported, uploadVedio();
 * VideoUpload then feeds progress, reply bytes and outcome back to the screen. A reply with an
 * address leaves it in vedioUrl_, which sureSendDislcosePressed() posts with the text, category
 * and photos. videoUnderway_ spans the whole run from pick to outcome, and each handled outcome,
 * good or bad, goes through endVideoUpload(), which clears it.
 */
#include "app/disclose/posting/SendDiscloseViewController.h"

#include <algorithm>

#include "app/account/record/InforResource.h"
#include "app/account/record/PersonalInfo.h"
#include "app/kit/frame/KTGeneralControl.h"
#include "app/network/NullSafe.h"
#include "app/network/ServerSettings.h"
#include "app/requests/PublicForm_SendImageRequest.h"
#include "app/util/Utility.h"
#include "platform/base/Format.h"
#include "platform/base/Guard.h"
#include "platform/base/Json.h"
#include "platform/foundation/DateFormatter.h"
#include "platform/foundation/FileManager.h"
#include "platform/foundation/SearchPaths.h"
#include "platform/media/AssetExportSession.h"
#include "platform/net/URLConnection.h"
#include "platform/runloop/Clock.h"
#include "platform/runloop/Dispatch.h"
#include "platform/sdk/analytics/AppAnalytics.h"
#include "platform/sdk/hud/ProgressHUD.h"
#include "platform/sdk/toast/Toast.h"
#include "platform/ui/scroll/ScrollView.h"
#include "platform/ui/views/Button.h"
#include "platform/ui/views/Label.h"

namespace {

constexpr double kSendHudTop = 54;
constexpr const char* kTagLabelText = "快速输入标签：";

}  // namespace

// The video upload's connection delegate: hands progress, the reply's
// bytes and the outcome to the screen, if it is still there.
class SendDiscloseViewController::VideoUpload : public net::URLConnectionDelegate {
public:
    // Held weakly because the screen owns the connection and the connection is given this
    // delegate: a strong pointer back could close a cycle that keeps the screen alive.
    explicit VideoUpload(std::weak_ptr<SendDiscloseViewController> screen) : screen_(std::move(screen)) {}

    // Passes on the running total and the expected total; the first count is not used.
    void didSendBodyData(net::URLConnection&, std::int64_t, std::int64_t sent, std::int64_t expected) override {
        if (auto screen = screen_.lock()) screen->videoProgress(sent, expected);
    }
    // A connection may report more than one response for a load, so each one discards the bytes
    // gathered before it. The status code is not examined here: an error page is gathered like any
    // other reply and fails later for want of an address.
    void didReceiveResponse(net::URLConnection&, const std::shared_ptr<const net::URLResponse>&) override {
        if (auto screen = screen_.lock()) screen->reciveData_.clear();
    }
    // The reply may come in several pieces, which are joined in order of arrival and parsed only
    // once loading has finished.
    void didReceiveData(net::URLConnection&, const base::Data& data) override {
        if (auto screen = screen_.lock()) {
            screen->reciveData_.insert(screen->reciveData_.end(), data.begin(), data.end());
        }
    }
    void didFinishLoading(net::URLConnection&) override {
        if (auto screen = screen_.lock()) screen->videoFinished(screen->reciveData_);
    }
    void didFailWithError(net::URLConnection&, const fnd::Error&) override {
        if (auto screen = screen_.lock()) screen->videoFailed(kVideoFailedToast);
    }

private:
    std::weak_ptr<SendDiscloseViewController> screen_;
};

// The constructor is protected, which rules out std::make_shared. The object must be owned by a
// shared_ptr, since sharedFromThis() supplies the action target, the sheet delegate and the weak
// pointers below.
std::shared_ptr<SendDiscloseViewController> SendDiscloseViewController::create() {
    return std::shared_ptr<SendDiscloseViewController>(new SendDiscloseViewController());
}

void SendDiscloseViewController::viewWillAppear(bool animated) {
    DiscloseFormViewController::viewWillAppear(animated);
    sdk::AppAnalytics::beginLogPageView(className());
}

void SendDiscloseViewController::viewWillDisappear(bool animated) {
    DiscloseFormViewController::viewWillDisappear(animated);
    sdk::AppAnalytics::endLogPageView(className());
}

double SendDiscloseViewController::categoryBarWidth() { return view()->bounds().size.width - 24; }

// The panel starts below the video button, which takes 10 to 48 points under the photo button.
// With photoButtonBottom() at 200, the video button spans 210 to 248 and the panel begins at 268,
// a gap of 20. Moving one means moving the other.
ui::Rect SendDiscloseViewController::tagPanelFrame() {
    const ui::Size size = view()->bounds().size;
    return ui::Rect(0, photoButtonBottom() + 68, size.width, size.height - photoButtonBottom() - 10);
}

double SendDiscloseViewController::progressWidth() { return view()->bounds().size.width; }

void SendDiscloseViewController::buidNavView() {
    DiscloseFormViewController::buidNavView();
    ui::Rect frame = rightButton_->frame();
    // Keeps the button's width and sets its right edge 15 points from the view's: in a view 320
    // wide, a button 40 wide gets x = 265.
    frame.origin.x = view()->bounds().size.width - 15 - frame.size.width;
    rightButton_->setFrame(frame);
    rightButton_->setTitle(kSendTitle, ui::ControlState::Normal);
    rightButton_->setTitleColor(ui::Color::whiteColor(), ui::ControlState::Normal);
    // The base declares this action virtual, so the member pointer still reaches the override in
    // this class.
    addRightButtonAction(&DiscloseFormViewController::sureSendDislcosePressed);
}

void SendDiscloseViewController::buildExtras() {
    const ui::Size size = view()->bounds().size;
    videoButton_ =
        makeFormButton("videoButton", ui::Rect(15, photoButtonBottom() + 10, size.width - 30, 38), kVideoTitle);
    videoButton_->addTarget(sharedFromThis<SendDiscloseViewController>(), &SendDiscloseViewController::selectVedio,
                            ui::ControlEvent::TouchUpInside);

    auto label = ui::Label::create(ui::Rect(20, textViewBottom() + 148, size.width - 120, 20));
    label->setName("tagLabel");
    label->setText(kTagLabelText);
    label->setBackgroundColor(ui::Color::clearColor());
    // Needs markScroller_ to be in the view already; placed beneath it, the label is covered by
    // the panel wherever the two overlap.
    view()->insertSubviewBelow(label, markScroller_);

    // Leaves the top strip uncovered and reaches the view's bottom: with ios7Hight_ 20 and a view
    // 568 high, it starts at 74 and is 494 high. The percentage label lies in the HUD's own
    // coordinates, here at y = 494 / 2 + 20 = 267.
    publicProgress1_ = sdk::ProgressHUD::create(
        ui::Rect(0, ios7Hight_ + kSendHudTop, size.width, size.height - ios7Hight_ - kSendHudTop));
    publicProgress1_->setName("publicProgress1");
    view()->addSubview(publicProgress1_);
    jinduL_ = KTGeneralControl::createLabel(
        ui::Rect(0, publicProgress1_->bounds().size.height / 2 + 20, size.width, 15), 15, 1, ui::Color::whiteColor());
    jinduL_->setName("jinduL");
    jinduL_->setText("0%");
    publicProgress1_->addSubview(jinduL_);

    // Photos picked before the view was unloaded (after a memory warning)
    // are still to be sent: their thumbnails keep their slots in the new view.
    for (const auto& thumbnail : imageArray_) view()->addSubview(thumbnail);
}

// ---- sending ----

void SendDiscloseViewController::sureSendDislcosePressed() {
    if (textView_->text().empty()) {
        showAlert(kEmptyText);
        return;
    }
    // readyToSend() shows its own alert, so nothing more is said here. The HUD comes up only after
    // both checks, as neither early return would hide it.
    if (!readyToSend()) return;
    publicProgress_->show(ui::Animated::Yes);
    auto user = InforResource::getPersonalInfo();
    // Without a user record the id is the empty string, and the request is still sent. The same
    // string goes into "uid" and into the signature, so the two must stay in step.
    const std::string uid = user ? user->userId : std::string();
    request_->add_PostData(base::Value(uid), "uid");
    request_->add_PostData(user && user->nickname ? std::optional<base::Value>(*user->nickname) : std::nullopt,
                           "uname");
    request_->add_PostData(base::Value(textView_->text()), "content");
    request_->add_PostData(base::Value(vedioUrl_), "video");
    request_->add_PostData(selectedCategoryId(), "cateid");
    addPhotoParameters();
    request_->add_PostData(base::Value(Utility::settingSign(base::Value(uid))), "sign");
    request_->setHttpIP(ServerSettings::value(ServerSettings::kNewHost), kCreatePath);
    // The type given here is what formRequestSucceeded() and formRequestFailed() compare, to tell
    // this reply from others.
    request_->doPostAsyncConnnect_RequestWithType(kCreateRequestType);
}

void SendDiscloseViewController::formRequestSucceeded(PublicHttpNetworkRequest& request, const base::Value&) {
    if (request.requestType() == kCreateRequestType) finishSent();
}

// Only the HUD is taken down; text, photos and vedioUrl_ are left alone, so the user can press
// send again.
void SendDiscloseViewController::formRequestFailed(PublicHttpNetworkRequest& request) {
    if (request.requestType() != kCreateRequestType) return;
    publicProgress_->hide(ui::Animated::Yes);
    sdk::Toast::show(kSendFailedToast);
}

// ---- the video ----

void SendDiscloseViewController::selectVedio() {
    // The order of the two choices fixes the indices read in clickedButtonAtIndex(): 0 is the
    // local video, 1 the camera. The tag separates this sheet from the photo sheet, which reports
    // to the same delegate.
    auto sheet = ui::ActionSheet::create(kVideoSheetTitle, sharedFromThis<SendDiscloseViewController>(), kCancel,
                                         std::nullopt, {kLocalVideo, kCameraVideo});
    sheet->setTag(kVideoSheetTag);
    sheet->showInView(view());
}

void SendDiscloseViewController::clickedButtonAtIndex(ui::ActionSheet& sheet, long index) {
    if (sheet.tag() != kVideoSheetTag) {
        DiscloseFormViewController::clickedButtonAtIndex(sheet, index);
        return;
    }
    // A camera the device lacks does nothing, as for photos.
    if (index == 0) {
        presentPicker(media::ImagePickerSourceType::PhotoLibrary, std::string(media::kUTTypeMovie),
                      kMaximumVideoSeconds);
    } else if (index == 1) {
        presentPicker(media::ImagePickerSourceType::Camera, std::string(media::kUTTypeMovie), kMaximumVideoSeconds);
    }
}

void SendDiscloseViewController::moviePicked(const std::string& mediaURL) {
    publicProgress1_->show(ui::Animated::Yes);
    // Set before convert(), which can fail before it returns: videoFailed() then clears the flag,
    // and setting it afterwards would leave it on with no video running.
    videoUnderway_ = true;
    convert(mediaURL);
}

// The time is written to the second, so exports started in different seconds get different files.
std::string SendDiscloseViewController::convertedVideoPath() const {
    const fnd::DateFormatter formatter(kVideoDateFormat);
    return fnd::homeDirectory() + base::format(kVideoFileFormat, formatter.stringFromDate(rt::now()));
}

void SendDiscloseViewController::convert(const std::string& movieURL) {
    const auto presets = media::AssetExportSession::exportPresetsCompatibleWithAsset(movieURL);
    if (std::find(presets.begin(), presets.end(), media::kAssetExportPresetMediumQuality) == presets.end()) {
        videoFailed(kUnsupportedVideoToast);
        return;
    }
    auto session = media::AssetExportSession::create(movieURL, std::string(media::kAssetExportPresetMediumQuality));
    // Worked out once and carried along to uploadVedio(); a second call could fall in a later
    // second and name a file that was never written.
    const std::string path = convertedVideoPath();
    session->setOutputURL(path);
    session->setOutputFileType(std::string(media::kFileTypeMPEG4));
    const std::weak_ptr<SendDiscloseViewController> weak = sharedFromThis<SendDiscloseViewController>();
    // The completion arrives on a worker: it only looks at the status and
    // hands over to the main queue.
    session->exportAsynchronously([weak, session, path] {
        const bool completed = session->status() == media::AssetExportStatus::Completed;
        rt::DispatchQueue::main()->async([weak, completed, path] {
            auto screen = weak.lock();
            if (!screen) return;
            if (completed) {
                screen->uploadVedio(path);
            } else {
                screen->videoFailed(kExportFailedToast);
            }
        });
    });
}

void SendDiscloseViewController::uploadVedio(const std::string& path) {
    std::optional<PublicForm_SendImageRequest::FilePart> file;
    // If the file cannot be read, the request still goes out without a file part, and the reply
    // decides: one without an address ends in videoFailed().
    if (auto bytes = fnd::dataWithContentsOfFile(path)) {
        file = PublicForm_SendImageRequest::FilePart{"imgfile", "test2.mp4", "video/mp4",
                                                     std::string(bytes->begin(), bytes->end())};
    }
    const std::string body = PublicForm_SendImageRequest::multipartBody({{"type", "video"}}, file);
    net::URLRequest request(
        net::URL::withString(base::format("%@%@", ServerSettings::value(ServerSettings::kNewHost), kUploadPath)));
    request.setHTTPMethod("POST");
    // The boundary must be the one multipartBody() writes between the parts, or the server cannot
    // split the body.
    request.setValue("multipart/form-data; boundary=" + std::string(PublicForm_SendImageRequest::kBoundary),
                     "Content-Type");
    request.setValue(std::to_string(body.size()), "Content-Length");
    request.setHTTPBody(std::string_view(body));
    videoConnection_ = net::URLConnection::create(
        std::move(request), std::make_shared<VideoUpload>(sharedFromThis<SendDiscloseViewController>()));
    // Drops the bytes of an earlier upload's reply. The connection reports through the main loop,
    // so none of its callbacks can run before this line.
    reciveData_.clear();
}

void SendDiscloseViewController::videoProgress(std::int64_t sent, std::int64_t expected) {
    // A total of zero or less gives no usable percentage and would spoil the division; the label
    // keeps its last text. Otherwise 512 of 2048 bytes gives 25, shown as "25%".
    if (expected <= 0) return;
    jinduL_->setText(base::format(kPercentFormat, static_cast<double>(sent) / static_cast<double>(expected) * 100));
}

void SendDiscloseViewController::videoFinished(const base::Data& reply) {
    // The reply's code is not looked at: its address, or none, is the video
    // that goes with the tip-off (a later video replaces an earlier one).
    const auto parsed = base::json::parse(std::string_view(reinterpret_cast<const char*>(reply.data()), reply.size()));
    vedioUrl_ = parsed ? stringObjectForKey(parsed->get("data"), "imgfile") : std::string();
    if (vedioUrl_.empty()) {
        videoFailed(kVideoFailedToast);
        return;
    }
    endVideoUpload();
}

// Does not touch vedioUrl_: after a failed export or connection an earlier video's address remains
// and is still sent, whereas a reply without an address has already emptied it in videoFinished().
void SendDiscloseViewController::videoFailed(const std::string& toast) {
    endVideoUpload();
    sdk::Toast::show(toast);
}

// Clearing the flag makes ownUploadUnderway() false again. The connection may not exist yet, as
// when the export failed, and resetting an empty pointer does nothing.
void SendDiscloseViewController::endVideoUpload() {
    videoUnderway_ = false;
    videoConnection_.reset();
    publicProgress1_->hide(ui::Animated::Yes);
}
