#pragma once

// A reply as a row of its comment's card: the writer's name and the time,
// the text under them, the card's left and right edge lines and a report
// mark that is always disabled, so a tap anywhere reaches the row.
// `tableWidth` is the width of the table the card sits in; the view itself
// is 30 points narrower.

#include <memory>
#include <string>
#include <utility>

#include "app/disclose/comments/DiscloseCommentLayout.h"
#include "platform/ui/views/View.h"

namespace ui {
class Button;
class Label;
}  // namespace ui
struct Disclose_CommentRecord;

class Disclose_CommentRowView : public ui::View {
public:
    // initWithFrame: the row view, laid out for the table's width.
    static std::shared_ptr<Disclose_CommentRowView> initWithFrame(const ui::Rect& frame, double tableWidth);
    std::string className() const override { return "Disclose_CommentRowView"; }

    // Shows the reply, laid out by its row geometry.
    void showReply(const Disclose_CommentRecord& reply, const disclose_comments::RowGeometry& geometry);

    const std::shared_ptr<ui::Label>& nameLabel() const { return nameLabel_; }
    void setNameLabel(std::shared_ptr<ui::Label> value) { nameLabel_ = std::move(value); }
    const std::shared_ptr<ui::Label>& timeLabel() const { return timeLabel_; }
    void setTimeLabel(std::shared_ptr<ui::Label> value) { timeLabel_ = std::move(value); }
    const std::shared_ptr<ui::Label>& contentLabel() const { return contentLabel_; }
    void setContentLabel(std::shared_ptr<ui::Label> value) { contentLabel_ = std::move(value); }
    // The card's left and right edge lines: half-point labels without text.
    const std::shared_ptr<ui::Label>& leftLabel() const { return leftLabel_; }
    void setLeftLabel(std::shared_ptr<ui::Label> value) { leftLabel_ = std::move(value); }
    const std::shared_ptr<ui::Label>& rightLabel() const { return rightLabel_; }
    void setRightLabel(std::shared_ptr<ui::Label> value) { rightLabel_ = std::move(value); }
    const std::shared_ptr<ui::Button>& jubaoBtn() const { return jubaoBtn_; }
    void setJubaoBtn(std::shared_ptr<ui::Button> value) { jubaoBtn_ = std::move(value); }

protected:
    Disclose_CommentRowView(const ui::Rect& frame, double tableWidth) : ui::View(frame), tableWidth_(tableWidth) {}
    void didCreate() override;

private:
    double tableWidth_;
    std::shared_ptr<ui::Label> nameLabel_;
    std::shared_ptr<ui::Label> timeLabel_;
    std::shared_ptr<ui::Label> contentLabel_;
    std::shared_ptr<ui::Label> leftLabel_;
    std::shared_ptr<ui::Label> rightLabel_;
    std::shared_ptr<ui::Button> jubaoBtn_;
};
