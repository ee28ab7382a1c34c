#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/text/TextFrame.h"
#include "platform/ui/views/View.h"

namespace ui {
class Button;
class GestureRecognizer;
class ViewController;
}  // namespace ui

// The column of a parsed news detail: draws its text frame and lays a
// remote image view (placeholder "default_244_308.png", tag 100 + entry
// index) over each media placeholder, centred across the column; a picture
// opens the photo browser on every picture of the detail (full size: a
// trailing ".thumb.jpg" dropped) at the tapped one; a video gets a 106-point
// play button that plays it full screen.
class QVNewsDetailColumnView : public ui::View {
public:
    static constexpr long kFirstMediaTag = 100;
    static constexpr double kPlayButtonSize = 106;
    static constexpr const char* kPlaceholderImage = "default_244_308.png";
    static constexpr const char* kThumbnailSuffix = ".thumb.jpg";

    // One media placeholder found in the frame, as texts: the image URL, its
    // rectangle in the frame's coordinates (y up) as `ui::toString` writes
    // it, the media record's class name and, for a video, the play URL.
    using MediaEntry = std::vector<std::string>;
    static constexpr std::size_t kEntryImageURL = 0;
    static constexpr std::size_t kEntryRect = 1;
    static constexpr std::size_t kEntryClassName = 2;
    static constexpr std::size_t kEntryPlayURL = 3;
    // The text of an entry's element, empty where the entry has none.
    static const std::string& entryText(const MediaEntry& entry, std::size_t index);
    // The rectangle an entry's text names ("{{x, y}, {w, h}}"); zero for a
    // text that names none.
    static ui::Rect entryRect(const MediaEntry& entry);

    static std::shared_ptr<QVNewsDetailColumnView> initWithFrame(const ui::Rect& frame);
    std::string className() const override { return "QVNewsDetailColumnView"; }

    const std::shared_ptr<ui::TextFrame>& ctFrame() const { return ctFrame_; }
    void setCtFrame(std::shared_ptr<ui::TextFrame> frame) { ctFrame_ = std::move(frame); }
    const std::vector<MediaEntry>& medias() const { return medias_; }
    void addMedia(MediaEntry entry) { medias_.push_back(std::move(entry)); }
    // Rebuilds the image views (and play buttons) over the placeholders.
    void attachMediaViews();

    void drawRect(ui::Canvas& canvas, const ui::Rect& rect) override;
    bool drawsContent() const override { return true; }

    void tapImage(ui::GestureRecognizer& recognizer);
    void tapVideo(ui::Button& sender);
    // The first view controller met up the superviews (each view's next
    // responder is its controller when it is one's root view); nothing when
    // there is none. It stands in for the view's own `ui::View::viewController`,
    // the controller of which this view is the root, which a column never is.
    std::shared_ptr<ui::ViewController> viewController() const;

    // The full-size picture of a thumbnail address.
    static std::string fullSizeURL(const std::string& url);

private:
    using ui::View::View;

    std::shared_ptr<ui::TextFrame> ctFrame_;
    std::vector<MediaEntry> medias_;
};
