/*
 * Drives the gallery's tool bar: saving the picture to the album, sharing, marking the item as a
 * favourite, comments and the slide show. setCurrentGalleryModel hands over the item and settles
 * the favourite button, either from the local store or by asking the host. A press on that button
 * changes it at once, sends the request on a detached thread and turns it back if the host
 * refuses. Replies return to the main thread through weak pointers and carry the item they were
 * asked for, so they can be matched with the item now shown. The other actions work on the
 * gallery's current photo or on the current item.
 */
#include "app/news/imagenews/ImageGaralleryToolbar.h"

#include "app/account/record/InforResource.h"
#include "app/account/signin/SignInPresenter.h"
#include "app/kit/frame/FrameMetrics.h"
#include "app/kit/gallery/VekTaGalleryViewController.h"
#include "app/network/NullSafe.h"
#include "app/news/imagenews/ImageGalleryBars.h"
#include "app/news/imagenews/ImageNewsDetailModel.h"
#include "app/news/imagenews/ImageNewsSavedFavoModel.h"
#include "app/requests/NewPublicNetWorkClass.h"
#include "platform/base/Guard.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/media/PhotoAlbum.h"
#include "platform/runloop/Thread.h"
#include "platform/sdk/toast/Toast.h"
#include "platform/ui/nib/NibRegistry.h"
#include "platform/ui/views/Button.h"

namespace {

// The query, the adding and the removing all build their body here, so they name the same item
// with the same keys and type.
base::Dictionary favouriteRequest(const std::string& userId, const std::string& newsId) {
    return NewPublicNetWorkClass::favouriteKeys(userId, newsId, ImageGaralleryToolbar::kItemType);
}

}  // namespace

std::shared_ptr<ImageGaralleryToolbar> ImageGaralleryToolbar::initWithNibName(const std::string& nibName) {
    return std::shared_ptr<ImageGaralleryToolbar>(new ImageGaralleryToolbar(nibName));
}

bool ImageGaralleryToolbar::isSuccessfulAnswer(const std::optional<base::Value>& reply) {
    // An absent reply is tested first, since the rest dereferences it. Code "0" alone is not
    // enough: a reply with "0" and a non-empty errorMsg counts as a failure.
    return reply && stringObjectForKey(*reply, "errorCode") == "0" && stringObjectForKey(*reply, "errorMsg").empty();
}

void ImageGaralleryToolbar::registerInterfaceFileIfNeeded() {
    if (ui::NibRegistry::contains(kInterfaceFileName)) return;
    ui::NibRegistry::add<ImageGaralleryToolbar>(
        kInterfaceFileName, std::function<std::vector<std::shared_ptr<ui::View>>(ImageGaralleryToolbar*)>(
                                [](ImageGaralleryToolbar* owner) -> std::vector<std::shared_ptr<ui::View>> {
                                    if (!owner) return {};
                                    return {owner->buildInterface()};
                                }));
}

void ImageGaralleryToolbar::loadView() {
    // Registration has to precede the base class's load. Afterwards saveButton_ tells whether
    // buildInterface ran, as that is where it gets set; another nib name may have loaded a view
    // without it.
    registerInterfaceFileIfNeeded();
    ui::ViewController::loadView();
    // A name that holds no bar still gets one: the favourite state needs it.
    if (!saveButton_) setView(buildInterface());
}

std::shared_ptr<ui::View> ImageGaralleryToolbar::buildInterface() {
    const double width = kit::screenWidth();
    auto bar = ui::View::create(ui::Rect(0, 0, width, kHeight));
    bar->setName("galleryToolbar");
    bar->setBackgroundColor(galleryBarGround());

    // One row per button, in order from left to right. The plain actions take no argument and the
    // favourite handler takes the button, so it does not fit the pointer type and is marked by a
    // null action instead.
    struct Action {
        const char* name;
        const char* title;
        void (ImageGaralleryToolbar::*action)();
    };
    // The favourite button (no action here) is given the press with itself
    // as the sender.
    static constexpr Action actions[] = {
        {"albumButton", "保存", &ImageGaralleryToolbar::saveCurrentDetailPhotoToAlbum},
        {"shareButton", "分享", &ImageGaralleryToolbar::shareCurrentDetailPhoto},
        {"saveButton", "收藏", nullptr},
        {"commentButton", "评论", &ImageGaralleryToolbar::showCommentWithCurrentDetailPhoto},
        {"slideButton", "幻灯", &ImageGaralleryToolbar::goSlideMode},
    };
    // The slots follow the number of rows: five rows on a 320 point screen give 64 points each,
    // and a further row would narrow them all.
    const double slot = width / static_cast<double>(std::size(actions));
    auto self = sharedFromThis<ImageGaralleryToolbar>();
    double x = 0;
    for (const auto& action : actions) {
        auto button = galleryBarButton(action.name, action.title, ui::Rect(x, 0, slot, kHeight));
        if (action.action) {
            button->addTarget(self, action.action, ui::ControlEvent::TouchUpInside);
        } else {
            button->addTarget(self, &ImageGaralleryToolbar::saveCurrentDetailPhotoAsFave,
                              ui::ControlEvent::TouchUpInside);
            saveButton_ = button;
        }
        bar->addSubview(button);
        x += slot;
    }
    // Relies on the table holding the row with the null action, because only that branch sets
    // saveButton_. Two such rows would leave the outlet on the last one.
    saveButton_->setTitle(std::string("已收藏"), ui::ControlState::Selected);
    return bar;
}

// ---- favourite state ----

void ImageGaralleryToolbar::setCurrentGalleryModel(std::shared_ptr<ImageNewsDetailModel> model) {
    // Setting the same item again does nothing, which saves a repeated request and leaves the
    // button as the user last set it. Null is ignored too, so an item once set stays.
    if (!model || model == currentGalleryModel_) return;
    currentGalleryModel_ = std::move(model);
    view();  // the favourite button lives in the view
    const std::string userId = InforResource::signedInUserId();
    auto& store = ImageNewsSavedFavoModel::sharedModel();
    // The host is asked only when a user is signed in and the local store holds no entries at all.
    // One stored entry, even for another item, is enough for the local lookup below to decide.
    if (!userId.empty() && store.savedNews().empty()) {
        getNewsBudingWithData(userId);
        return;
    }
    saveButton_->setSelected(store.isSavedNews(currentGalleryModel_->newsID, userId));
}

void ImageGaralleryToolbar::getNewsBudingWithData(const std::string& userId) {
    // The body is built before the thread starts, so the worker uses its own copy and does not
    // read the bar's fields. The current item must be set, as it is dereferenced here.
    const base::Dictionary body = favouriteRequest(userId, currentGalleryModel_->newsID);
    std::weak_ptr<ImageGaralleryToolbar> weak = sharedFromThis<ImageGaralleryToolbar>();
    // The answer marks the button only while its item is still the one
    // shown: a kept gallery may have moved on to a further item, whose own
    // state an earlier item's late answer would otherwise replace.
    rt::Thread::detach([weak, body, asked = currentGalleryModel_] {
        // The call hands back its reply as a return value, so it runs on the detached thread to
        // keep the main thread from waiting for the network.
        std::optional<base::Value> reply = NewPublicNetWorkClass().isSaveNewsBudingData(body);
        rt::performOnMainThread(base::guard(weak, [reply, asked](ImageGaralleryToolbar& bar) {
            // The captured pointer also keeps the asked item alive, so comparing addresses is
            // reliable: a new item cannot be created at the old one's address in the meantime.
            if (!bar.deleteSelf() && asked == bar.currentGalleryModel_) bar.finishRequestNewsBudingData(reply);
        }));
    });
}

void ImageGaralleryToolbar::finishRequestNewsBudingData(const std::optional<base::Value>& reply) {
    // A failed query leaves the button as it is and shows no message, since the user did not ask
    // for it.
    if (!isSuccessfulAnswer(reply)) return;
    // Only the status "1" selects the button; another value clears it.
    saveButton_->setSelected(stringObjectForKey(dictionaryObjectForKey(*reply, "data"), "status") == "1");
}

// ---- favourite toggle ----

void ImageGaralleryToolbar::saveCurrentDetailPhotoAsFave(ui::Button& button) {
    const std::string userId = InforResource::signedInUserId();
    // Without a user there is no one to store the favourite for, so sign-in is offered and this
    // press changes neither the button nor the item.
    if (userId.empty()) {
        account::presentSignIn(currentGarrey());
        return;
    }
    if (!currentGalleryModel_) return;
    // The direction is read before the button changes: an unselected button means adding, a
    // selected one removing.
    const bool adding = !button.isSelected();
    if (adding) currentGalleryModel_->userID = userId;
    // Selected ahead of the host's answer so that the press shows at once; finishToggle undoes it
    // on failure.
    button.setSelected(adding);
    if (adding) {
        sendNewsBudingWithData(userId);
    } else {
        deleteNewsBudingWithData(userId);
    }
}

void ImageGaralleryToolbar::sendNewsBudingWithData(const std::string& userId) { postToggle(true, userId); }

void ImageGaralleryToolbar::deleteNewsBudingWithData(const std::string& userId) { postToggle(false, userId); }

// The button and the toast follow the host's answer while the bar is there.
void ImageGaralleryToolbar::postToggle(bool adding, const std::string& userId) {
    // The body and the direction are fixed at the moment of the press, so a change of item during
    // the request does not alter what is sent. The current item must not be null.
    const base::Dictionary body = favouriteRequest(userId, currentGalleryModel_->newsID);
    std::weak_ptr<ImageGaralleryToolbar> weak = sharedFromThis<ImageGaralleryToolbar>();
    rt::Thread::detach([weak, body, adding, asked = currentGalleryModel_] {
        NewPublicNetWorkClass client;
        std::optional<base::Value> reply = adding ? client.sendNewsBudingData(body) : client.deleteNewsBudingData(body);
        const bool succeeded = isSuccessfulAnswer(reply);
        // The weak pointer is locked on the main thread, so the bar is used there alone. If it is
        // gone by then, the request still took effect but no toast appears.
        rt::performOnMainThread([weak, adding, succeeded, asked] {
            if (auto bar = weak.lock()) bar->finishToggle(adding, succeeded, asked);
        });
    });
}

void ImageGaralleryToolbar::finishToggle(bool added, bool succeeded, const std::shared_ptr<ImageNewsDetailModel>& item) {
    // Success leaves the button alone, because the press has already put it in the right state.
    if (succeeded) {
        sdk::Toast::show(added ? kAddedToast : kRemovedToast);
        return;
    }
    // The button is turned back only while it still shows the item asked
    // about: a kept gallery may have moved on to a further item, whose own
    // state a late failure of the item left would otherwise flip.
    if (item == currentGalleryModel_) saveButton_->setSelected(!added);
    // Shown even when the gallery has moved on, since the user's request failed all the same. If
    // adding fails while the item is still shown, added is true and the button goes back to
    // unselected.
    sdk::Toast::show(added ? kAddFailedToast : kRemoveFailedToast);
}

// ---- album, share, comments, slide show ----

void ImageGaralleryToolbar::saveCurrentDetailPhotoToAlbum() {
    auto gallery = currentGarrey();
    auto photo = gallery ? gallery->currentPhoto() : nullptr;
    // A missing gallery, photo or full-size image each ends as null here, so one test covers the
    // three and the user sees the same failure toast.
    ui::ImagePtr image = photo ? photo->fullsize() : nullptr;
    if (!image) {
        sdk::Toast::show(kSaveToAlbumFailedToast);
        return;
    }
    savePhoto(image);
}

void ImageGaralleryToolbar::savePhoto(const ui::ImagePtr& image) {
    std::weak_ptr<ImageGaralleryToolbar> weak = sharedFromThis<ImageGaralleryToolbar>();
    // The outcome arrives through a callback tied to the bar by a weak pointer, so a pending save
    // does not keep the bar alive.
    media::imageWriteToSavedPhotosAlbum(
        image, base::guard(weak, [](ImageGaralleryToolbar& bar, const ui::ImagePtr& written,
                                    const std::optional<fnd::Error>& error) { bar.imageDidFinishSaving(written, error); }));
}

void ImageGaralleryToolbar::imageDidFinishSaving(const ui::ImagePtr&, const std::optional<fnd::Error>& error) {
    sdk::Toast::show(error ? kSaveToAlbumFailedToast : kSavedToAlbumToast);
}

void ImageGaralleryToolbar::shareCurrentDetailPhoto() {
    auto gallery = currentGarrey();
    if (!gallery || !currentGalleryModel_) return;
    const auto& pictures = currentGalleryModel_->news;
    const std::int64_t index = gallery->currentIndex();
    // The sign is tested before the cast to an unsigned type. With 10 pictures, index 9 gives the
    // last address, while 10 or -1 gives an empty one and the sharing still goes ahead.
    const std::string imageURL = index >= 0 && static_cast<std::size_t>(index) < pictures.size()
                                     ? pictures[static_cast<std::size_t>(index)]->imageURL
                                     : std::string();
    const base::Dictionary info{{"key", currentGalleryModel_->title},
                                {"imageURL", imageURL},
                                {"sharelink", currentGalleryModel_->shareLink},
                                {"title", currentGalleryModel_->title}};
    // The bar opens no share view itself; it posts the item's details, and whoever observes this
    // name acts on them.
    fnd::NotificationCenter::defaultCenter().postNotificationName(
        VekTaGalleryViewController::kShowShareViewNotification, {}, base::Value(info));
}

void ImageGaralleryToolbar::showCommentWithCurrentDetailPhoto() {
    // The gallery may be null here, which presentImageNewsComments accepts; the item may not, as
    // it is passed by reference.
    if (currentGalleryModel_) presentImageNewsComments(currentGarrey(), *currentGalleryModel_);
}

void ImageGaralleryToolbar::goSlideMode() {
    auto gallery = currentGarrey();
    if (!gallery) return;
    gallery->enterFullscreen();
    gallery->enterSliderMode();
}
