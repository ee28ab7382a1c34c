/*
 * Pages through a list of photos and logs each change. One static slot holds the shown browser
 * strongly: show() fills it, hide() empties it and isShown() compares against it. Showing a second
 * browser therefore makes the first report itself hidden, with no "hide" entry.
 */
#include "platform/sdk/photobrowser/PhotoBrowser.h"

#include <algorithm>

#include "platform/base/Value.h"
#include "platform/sdk/StandInLog.h"

namespace sdk {

namespace {

// The browser on screen: the platform keeps a shown browser alive.
std::shared_ptr<PhotoBrowser>& shownPhotoBrowser() {
    static std::shared_ptr<PhotoBrowser> browser;
    return browser;
}

}  // namespace

std::shared_ptr<PhotoBrowser> PhotoBrowser::create() { return std::shared_ptr<PhotoBrowser>(new PhotoBrowser()); }

std::shared_ptr<PhotoBrowser> PhotoBrowser::shownBrowser() { return shownPhotoBrowser(); }

void PhotoBrowser::show() {
    if (photos_.empty()) return;
    // With 3 photos, index 7 becomes 2. The empty check above keeps size() - 1 from wrapping.
    currentIndex_ = std::min(currentIndex_, photos_.size() - 1);
    base::Array urls;
    for (const auto& photo : photos_) urls.push_back(base::Value(photo.url));
    shownPhotoBrowser() = shared_from_this();
    StandInLog::shared().record(
        kFacility, "show",
        base::Value(base::Dictionary{{"index", base::Value(static_cast<std::int64_t>(currentIndex_))},
                                     {"urls", base::Value(std::move(urls))}}));
}

bool PhotoBrowser::showNextPhoto() {
    // Adding 1 to the index, instead of subtracting from size(), stays correct if the list was
    // emptied while shown.
    if (!isShown() || currentIndex_ + 1 >= photos_.size()) return false;
    ++currentIndex_;
    recordPage();
    return true;
}

bool PhotoBrowser::showPreviousPhoto() {
    // The index is unsigned, so stepping below 0 would wrap.
    if (!isShown() || currentIndex_ == 0) return false;
    --currentIndex_;
    recordPage();
    return true;
}

void PhotoBrowser::hide() {
    if (!isShown()) return;
    // The slot may hold the last reference, so no member may be touched after this; the record
    // below uses static data.
    shownPhotoBrowser().reset();
    StandInLog::shared().record(kFacility, "hide", base::Value(base::Dictionary{}));
}

bool PhotoBrowser::isShown() const { return shownPhotoBrowser().get() == this; }

void PhotoBrowser::recordPage() const {
    StandInLog::shared().record(
        kFacility, "page", base::Value(base::Dictionary{{"index", base::Value(static_cast<std::int64_t>(currentIndex_))}}));
}

}  // namespace sdk
