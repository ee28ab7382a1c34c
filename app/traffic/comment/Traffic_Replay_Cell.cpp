/*
 * Fills a table row from a comment's dictionary and works out the height that row needs. The
 * header views are made once in didCreate, while bulidCellInfor clears and rebuilds what lies
 * below them for each comment. The boxes stack downwards: the voice view comes first, real or of
 * zero height, and the text or picture box takes its top from it. Later taps read the stored
 * dictionary again and go to the weakly held delegate, so they do nothing once it is gone.
 */
#include "app/traffic/comment/Traffic_Replay_Cell.h"

#include <algorithm>

#include "app/network/NullSafe.h"
#include "app/traffic/list/TrafficRowParts.h"
#include "platform/base/Format.h"
#include "platform/sdk/imagecache/WebImageViews.h"
#include "platform/ui/app/Screen.h"
#include "platform/ui/gestures/GestureRecognizer.h"
#include "platform/ui/image/Image.h"
#include "platform/ui/text/Font.h"
#include "platform/ui/text/TextMetrics.h"
#include "platform/ui/views/Button.h"
#include "platform/ui/views/ImageView.h"
#include "platform/ui/views/Label.h"

namespace {

using traffic_row::picture;
using traffic_row::removeIfAny;

const ui::Color kCommenterColour = ui::Color::rgb255(87, 189, 235);
constexpr const char* kCommenterPlaceholder = "Traffic_UserDefault_Image.png";
constexpr double kCommentGap = 10;
constexpr double kTextFontSize = 16;
constexpr double kLongestText = 20000;
// Measured from the bottom of the middle picture, so the 5 point bottom picture lies inside it and
// 10 points stay clear.
constexpr double kBoxBottomMargin = 15;
constexpr double kRowMargin = 10;
// The header line (avatar, name, time) ends here.
constexpr double kHeaderBottom = 60;

// The number of thumbnails a comment shows: they fill from the first.
int thumbnailCount(const std::string& first, const std::string& second, const std::string& third) {
    // A gap ends the count: with the first and third set but the second empty, the result is 1.
    if (first.empty()) return 0;
    if (second.empty()) return 1;
    return third.empty() ? 2 : 3;
}

}  // namespace

std::shared_ptr<Traffic_Replay_Cell> Traffic_Replay_Cell::initWithStyle(ui::TableViewCellStyle style,
                                                                        const std::string& reuseIdentifier) {
    return adopt(new Traffic_Replay_Cell(style, reuseIdentifier));
}

std::shared_ptr<Traffic_Replay_Cell> Traffic_Replay_Cell::create(const std::string& reuseIdentifier) {
    return initWithStyle(ui::TableViewCellStyle::Default, reuseIdentifier);
}

Traffic_Replay_Cell::Traffic_Replay_Cell(ui::TableViewCellStyle style, const std::string& reuseIdentifier)
    : TrafficVoiceRow(style, reuseIdentifier) {}

void Traffic_Replay_Cell::didCreate() {
    ui::TableViewCell::didCreate();
    const double width = ui::Screen::mainScreen().bounds().size.width;
    auto content = contentView();

    headerImage_ = picture(ui::Rect(10, 10, 40, 40), kCommenterPlaceholder, "avatar");
    headerImage_->layer().setCornerRadius(20);
    headerImage_->setClipsToBounds(true);
    content->addSubview(headerImage_);

    nameLabel_ =
        traffic_row::clearLabel(ui::Rect(61, 14, 150, 24), 16, kCommenterColour, ui::TextAlignment::Left, "name");
    content->addSubview(nameLabel_);
    timeLabel_ = traffic_row::clearLabel(ui::Rect(width - 90, 14, 80, 24), 14, ui::Color::grayColor(),
                                         ui::TextAlignment::Right, "time");
    content->addSubview(timeLabel_);

    jubaoBtn_ = ui::Button::create(ui::Rect(width - 50, 38, 44, 21));
    jubaoBtn_->setName("jubao");
    jubaoBtn_->setImage(ui::Image::imageNamed("Comment_jubao_image"), ui::ControlState::Normal);
    jubaoBtn_->addTarget(sharedFromThis<Traffic_Replay_Cell>(), &Traffic_Replay_Cell::jubaoButtonClick,
                         ui::ControlEvent::TouchUpInside);
    content->addSubview(jubaoBtn_);
}

std::string Traffic_Replay_Cell::text(std::string_view key) const { return stringObjectForKey(modelDic_, key); }

// The thumbnails and the text label sit inside the boxes, so removing the boxes takes them off the
// row; here only the references are dropped.
void Traffic_Replay_Cell::clearComment() {
    removeVoiceView();
    removeIfAny(commentBox_);
    removeIfAny(singleIView_);
    thumbnails_.clear();
    commentLabel_.reset();
    // An avatar still loading for the last comment must not land on this one.
    sdk::cancelCurrentImageLoad(*headerImage_);
}

void Traffic_Replay_Cell::bulidCellInfor(const base::Dictionary& comment) {
    clearComment();
    // text() reads modelDic_, so it must be replaced before the fields below are filled.
    modelDic_ = comment;
    nameLabel_->setText(text("send_uid_name"));
    timeLabel_->setText(traffic_row::reportTime(base::Value(text("add_time")).integerValue()));
    sdk::setImageWithURL(headerImage_, text("send_uid_avatar"), ui::Image::imageNamed(kCommenterPlaceholder));

    // Only a length of "0" means no recording; the detail's row heights
    // read the length the same way.
    const std::string secondsText = text("audio_second");
    if (secondsText != "0") {
        buildVoiceView(secondsText);
    } else {
        // An empty view of zero height still gives the next box a top to measure from, kTop +
        // kCommentGap, and contentBottom ignores it by its height.
        auto noVoice = ui::View::create(
            ui::Rect(traffic_row::VoiceBubble::kLeft, traffic_row::VoiceBubble::kTop, kBoxWidth, 0));
        noVoice->setName("noVoice");
        noVoice->setBackgroundColor(ui::Color::clearColor());
        setVoiceView(noVoice);
    }

    // Text decides the layout: with text, up to three thumbnails go in its box; without it, only
    // the first picture is shown, and with neither no box is built.
    const std::string content = text("content");
    if (!content.empty()) {
        buildContentView(content);
    } else if (!text("img1_thumb").empty()) {
        bulidImageSingle();
    }
}

void Traffic_Replay_Cell::buildVoiceView(const std::string& secondsText) {
    // The label keeps the full length while growthFor limits the width, so a very long recording
    // shows its real seconds in a bubble of the greatest size. A length of "12" reads 12''.
    const std::int64_t seconds = base::Value(secondsText).integerValue();
    showVoiceBubble(traffic_row::VoiceBubble::build(traffic_row::VoiceBubble::growthFor(seconds),
                                                    base::format("%@''", secondsText), isRead()));
}

void Traffic_Replay_Cell::buildContentView(const std::string& content) {
    const ui::Font font = ui::Font::systemFontOfSize(kTextFontSize);
    // The font and width must match those of commentLabel_ below, or the text may not fit the
    // height measured here. Short text still gets kLeastTextHeight, 30 points.
    const double textHeight =
        std::max(kLeastTextHeight,
                 ui::TextMetrics::sizeWithFont(content, font, ui::Size(kTextWidth, kLongestText),
                                               ui::LineBreakMode::WordWrap)
                     .height);
    const int count = thumbnailCount(text("img1_thumb"), text("img2_thumb"), text("img3_thumb"));
    // One thumbnail step is added whatever the count, since they share a line. For text 40 high
    // with two thumbnails the middle is 125 high: they start at 50, 10 below the text, and end at
    // 125.
    const double middleHeight = count > 0 ? textHeight + kThumbnailStep : textHeight;

    commentBox_ = ui::View::create(ui::Rect(traffic_row::VoiceBubble::kLeft, voiceView()->frame().maxY() + kCommentGap,
                                            kBoxWidth, 0));
    commentBox_->setName("commentBox");
    commentBox_->setBackgroundColor(ui::Color::clearColor());
    commentBox_->addSubview(picture(ui::Rect(0, 0, kBoxWidth, 10), "Traffic_contentCell_TopImage.png", "textTop"));

    auto middle =
        picture(ui::Rect(0, 10, kBoxWidth, middleHeight), "Traffic_contentCell_middelImage.png", "textMiddle");
    // The thumbnails inside take taps.
    middle->setUserInteractionEnabled(true);
    commentLabel_ = traffic_row::label(ui::Rect(10, 0, kTextWidth, textHeight), kTextFontSize,
                                       ui::Color::blackColor(), ui::TextAlignment::Left, "text");
    commentLabel_->setNumberOfLines(0);
    commentLabel_->setText(content);
    middle->addSubview(commentLabel_);
    // The index runs from 0 and becomes the tag, while the keys count from 1: i = 1 loads
    // img2_thumb at x 95.
    for (int i = 0; i < count; ++i) {
        auto thumb = tappableThumbnail(
            ui::Rect(kThumbnailStep * i + 10, textHeight + 10, kThumbnailSide, kThumbnailSide),
            text(base::format("img%d_thumb", i + 1)), i);
        middle->addSubview(thumb);
        thumbnails_.push_back(thumb);
    }
    commentBox_->addSubview(middle);
    const double middleBottom = middle->frame().maxY();
    commentBox_->addSubview(
        picture(ui::Rect(0, middleBottom, kBoxWidth, 5), "Traffic_contentCell_BottomImage.png", "textBottom"));
    // With a middle 125 high starting at 10, middleBottom is 135 and the box becomes 150 high.
    ui::Rect frame = commentBox_->frame();
    frame.size.height = middleBottom + kBoxBottomMargin;
    commentBox_->setFrame(frame);
    contentView()->addSubview(commentBox_);
}

void Traffic_Replay_Cell::bulidImageSingle() {
    auto box = traffic_row::SinglePictureBox::build(voiceView()->frame().maxY() + kCommentGap, text("img1_thumb"));
    singleIView_ = box.view;
    singleIView_->setUserInteractionEnabled(true);
    box.thumbnail->setUserInteractionEnabled(true);
    // The only picture shown is the first, so its tag is index 0 in sourceAddresses().
    box.thumbnail->setTag(0);
    box.thumbnail->addGestureRecognizer(
        ui::TapGestureRecognizer::create(sharedFromThis<Traffic_Replay_Cell>(), &Traffic_Replay_Cell::imageNewDidTouched));
    thumbnails_.push_back(box.thumbnail);
    contentView()->addSubview(singleIView_);
}

std::shared_ptr<ui::ImageView> Traffic_Replay_Cell::tappableThumbnail(const ui::Rect& frame,
                                                                      const std::string& address, long tag) {
    auto thumb = traffic_row::thumbnail(frame, address, base::format("thumbnail%d", static_cast<int>(tag)));
    thumb->setTag(tag);
    thumb->setUserInteractionEnabled(true);
    thumb->addGestureRecognizer(
        ui::TapGestureRecognizer::create(sharedFromThis<Traffic_Replay_Cell>(), &Traffic_Replay_Cell::imageNewDidTouched));
    return thumb;
}

// At most one of the two boxes exists after a fill, and either lies below the voice view, so they
// are asked first. A zero-height voice view counts as nothing: a comment with no voice, text or
// picture ends at 60.
double Traffic_Replay_Cell::contentBottom() const {
    if (commentBox_) return commentBox_->frame().maxY();
    if (singleIView_) return singleIView_->frame().maxY();
    if (voiceView() && voiceView()->frame().size.height > 0) return voiceView()->frame().maxY();
    return kHeaderBottom;
}

// Fills a throwaway cell and measures it, so the height follows the drawing code without a second
// set of sums. Each call costs a full fill, picture requests included, and for a bare comment
// gives 70.
double Traffic_Replay_Cell::rowHeight(const base::Dictionary& comment) {
    auto cell = create();
    cell->bulidCellInfor(comment);
    return cell->contentBottom() + kRowMargin;
}

// The first address is included even when empty, so the list is never empty. An empty second one
// ends the list, even if the third is set.
std::vector<std::string> Traffic_Replay_Cell::sourceAddresses() const {
    std::vector<std::string> sources = {text("img1_source")};
    if (text("img2_source").empty()) return sources;
    sources.push_back(text("img2_source"));
    if (!text("img3_source").empty()) sources.push_back(text("img3_source"));
    return sources;
}

void Traffic_Replay_Cell::imageNewDidTouched(ui::GestureRecognizer& tap) {
    auto tapped = tap.view();
    auto owner = delegate();
    if (!tapped || !owner) return;
    owner->displayCommentImageWS(sourceAddresses(), tapped->tag());
}

void Traffic_Replay_Cell::askToStart() {
    if (auto owner = delegate()) owner->startPlayTraffic(modelDic_, *this);
}

void Traffic_Replay_Cell::askToStop() {
    if (auto owner = delegate()) owner->stopPlayTraffic(modelDic_, *this);
}

void Traffic_Replay_Cell::jubaoButtonClick(ui::Button&) {
    if (auto owner = delegate()) owner->sendJubaoCommentWs(text("id"));
}
