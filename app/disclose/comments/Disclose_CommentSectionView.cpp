/*
 * Builds a comment's header in two steps: didCreate makes the labels and buttons at provisional
 * frames, then showComment fills in the texts and moves everything to the measured geometry. Taps
 * travel from a button's action through the view's own handler to the delegate, which finds the
 * comment by the sender's tag. The view keeps only the section index, not the comment, so a header
 * describes the list as it was when showComment ran.
 */
#include "app/disclose/comments/Disclose_CommentSectionView.h"

#include "app/disclose/models/Disclose_CommentRecord.h"
#include "platform/base/Guard.h"
#include "platform/ui/image/Image.h"
#include "platform/ui/views/Button.h"
#include "platform/ui/views/ImageView.h"
#include "platform/ui/views/Label.h"

using disclose_comments::makeCommentLabel;

std::shared_ptr<Disclose_CommentSectionView> Disclose_CommentSectionView::initWithFrame(const ui::Rect& frame, long section) {
    return adopt(new Disclose_CommentSectionView(frame, section));
}

void Disclose_CommentSectionView::didCreate() {
    ui::View::didCreate();
    // Needs a shared pointer to own the view already, so this cannot move into the constructor.
    // The view owns its buttons, and an action holding the view strongly would close a cycle and
    // keep both alive.
    const std::weak_ptr<Disclose_CommentSectionView> weak = sharedFromThis<Disclose_CommentSectionView>();
    const double width = bounds().size.width;
    setName("commentSection");
    // The buttons get the same number below, as the delegate receives only the button and not this
    // view.
    setTag(section_);

    nameLabel_ = makeCommentLabel("nameLabel", ui::Rect(10, 5, 180, 30), ui::Color::rgb255(77, 188, 230));
    addSubview(nameLabel_);
    timeLabel_ = makeCommentLabel("timeLabel", ui::Rect(width - 160, 5, 150, 30), ui::Color::grey255(155));
    timeLabel_->setFont(ui::Font::systemFontOfSize(disclose_comments::kTextFontSize));
    timeLabel_->setTextAlignment(ui::TextAlignment::Right);
    addSubview(timeLabel_);
    // A placeholder frame; showComment replaces it once the text is known.
    contentLabel_ = makeCommentLabel("contentLabel", ui::Rect(10, 35, 240, 30), ui::Color::blackColor());
    contentLabel_->setFont(ui::Font::systemFontOfSize(disclose_comments::kTextFontSize));
    contentLabel_->setNumberOfLines(0);
    addSubview(contentLabel_);

    jubaoBtn_ = ui::Button::buttonWithType(ui::ButtonType::Custom);
    jubaoBtn_->setName("jubaoBtn");
    jubaoBtn_->setFrame(ui::Rect(200, 48, 44, 21));
    jubaoBtn_->setImage(ui::Image::imageNamed(kReportImage), ui::ControlState::Normal);
    jubaoBtn_->setImage(ui::Image::imageNamed(kReportImageOn), ui::ControlState::Highlighted);
    jubaoBtn_->setTag(section_);
    jubaoBtn_->addAction("jubaoBtnPressed",
                         base::guard(weak, [](Disclose_CommentSectionView& self, ui::Control& sender, const ui::Event*) {
                             // The cast holds because this action is added to a ui::Button and to
                             // no other control.
                             self.jubaoBtnPressed(static_cast<ui::Button&>(sender));
                         }),
                         ui::ControlEvent::TouchUpInside);
    addSubview(jubaoBtn_);

    commentButton_ = ui::Button::buttonWithType(ui::ButtonType::Custom);
    commentButton_->setName("commentButton");
    commentButton_->setFrame(ui::Rect(width - 60, 48, 45, 23));
    commentButton_->setImage(ui::Image::imageNamed(kReplyImage), ui::ControlState::Normal);
    commentButton_->setTag(section_);
    commentButton_->addAction("buttonPressed",
                              base::guard(weak, [](Disclose_CommentSectionView& self, ui::Control& sender,
                                                   const ui::Event*) { self.buttonPressed(static_cast<ui::Button&>(sender)); }),
                              ui::ControlEvent::TouchUpInside);
    addSubview(commentButton_);
}

void Disclose_CommentSectionView::showComment(const Disclose_CommentRecord& comment, ButtonPlacement placement) {
    const double width = bounds().size.width;
    nameLabel_->setText(comment.uname);
    timeLabel_->setText(comment.dateline);
    contentLabel_->setText(comment.message);

    // Must be measured with the same inputs as DiscloseCommentTable::headerHeight(), or the
    // buttons could land outside the height the table reserves.
    const auto g = disclose_comments::headerGeometry(comment.message, !comment.child.empty(), width);
    ui::Rect content = g.content;
    // The detail leaves ten points more before its buttons' column; the
    // text is still measured at the full width, as the header's height is.
    if (placement == ButtonPlacement::Detail) content.size.width = width - 90;
    contentLabel_->setFrame(content);
    if (placement == ButtonPlacement::Detail) {
        // At a width of 320 the reply button spans 275 to 310 and the report button 225 to 269,
        // leaving 6 points between them.
        commentButton_->setFrame(ui::Rect(width - 45, g.buttonsY, 35, 21));
        jubaoBtn_->setFrame(ui::Rect(width - 95, g.buttonsY, 44, 21));
    } else {
        // Only y changes here, so the x and size from didCreate still count. At a width of 320 the
        // reply button stays at 260 to 305, and the report button goes to 200 to 244.
        ui::Rect reply = commentButton_->frame();
        reply.origin.y = g.buttonsY;
        commentButton_->setFrame(reply);
        jubaoBtn_->setFrame(ui::Rect(reply.origin.x - 60, g.buttonsY, 44, 21));
    }
    // Made here and not in didCreate, because whether the line is needed depends on the comment.
    // The table calls showComment once on each header it creates, so each of those gets at most
    // one line.
    if (g.separator) {
        auto line = ui::ImageView::create(*g.separator);
        line->setName("separator");
        line->setImage(ui::Image::imageNamed(kSeparatorImage));
        addSubview(line);
        separator_ = line;
    }
}

void Disclose_CommentSectionView::jubaoBtnPressed(ui::Button& sender) {
    // Locking keeps the delegate alive for the length of the call; once it has gone, the tap does
    // nothing.
    if (auto delegate = delegate_.lock()) delegate->jubaoBtnPressed(sender);
}

void Disclose_CommentSectionView::buttonPressed(ui::Button& sender) {
    if (auto delegate = delegate_.lock()) delegate->replaceButtonPressed(sender);
}
