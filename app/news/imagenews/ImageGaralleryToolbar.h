#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/base/Value.h"
#include "platform/foundation/Error.h"
#include "platform/ui/controllers/ViewController.h"
#include "platform/ui/image/Image.h"

namespace ui {
class Button;
}
class ImageNewsDetailModel;
class VekTaGalleryViewController;

// The gallery's tool bar: save the current picture to the album, share it,
// keep the item as a favourite, open its comments, start the slide show.
//
// The favourite button is selected while the item is the user's favourite:
// the state comes from this device's favourites store, or from the old
// host ("/news/favs/isfav", "newstype" "2") when the store holds nothing.
// A toggle changes the button at once, asks the old host on a thread of its
// own ("/news/favs/addfav" or "/news/favs/delfav"), and says so once the
// host has taken it; a refused or failed request turns the button back and
// says that it failed. The toggle never writes the device's store. Nobody
// signed in: the sign-in screen opens instead.
class ImageGaralleryToolbar : public ui::ViewController {
public:
    static constexpr double kHeight = 44;
    static constexpr const char* kItemType = "2";
    static constexpr const char* kSavedToAlbumToast = "已经成功下载到相册";
    static constexpr const char* kSaveToAlbumFailedToast = "保存到相册失败";
    static constexpr const char* kAddedToast = "收藏成功";
    static constexpr const char* kRemovedToast = "取消收藏";
    static constexpr const char* kAddFailedToast = "收藏失败，请稍后重试";
    static constexpr const char* kRemoveFailedToast = "取消收藏失败，请稍后重试";

    // initWithNibName:bundle: the bar, keeping the name given (none: the
    // interface file named after the class).
    static std::shared_ptr<ImageGaralleryToolbar> initWithNibName(const std::string& nibName = {});
    std::string className() const override { return "ImageGaralleryToolbar"; }
    // The interface file named after the class: the bar with the owner's
    // outlets and actions wired (registered on first use).
    static constexpr const char* kInterfaceFileName = "ImageGaralleryToolbar";
    static void registerInterfaceFileIfNeeded();

    void loadView() override;

    void saveCurrentDetailPhotoToAlbum();
    void shareCurrentDetailPhoto();
    // The favourite button pressed: `button` is the favourite button, whose
    // selected state says whether the item is kept, and which flips at once.
    void saveCurrentDetailPhotoAsFave(ui::Button& button);
    void showCommentWithCurrentDetailPhoto();
    void goSlideMode();

    const std::shared_ptr<ImageNewsDetailModel>& currentGalleryModel() const { return currentGalleryModel_; }
    // Keeps the model and sets the favourite button from it; nothing for
    // no model or the same one.
    void setCurrentGalleryModel(std::shared_ptr<ImageNewsDetailModel> model);
    std::shared_ptr<VekTaGalleryViewController> currentGarrey() const { return currentGarrey_.lock(); }
    void setCurrentGarrey(std::weak_ptr<VekTaGalleryViewController> gallery) { currentGarrey_ = std::move(gallery); }
    std::shared_ptr<ui::ViewController> prevViewController() const { return prevViewController_.lock(); }
    void setPrevViewController(std::weak_ptr<ui::ViewController> screen) { prevViewController_ = std::move(screen); }
    bool deleteSelf() const { return deleteSelf_; }
    void setDeleteSelf(bool drop) { deleteSelf_ = drop; }

    const std::shared_ptr<ui::Button>& saveButton() const { return saveButton_; }

    // The host's answers, on the main thread.
    void finishRequestNewsBudingData(const std::optional<base::Value>& reply);
    // The answer to a toggle of the item given: a failure turns the button
    // back while that item is still the one shown.
    void finishToggle(bool added, bool succeeded, const std::shared_ptr<ImageNewsDetailModel>& item);
    // image:didFinishSavingWithError:contextInfo: — the album's answer to a
    // write: the toast says how it went.
    void imageDidFinishSaving(const ui::ImagePtr& image, const std::optional<fnd::Error>& error);

    // Whether an answer of the old host's favourites says yes: present,
    // "errorCode" "0" and no "errorMsg".
    static bool isSuccessfulAnswer(const std::optional<base::Value>& reply);

protected:
    explicit ImageGaralleryToolbar(std::string nibName) : ui::ViewController(std::move(nibName)) {}

private:
    // What the interface file lays out: the bar, its outlets set here.
    std::shared_ptr<ui::View> buildInterface();

    void getNewsBudingWithData(const std::string& userId);
    // The favourite's add and removal, posted on a thread of their own.
    void sendNewsBudingWithData(const std::string& userId);
    void deleteNewsBudingWithData(const std::string& userId);
    void postToggle(bool adding, const std::string& userId);
    // Writes the picture to the saved-photos album in the background; the
    // toast tells how it went.
    void savePhoto(const ui::ImagePtr& image);

    std::shared_ptr<ImageNewsDetailModel> currentGalleryModel_;
    std::weak_ptr<VekTaGalleryViewController> currentGarrey_;
    std::weak_ptr<ui::ViewController> prevViewController_;
    bool deleteSelf_ = false;
    std::shared_ptr<ui::Button> saveButton_;
};
