#pragma once

// The photo browser stand-in: a full-screen pager over a list of photos,
// each an address and the view it grows out of. It shows nothing on screen;
// it keeps the browser being shown (until hide()) and writes what it shows
// to the stand-in log under "photoBrowser":
// - "show" {"index": the first photo shown, "urls": every photo's address};
// - "page" {"index": the photo now shown} after each paging step;
// - "hide" {}.

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace ui {
class View;
}

namespace sdk {

struct BrowserPhoto {
    std::string url;
    std::weak_ptr<ui::View> sourceView;
};

class PhotoBrowser : public std::enable_shared_from_this<PhotoBrowser> {
public:
    static constexpr const char* kFacility = "photoBrowser";

    static std::shared_ptr<PhotoBrowser> create();
    // The browser shown now; nothing when none is.
    static std::shared_ptr<PhotoBrowser> shownBrowser();

    void setPhotos(std::vector<BrowserPhoto> photos) { photos_ = std::move(photos); }
    const std::vector<BrowserPhoto>& photos() const { return photos_; }
    // The photo to start at; an index past the end starts at the last photo.
    void setCurrentPhotoIndex(std::size_t index) { currentIndex_ = index; }
    std::size_t currentPhotoIndex() const { return currentIndex_; }

    // Shows the browser at the current index; nothing without photos.
    void show();
    // Paging; at either end nothing moves. false when it did not move.
    bool showNextPhoto();
    bool showPreviousPhoto();
    void hide();
    bool isShown() const;

private:
    PhotoBrowser() = default;
    void recordPage() const;

    std::vector<BrowserPhoto> photos_;
    std::size_t currentIndex_ = 0;
};

}  // namespace sdk
