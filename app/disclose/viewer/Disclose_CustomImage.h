#pragma once

// A removable photo thumbnail of the posting and editing screens: a
// picture, or a stored photo's server thumbnail loaded from its address,
// under an invisible button whose tap asks the owner (held weakly) to
// remove the thumbnail.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/ui/image/Image.h"
#include "platform/ui/views/View.h"

namespace ui {
class Button;
class ImageView;
}  // namespace ui

class Disclose_CustomImage;

class DiscloseImageOperationDelegate {
public:
    virtual ~DiscloseImageOperationDelegate() = default;
    virtual void disclose_deleteImage(Disclose_CustomImage& thumbnail) = 0;
};

class Disclose_CustomImage : public ui::View {
public:
    static constexpr const char* kPlaceholder = "default_174_130.png";

    // initWithFrame:andImage:: shows the picture; loads nothing.
    static std::shared_ptr<Disclose_CustomImage> initWithFrame(const ui::Rect& frame, const ui::ImagePtr& image);
    // initWithFrame:andUrl:: loads the stored photo's thumbnail (see
    // thumbnailAddress) over the placeholder.
    static std::shared_ptr<Disclose_CustomImage> initWithFrame(const ui::Rect& frame, const std::string& address);
    std::string className() const override { return "Disclose_CustomImage"; }

    // getTelInfor: the text after the last "." among the characters from
    // the third to the last (a "." in the first two never counts); nothing
    // without one. An address of two characters or fewer has none.
    static std::optional<std::string> getTelInfor(std::string_view address);
    // The server's thumbnail of a stored photo: "<address>.thumb.<extension>"
    // ("<address>.thumb." for an address without an extension).
    static std::string thumbnailAddress(const std::string& address);

    void deleteButtonPressed();

    std::shared_ptr<DiscloseImageOperationDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<DiscloseImageOperationDelegate> delegate) { delegate_ = std::move(delegate); }
    std::uint64_t imageTage() const { return imageTage_; }
    void setImageTage(std::uint64_t tag) { imageTage_ = tag; }
    const std::string& imagefile() const { return imagefile_; }
    void setImagefile(std::string file) { imagefile_ = std::move(file); }
    const std::shared_ptr<ui::ImageView>& discloseImage() const { return discloseImage_; }
    const std::shared_ptr<ui::Button>& deleteButton() const { return deleteButton_; }

protected:
    explicit Disclose_CustomImage(const ui::Rect& frame) : ui::View(frame) {}

private:
    void build(const std::shared_ptr<ui::ImageView>& picture);

    std::shared_ptr<ui::ImageView> discloseImage_;
    std::weak_ptr<DiscloseImageOperationDelegate> delegate_;
    std::uint64_t imageTage_ = 0;
    std::string imagefile_;
    std::shared_ptr<ui::Button> deleteButton_;
};
