/*
 * Builds the fixed parts of a reply row once, in didCreate, and fits them to a particular reply in
 * showReply. Horizontal positions come from the table width kept by the constructor, while the
 * text frame and the row height come from the row geometry passed in. didCreate has to run before
 * showReply, which uses the labels and the button without checking them.
 */
#include "app/disclose/comments/Disclose_CommentRowView.h"

#include "app/disclose/comments/Disclose_CommentSectionView.h"
#include "app/disclose/models/Disclose_CommentRecord.h"
#include "platform/ui/image/Image.h"
#include "platform/ui/views/Button.h"
#include "platform/ui/views/Label.h"

using disclose_comments::makeCommentLabel;

namespace {

// The height of 30 is provisional; showReply stretches both lines to the height of the row.
std::shared_ptr<ui::Label> makeEdgeLine(const char* name, double x) {
    auto line = ui::Label::create(ui::Rect(x, 0, 0.5, 30));
    line->setName(name);
    line->setBackgroundColor(ui::Color::rgb255(191, 195, 198));
    return line;
}

}  // namespace

std::shared_ptr<Disclose_CommentRowView> Disclose_CommentRowView::initWithFrame(const ui::Rect& frame,
                                                                                double tableWidth) {
    // The constructor is protected, so std::make_shared could not reach it; the new object goes
    // straight to adopt().
    return adopt(new Disclose_CommentRowView(frame, tableWidth));
}

void Disclose_CommentRowView::didCreate() {
    ui::View::didCreate();
    const double w = tableWidth_;
    setName("commentRow");
    nameLabel_ = makeCommentLabel("nameLabel", ui::Rect(10, 10, 150, 30), ui::Color::rgb255(88, 120, 201));
    addSubview(nameLabel_);
    // For a table 320 wide the label runs from 160 to 280, ending 10 points before the right edge
    // of the 290-point row.
    timeLabel_ = makeCommentLabel("timeLabel", ui::Rect(w - 160, 10, 120, 30), ui::Color::grey255(155));
    timeLabel_->setFont(ui::Font::systemFontOfSize(disclose_comments::kTextFontSize));
    timeLabel_->setTextAlignment(ui::TextAlignment::Right);
    addSubview(timeLabel_);
    contentLabel_ = makeCommentLabel("contentLabel", ui::Rect(10, 40, w - 40, 30), ui::Color::blackColor());
    contentLabel_->setFont(ui::Font::systemFontOfSize(disclose_comments::kTextFontSize));
    // Zero means no line limit, so a long reply wraps instead of being cut at one line.
    contentLabel_->setNumberOfLines(0);
    addSubview(contentLabel_);
    leftLabel_ = makeEdgeLine("leftLabel", 0);
    addSubview(leftLabel_);
    // For a table 320 wide this is 289.5, so the half-point line ends exactly at the row's right
    // edge, 290.
    rightLabel_ = makeEdgeLine("rightLabel", w - 30 - 0.5);
    addSubview(rightLabel_);

    jubaoBtn_ = ui::Button::buttonWithType(ui::ButtonType::Custom);
    jubaoBtn_->setName("jubaoBtn");
    jubaoBtn_->setFrame(ui::Rect(w - 80, 48, 44, 21));
    jubaoBtn_->setImage(ui::Image::imageNamed(Disclose_CommentSectionView::kReportImage), ui::ControlState::Normal);
    jubaoBtn_->setImage(ui::Image::imageNamed(Disclose_CommentSectionView::kReportImageOn),
                        ui::ControlState::Disabled);
    // The mark only shows; the row takes the tap.
    jubaoBtn_->setEnabled(false);
    addSubview(jubaoBtn_);
}

void Disclose_CommentRowView::showReply(const Disclose_CommentRecord& reply,
                                        const disclose_comments::RowGeometry& geometry) {
    nameLabel_->setText(reply.uname);
    timeLabel_->setText(reply.dateline);
    contentLabel_->setText(reply.message);
    contentLabel_->setFrame(geometry.content);
    setFrame(geometry.replyView);

    const double height = geometry.replyView.size.height;
    ui::Rect mark = jubaoBtn_->frame();
    // The mark hangs directly under the text: text starting at 40 and 36 high puts its top at 76.
    // Its x and size stay as didCreate set them.
    mark.origin.y = geometry.content.origin.y + geometry.content.size.height;
    jubaoBtn_->setFrame(mark);
    // The list copies the shared pointers, not the labels, so the frames set here are those of the
    // labels on screen.
    for (const auto& line : {leftLabel_, rightLabel_}) {
        ui::Rect edge = line->frame();
        edge.size.height = height;
        line->setFrame(edge);
    }
}
