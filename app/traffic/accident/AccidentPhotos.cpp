// The accident flow's six photos (camera, files under Documents, uploads,
// the preview) and the submission of the case: the part of
// AccidentMainViewController behind step 2's slot buttons and step 4's
// submit button.

#include "app/account/record/InforResource.h"
#include "app/kit/frame/QVAlertView.h"
#include "app/requests/PublicForm_SendImageRequest.h"
#include "app/traffic/accident/AccidentFourView.h"
#include "app/traffic/accident/AccidentIMGView.h"
#include "app/traffic/accident/AccidentMainViewController.h"
#include "app/traffic/accident/AccidentThreeView.h"
#include "app/traffic/client/TrafficRequest.h"
#include "app/traffic/models/TrafficServerReply.h"
#include "platform/base/Guard.h"
#include "platform/base/Text.h"
#include "platform/foundation/FileManager.h"
#include "platform/foundation/SearchPaths.h"
#include "platform/runloop/Dispatch.h"
#include "platform/runloop/Thread.h"
#include "platform/sdk/hud/ProgressHUD.h"
#include "platform/sdk/toast/Toast.h"
#include "platform/ui/views/Button.h"
#include "platform/ui/views/ImageView.h"
#include "platform/ui/views/Label.h"

namespace {

// Carries a photo from the camera to a file, to the server and into the submitted case. A slot
// button leads either to the preview or to the camera; the picked image is saved, read back, and
// uploaded on a detached thread whose answer returns to the main loop. cameraTag_, set when the
// camera opens, links these stages: it names the file, the button to repaint and the address entry
// to fill. Submission gathers the six addresses, the party texts and the position, and only an
// accepted reply clears the files, panels and addresses.
constexpr double kPhotoJpegQuality = 0.5;
constexpr double kPreviewFade = 0.3;
// Upper edge of the area in which the preview centres the photo; the lower edge is the top of the
// bottom bar.
constexpr double kPreviewPhotoTop = 84;
constexpr int kCameraVideoQuality = 5;  // iFrame 960 x 540
constexpr const char* kAccidentUploadFailedToast = "图片上传失败！请重新选取图片";
constexpr const char* kSubmitFailedMessage = "提交失败，请重试";

}  // namespace

std::size_t AccidentMainViewController::slotIndex(long tag) {
    for (std::size_t i = 0; i < kSlots.size(); ++i) {
        if (kSlots[i].tag == tag) return i;
    }
    // Any other tag counts as the last slot.
    return kSlots.size() - 1;
}

// Touches the files alone. Slot buttons and uploaded addresses keep their state, so a caller that
// needs those cleared does it itself, as resetFlowAfterAcceptance does.
void AccidentMainViewController::deletePhotoFiles() {
    auto& files = fnd::FileManager::defaultManager();
    for (const auto& slot : kSlots) {
        const std::string path = photoFilePath(slot.tag);
        if (files.fileExistsAtPath(path)) files.removeItemAtPath(path);
    }
}

// ---- taking a photo ----

void AccidentMainViewController::comeToSystemPhotoView(ui::Button& sender) {
    const std::string path = photoFilePath(sender.tag());
    auto& files = fnd::FileManager::defaultManager();
    // Decoding the file, rather than testing that it exists, decides the branch: a readable photo
    // goes to the preview, anything else to the camera.
    if (ui::Image::imageWithContentsOfFile(path)) {
        openPreview(sender.tag());
        return;
    }
    // A file that holds no photo (cut short on a full disk) does not keep
    // the slot from being taken again.
    if (files.fileExistsAtPath(path)) files.removeItemAtPath(path);
    openCamera(sender);
}

void AccidentMainViewController::openCamera(ui::Button& sender) {
    if (!media::ImagePickerController::isSourceTypeAvailable(media::ImagePickerSourceType::Camera)) {
        ui::AlertView::create("系统提示", "当前设备不支持相机拍照功能。", {}, "确定")->show();
        return;
    }
    // Set only once a camera is known to be available, so a refused attempt leaves the previous
    // tag. The picker callbacks receive no slot, which is why the tag has to be kept here.
    cameraTag_ = sender.tag();
    auto picker = media::ImagePickerController::create();
    picker->setSourceType(media::ImagePickerSourceType::Camera);
    picker->navigationBar()->setBarStyle(ui::BarStyle::Black);
    // Handed over as a weak pointer, so the delegate link does not keep this screen alive.
    picker->setDelegate(std::weak_ptr<media::ImagePickerControllerDelegate>(sharedFromThis<AccidentMainViewController>()));
    picker->setAllowsEditing(true);
    picker->setVideoQuality(kCameraVideoQuality);
    picker->setCameraOverlayView(cameraOverlayAddedTo(sender));
    presentViewController(picker, ui::Animated::Yes);
}

std::shared_ptr<ui::View> AccidentMainViewController::cameraOverlayAddedTo(ui::Button& sender) {
    const ui::Rect bounds = baseContentView_->bounds();
    auto overlay = ui::View::create(bounds);
    overlay->setName("accidentCameraOverlay");
    overlay->setBackgroundColor(ui::Color::clearColor());
    // The overlay covers the whole camera view; with interaction off it takes no touches itself.
    overlay->setUserInteractionEnabled(false);
    // Centres a 320 by 160 guide. In bounds of 320 by 480 it lands at x = 0, y = (480 - 160) / 2 =
    // 160.
    auto guide = ui::ImageView::create(
        ui::Rect((bounds.size.width - 320) / 2, (bounds.size.height - 160) / 2, 320, 160));
    guide->setName("accidentCameraGuide");
    const std::string guideName = kSlots[slotIndex(sender.tag())].guide;
    // A slot without a guide has an empty name; the image view is still added but shows nothing.
    if (!guideName.empty()) guide->setImage(ui::Image::imageNamed(guideName));
    overlay->addSubview(guide);
    return overlay;
}

void AccidentMainViewController::imagePickerControllerDidCancel(media::ImagePickerController& picker) {
    picker.dismissViewControllerAnimated(ui::Animated::Yes);
}

void AccidentMainViewController::didFinishPickingMediaWithInfo(media::ImagePickerController& picker,
                                                               const media::PickedMediaInfo& info) {
    picker.dismissViewControllerAnimated(ui::Animated::Yes);
    // The cropped version wins because editing is allowed; the original is the fallback. With
    // neither, the slot stays as it was and nothing is uploaded.
    const ui::ImagePtr photo = info.editedImage ? info.editedImage : info.originalImage;
    if (!photo) return;
    // Written atomically: a failed write leaves the slot as it was (its
    // earlier photo, or the placeholder), never an empty file.
    if (!saveImage(*photo, std::to_string(cameraTag_))) {
        ui::AlertView::create("系统提示", kPhotoNotSavedMessage, {}, "确定")->show();
        return;
    }
    // Reading the file back proves that it decodes before the slot counts as filled. It also makes
    // the upload send the compressed JPEG that was saved, while the button shows the image as
    // picked.
    auto saved = ui::Image::imageWithContentsOfFile(photoFilePath(cameraTag_));
    if (!saved) {
        clearSlot(cameraTag_);
        ui::AlertView::create("系统提示", kPhotoNotSavedMessage, {}, "确定")->show();
        return;
    }
    if (auto button = slotButton(cameraTag_)) button->setBackgroundImage(photo, ui::ControlState::Normal);
    showProgress();
    std::weak_ptr<AccidentMainViewController> weak = sharedFromThis<AccidentMainViewController>();
    // The user id is read here, before the thread starts, so the worker needs nothing from the
    // screen, which it holds only weakly.
    rt::Thread::detach([weak, uid = InforResource::signedInUserId(), saved] { uploadTrafficImageData(weak, uid, saved); });
}

bool AccidentMainViewController::saveImage(const ui::Image& image, const std::string& name) {
    // Without JPEG bytes the && stops before the write, so an existing file of that name is
    // untouched. The name is the slot tag as text, which gives the same path as photoFilePath.
    auto bytes = image.jpegRepresentation(kPhotoJpegQuality);
    return bytes && fnd::writeDataToFile(*bytes, fnd::documentsDirectory() + "/" + name, fnd::Atomically::Yes);
}

// ---- uploading ----

void AccidentMainViewController::uploadTrafficImageData(std::weak_ptr<AccidentMainViewController> screen,
                                                        const std::string& uid,
                                                        std::shared_ptr<const ui::Image> image) {
    // Blocks until the upload ends, hence the worker thread. The result is posted to the main
    // queue because handling it changes views and members.
    auto answer = PublicForm_SendImageRequest().uploadPhotoImageToUid(uid, image, "accident", "image");
    rt::DispatchQueue::main()->async(base::guard(screen, [answer = std::move(answer)](AccidentMainViewController& self) {
        self.finishUploadTrafficImageData(answer);
    }));
}

void AccidentMainViewController::finishUploadTrafficImageData(const std::optional<base::Value>& answer) {
    // Comes first so that success, refusal and a lost connection all take the progress view down.
    hideProgress();
    const std::size_t index = slotIndex(cameraTag_);
    if (answer && trafficReplySucceeded(*answer)) {
        const base::Value data = trafficReplyData(*answer);
        const std::string* url = data.findString("url");
        // A successful reply without a url stores an empty address; the file and the button image
        // stay.
        imageURs_[index] = url ? *url : std::string();
        return;
    }
    // Reached both when no answer came and when the server refused. Clearing the slot also deletes
    // the file, so the next tap opens the camera instead of a preview of a photo that was not
    // uploaded.
    sdk::Toast::show(kAccidentUploadFailedToast);
    clearSlot(cameraTag_);
}

void AccidentMainViewController::clearSlot(long tag) {
    auto& files = fnd::FileManager::defaultManager();
    const std::string path = photoFilePath(tag);
    if (files.fileExistsAtPath(path)) files.removeItemAtPath(path);
    const std::size_t index = slotIndex(tag);
    // There is no button before step 2 is built; the file and the address are cleared regardless.
    if (auto button = slotButton(tag)) {
        button->setBackgroundImage(ui::Image::imageNamed(kSlots[index].placeholder), ui::ControlState::Normal);
    }
    imageURs_[index].clear();
}

// ---- the preview ----

void AccidentMainViewController::openPreview(long tag) {
    auto photo = ui::Image::imageWithContentsOfFile(photoFilePath(tag));
    if (!photo) return;
    customerIMGView_ = AccidentIMGView::loadFromInterfaceFile(this);
    if (!customerIMGView_) return;
    const ui::Size screenSize = view()->frame().size;
    customerIMGView_->setBackgroundColor(ui::Color::rgb255(248, 248, 248));
    customerIMGView_->setFrame(ui::Rect(0, 0, screenSize.width, screenSize.height - 49));
    const double previewHeight = customerIMGView_->frame().size.height;
    const double width = customerIMGView_->frame().size.width;
    customerIMGView_->downIMG()->setFrame(ui::Rect(0, previewHeight - 60, width, 60));
    const double downTop = previewHeight - 60;
    const double photoHeight = photo->size().height * width / photo->size().width;
    customerIMGView_->backIMG()->setImage(photo);
    // Scales to full width and centres vertically between y = 84 and the bottom bar. For a view
    // 320 by 568 the preview is 519 high and the bar starts at 459; a square photo is 320 high and
    // its top is (459 - 84 - 320) / 2 + 84 = 111.5. A photo taller than 375 there starts above 84.
    customerIMGView_->backIMG()->setFrame(
        ui::Rect(0, (downTop - kPreviewPhotoTop - photoHeight) / 2 + kPreviewPhotoTop, width, photoHeight));

    auto self = sharedFromThis<AccidentMainViewController>();
    customerIMGView_->DismissBTN()->addTarget(self, &AccidentMainViewController::dismissPhotoIMGView,
                                              ui::ControlEvent::TouchUpInside);
    auto retake = ui::Button::create(ui::Rect(110, 20, 100, 20));
    retake->setName("accidentRetake");
    retake->setTitle(std::string("重拍"), ui::ControlState::Normal);
    retake->setTitleColor(ui::Color::whiteColor(), ui::ControlState::Normal);
    // The tag carries the slot through reTakePhotoView to openCamera, which reads it from its
    // sender.
    retake->setTag(tag);
    retake->addTarget(self, &AccidentMainViewController::reTakePhotoView, ui::ControlEvent::TouchUpInside);
    customerIMGView_->downIMG()->addSubview(retake);

    // Transparent before it is added, so that the fade starts from nothing.
    customerIMGView_->setAlpha(0);
    view()->addSubview(customerIMGView_);
    auto preview = customerIMGView_;
    ui::View::animateWithDuration(kPreviewFade, [preview] { preview->setAlpha(1); });
}

// Runs `then` only after the fade has ended and the view is removed; with no preview it returns
// without calling it. The callbacks hold their own pointer, so the view lives until the animation
// is over.
void AccidentMainViewController::closePreview(std::function<void()> then) {
    auto preview = customerIMGView_;
    if (!preview) return;
    ui::View::animateWithDuration(
        kPreviewFade, [preview] { preview->setAlpha(0); },
        [preview, then = std::move(then)](bool) {
            preview->removeFromSuperview();
            if (then) then();
        });
}

void AccidentMainViewController::dismissPhotoIMGView(ui::Button&) { closePreview({}); }

void AccidentMainViewController::reTakePhotoView(ui::Button& sender) {
    // The camera opens for the slot the "重拍" button is tagged with, once
    // the preview has gone.
    std::weak_ptr<AccidentMainViewController> weak = sharedFromThis<AccidentMainViewController>();
    // Calls openCamera directly, since comeToSystemPhotoView would find the old file and show the
    // preview again. That file stays until a new photo is saved, so cancelling the camera keeps
    // it. Holding the button keeps its tag readable after the preview is gone.
    closePreview([weak, retake = sender.sharedFromThis<ui::Button>()] {
        if (auto self = weak.lock()) self->openCamera(*retake);
    });
}

// ---- the submission ----

void AccidentMainViewController::requestSubmitData(ui::Button&) {
    showProgress();
    AccidentSubmission submission;
    submission.uid = InforResource::signedInUserId();
    submission.imgFore = imageUR1();
    submission.imgBack = imageUR2();
    submission.imgCrash = imageUR3();
    submission.imgLicense = imageUR4();
    submission.imgLicense2 = imageUR5();
    submission.imgMore = imageUR6();
    // The parties' texts are those step 4 shows; without its panel they are empty.
    const auto partyText = [](const std::shared_ptr<ui::Label>& label) { return label ? label->text() : std::string(); };
    if (const auto& four = fourScrollView_) {
        submission.aPlate = partyText(four->fourLabel1());
        submission.aPhone = partyText(four->fourLabel2());
        submission.bPlate = partyText(four->fourLabel3());
        submission.bPhone = partyText(four->fourLabel4());
    }
    submission.latitude = lat_;
    submission.longitude = lng_;
    submission.address = currentAddress_;
    // The request gets its own copy of the submission, so later changes on the screen do not alter
    // what is sent.
    startTrafficRequest<AccidentMainViewController>(
        sharedFromThis<AccidentMainViewController>(),
        [submission](RankingPostData& client) { return reloadPostSubmitData(client, submission); },
        [](AccidentMainViewController& self, const RankingPostData::Reply& answer) { self.finishPostSubmitData(answer); });
}

RankingPostData::Reply AccidentMainViewController::reloadPostSubmitData(RankingPostData& client,
                                                                        AccidentSubmission submission) {
    // The signature is computed from the uid, so the uid must be filled in beforehand. The
    // by-value parameter lets it be added without touching the caller's copy.
    submission.sign = RankingPostData::accidentSign(submission.uid);
    return client.getDataSubmit(submission);
}

void AccidentMainViewController::finishPostSubmitData(const std::optional<base::Value>& answer) {
    hideProgress();
    // No answer: the progress view goes and nothing more; the case can be
    // sent again.
    if (!answer) return;
    if (!trafficReplySucceeded(*answer)) {
        // A refused case keeps its panels, files and addresses, so it can be submitted again
        // without retaking photos.
        ui::AlertView::create("提示", kSubmitFailedMessage, {}, "确定")->show();
        return;
    }
    resetFlowAfterAcceptance();
    const std::size_t length = base::text::utf16Length(kAcceptedMessage);
    // The red part runs from the line break to the end, counted in UTF-16 units: the text has 75,
    // so the range starts at 38 and is 37 long.
    QVAlertView::showColorWithTitle("提示", kAcceptedMessage, ui::Color::redColor(),
                                    base::Range{kAcceptedRedFrom, length - kAcceptedRedFrom}, {}, std::nullopt,
                                    "确定");
}

void AccidentMainViewController::resetFlowAfterAcceptance() {
    deletePhotoFiles();
    for (const auto& panel : std::initializer_list<std::shared_ptr<ui::View>>{secScrollView_, threeScrollView_,
                                                                               fourScrollView_}) {
        // Detached from the page before the members are reset; the page would otherwise go on
        // holding and showing them. A panel that was not built is null and skipped.
        if (panel) panel->removeFromSuperview();
    }
    secScrollView_.reset();
    threeScrollView_.reset();
    fourScrollView_.reset();
    locationLabel_.reset();
    // Cleared along with the files, so that the next case cannot carry this one's photo addresses.
    for (auto& address : imageURs_) address.clear();
}
