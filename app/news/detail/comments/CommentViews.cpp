/*
 * Builds the header, the reply bubble and the preview of the comment list out of labels and
 * buttons. Each initWithFrame makes the object first and then runs build, which creates the
 * subviews at their starting frames. showComment and showReply fill in the texts, measure the body
 * text and move what lies below it; they leave the view's own frame alone, so the caller must have
 * made it tall enough. The header's buttons carry the section index as tag and pass touches to a
 * weakly held delegate, while the bubble's button takes no touches.
 */
#include "app/news/detail/comments/CommentViews.h"

#include <algorithm>

#include "app/news/detail/comments/CommentRecords.h"
#include "platform/ui/image/Image.h"
#include "platform/ui/views/ImageView.h"

namespace {

// The body text starts below the name and time labels, which end at 28 (8 plus 20).
constexpr double kTextTop = 35;
constexpr double kTextLeft = 10;
// Top of the buttons for a text of minimum height; showComment adds whatever the text has beyond
// that.
constexpr double kButtonsTop = 48;
constexpr double kReplyTextTop = 42;
constexpr double kReplyTextLeft = 5;  // 20 from the row's edge: the bubble starts 15 in

std::shared_ptr<ui::Label> commentLabel(const char* name, const ui::Rect& frame, const ui::Font& font,
                                        const ui::Color& colour) {
    auto label = ui::Label::create(frame);
    label->setName(name);
    label->setFont(font);
    label->setTextColor(colour);
    return label;
}

std::shared_ptr<ui::Button> imageButton(const char* name, const ui::Rect& frame, const char* image,
                                        const char* pressed) {
    auto button = ui::Button::create(frame);
    button->setName(name);
    button->setImage(ui::Image::imageNamed(image), ui::ControlState::Normal);
    button->setImage(ui::Image::imageNamed(pressed), ui::ControlState::Highlighted);
    return button;
}

ui::Color authorBlue() { return ui::Color::rgb255(77, 188, 230); }
ui::Color timeGrey() { return ui::Color::grey255(155); }

}  // namespace

// ---- CommentSectionView ----

std::shared_ptr<CommentSectionView> CommentSectionView::initWithFrame(const ui::Rect& frame, long tag) {
    // build runs after adopt because sharedFromThis inside it needs a shared_ptr that already owns
    // the view, which a constructor cannot offer.
    auto view = adopt(new CommentSectionView(frame));
    view->build(tag);
    return view;
}

void CommentSectionView::build(long tag) {
    const double width = frame().size.width;
    setBackgroundColor(ui::Color::grey255(248));
    nameLabel_ = commentLabel("nameLabel", ui::Rect(kTextLeft, 8, width / 2, 20), ui::Font::boldSystemFontOfSize(15),
                              authorBlue());
    // The right-aligned time ends 10 points from the edge: at a width of 320 it spans 160 to 310.
    timeLabel_ = commentLabel("timeLabel", ui::Rect(width / 2, 8, width / 2 - kTextLeft, 20),
                              ui::Font::systemFontOfSize(comments::kTextFontSize), timeGrey());
    timeLabel_->setTextAlignment(ui::TextAlignment::Right);
    // showComment repeats this width, 80 less than the header's, for measuring and for the frame.
    // They must agree, or the text wraps differently from the height computed for it.
    contentLabel_ = commentLabel("contentLabel", ui::Rect(kTextLeft, kTextTop, width - 80, comments::kMinimumTextHeight),
                                 ui::Font::systemFontOfSize(comments::kTextFontSize), ui::Color::blackColor());
    contentLabel_->setNumberOfLines(0);
    commentButton_ = imageButton("reply", ui::Rect(width - 60, kButtonsTop, 45, 21), "Comment_replaceButton_Image.png",
                                 "Comment_replaceButton_ImageON.png");
    jubaoBtn_ = imageButton("report", ui::Rect(width - 120, kButtonsTop, 44, 21), "Comment_jubao_image",
                            "Comment_jubao_imageOn");
    // The tag is what tells the delegate which comment was touched, since the forwarded call hands
    // over just the button.
    commentButton_->setTag(tag);
    jubaoBtn_->setTag(tag);
    auto self = sharedFromThis<CommentSectionView>();
    commentButton_->addTarget(self, &CommentSectionView::buttonPressed, ui::ControlEvent::TouchUpInside);
    jubaoBtn_->addTarget(self, &CommentSectionView::jubaoBtnPressed, ui::ControlEvent::TouchUpInside);
    // The element type is spelled out because a braced list mixing labels and buttons has no
    // single type to deduce.
    for (const auto& view : std::initializer_list<std::shared_ptr<ui::View>>{nameLabel_, timeLabel_, contentLabel_,
                                                                            commentButton_, jubaoBtn_}) {
        addSubview(view);
    }
}

void CommentSectionView::showComment(const std::string& author, const std::string& time, const std::string& text,
                                     bool hasReplies) {
    nameLabel_->setText(author);
    timeLabel_->setText(time);
    contentLabel_->setText(text);
    const double width = frame().size.width;
    // Short or empty text still gets the minimum height, so the shift below cannot be negative. A
    // text 40 points taller than the minimum moves both buttons from 48 to 88.
    const double textHeight = std::max(comments::kMinimumTextHeight, comments::textHeight(text, width - 80));
    contentLabel_->setFrame(ui::Rect(kTextLeft, kTextTop, width - 80, textHeight));
    const double shift = textHeight - comments::kMinimumTextHeight;
    commentButton_->setFrame(ui::Rect(width - 60, kButtonsTop + shift, 45, 21));
    // At a width of 320 this button spans 200 to 244, under the text's 10 to 250, so it has to
    // move down with the text.
    jubaoBtn_->setFrame(ui::Rect(width - 120, kButtonsTop + shift, 44, 21));
    if (!hasReplies) {
        // With replies the line is left out, because the cell of the last reply draws it. Each
        // call without replies adds another line view, so a header is filled once.
        auto line = ui::ImageView::create(ui::Rect(0, textHeight + 49, width, 1));
        line->setName("separator");
        line->setImage(ui::Image::imageNamed("Public-segmentationLine.png"));
        addSubview(line);
    }
}

void CommentSectionView::jubaoBtnPressed(ui::Button& sender) {
    // The locked pointer keeps the delegate alive during the call; once the delegate is gone, a
    // touch does nothing.
    if (auto target = delegate()) target->jubaoBtnPressed(sender);
}

void CommentSectionView::buttonPressed(ui::Button& sender) {
    if (auto target = delegate()) target->replaceButtonPressed(sender);
}

// ---- CommentRowView ----

std::shared_ptr<CommentRowView> CommentRowView::initWithFrame(const ui::Rect& frame) {
    auto view = adopt(new CommentRowView(frame));
    view->build();
    return view;
}

void CommentRowView::build() {
    // This is the bubble's width, not the screen's: on a 320-point screen it is 290, which leaves
    // 270 for the text.
    const double width = frame().size.width;
    const double height = frame().size.height;
    setBackgroundColor(ui::Color::rgb255(244, 245, 249));
    nameLabel_ = commentLabel("nameLabel", ui::Rect(kReplyTextLeft, 10, width / 2, 20),
                              ui::Font::boldSystemFontOfSize(15), authorBlue());
    timeLabel_ = commentLabel("timeLabel", ui::Rect(width / 2, 10, width / 2 - kReplyTextLeft * 2, 20),
                              ui::Font::systemFontOfSize(comments::kTextFontSize), timeGrey());
    timeLabel_->setTextAlignment(ui::TextAlignment::Right);
    contentLabel_ = commentLabel("contentLabel", ui::Rect(kReplyTextLeft, kReplyTextTop, width - 20, 30),
                                 ui::Font::systemFontOfSize(comments::kTextFontSize), ui::Color::blackColor());
    contentLabel_->setNumberOfLines(0);
    leftLabel_ = ui::Label::create(ui::Rect(0, 0, 0.5, height));
    rightLabel_ = ui::Label::create(ui::Rect(width - 0.5, 0, 0.5, height));
    for (const auto& side : {leftLabel_, rightLabel_}) {
        side->setBackgroundColor(ui::Color::grey255(210));
        // Lets the side lines follow a later change of the bubble's height instead of keeping the
        // height they were created with.
        side->setAutoresizingMask(ui::AutoresizingMask::FlexibleHeight);
    }
    // Shown disabled, below the text at the right: the whole row is the tap
    // target, so the icon takes no touch of its own.
    jubaoBtn_ = imageButton("report", ui::Rect(width - 54, kReplyTextTop + comments::kMinimumTextHeight + 1, 44, 21),
                            "Comment_jubao_image", "Comment_jubao_imageOn");
    jubaoBtn_->setEnabled(false);
    jubaoBtn_->setUserInteractionEnabled(false);
    for (const auto& view : std::initializer_list<std::shared_ptr<ui::View>>{nameLabel_, timeLabel_, contentLabel_,
                                                                            leftLabel_, rightLabel_, jubaoBtn_}) {
        addSubview(view);
    }
}

void CommentRowView::showReply(const std::string& author, const std::string& time, const std::string& text) {
    nameLabel_->setText(author);
    timeLabel_->setText(time);
    contentLabel_->setText(text);
    const double width = frame().size.width;
    // Measured at the label's own width. The bubble must hold 42 points above the text, the text,
    // a 1-point gap and the 21-point button.
    const double textHeight = std::max(comments::kMinimumTextHeight, comments::textHeight(text, width - 20));
    contentLabel_->setFrame(ui::Rect(kReplyTextLeft, kReplyTextTop, width - 20, textHeight));
    jubaoBtn_->setFrame(ui::Rect(width - 54, kReplyTextTop + textHeight + 1, 44, 21));
}

std::shared_ptr<CommentsPreview> CommentsPreview::initWithFrame(const ui::Rect& frame) {
    auto view = adopt(new CommentsPreview(frame));
    view->build();
    return view;
}

void CommentsPreview::build() {
    // Both labels start with empty frames, so nothing is visible until the owner sizes them
    // through the accessors.
    usernameLbl_ = commentLabel("usernameLbl", ui::Rect(), ui::Font::boldSystemFontOfSize(16), ui::Color::blackColor());
    usernameLbl_->setNumberOfLines(2);
    usernameLbl_->setBackgroundColor(ui::Color::clearColor());
    addSubview(usernameLbl_);
    commentLbl_ = commentLabel("commentLbl", ui::Rect(), ui::Font::systemFontOfSize(13), ui::Color::darkGrayColor());
    commentLbl_->setNumberOfLines(0);
    commentLbl_->setBackgroundColor(ui::Color::clearColor());
    addSubview(commentLbl_);
}
