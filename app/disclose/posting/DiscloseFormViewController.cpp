/*
 * Runs the shared part of a tip-off form: category bar, text, quick tags, photo uploads and the
 * checks before sending. viewDidLoad builds the controls and then asks for the categories; their
 * reply fills channelArray_, whose indexes serve as button tags and so tie a button to its
 * category's quick tags and id. A picked photo is reduced, uploaded on a separate thread and added
 * to imageArray_ only once the server accepts it. Replies of other request types go to
 * formRequestSucceeded or formRequestFailed, while readyToSend, addPhotoParameters and finishSent
 * serve the sending itself.
 */
#include "app/disclose/posting/DiscloseFormViewController.h"

#include <cmath>
#include <utility>

#include "app/account/record/InforResource.h"
#include "app/account/record/PersonalInfo.h"
#include "app/disclose/posting/DiscloseCompress.h"
#include "app/kit/frame/QVAlertView.h"
#include "app/network/NullSafe.h"
#include "app/network/ServerSettings.h"
#include "app/requests/PublicForm_SendImageRequest.h"
#include "platform/base/Format.h"
#include "platform/base/Guard.h"
#include "platform/base/Text.h"
#include "platform/runloop/Dispatch.h"
#include "platform/runloop/Thread.h"
#include "platform/sdk/hud/ProgressHUD.h"
#include "platform/sdk/toast/Toast.h"
#include "platform/ui/controllers/NavigationController.h"
#include "platform/ui/image/Image.h"
#include "platform/ui/scroll/ScrollView.h"
#include "platform/ui/text/TextMetrics.h"
#include "platform/ui/views/Button.h"
#include "platform/ui/views/ImageView.h"
#include "platform/ui/views/Label.h"

namespace {

constexpr double kFormBarHeight = 44;
constexpr double kCategoryHeight = 40;
constexpr double kCategoryGap = 18;
constexpr double kNarrowestCategory = 49;
constexpr double kUnderlineTop = 37;
constexpr double kUnderlineHeight = 2.5;
constexpr double kTextTop = 94;
constexpr double kTextHeight = 120;
constexpr double kButtonHeight = 38;
constexpr double kHudTop = 54;
constexpr double kThumbnailLeft = 32;
constexpr double kThumbnailStep = 72;
constexpr double kSwapSeconds = 0.05;
// Quick tags: three columns, rows 45 apart, a tag short enough stays in
// its column.
constexpr double kTagColumns[] = {20, 116.6, 213.2};
constexpr double kTagTop = 40;
constexpr double kTagRowStep = 45;
constexpr double kTagHeight = 35;
constexpr double kTagGap = 10;
constexpr double kColumnWidth = 86.6;

double measuredWidth(const std::string& text, double fontSize) {
    return ui::TextMetrics::sizeWithFont(text, ui::Font::systemFontOfSize(fontSize)).width;
}

// Takes the name's width at size 15. A 20-point name gets the fixed 49, as 20 + 20 is below it; a
// 40-point name gets 40 + 18 = 58.
double categoryButtonWidth(double w15) {
    return w15 + 20 < kNarrowestCategory ? kNarrowestCategory : w15 + kCategoryGap;
}

ui::Color selectedCategoryColor() { return ui::Color::rgb255(77, 188, 230); }

}  // namespace

DiscloseFormViewController::~DiscloseFormViewController() {
    // request_ is made in viewDidLoad, so a form whose view was never loaded has none to detach
    // from.
    if (request_) request_->setDelegateMainDisclose();
}

void DiscloseFormViewController::viewDidLoad() {
    BaseOfDravinViewController::viewDidLoad();
    // Each load of the view asks for the categories: a view loaded again
    // (after a memory warning) starts with an empty bar and no selection, so
    // the reply lists each category once.
    channelArray_.clear();
    categoryButtons_.clear();
    selectButton_.reset();
    buidNavView();
    // Has to come before the category request: the reply fills channelScroller_ and markScroller_,
    // which are created here.
    buildForm();
    buildExtras();
    request_ = SendPublicNetworkRequest::initWithTarget(this, sharedFromThis<DiscloseFormViewController>());
    requestChannelData();
}

void DiscloseFormViewController::buidNavView() {
    leftButton_->setHidden(false);
    titleLabel_->setText(kTitle);
    titleLabel_->setTextColor(ui::Color::whiteColor());
}

// Shows the right button of the navigation bar and ties it to one of the form's own methods,
// passed as a member pointer.
void DiscloseFormViewController::addRightButtonAction(void (DiscloseFormViewController::*action)()) {
    rightButton_->setHidden(false);
    rightButton_->addTarget(sharedFromThis<DiscloseFormViewController>(), action, ui::ControlEvent::TouchUpInside);
}

void DiscloseFormViewController::buildForm() {
    const auto self = sharedFromThis<DiscloseFormViewController>();
    const ui::Size size = view()->bounds().size;
    channelScroller_ =
        ui::ScrollView::create(ui::Rect(12, ios7Hight_ + kFormBarHeight, categoryBarWidth(), kCategoryHeight));
    channelScroller_->setName("channelScroller");
    channelScroller_->setShowsHorizontalScrollIndicator(false);
    channelScroller_->setShowsVerticalScrollIndicator(false);
    channelScroller_->setPagingEnabled(false);
    view()->addSubview(channelScroller_);

    textView_ = ui::TextView::create(ui::Rect(15, ios7Hight_ + kTextTop, size.width - 30, kTextHeight));
    textView_->setName("textView");
    textView_->setFont(ui::Font::systemFontOfSize(18));
    textView_->setBackgroundColor(ui::Color::whiteColor());
    textView_->layer().setCornerRadius(5);
    textView_->layer().setBorderWidth(1);
    textView_->layer().setBorderColor(ui::Color::colorWithWhite(0.9, 1));
    textView_->setReturnKeyType(ui::ReturnKeyType::Done);
    // The form owns the text view, so the delegate is handed over as a weak pointer; a strong one
    // would keep both alive in a cycle.
    textView_->setDelegate(std::weak_ptr<ui::TextViewDelegate>(self));
    view()->addSubview(textView_);

    // The 40 points left between the text and this button are the strip where thumbnailFrame
    // starts the photos.
    photoButton_ =
        makeFormButton("photoButton", ui::Rect(15, textViewBottom() + 40, size.width - 30, kButtonHeight), "上传照片");
    photoButton_->addTarget(self, &DiscloseFormViewController::selectImageButton, ui::ControlEvent::TouchUpInside);

    markScroller_ = ui::ScrollView::create(tagPanelFrame());
    markScroller_->setName("markScroller");
    markScroller_->setShowsHorizontalScrollIndicator(false);
    markScroller_->setShowsVerticalScrollIndicator(false);
    markScroller_->setPagingEnabled(false);
    view()->addSubview(markScroller_);

    // Added after the other controls built here, so it lies above them while shown. It starts 54
    // points below ios7Hight_, which leaves the 44-point bar at the top uncovered.
    publicProgress_ = sdk::ProgressHUD::create(
        ui::Rect(0, ios7Hight_ + kHudTop, progressWidth(), size.height - ios7Hight_ - kHudTop));
    publicProgress_->setName("publicProgress");
    view()->addSubview(publicProgress_);
}

std::shared_ptr<ui::Button> DiscloseFormViewController::makeFormButton(const char* name, const ui::Rect& frame,
                                                                       const char* title) {
    auto button = ui::Button::buttonWithType(ui::ButtonType::Custom);
    button->setName(name);
    button->setFrame(frame);
    button->setTitle(title, ui::ControlState::Normal);
    button->setTitleColor(ui::Color::whiteColor(), ui::ControlState::Normal);
    button->setBackgroundColor(ui::Color::rgb255(88, 120, 201));
    button->layer().setCornerRadius(2);
    view()->addSubview(button);
    return button;
}

// Thumbnails and the photo button are placed from this value, so a change of the text box moves
// them along. With ios7Hight_ at 20 it is 20 + 94 + 120 = 234.
double DiscloseFormViewController::textViewBottom() const { return ios7Hight_ + kTextTop + kTextHeight; }

// Repeats the offset and height used for photoButton_ in buildForm, so the two must change
// together: 234 gives 234 + 40 + 38 = 312.
double DiscloseFormViewController::photoButtonBottom() const { return textViewBottom() + 40 + kButtonHeight; }

// ---- categories ----

void DiscloseFormViewController::requestChannelData() {
    request_->setHttpIP(ServerSettings::value(ServerSettings::kNewHost), kCategoryPath);
    // The type given here is what both withOpt methods compare with to tell the category reply
    // from a reply to the form's own request.
    request_->doPostAsyncConnnect_RequestWithType(kCategoryRequestType);
}

void DiscloseFormViewController::withOpt(PublicHttpNetworkRequest& request, const base::Value& info) {
    // Only the category reply is handled here; any other type belongs to the concrete form and is
    // passed on untouched.
    if (request.requestType() != kCategoryRequestType) {
        formRequestSucceeded(request, info);
        return;
    }
    // A "data" that is no list gives no categories; the bar is built all the
    // same (its underline alone).
    if (const base::Array* categories = info.findArray("data")) {
        for (const base::Value& category : *categories) {
            // Elements that are not dictionaries are dropped before any button is made, so an
            // index in channelArray_, a place in categoryButtons_ and a button's tag all mean the
            // same category.
            if (category.asDictionary()) channelArray_.push_back(category);
        }
    }
    buidChannelScroller();
}

void DiscloseFormViewController::withOpt(PublicHttpNetworkRequest& request, const std::optional<fnd::Error>&) {
    // A category list that fails leaves the bar empty, without a message.
    if (request.requestType() != kCategoryRequestType) formRequestFailed(request);
}

// Works out where each category button starts, in one pass over the names measured at size 17, the
// size they are drawn in. Names 40 and 60 points wide start at 0 and 58, as each start is the
// previous one plus its width and the gap of 18. Both arrays are emptied first so they match
// channelArray_ entry for entry.
void DiscloseFormViewController::getChannelSize() {
    pointArray_.clear();
    everyArray_.clear();
    double x = 0;
    for (const base::Value& category : channelArray_) {
        const double width = measuredWidth(stringObjectForKey(category, "name"), 17);
        // Kept as text with the six decimals of "%f"; everyAt turns the starts back into numbers.
        pointArray_.push_back(base::format("%f", width));
        everyArray_.push_back(base::format("%f", x));
        x += width + kCategoryGap;
    }
}

double DiscloseFormViewController::everyAt(std::size_t index) const {
    // at() throws for an index out of range, so callers must stay below the size of everyArray_.
    return base::text::floatValue(everyArray_.at(index));
}

void DiscloseFormViewController::buidChannelScroller() {
    getChannelSize();
    const auto self = sharedFromThis<DiscloseFormViewController>();
    // Outlives the loop because the content width below needs the last name's width; it stays 0
    // when there are no categories.
    double lastW15 = 0;
    for (std::size_t i = 0; i < channelArray_.size(); ++i) {
        const std::string name = stringObjectForKey(channelArray_[i], "name");
        lastW15 = measuredWidth(name, 15);
        auto button = ui::Button::buttonWithType(ui::ButtonType::Custom);
        button->setName("category" + std::to_string(i));
        button->setAdjustsImageWhenHighlighted(false);
        button->setFrame(ui::Rect(everyAt(i), 0, categoryButtonWidth(lastW15), kCategoryHeight));
        button->titleLabel()->setFont(ui::Font::fontWithName("Helvetica", 17));
        button->setTitle(name, ui::ControlState::Normal);
        button->setTitleColor(ui::Color::blackColor(), ui::ControlState::Normal);
        // The tag is the index in channelArray_. switchChannel, buidMarkScroller and
        // selectedCategoryId all depend on it.
        button->setTag(static_cast<long>(i));
        button->addTarget(self, &DiscloseFormViewController::switchChannel, ui::ControlEvent::TouchUpInside);
        channelScroller_->addSubview(button);
        categoryButtons_.push_back(button);
    }
    // This starting frame does not depend on the first category. selectCategory leaves the
    // underline alone, and switchChannel is what moves it to a button.
    buttonBackground_ = ui::ImageView::create(ui::Rect(10, kUnderlineTop, kNarrowestCategory, kUnderlineHeight));
    buttonBackground_->setName("buttonBackground");
    buttonBackground_->setBackgroundColor(ui::Color::rgb255(88, 120, 201));
    channelScroller_->addSubview(buttonBackground_);
    const double lastX = everyArray_.empty() ? 0 : everyAt(everyArray_.size() - 1);
    // The last start plus that name's width at size 15 and one gap: a start of 58 and a width of
    // 53 make 129. Without categories only the gap of 18 remains.
    channelScroller_->setContentSize(ui::Size(lastX + lastW15 + kCategoryGap, kCategoryHeight));
    // An empty list has no first category to select.
    if (auto first = initialCategory(); first && *first < categoryButtons_.size()) {
        // Calls selectCategory and not switchChannel, so the first choice colours its button and
        // builds its tags without moving the underline.
        selectCategory(*categoryButtons_[*first]);
    }
}

std::shared_ptr<ui::Button> DiscloseFormViewController::categoryButton(std::size_t index) const {
    return index < categoryButtons_.size() ? categoryButtons_[index] : nullptr;
}

void DiscloseFormViewController::selectCategory(ui::Button& button) {
    // The old button is set back before the new one is coloured, so choosing the same button again
    // still ends in the selected colour.
    if (selectButton_) selectButton_->setTitleColor(ui::Color::blackColor(), ui::ControlState::Normal);
    button.setTitleColor(selectedCategoryColor(), ui::ControlState::Normal);
    selectButton_ = button.sharedFromThis<ui::Button>();
    buidMarkScroller(static_cast<std::size_t>(button.tag()));
}

void DiscloseFormViewController::switchChannel(ui::Button& button) {
    // A tap on the category already chosen changes nothing and spares rebuilding its tags.
    if (selectButton_ && selectButton_->tag() == button.tag()) return;
    const ui::Rect frame = button.frame();
    buttonBackground_->setFrame(ui::Rect(frame.origin.x, kUnderlineTop, frame.size.width, kUnderlineHeight));
    selectCategory(button);
}

std::optional<base::Value> DiscloseFormViewController::selectedCategoryId() const {
    if (!selectButton_) return std::nullopt;
    // The tag is a valid index because buttons are made only from channelArray_. A category
    // without an "id" gives nothing, the same answer as no selection, so callers have to handle
    // that case.
    const base::Value* id = channelArray_[static_cast<std::size_t>(selectButton_->tag())].find("id");
    return id ? std::optional<base::Value>(*id) : std::nullopt;
}

// ---- quick tags ----

void DiscloseFormViewController::buidMarkScroller(std::size_t category) {
    // Walks a copy, since removing a subview changes the list being read. Only buttons are
    // removed, so anything else the scroller holds stays.
    for (const auto& subview : std::vector<std::shared_ptr<ui::View>>(markScroller_->subviews())) {
        if (std::dynamic_pointer_cast<ui::Button>(subview)) subview->removeFromSuperview();
    }
    // An index out of range or a "tag" that is no list gives no tags; the old buttons are gone by
    // then and the panel is simply empty.
    const base::Array* tags = category < channelArray_.size() ? channelArray_[category].findArray("tag") : nullptr;
    const auto self = sharedFromThis<DiscloseFormViewController>();
    double x = kTagColumns[0];
    double y = kTagTop;
    std::size_t count = 0;
    if (tags) {
        for (const base::Value& tag : *tags) {
            // description gives text for any kind of value, so a tag sent as a number still gets a
            // title.
            const std::string text = tag.description();
            const double w = measuredWidth(text, 16);
            auto button = ui::Button::buttonWithType(ui::ButtonType::Custom);
            button->setName("tag" + std::to_string(count));
            button->setFrame(ui::Rect(x, y, w + 16, kTagHeight));
            button->titleLabel()->setFont(ui::Font::fontWithName("Helvetica", 16));
            button->setTitle(text, ui::ControlState::Normal);
            button->setTitleColor(ui::Color::grayColor(), ui::ControlState::Normal);
            button->setBackgroundImage(ui::Image::imageNamed("Disclose-MarkView.png"), ui::ControlState::Normal);
            button->setTag(static_cast<long>(count));
            button->addTarget(self, &DiscloseFormViewController::markButtonPressed, ui::ControlEvent::TouchUpInside);
            markScroller_->addSubview(button);
            ++count;
            x = w + kTagGap < kColumnWidth ? kTagColumns[count % 3] : x + w + kTagGap;
            // count already includes the tag just placed, so x and y are those of the next one.
            // After three tags count / 3 is 1 and the fourth sits at 40 + 45 = 85.
            y = kTagTop + kTagRowStep * static_cast<double>(count / 3);
        }
    }
    // y is the row of the next tag, not of the last one: two tags give 40 + 40 = 80 and three give
    // 85 + 40 = 125. An empty panel gets 80.
    markScroller_->setContentSize(ui::Size(markScroller_->bounds().size.width, count == 0 ? 80 : y + kTagTop));
}

void DiscloseFormViewController::markButtonPressed(ui::Button& button) {
    const std::string tag = button.titleForState(ui::ControlState::Normal).value_or("");
    // The text typed so far goes into the format together with the tag, in that order, so
    // kTagFormat must take the two strings the same way round.
    textView_->setText(base::format(kTagFormat, textView_->text(), tag));
    textView_->becomeFirstResponder();
}

bool DiscloseFormViewController::shouldChangeTextInRange(ui::TextView& textView, base::Range,
                                                         const std::string& replacement) {
    // The Done key arrives as a lone "\n": it closes the keyboard and is not inserted. Longer text
    // that merely contains a line break, such as a paste, is let through.
    if (replacement != "\n") return true;
    textView.resignFirstResponder();
    return false;
}

// ---- photos ----

void DiscloseFormViewController::selectImageButton() {
    // The keyboard is put away first, so that neither the alert nor the choice sheet has to share
    // the screen with it.
    ui::endEditing(*view(), ui::Force::Yes);
    if (imageArray_.size() >= kMaxPhotos) {
        showAlert(kTooManyPhotos);
        return;
    }
    auto sheet = ui::ActionSheet::create(std::nullopt, sharedFromThis<DiscloseFormViewController>(), kCancel,
                                         std::nullopt, {kAlbumChoice, kCameraChoice});
    sheet->showInView(view());
}

void DiscloseFormViewController::clickedButtonAtIndex(ui::ActionSheet& sheet, long index) {
    // The choice is told by its title, not its index, so the order of the sheet's buttons does not
    // matter. Cancel, or an index without a title, matches neither branch and does nothing.
    const std::string title = sheet.buttonTitleAtIndex(index).value_or("");
    if (title == kAlbumChoice) {
        imageAction();
    } else if (title == kCameraChoice) {
        vedioAction();
    }
}

void DiscloseFormViewController::imageAction() {
    presentPicker(media::ImagePickerSourceType::SavedPhotosAlbum, std::string(media::kUTTypeImage));
}

void DiscloseFormViewController::vedioAction() {
    // Asks the camera for the image type, so despite the method's name this takes a still photo.
    presentPicker(media::ImagePickerSourceType::Camera, std::string(media::kUTTypeImage));
}

void DiscloseFormViewController::presentPicker(media::ImagePickerSourceType source, std::string mediaType,
                                               double maximumDuration) {
    // A source the device lacks does nothing.
    if (!media::ImagePickerController::isSourceTypeAvailable(source)) return;
    auto picker = media::ImagePickerController::create();
    picker->setSourceType(source);
    picker->setMediaTypes({std::move(mediaType)});
    picker->setAllowsEditing(false);
    // A duration of 0 or less leaves the picker's own limit in place.
    if (maximumDuration > 0) picker->setVideoMaximumDuration(maximumDuration);
    picker->setDelegate(
        std::weak_ptr<media::ImagePickerControllerDelegate>(sharedFromThis<DiscloseFormViewController>()));
    presentViewController(picker, ui::Animated::Yes);
}

void DiscloseFormViewController::didFinishPickingMediaWithInfo(media::ImagePickerController& picker,
                                                               const media::PickedMediaInfo& info) {
    picker.dismissViewControllerAnimated(ui::Animated::Yes);
    if (info.mediaType == media::kUTTypeImage) {
        // The edited picture wins when there is one. presentPicker turns editing off, so the
        // original is what normally arrives; with neither, nothing is uploaded.
        const ui::ImagePtr picked = info.editedImage ? info.editedImage : info.originalImage;
        if (picked) settingDiscloseImage(disclose_compress::compressedImage(picked));
    } else if (info.mediaType == media::kUTTypeMovie) {
        moviePicked(info.mediaURL);
    }
}

void DiscloseFormViewController::imagePickerControllerDidCancel(media::ImagePickerController& picker) {
    picker.dismissViewControllerAnimated(ui::Animated::Yes);
}

void DiscloseFormViewController::settingDiscloseImage(const ui::ImagePtr& image) {
    // Kept until the reply comes, because finishUploadDisloseImageData builds the thumbnail from
    // it. It is the reduced picture, the same one that is uploaded.
    uploadImage_ = image;
    publicProgress_->show(ui::Animated::Yes);
    uploadDisloseImageData(image);
}

void DiscloseFormViewController::uploadDisloseImageData(const ui::ImagePtr& image) {
    // Raised before the thread starts, so readyToSend refuses from the first moment;
    // finishUploadDisloseImageData lowers it again.
    photoUploading_ = true;
    auto user = InforResource::getPersonalInfo();
    // Without a personal record the upload still goes out, with an empty user id.
    const std::string uid = user ? user->userId : std::string();
    const std::string address = base::format("%@%@", ServerSettings::value(ServerSettings::kNewHost), kUploadPath);
    // The thread holds the form weakly, so a slow upload does not keep a closed form alive. User
    // id, address and picture are captured by value, and the thread needs nothing from the form
    // itself.
    const std::weak_ptr<DiscloseFormViewController> weak = sharedFromThis<DiscloseFormViewController>();
    rt::Thread::detach([weak, uid, image, address] {
        auto reply = PublicForm_SendImageRequest().uploadUserHeadPhotoImage(uid, image, address);
        // The reply is taken back to the main queue, since finishing it changes views and
        // imageArray_.
        rt::DispatchQueue::main()->async(
            base::guard(weak, [reply = std::move(reply)](DiscloseFormViewController& self) {
                self.finishUploadDisloseImageData(reply);
            }));
    });
}

void DiscloseFormViewController::finishUploadDisloseImageData(const std::optional<base::Value>& reply) {
    // The flag and the progress view are reset ahead of every early return below; otherwise a
    // failed upload would leave the form refusing to send.
    photoUploading_ = false;
    publicProgress_->hide(ui::Animated::Yes);
    // No reply (a failed connection, a body that is no JSON): nothing to say.
    if (!reply) return;
    // Both read as "%@" writes them: a missing message is "(null)", a null
    // one "<null>", and neither counts as empty.
    if (base::Value::description(reply->find("errorCode")) != "0" ||
        !base::Value::description(reply->find("errorMsg")).empty()) {
        // A reply with errorCode 0 and an empty errorMsg passes; one with errorCode 0 and no
        // errorMsg at all ends here.
        sdk::Toast::show(kPhotoFailedToast);
        return;
    }
    // The limit is checked again here because selectImageButton tests it before the picker opens,
    // not when the upload ends. A photo over the limit is dropped silently.
    if (imageArray_.size() >= kMaxPhotos) return;
    auto thumbnail = Disclose_CustomImage::initWithFrame(thumbnailFrame(imageArray_.size()), uploadImage_);
    // The server's name for the file travels with the thumbnail and is what addPhotoParameters
    // sends later, not the picture.
    appendThumbnail(thumbnail, stringObjectForKey(reply->get("data"), "imgfile"));
}

ui::Rect DiscloseFormViewController::thumbnailFrame(std::size_t slot) const {
    // Slots are 72 points apart from 32 on: slot 0 at 32, slot 1 at 104, slot 2 at 176.
    return ui::Rect(kThumbnailLeft + kThumbnailStep * static_cast<double>(slot), textViewBottom(), kThumbnailSize,
                    kThumbnailSize);
}

void DiscloseFormViewController::appendThumbnail(const std::shared_ptr<Disclose_CustomImage>& thumbnail,
                                                 std::string imagefile) {
    thumbnail->setName("thumbnail");
    thumbnail->setDelegate(std::weak_ptr<DiscloseImageOperationDelegate>(sharedFromThis<DiscloseFormViewController>()));
    // Read before the push, so the tag equals the place the thumbnail is about to take.
    // disclose_deleteImage starts from that tag, so tag and index must stay equal.
    thumbnail->setImageTage(imageArray_.size());
    thumbnail->setImagefile(std::move(imagefile));
    imageArray_.push_back(thumbnail);
    view()->addSubview(thumbnail);
}

void DiscloseFormViewController::disclose_deleteImage(Disclose_CustomImage& thumbnail) {
    // Holds the thumbnail through the whole method; taking it out of its superview and then out of
    // imageArray_ could otherwise free it while still in use.
    const auto removed = thumbnail.sharedFromThis<Disclose_CustomImage>();
    removed->removeFromSuperview();
    // The later thumbnails slide one slot left, keeping their order.
    for (std::size_t i = removed->imageTage(); i + 1 < imageArray_.size(); ++i) {
        auto& here = imageArray_[i];
        auto& next = imageArray_[i + 1];
        // Both centres are read before either is changed. The removed thumbnail is off screen but
        // still takes part: with A, B, C and A removed, A takes over B's old centre and so hands
        // it on to C in the next round.
        const ui::Point hereCentre = here->center();
        const ui::Point nextCentre = next->center();
        ui::View::animateWithDuration(kSwapSeconds, [&] {
            here->setCenter(nextCentre);
            next->setCenter(hereCentre);
        });
        // Tags are exchanged along with the array places, which keeps tag and index equal.
        // Removing A from A, B, C goes through B, A, C to B, C, A; B then has tag 0 and C tag 1.
        const auto tag = here->imageTage();
        here->setImageTage(next->imageTage());
        next->setImageTage(tag);
        std::swap(here, next);
    }
    // By now the removed thumbnail has reached the end. The comparison keeps another photo from
    // being popped if the thumbnail was not in the array at all.
    if (!imageArray_.empty() && imageArray_.back() == removed) imageArray_.pop_back();
}

void DiscloseFormViewController::addPhotoParameters() {
    // The array has no gaps, so the keys run on from "img1" in the order shown; two photos fill
    // "img1" and "img2".
    for (std::size_t i = 0; i < imageArray_.size() && i < kMaxPhotos; ++i) {
        request_->add_PostData(base::Value(imageArray_[i]->imagefile()), "img" + std::to_string(i + 1));
    }
}

// ---- sending ----

bool DiscloseFormViewController::readyToSend() {
    // A photo still on its way is not yet in imageArray_, so sending now would leave it out of the
    // tip-off.
    if (photoUploading_ || ownUploadUnderway()) {
        showAlert(kStillUploading);
        return false;
    }
    // Also catches a category request that failed or has not been answered yet; there would be no
    // selected category to send.
    if (channelArray_.empty()) {
        showAlert(kNoCategories);
        return false;
    }
    return true;
}

void DiscloseFormViewController::showAlert(const std::string& message) {
    // The alert gets no delegate, so nothing in the form waits for its button.
    QVAlertView::showWithTitle(kAlertTitle, message, nullptr, kAlertButton, std::nullopt);
}

void DiscloseFormViewController::finishSent() {
    publicProgress_->hide(ui::Animated::Yes);
    showAlert(kSentMessage);
    // A form shown outside a navigation controller stays open after the message.
    if (auto navigation = navigationController()) navigation->popViewControllerAnimated(ui::Animated::Yes);
}
