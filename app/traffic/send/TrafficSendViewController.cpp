/*
 * Runs a panel screen that gathers typed text, photos and a voice recording and sends them as one
 * report. viewDidLoad stacks the views from bottom to top; after that the selected button, the
 * hidden flag of the voice panel and the stacking order decide what is seen. Input arrives through
 * delegate callbacks and ends up in contentText_, imageArray_ and currentAudioView_.
 * sendTrafficContentData gets its request from the subclass, which can read those three through
 * the helpers here, and finishSendTrafficContentData either ends the screen or leaves it ready for
 * another try.
 */
#include "app/traffic/send/TrafficSendViewController.h"

#include <algorithm>

#include "app/account/record/InforResource.h"
#include "app/location/QvbvLocalMagnder.h"
#include "app/network/NullSafe.h"
#include "app/requests/PublicForm_SendImageRequest.h"
#include "app/traffic/client/TrafficRequest.h"
#include "app/traffic/models/TrafficServerReply.h"
#include "platform/base/Format.h"
#include "platform/base/Guard.h"
#include "platform/foundation/Bundle.h"
#include "platform/runloop/Dispatch.h"
#include "platform/runloop/Thread.h"
#include "platform/sdk/analytics/AppAnalytics.h"
#include "platform/sdk/hud/ProgressHUD.h"
#include "platform/sdk/toast/Toast.h"
#include "platform/ui/canvas/ImageContext.h"
#include "platform/ui/text/Font.h"
#include "platform/ui/textinput/TextField.h"
#include "platform/ui/textinput/TextInput.h"
#include "platform/ui/textinput/TextView.h"
#include "platform/ui/views/Button.h"
#include "platform/ui/views/ImageView.h"
#include "platform/ui/views/Label.h"

namespace traffic_send_screen {

const ui::Color kPanelColour = ui::Color::rgb255(238, 238, 238);
const ui::Color kInnerPanelColour = ui::Color::rgb255(248, 248, 248);
const ui::Color kCreditColour = ui::Color::rgb255(238, 238, 238);
constexpr double kShadeAlpha = 0.6;
constexpr double kRecorderTop = 20;
constexpr double kCreditTop = 180;
constexpr double kCreditHeight = 30;
constexpr double kCreditFontSize = 17;
constexpr double kPhotoLeft = 20;
constexpr double kPhotoTop = 20;
// Distance between the left edges of neighbouring thumbnails, so the slots start at 20, 100 and
// 180.
constexpr double kPhotoStep = 80;
constexpr double kPhotoGap = 20;
// The recorder's level is divided by this to choose a level image, and kTopLevel caps the result.
constexpr unsigned kLevelStep = 10;
constexpr int kTopLevel = 3;

ui::ImagePtr picture(const char* name) { return ui::Image::imageNamed(name); }

std::shared_ptr<ui::ImageView> imageView(const ui::Rect& frame, const char* name, const char* image) {
    auto view = ui::ImageView::create(frame);
    view->setName(name);
    view->setImage(picture(image));
    return view;
}

}  // namespace traffic_send_screen

// The screen's position updates end with it.
TrafficSendViewController::~TrafficSendViewController() {
    // The location object exists only once the view has loaded, so a screen that was never shown
    // has nothing to stop.
    if (locak_) locak_->stopLocationServices();
}

ui::ImagePtr TrafficSendViewController::pictureOf(ui::View& view) {
    ui::beginImageContextWithOptions(view.bounds().size, ui::Opacity::Opaque, 0);
    // There may be no current context, in which case nothing is drawn. The image has to be taken
    // before the context ends, and the end call balances the begin call above.
    if (ui::Canvas* canvas = ui::currentContext()) view.layer().renderInContext(*canvas);
    ui::ImagePtr picture = ui::imageFromCurrentImageContext();
    ui::endImageContext();
    return picture;
}

void TrafficSendViewController::viewDidLoad() {
    ui::ViewController::viewDidLoad();
    // The order of the addSubview calls is the stacking order: picture, shade, cancel button, then
    // the panel. Building the background later would put the shade over the controls.
    buildBackground();
    locak_ = QvbvLocalMagnder::init();
    locak_->startLocationServices();

    // The button fills the whole view but lies under the panel, so a tap beside the panel closes
    // the screen while taps on the panel reach its own controls.
    auto cancel = ui::Button::create(view()->bounds());
    cancel->setName("cancelButton");
    cancel->addTarget(sharedFromThis<TrafficSendViewController>(), &TrafficSendViewController::cancelbuttonClick,
                      ui::ControlEvent::TouchUpInside);
    cancel->setAutoresizingMask(ui::AutoresizingMask::FlexibleWidth | ui::AutoresizingMask::FlexibleHeight);
    view()->addSubview(cancel);
    // A view loaded again (unloaded under the camera at a memory warning)
    // starts with no recording: its one recorder is the new view's, and the
    // recordings of the view that went are no part of the report any more.
    voiceArray_.clear();
    // Both resets must come before buildBottomPanel, because buildVoicePanel appends the new
    // recorder to voiceArray_.
    currentAudioView_.reset();
    buildBottomPanel();
}

void TrafficSendViewController::viewDidAppear(bool animated) {
    ui::ViewController::viewDidAppear(animated);
    sdk::AppAnalytics::beginLogPageView(className());
}

void TrafficSendViewController::viewDidDisappear(bool animated) {
    ui::ViewController::viewDidDisappear(animated);
    // The name must match the one given in viewDidAppear so that the page's begin and end belong
    // together.
    sdk::AppAnalytics::endLogPageView(className());
}

void TrafficSendViewController::buildBackground() {
    auto back = ui::ImageView::create(ui::Rect());
    back->setName("backImage");
    back->setImage(backImage_);
    // The picture keeps its own size at the top left corner and is not stretched to the view.
    // Without a picture the image view stays empty and zero-sized.
    if (backImage_) back->setFrame(ui::Rect(ui::Point(0, 0), backImage_->size()));
    view()->addSubview(back);
    auto shade = ui::View::create(view()->bounds());
    shade->setName("shade");
    shade->setBackgroundColor(ui::Color::blackColor());
    shade->setAlpha(traffic_send_screen::kShadeAlpha);
    shade->setAutoresizingMask(ui::AutoresizingMask::FlexibleWidth | ui::AutoresizingMask::FlexibleHeight);
    view()->addSubview(shade);
}

void TrafficSendViewController::buildBottomPanel() {
    const ui::Rect bounds = view()->bounds();
    // In a view 480 high the panel starts at 480 - 230 = 250.
    const ui::Rect panelFrame(0, bounds.size.height - kPanelHeight, bounds.size.width, kPanelHeight);
    bottomView_ = ui::View::create(panelFrame);
    bottomView_->setName("bottomView");
    bottomView_->setBackgroundColor(traffic_send_screen::kPanelColour);
    // The view is built at its loading size; the panel stays at the bottom
    // of the size it is shown at.
    bottomView_->setAutoresizingMask(ui::AutoresizingMask::FlexibleTopMargin);
    view()->addSubview(bottomView_);

    // The bar gets the height left above the keyboard and below a navigation bar: 480 - 44 - 216 =
    // 220 in a view 480 high.
    input_textView_ = NorvektCustomTextView::initWithFrame(
        ui::Rect(0, 0, bounds.size.width, bounds.size.height - kNavigationHeight - kKeyboardHeight),
        std::weak_ptr<NorvektTextViewDelegate>(sharedFromThis<TrafficSendViewController>()));
    // The field has no size and is never seen. Making it first responder is what brings up the
    // keyboard with the bar as its accessory view, and its text is the report's text between
    // edits.
    contentText_ = ui::TextField::create(ui::Rect());
    contentText_->setName("contentText");
    contentText_->setInputAccessoryView(input_textView_);
    view()->addSubview(contentText_);

    // Later siblings lie on top, so the voice panel, built last, is the one seen at first. This
    // agrees with buildBar, which marks the voice button as selected.
    buildBar();
    buildPhotoPanel();
    buildVoicePanel();

    // The HUD takes the panel's frame and is added after it, so it appears over the panel. It
    // needs the same resizing mask to stay in line with the panel when the view changes size.
    publicProgress_ = sdk::ProgressHUD::create(panelFrame);
    publicProgress_->setName("publicProgress");
    publicProgress_->setAutoresizingMask(ui::AutoresizingMask::FlexibleTopMargin);
    view()->addSubview(publicProgress_);
}

void TrafficSendViewController::buildBar() {
    using traffic_send_screen::imageView;
    using traffic_send_screen::picture;
    const double width = bottomView_->bounds().size.width;
    bottomView_->addSubview(imageView(ui::Rect(0, 0, width, kBarHeight), "topStrip", kTopStripImage));
    bottomView_->addSubview(
        imageView(ui::Rect(0, kBarHeight, width, kPanelHeight - kBarHeight), "bottomBackground", kBottomBackgroundImage));

    auto self = sharedFromThis<TrafficSendViewController>();
    auto barButton = [&](const ui::Rect& frame, const char* name, const char* image) {
        auto button = ui::Button::create(frame);
        button->setName(name);
        button->setImage(picture(image), ui::ControlState::Normal);
        // The selected image doubles as a hint: tapping the button of the open panel switches to
        // typing.
        button->setImage(picture(kKeyboardMarkImage), ui::ControlState::Selected);
        bottomView_->addSubview(button);
        return button;
    };
    voiceButton_ = barButton(ui::Rect(10, 9, 32, 32), "voiceButton", kVoiceButtonImage);
    voiceButton_->addTarget(self, &TrafficSendViewController::voiceButtonClick, ui::ControlEvent::TouchUpInside);
    voiceButton_->setSelected(true);
    // selectButton_ names the button whose panel is open. It is empty while the user types.
    selectButton_ = voiceButton_;
    vMarkImage_ = imageView(ui::Rect(39, 6, 6, 6), "vMarkImage", kDotImage);
    // A freshly built view has no recording, so this dot starts hidden. The photo dot below
    // follows imageArray_ instead, since photos outlive an unloaded view.
    vMarkImage_->setHidden(true);
    bottomView_->addSubview(vMarkImage_);
    photoButton_ = barButton(ui::Rect(52, 9, 32, 32), "photoButton", kPhotoButtonImage);
    photoButton_->addTarget(self, &TrafficSendViewController::photoButtonClick, ui::ControlEvent::TouchUpInside);
    pMarkImage_ = imageView(ui::Rect(81, 6, 6, 6), "pMarkImage", kDotImage);
    pMarkImage_->setHidden(imageArray_.empty());
    bottomView_->addSubview(pMarkImage_);

    uploadButton_ = ui::Button::create(uploadButtonFrame(width));
    uploadButton_->setName("uploadButton");
    uploadButton_->setImage(picture(kUploadOffImage), ui::ControlState::Normal);
    uploadButton_->setImage(picture(kUploadOnImage), ui::ControlState::Selected);
    uploadButton_->addTarget(self, &TrafficSendViewController::textButtonClick, ui::ControlEvent::TouchUpInside);
    bottomView_->addSubview(uploadButton_);
}

void TrafficSendViewController::buildPhotoPanel() {
    const double width = bottomView_->bounds().size.width;
    photoView_ = ui::View::create(ui::Rect(0, kBarHeight, width, kPanelHeight - kBarHeight));
    photoView_->setName("photoView");
    photoView_->setBackgroundColor(traffic_send_screen::kInnerPanelColour);
    bottomView_->addSubview(photoView_);
    addButton_ = ui::Button::create();
    addButton_->setName("addButton");
    addButton_->setImage(traffic_send_screen::picture(kAddPhotoImage), ui::ControlState::Normal);
    addButton_->addTarget(sharedFromThis<TrafficSendViewController>(), &TrafficSendViewController::addButtonClick,
                          ui::ControlEvent::TouchUpInside);
    photoView_->addSubview(addButton_);
    // The photos uploaded before the view was unloaded still go with the
    // report, so the new panel shows them again, in their places.
    for (const auto& thumbnail : imageArray_) photoView_->addSubview(thumbnail);
    // With no photos the null argument puts the add button in the first slot. The thumbnails must
    // already have their frames, because the button is placed from the last one's right edge.
    moveAddButtonBehind(imageArray_.empty() ? nullptr : imageArray_.back().get());
    addButton_->setHidden(imageArray_.size() >= kMostPhotos);
}

void TrafficSendViewController::buildVoicePanel() {
    using namespace traffic_send_screen;
    const double width = bottomView_->bounds().size.width;
    // Unlike the photo panel, this one starts at the top of the bottom panel and covers the bar
    // with its buttons. It therefore carries its own keyboard button, and photoButtonClick has to
    // hide it to bring the bar back.
    voiceView_ = ui::View::create(ui::Rect(0, 0, width, kPanelHeight));
    voiceView_->setName("voiceView");
    voiceView_->setBackgroundColor(kInnerPanelColour);
    bottomView_->addSubview(voiceView_);

    auto self = sharedFromThis<TrafficSendViewController>();
    keyboardButton_ = ui::Button::create(ui::Rect(width - 45, 10, 35, 35));
    keyboardButton_->setName("keyboardButton");
    keyboardButton_->setImage(picture(kKeyboardButtonImage), ui::ControlState::Normal);
    keyboardButton_->addTarget(self, &TrafficSendViewController::textButtonChangePressed,
                               ui::ControlEvent::TouchUpInside);
    voiceView_->addSubview(keyboardButton_);
    leftVoiceImage_ = imageView(ui::Rect(30, 72, 41, 28), "leftVoiceImage", kLeftIdleImage);
    voiceView_->addSubview(leftVoiceImage_);
    rightVoiceImage_ = imageView(ui::Rect(width - 71, 72, 41, 28), "rightVoiceImage", kRightIdleImage);
    voiceView_->addSubview(rightVoiceImage_);

    auto recorder = TrafficRecordingAudioView::initWithFrame(
        ui::Rect((width - TrafficRecordingAudioView::kWidth) / 2, kRecorderTop, TrafficRecordingAudioView::kWidth,
                 TrafficRecordingAudioView::kHeight));
    recorder->setTag(recorderTag());
    // The delegate is weak because the screen owns the recorder through voiceArray_; a strong one
    // would keep both alive.
    recorder->setDelegate(std::weak_ptr<RecordingAudioDelegate>(self));
    voiceArray_.push_back(recorder);
    voiceView_->addSubview(recorder);

    auto credit = ui::Label::create(ui::Rect(0, kCreditTop, width, kCreditHeight));
    credit->setName("speechCredit");
    credit->setFont(ui::Font::systemFontOfSize(kCreditFontSize));
    credit->setTextColor(kCreditColour);
    credit->setTextAlignment(ui::TextAlignment::Center);
    credit->setText(kSpeechCredit);
    voiceView_->addSubview(credit);
}

// --- switching panels ---------------------------------------------------

void TrafficSendViewController::voiceButtonClick() {
    // photoButtonClick hides this view, and bringing it to the front in switchPanel would not make
    // it visible again.
    voiceView_->setHidden(false);
    switchPanel(voiceButton_, voiceView_);
}

void TrafficSendViewController::photoButtonClick() {
    voiceView_->setHidden(true);
    switchPanel(photoButton_, photoView_);
}

void TrafficSendViewController::switchPanel(const std::shared_ptr<ui::Button>& button,
                                            const std::shared_ptr<ui::View>& panel) {
    // The lock gives null while the user types, so the comparison below fails and the tapped panel
    // opens normally.
    auto selected = selectButton_.lock();
    if (selected) selected->setSelected(false);
    if (selected == button) {
        // A selected button shows the keyboard mark: a second tap types.
        selectButton_.reset();
        // The bar is told which dots are hidden, so true means that there is no recording or no
        // photo.
        input_textView_->setVoiceMarkBool(vMarkImage_->isHidden(), pMarkImage_->isHidden());
        contentText_->becomeFirstResponder();
        return;
    }
    button->setSelected(true);
    selectButton_ = button;
    bottomView_->bringSubviewToFront(panel);
}

void TrafficSendViewController::textButtonChangePressed() {
    // Clearing the selection here, as the second tap in switchPanel does, matters later: when the
    // bar asks for a panel, its button must not count as already selected, or the keyboard would
    // come straight back.
    if (auto selected = selectButton_.lock()) selected->setSelected(false);
    selectButton_.reset();
    input_textView_->setVoiceMarkBool(vMarkImage_->isHidden(), pMarkImage_->isHidden());
    contentText_->becomeFirstResponder();
}

// --- the input bar --------------------------------------------------------

void TrafficSendViewController::takeText(const std::string& text) {
    // Each answer of the bar passes through here, so contentText_ holds the latest text before the
    // upload button is updated or a request is built.
    contentText_->resignFirstResponder();
    contentText_->setText(text);
}

void TrafficSendViewController::cancel_EditorTextView(const std::string& text) {
    takeText(text);
    changeUploadButtonSelected();
}

void TrafficSendViewController::textViewOpration(unsigned long tag, const std::string& text) {
    takeText(text);
    // The text is taken before the panel opens. The click methods find no selected button at this
    // point, so they open the panel instead of returning to the keyboard.
    if (tag == static_cast<unsigned long>(NorvektCustomTextView::kPhotoTag)) {
        photoButtonClick();
    } else if (tag == static_cast<unsigned long>(NorvektCustomTextView::kVoiceTag)) {
        voiceButtonClick();
    }
    changeUploadButtonSelected();
}

void TrafficSendViewController::sure_EditorTextViewWithInfor(const std::string& text) {
    takeText(text);
    // Like every answer of the bar: a kept text can go again from the button.
    changeUploadButtonSelected();
    ui::endEditing(*view(), ui::Force::Yes);
    showProgress();
    sendTrafficContentData();
}

void TrafficSendViewController::changeUploadButtonSelected() {
    // Text or a recording is enough to turn the button on. Photos alone leave it off, which is why
    // the photo methods do not call this.
    uploadButton_->setSelected(!contentText_->text().empty() || currentAudioView_.lock() != nullptr);
}

void TrafficSendViewController::textButtonClick(ui::Button& sender) {
    // The selected state serves as the enabled state: the button still receives taps while it
    // shows the off image, and they end here.
    if (!sender.isSelected()) return;
    showProgress();
    sendTrafficContentData();
}

// --- the recorder -----------------------------------------------------------

void TrafficSendViewController::changeVoiceImage(unsigned level) {
    using namespace traffic_send_screen;
    if (level == 0) {
        showIdleLevels();
        return;
    }
    // Levels 1 to 9 give image 0, 25 gives image 2, and 30 or more gives image 3. The integer
    // division rounds down, and level 0 has already taken the idle images above.
    const int shown = std::min(static_cast<int>(level / kLevelStep), kTopLevel);
    leftVoiceImage_->setImage(picture(base::format(kLeftLevelFormat, shown).c_str()));
    rightVoiceImage_->setImage(picture(base::format(kRightLevelFormat, shown).c_str()));
}

void TrafficSendViewController::showIdleLevels() {
    leftVoiceImage_->setImage(traffic_send_screen::picture(kLeftIdleImage));
    rightVoiceImage_->setImage(traffic_send_screen::picture(kRightIdleImage));
}

void TrafficSendViewController::startLoadingwsVoiceUpload() { showProgress(); }

void TrafficSendViewController::hideLoadingwsVoiceUpload() { hideProgress(); }

void TrafficSendViewController::finishRecordingAudio(TrafficRecordingAudioView& recorder) {
    // The screen keeps only a weak pointer here; voiceArray_ owns the recorder. This must be set
    // before the send at the end, because postExtras reads the recording through it.
    currentAudioView_ = recorder.sharedFromThis<TrafficRecordingAudioView>();
    vMarkImage_->setHidden(false);
    // A report carries one recording, so the other recorders stay blocked until this one is
    // deleted.
    enableOtherRecorders(recorder, false);
    changeUploadButtonSelected();
    // A voice report goes at once, with what the screen holds now.
    sendTrafficContentData();
}

void TrafficSendViewController::deleteRecordingAudio(TrafficRecordingAudioView& recorder) {
    showIdleLevels();
    // The pointer is cleared before changeUploadButtonSelected runs, so the button stays on only
    // if there is text.
    currentAudioView_.reset();
    vMarkImage_->setHidden(true);
    enableOtherRecorders(recorder, true);
    changeUploadButtonSelected();
}

void TrafficSendViewController::enableOtherRecorders(const TrafficRecordingAudioView& recorder, bool enabled) {
    for (const auto& other : voiceArray_) {
        // The recorder that reports is left alone. While it is the single one added by
        // buildVoicePanel, the loop has nothing to change.
        if (other.get() != &recorder) other->setrecognizerBool(enabled);
    }
}

// --- photos ---------------------------------------------------------------

void TrafficSendViewController::addButtonClick() {
    // On a device without a camera the tap does nothing; the photo library is not offered instead.
    if (!media::ImagePickerController::isSourceTypeAvailable(media::ImagePickerSourceType::Camera)) return;
    auto picker = media::ImagePickerController::create();
    picker->setSourceType(media::ImagePickerSourceType::Camera);
    picker->setMediaTypes({std::string(media::kUTTypeImage)});
    picker->setAllowsEditing(false);
    picker->setDelegate(
        std::weak_ptr<media::ImagePickerControllerDelegate>(sharedFromThis<TrafficSendViewController>()));
    presentViewController(picker, ui::Animated::Yes);
}

void TrafficSendViewController::didFinishPickingMediaWithInfo(media::ImagePickerController& picker,
                                                              const media::PickedMediaInfo& info) {
    if (info.mediaType == media::kUTTypeImage) {
        // The picture is kept in a member because setUploadImage needs it for the thumbnail once
        // the upload has succeeded. No thumbnail exists before that.
        updateImage_ = info.editedImage ? info.editedImage : info.originalImage;
        showProgress();
        uploadTrafficImageData(updateImage_);
    }
    picker.dismissViewControllerAnimated(ui::Animated::Yes);
}

void TrafficSendViewController::imagePickerControllerDidCancel(media::ImagePickerController& picker) {
    picker.dismissViewControllerAnimated(ui::Animated::Yes);
}

void TrafficSendViewController::uploadTrafficImageData(ui::ImagePtr image) {
    std::weak_ptr<TrafficSendViewController> weak = sharedFromThis<TrafficSendViewController>();
    // The thread holds only a weak pointer, so a running upload does not keep a closed screen
    // alive. The user id and the category are read here, before the thread starts.
    rt::Thread::detach([weak, image = std::move(image), uid = InforResource::signedInUserId(),
                        category = uploadCategory()] {
        auto reply = PublicForm_SendImageRequest().uploadPhotoImageToUid(uid, image, category, kPhotoFileType);
        // The result goes back to the main queue because the finish method changes views.
        rt::DispatchQueue::main()->async(base::guard(weak, [reply = std::move(reply)](TrafficSendViewController& self) {
            self.finishUploadTrafficImageData(reply);
        }));
    });
}

void TrafficSendViewController::finishUploadTrafficImageData(const std::optional<base::Value>& reply) {
    // The HUD goes first, so it disappears on each of the paths below: no reply, refusal or
    // success.
    hideProgress();
    if (!reply) return;
    if (!trafficReplySucceeded(*reply)) {
        sdk::Toast::show(kPhotoFailedToast);
        return;
    }
    pMarkImage_->setHidden(false);
    setUploadImage(stringObjectForKey(trafficReplyData(*reply), "url"));
}

void TrafficSendViewController::setUploadImage(const std::string& url) {
    using namespace traffic_send_screen;
    // The count before the insertion is the new thumbnail's index and slot. With two photos
    // present the third starts at 20 + 80 * 2 = 180.
    const std::size_t count = imageArray_.size();
    auto thumbnail =
        TrafficUploadImage::initWithFrame(ui::Rect(kPhotoLeft + kPhotoStep * static_cast<double>(count), kPhotoTop,
                                                   TrafficUploadImage::kSide, TrafficUploadImage::kSide),
                                          updateImage_);
    thumbnail->setName("thumbnail");
    thumbnail->setDelegate(std::weak_ptr<TrafficUploadImageDelegate>(sharedFromThis<TrafficSendViewController>()));
    thumbnail->setImageTage(count);
    // The server's address travels with its thumbnail, so deleting or moving the thumbnail also
    // updates what photoAddresses returns.
    thumbnail->setImagefile(url);
    imageArray_.push_back(thumbnail);
    photoView_->addSubview(thumbnail);
    // The third photo fills the last slot, so the add button is hidden rather than moved.
    if (imageArray_.size() >= kMostPhotos) {
        addButton_->setHidden(true);
    } else {
        moveAddButtonBehind(thumbnail.get());
    }
}

void TrafficSendViewController::upload_deleteImage(TrafficUploadImage& thumbnail) {
    // The match is by object identity, not by tag, and a thumbnail that is no longer in the list
    // is ignored.
    auto at = std::find_if(imageArray_.begin(), imageArray_.end(),
                           [&](const auto& entry) { return entry.get() == &thumbnail; });
    if (at == imageArray_.end()) return;
    // This copy keeps the thumbnail alive until the method returns, although pop_back drops it
    // from the list; the reference passed in must stay valid.
    const auto deleted = *at;
    deleted->removeFromSuperview();
    // The deleted one walks to the end, each later thumbnail moving one
    // slot to the left, and leaves the list from there.
    for (auto i = static_cast<std::size_t>(at - imageArray_.begin()); i + 1 < imageArray_.size(); ++i) {
        // Deleting A from [A, B, C] gives [B, A, C], then [B, C, A], and pop_back leaves [B, C].
        // Deleting the last one skips the loop.
        const auto left = imageArray_[i];
        const auto right = imageArray_[i + 1];
        ui::View::animateWithDuration(kSwapSeconds, [left, right] {
            // The old centre is saved first, since the next line overwrites it. The deleted view
            // takes part although it is off the screen, because its centre carries the free slot
            // along.
            const ui::Point leftCentre = left->center();
            left->setCenter(right->center());
            right->setCenter(leftCentre);
        });
        // Tags trade places together with positions, so after the loop each remaining tag still
        // equals its index: B gets 0 and C gets 1.
        const auto leftTag = left->imageTage();
        left->setImageTage(right->imageTage());
        right->setImageTage(leftTag);
        std::swap(imageArray_[i], imageArray_[i + 1]);
    }
    imageArray_.pop_back();
    if (imageArray_.empty()) pMarkImage_->setHidden(true);
    moveAddButtonBehind(imageArray_.empty() ? nullptr : imageArray_.back().get());
    // At least one slot is free after a deletion, so the button can always come back.
    addButton_->setHidden(false);
}

void TrafficSendViewController::moveAddButtonBehind(const ui::View* last) {
    using namespace traffic_send_screen;
    // A null pointer means an empty row, which puts the button in the first slot.
    const double left = last ? last->frame().maxX() + kPhotoGap : kPhotoLeft;
    addButton_->setFrame(ui::Rect(left, kPhotoTop, TrafficUploadImage::kSide, TrafficUploadImage::kSide));
}

// --- sending --------------------------------------------------------------

std::string TrafficSendViewController::reportText() const { return contentText_->text(); }

std::vector<std::string> TrafficSendViewController::photoAddresses() const {
    return TrafficUploadImage::imagefilesOf(imageArray_);
}

TrafficPostExtras TrafficSendViewController::postExtras() const {
    TrafficPostExtras extras;
    // Without a recording the three voice fields keep their default values and only the text is
    // filled in.
    if (auto recording = currentAudioView_.lock()) {
        extras.audioSecond = base::format("%d", recording->secondRecod());
        extras.xfContent = recording->resultView()->text();
        extras.audioUrl = recording->audioUrl();
    }
    extras.content = reportText();
    return extras;
}

void TrafficSendViewController::sendTrafficContentData() {
    // sendRequest runs here, on the calling thread, and returns the callable for the request's
    // thread. Changes made to the screen afterwards do not reach a report already on its way.
    startTrafficRequest<TrafficSendViewController>(
        sharedFromThis<TrafficSendViewController>(), sendRequest(),
        [](TrafficSendViewController& self, const RankingPostData::Reply& reply) {
            self.finishSendTrafficContentData(reply);
        });
}

void TrafficSendViewController::finishSendTrafficContentData(const std::optional<base::Value>& reply) {
    hideProgress();
    // No answer at all: the HUD goes and nothing more; the report can be
    // sent again.
    if (!reply) return;
    if (!trafficReplySucceeded(*reply)) {
        sdk::Toast::show(kRefusedToast);
        return;
    }
    // The subclass hook runs while the screen is still up, before either the sound or the toast.
    sendAccepted();
    // A voice report is confirmed by the success sound instead of the toast, and the screen stays
    // until audioPlayerDidFinishPlaying closes it.
    if (currentAudioView_.lock()) {
        playerVoiceSucces();
        return;
    }
    sdk::Toast::show(successToast());
    closeScreen();
}

void TrafficSendViewController::playerVoiceSucces() {
    const auto path = fnd::Bundle::mainBundle()->pathForResource(kSuccessSound, kSuccessSoundType);
    if (!path) return;
    // The player is held in a member because a local one would be destroyed on return, before the
    // sound could finish.
    theAudio_ = media::AudioPlayer::createWithContentsOfFile(*path);
    if (!theAudio_) return;
    // The delegate is set before play, since its callback is what closes the screen after a voice
    // report.
    theAudio_->setDelegate(std::weak_ptr<media::AudioPlayerDelegate>(sharedFromThis<TrafficSendViewController>()));
    theAudio_->setVolume(1.0f);
    theAudio_->play();
}

void TrafficSendViewController::audioPlayerDidFinishPlaying(media::AudioPlayer&, bool) { closeScreen(); }

// --- the rest ---------------------------------------------------------------

void TrafficSendViewController::cancelbuttonClick() { closeScreen(); }

void TrafficSendViewController::closeScreen() {
    // The bar's text view edits inside the keyboard's own window, so it does
    // not leave with the screen: the keyboard is taken back here.
    input_textView_->public_textView()->resignFirstResponder();
    // The bar's text view and the hidden field are separate responders, so both resign before the
    // screen is dismissed.
    contentText_->resignFirstResponder();
    dismissViewControllerAnimated(ui::Animated::No);
}

void TrafficSendViewController::showProgress() { publicProgress_->show(ui::Animated::Yes); }

void TrafficSendViewController::hideProgress() { publicProgress_->hide(ui::Animated::Yes); }
