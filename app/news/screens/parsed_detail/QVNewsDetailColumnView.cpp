/*
 * Draws one tall column of laid-out text and places a picture view over each gap the text leaves
 * for media. The media entries must be added before attachMediaViews runs, because a view's tag is
 * derived from its entry's position in that list. A tap brings the tag back, and the tap handlers
 * use it to find the entry again for the photo browser or the video player. Text coordinates run
 * up from the bottom and view coordinates run down from the top, so both drawing and placing
 * convert between them.
 */
#include "app/news/screens/parsed_detail/QVNewsDetailColumnView.h"

#include <cstdio>

#include "app/kit/nav/ModalNavigation.h"
#include "app/kit/nav/ScreenTable.h"
#include "app/news/models/QVModuleMedia.h"
#include "platform/base/Text.h"
#include "platform/sdk/imagecache/RemoteImageView.h"
#include "platform/sdk/photobrowser/PhotoBrowser.h"
#include "platform/ui/canvas/Canvas.h"
#include "platform/ui/controllers/ViewController.h"
#include "platform/ui/gestures/GestureRecognizer.h"
#include "platform/ui/views/Button.h"

namespace {

// The full-screen player's control style.
constexpr std::int64_t kDetailFullScreenControls = 2;

}  // namespace

std::shared_ptr<QVNewsDetailColumnView> QVNewsDetailColumnView::initWithFrame(const ui::Rect& frame) {
    return adopt(new QVNewsDetailColumnView(frame));
}

// An address without the suffix comes back unchanged, while "a.jpg.thumb.jpg" becomes "a.jpg".
std::string QVNewsDetailColumnView::fullSizeURL(const std::string& url) {
    if (!base::text::hasSuffix(url, kThumbnailSuffix)) return url;
    std::string full = url;
    full.erase(full.find(kThumbnailSuffix), std::string_view(kThumbnailSuffix).size());
    return full;
}

const std::string& QVNewsDetailColumnView::entryText(const MediaEntry& entry, std::size_t index) {
    // The function returns a reference, so the empty text is a static that outlives the call. A
    // picture's entry has no play URL element, and asking for one ends here.
    static const std::string none;
    return index < entry.size() ? entry[index] : none;
}

ui::Rect QVNewsDetailColumnView::entryRect(const MediaEntry& entry) {
    double x = 0, y = 0, width = 0, height = 0;
    // All four numbers must be read, or the result is the zero rectangle: "{{10, 600}, {300,
    // 200}}" gives x 10, y 600, width 300 and height 200, while an empty text yields none of them.
    if (std::sscanf(entryText(entry, kEntryRect).c_str(), "{{%lf, %lf}, {%lf, %lf}}", &x, &y, &width, &height) != 4) {
        return ui::Rect::zero();
    }
    return ui::Rect(x, y, width, height);
}

// The text frame is y up: the canvas is moved down by the height and flipped.
void QVNewsDetailColumnView::drawRect(ui::Canvas& canvas, const ui::Rect&) {
    if (!ctFrame_) return;
    // Saving and restoring the state confines the flip to the text drawn in between.
    canvas.saveGState();
    canvas.translateCTM(0, bounds().size.height);
    canvas.scaleCTM(1, -1);
    ctFrame_->draw(canvas);
    canvas.restoreGState();
}

// Pictures are centred across the column whatever their place in the line.
void QVNewsDetailColumnView::attachMediaViews() {
    // The list is copied before the loop, because removing a subview changes the view's own list.
    // Clearing first also keeps a second call from stacking duplicate pictures with the same tags.
    const auto previous = subviews();
    for (const auto& subview : previous) subview->removeFromSuperview();
    const ui::Size size = bounds().size;
    for (std::size_t n = 0; n < medias_.size(); ++n) {
        const MediaEntry& entry = medias_[n];
        const ui::Rect rect = entryRect(entry);
        const std::string& className = entryText(entry, kEntryClassName);
        const long tag = kFirstMediaTag + static_cast<long>(n);
        auto picture = sdk::RemoteImageView::create(rect, ui::Image::imageNamed(kPlaceholderImage));
        picture->setName("media" + std::to_string(n));
        picture->setTag(tag);
        // The rectangle's y counts up from the bottom, so its middle is subtracted from the column
        // height: in a column 1000 high, a rectangle at y 600 with height 200 has its middle at
        // 700 and the view's centre lands at 300.
        picture->setCenter(ui::Point(size.width / 2, size.height - (rect.origin.y + rect.size.height / 2)));
        picture->setImageURL(entryText(entry, kEntryImageURL));
        picture->setUserInteractionEnabled(true);
        addSubview(picture);
        if (className == QVModuleNewsImages::kClassName) {
            picture->addGestureRecognizer(
                ui::TapGestureRecognizer::create(sharedFromThis<QVNewsDetailColumnView>(), &QVNewsDetailColumnView::tapImage));
        } else if (className == QVModuleNewsVideo::kClassName) {
            auto play = ui::Button::buttonWithType(ui::ButtonType::Custom);
            play->setName("play" + std::to_string(n));
            play->setFrame(ui::Rect(0, 0, kPlayButtonSize, kPlayButtonSize));
            play->setImage(ui::Image::imageNamed("infoNews_bf"), ui::ControlState::Normal);
            play->setImage(ui::Image::imageNamed("infoNews_bfON"), ui::ControlState::Highlighted);
            // The button carries the same tag as its picture, which lets tapVideo reach the entry
            // from the button alone.
            play->setTag(tag);
            // The button is a child of the picture, so its centre is given in the picture's
            // coordinates, not the column's.
            play->setCenter(ui::Point(rect.size.width / 2, rect.size.height / 2));
            play->addTarget(sharedFromThis<QVNewsDetailColumnView>(), &QVNewsDetailColumnView::tapVideo,
                            ui::ControlEvent::TouchUpInside);
            picture->addSubview(play);
        }
    }
}

void QVNewsDetailColumnView::tapImage(ui::GestureRecognizer& recognizer) {
    auto tapped = recognizer.view();
    if (!tapped) return;
    std::vector<sdk::BrowserPhoto> photos;
    std::size_t start = 0;
    for (std::size_t n = 0; n < medias_.size(); ++n) {
        // Videos are skipped, so a position in the browser can differ from the position in
        // medias_. With picture, video, picture, a tap on tag 102 must start at photo 1, which is
        // why start is read from photos.size() before the push.
        if (entryText(medias_[n], kEntryClassName) != QVModuleNewsImages::kClassName) continue;
        const long tag = kFirstMediaTag + static_cast<long>(n);
        if (tag == tapped->tag()) start = photos.size();
        photos.push_back({fullSizeURL(entryText(medias_[n], kEntryImageURL)), viewWithTag(tag)});
    }
    auto browser = sdk::PhotoBrowser::create();
    browser->setPhotos(std::move(photos));
    browser->setCurrentPhotoIndex(start);
    browser->show();
}

void QVNewsDetailColumnView::tapVideo(ui::Button& sender) {
    const long index = sender.tag() - kFirstMediaTag;
    auto presenter = viewController();
    // The tag is turned back into an index and checked against the list before use. Without a
    // controller to present from, the tap does nothing.
    if (!presenter || index < 0 || static_cast<std::size_t>(index) >= medias_.size()) return;
    auto player = ScreenTable::makeScreen(
        "MPMoviePlayerNewViewController",
        base::Dictionary{{"contentURL", entryText(medias_[static_cast<std::size_t>(index)], kEntryPlayURL)},
                         {"controlStyle", kDetailFullScreenControls},
                         {"liveBool", false}});
    kit::presentInNavigation(player, presenter);
}

std::shared_ptr<ui::ViewController> QVNewsDetailColumnView::viewController() const {
    // The climb starts at the superview, so this view itself is not asked. A view whose controller
    // is absent or fails the cast is passed over and the search goes on upwards.
    for (auto view = superview(); view; view = view->superview()) {
        if (auto controller = std::dynamic_pointer_cast<ui::ViewController>(view->viewController())) {
            return controller;
        }
    }
    return nullptr;
}
