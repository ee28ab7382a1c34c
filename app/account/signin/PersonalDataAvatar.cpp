// The avatar change of the personal-data screen: the slide-up panel, the
// image picker, the kept file and the upload.

#include "app/account/record/InforResource.h"
#include "app/account/signin/PersonalDataViewController.h"
#include "app/kit/frame/FrameMetrics.h"
#include "platform/base/Guard.h"
#include "platform/foundation/FileManager.h"
#include "platform/foundation/SearchPaths.h"
#include "platform/runloop/Dispatch.h"
#include "platform/runloop/Thread.h"
#include "platform/sdk/imagecache/WebImageViews.h"
#include "platform/sdk/toast/Toast.h"
#include "platform/ui/canvas/ImageContext.h"
#include "platform/ui/image/Image.h"
#include "platform/ui/views/Button.h"
#include "platform/ui/views/ImageView.h"
#include "platform/ui/views/Label.h"

namespace {

constexpr const char* kUploadingText = "正在上传头像...";
constexpr const char* kAvatarChangedToast = "修改头像成功";

ui::Color panelBlue() { return ui::Color::rgb255(87, 189, 235); }

// Clipping cuts whatever is added later to the rounded corners, so callers can place lines and
// icons by plain coordinates inside the box.
std::shared_ptr<ui::View> makeOptionBox(const ui::Rect& frame) {
    auto box = ui::View::create(frame);
    box->setBackgroundColor(ui::Color::colorWithWhite(1, 0.92));
    box->layer().setCornerRadius(8);
    box->setClipsToBounds(true);
    return box;
}

// The line takes its width from the box's current frame, so the box must have its final size
// before this is called.
void addLine(ui::View& box, double y) {
    auto line = ui::View::create(ui::Rect(0, y, box.frame().size.width, 1));
    line->setBackgroundColor(ui::Color::grey255(203));
    box.addSubview(line);
}

void addIconAndText(ui::View& box, double y, const char* icon, const char* text, double textX,
                    ui::TextAlignment alignment) {
    auto image = ui::ImageView::create(ui::Rect(20, y, 20, 20));
    image->setImage(ui::Image::imageNamed(icon));
    box.addSubview(image);
    auto label = ui::Label::create(ui::Rect(textX, y, 150, 20));
    label->setText(text);
    label->setTextAlignment(alignment);
    label->setBackgroundColor(ui::Color::clearColor());
    box.addSubview(label);
}

}  // namespace

// ---- the panel ----

void PersonalDataViewController::buildAvatarPanel() {
    const double width = kit::screenWidth() - 10;
    auto self = sharedFromThis<PersonalDataViewController>();
    // The panel waits with its top at the view's full height, out of sight below the edge;
    // clickChanghead slides it up and closeAvatarPanel returns it to this same frame.
    changeHeadView_ = ui::View::create(ui::Rect(5, view()->bounds().size.height, width, kPanelHeight));
    changeHeadView_->setName("changeHeadView");
    changeHeadView_->setBackgroundColor(ui::Color::clearColor());
    view()->addSubview(changeHeadView_);

    // The box holds three rows of about 40 points: the title down to the line at 39, the camera
    // row down to the line at 79, and the library row down to 120.
    auto options = makeOptionBox(ui::Rect(5, 0, width - 10, 120));
    changeHeadView_->addSubview(options);
    auto title = ui::Label::create(ui::Rect(105, 10, 100, 20));
    title->setText("更换头像");
    title->setTextAlignment(ui::TextAlignment::Center);
    title->setTextColor(panelBlue());
    title->setBackgroundColor(ui::Color::clearColor());
    options->addSubview(title);
    addLine(*options, 39);
    addIconAndText(*options, 50, "UserCenter_personalInfo_camera.png", "拍摄照片", 50, ui::TextAlignment::Left);
    addLine(*options, 79);
    addIconAndText(*options, 90, "UserCenter_personalInfo_gallery.png", "从图片库中选择", 50,
                   ui::TextAlignment::Left);
    // The buttons are added to the panel after the box, so they lie over its icons and texts and
    // take the taps for the whole row. The box starts at the panel's top, so its row coordinates
    // serve here unchanged.
    auto camera = ui::Button::create(ui::Rect(0, 40, width, 39));
    camera->setName("cameraRow");
    camera->addTarget(self, &PersonalDataViewController::getCarmer, ui::ControlEvent::TouchUpInside);
    changeHeadView_->addSubview(camera);
    auto library = ui::Button::create(ui::Rect(0, 80, width, 40));
    library->setName("libraryRow");
    library->addTarget(self, &PersonalDataViewController::getLibrary, ui::ControlEvent::TouchUpInside);
    changeHeadView_->addSubview(library);

    // A gap of 5 points separates this box from the options, which end at 120; it ends at 165, the
    // lowest point of the panel's contents.
    auto cancelBox = makeOptionBox(ui::Rect(5, 125, width - 10, 40));
    changeHeadView_->addSubview(cancelBox);
    addIconAndText(*cancelBox, 10, "UserCenter_personalInfo_cancel.png", "取   消", 70, ui::TextAlignment::Center);
    auto cancel = ui::Button::create(ui::Rect(0, 125, width, 40));
    cancel->setName("cancelRow");
    cancel->addTarget(self, &PersonalDataViewController::getCancel, ui::ControlEvent::TouchUpInside);
    changeHeadView_->addSubview(cancel);
}

void PersonalDataViewController::clickChanghead(ui::GestureRecognizer&) {
    const ui::Rect bounds = view()->bounds();
    // The dim layer covers the form and takes the taps meant for it, so only
    // the panel's buttons close the panel.
    middleView_ = ui::View::create(ui::Rect(0, bounds.origin.y, bounds.size.width, bounds.size.height));
    middleView_->setName("middleView");
    middleView_->setBackgroundColor(ui::Color::colorWithWhite(0.8, 0.5));
    // Placed directly above the form, the layer stays under the title bar, which was added after
    // the form. The panel must then come to the front, or the layer would take its taps too.
    view()->insertSubviewAbove(middleView_, mainView_);
    view()->bringSubviewToFront(changeHeadView_);
    // With the bounds shifted by 20, the visible bottom lies at height - 20. For a height of 568
    // the panel opens at 378 and the edge is at 548, so 170 points show, enough for the 165 points
    // of contents.
    const double bottomGap = kit::statusBarOverlaps() ? 190 : kPanelHeight;
    auto panel = changeHeadView_;
    const ui::Rect open(0, bounds.size.height - bottomGap, kit::screenWidth(), kPanelHeight);
    ui::View::animateWithDuration(kPanelSlideSeconds, [panel, open] { panel->setFrame(open); });
}

void PersonalDataViewController::closeAvatarPanel() {
    auto panel = changeHeadView_;
    const ui::Rect closed(5, view()->bounds().size.height, kit::screenWidth() - 10, kPanelHeight);
    ui::View::animateWithDuration(kPanelSlideSeconds, [panel, closed] { panel->setFrame(closed); });
    // The dim layer goes at once, without waiting for the slide, so the form takes taps again
    // while the panel is still moving.
    if (middleView_) middleView_->removeFromSuperview();
    middleView_.reset();
}

void PersonalDataViewController::getCarmer() { presentPicker(media::ImagePickerSourceType::Camera); }
void PersonalDataViewController::getLibrary() { presentPicker(media::ImagePickerSourceType::PhotoLibrary); }
void PersonalDataViewController::getCancel() { closeAvatarPanel(); }

// The panel stays open behind the picker. A source the device lacks does
// nothing.
void PersonalDataViewController::presentPicker(media::ImagePickerSourceType source) {
    if (!media::ImagePickerController::isSourceTypeAvailable(source)) return;
    auto picker = media::ImagePickerController::create();
    picker->setSourceType(source);
    // Editing has to be allowed because didFinishPickingMediaWithInfo uses only the edited image
    // and gives up without one.
    picker->setAllowsEditing(true);
    picker->setDelegate(std::weak_ptr<media::ImagePickerControllerDelegate>(weakSelf()));
    presentViewController(picker, ui::Animated::Yes);
}

void PersonalDataViewController::imagePickerControllerDidCancel(media::ImagePickerController& picker) {
    picker.dismissViewControllerAnimated(ui::Animated::Yes);
    closeAvatarPanel();
}

void PersonalDataViewController::didFinishPickingMediaWithInfo(media::ImagePickerController& picker,
                                                               const media::PickedMediaInfo& info) {
    picker.dismissViewControllerAnimated(ui::Animated::Yes);
    closeAvatarPanel();
    // A picture that cannot be kept or read back ends here: the file would
    // hold the previous choice, which would be shown and uploaded instead.
    const ui::ImagePtr& edited = info.editedImage;
    if (!edited || !saveImage(*edited, kAvatarFileName)) return;
    // The picture is read back from the file, so what is shown and uploaded is the JPEG that was
    // kept and not the picker's image in memory.
    auto kept = ui::Image::imageWithContentsOfFile(
        fnd::stringByAppendingPathComponent(fnd::documentsDirectory(), kAvatarFileName));
    if (!kept) return;
    // buildHeader may still be loading the old avatar from its address; without the cancel, that
    // load could finish later and replace the new picture.
    sdk::cancelCurrentImageLoad(*headI_);
    headI_->setImage(kept);
    // Only the upload gets the scaled copy; the header keeps the picture at its full size, and
    // shows it before the service has answered.
    uploadAvatar(scaleImage(*kept, kUploadScale));
}

// ---- the file and the upload ----

bool PersonalDataViewController::saveImage(const ui::Image& image, const std::string& name) {
    auto jpeg = image.jpegRepresentation(kAvatarFileQuality);
    if (!jpeg) return false;
    // The file is written in place and the name is the same for each choice, so a new avatar
    // replaces the one before it.
    return fnd::writeDataToFile(*jpeg, fnd::stringByAppendingPathComponent(fnd::documentsDirectory(), name),
                                fnd::Atomically::No);
}

std::shared_ptr<const ui::Image> PersonalDataViewController::scaleImage(const ui::Image& image, float factor) {
    const ui::Size size = image.size();
    const ui::Size scaled(size.width * factor, size.height * factor);
    ui::beginImageContext(scaled);
    image.drawInRect(ui::Rect(0, 0, scaled.width, scaled.height));
    // The result has to be taken before the context is ended, and each begin needs its end.
    auto result = ui::imageFromCurrentImageContext();
    ui::endImageContext();
    return result;
}

void PersonalDataViewController::uploadAvatar(const std::shared_ptr<const ui::Image>& picture) {
    progress_->setLabelText(kUploadingText);
    progress_->show(ui::Animated::Yes);
    // The user is read here, before the thread starts, so the upload belongs to whoever was signed
    // in when the picture was chosen. Without a user the id is empty.
    auto user = InforResource::getPersonalInfo();
    const std::string uid = user ? user->userId : std::string();
    // The thread holds the picture but only a weak pointer to the screen, so a slow upload does
    // not keep a closed screen alive.
    rt::Thread::detach([weak = weakSelf(), uid, picture] {
        GetUserCenterData client;
        auto reply = client.getUserHeadPhotoImage(uid, picture);
        rt::DispatchQueue::main()->async(base::guard(
            weak, [reply = std::move(reply)](PersonalDataViewController& self) { self.avatarAnswered(reply); }));
    });
}

void PersonalDataViewController::avatarAnswered(const GetUserCenterData::Reply& reply) {
    // replySucceeded has already hidden the HUD and dealt with both kinds of failure, so only the
    // toast is left to do.
    if (replySucceeded(reply)) sdk::Toast::show(kAvatarChangedToast);
}
