#pragma once

// The views of the comment list: the header of one top-level comment
// (author, time, text, a reply and a report button carrying the section
// index as tag) and the bubble of one reply row; and a two-label preview of
// one comment, which its owner lays out.

#include <memory>
#include <string>
#include <utility>

#include "platform/ui/views/Button.h"
#include "platform/ui/views/Label.h"
#include "platform/ui/views/View.h"

class ToCommentSectionViewDelegate {
public:
    virtual ~ToCommentSectionViewDelegate() = default;
    virtual void jubaoBtnPressed(ui::Button& sender) = 0;
    virtual void replaceButtonPressed(ui::Button& sender) = 0;
};

// One top-level comment's header. The owner fills the labels and calls
// layoutForText; both buttons forward to the weakly held delegate.
class CommentSectionView : public ui::View {
public:
    // initWithFrame:addTag: — the labels and the two buttons tagged `tag`.
    static std::shared_ptr<CommentSectionView> initWithFrame(const ui::Rect& frame, long addTag);
    std::string className() const override { return "CommentSectionView"; }

    // Shows the comment and places the text and the buttons below it; a
    // header without replies ends with its separator line.
    void showComment(const std::string& author, const std::string& time, const std::string& text, bool hasReplies);

    void jubaoBtnPressed(ui::Button& sender);
    void buttonPressed(ui::Button& sender);

    // The setters only replace the stored pointer; the view shown stays in
    // the header until the caller removes it.
    const std::shared_ptr<ui::Label>& nameLabel() const { return nameLabel_; }
    void setNameLabel(std::shared_ptr<ui::Label> label) { nameLabel_ = std::move(label); }
    const std::shared_ptr<ui::Label>& timeLabel() const { return timeLabel_; }
    void setTimeLabel(std::shared_ptr<ui::Label> label) { timeLabel_ = std::move(label); }
    const std::shared_ptr<ui::Label>& contentLabel() const { return contentLabel_; }
    void setContentLabel(std::shared_ptr<ui::Label> label) { contentLabel_ = std::move(label); }
    const std::shared_ptr<ui::Button>& commentButton() const { return commentButton_; }
    void setCommentButton(std::shared_ptr<ui::Button> button) { commentButton_ = std::move(button); }
    const std::shared_ptr<ui::Button>& jubaoBtn() const { return jubaoBtn_; }
    void setJubaoBtn(std::shared_ptr<ui::Button> button) { jubaoBtn_ = std::move(button); }
    std::shared_ptr<ToCommentSectionViewDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<ToCommentSectionViewDelegate> delegate) { delegate_ = std::move(delegate); }

protected:
    using ui::View::View;

private:
    void build(long tag);

    std::shared_ptr<ui::Label> nameLabel_;
    std::shared_ptr<ui::Label> timeLabel_;
    std::shared_ptr<ui::Label> contentLabel_;
    std::shared_ptr<ui::Button> commentButton_;
    std::shared_ptr<ui::Button> jubaoBtn_;
    std::weak_ptr<ToCommentSectionViewDelegate> delegate_;
};

// One reply's bubble, 30 points narrower than the screen: author, time,
// text, two side lines and a report icon shown disabled (the whole row is
// the tap target).
class CommentRowView : public ui::View {
public:
    // initWithFrame: the labels, the side lines and the report icon.
    static std::shared_ptr<CommentRowView> initWithFrame(const ui::Rect& frame);
    std::string className() const override { return "CommentRowView"; }

    void showReply(const std::string& author, const std::string& time, const std::string& text);

    // The setters only replace the stored pointer, as in the header above.
    const std::shared_ptr<ui::Label>& nameLabel() const { return nameLabel_; }
    void setNameLabel(std::shared_ptr<ui::Label> label) { nameLabel_ = std::move(label); }
    const std::shared_ptr<ui::Label>& timeLabel() const { return timeLabel_; }
    void setTimeLabel(std::shared_ptr<ui::Label> label) { timeLabel_ = std::move(label); }
    const std::shared_ptr<ui::Label>& contentLabel() const { return contentLabel_; }
    void setContentLabel(std::shared_ptr<ui::Label> label) { contentLabel_ = std::move(label); }
    const std::shared_ptr<ui::Label>& leftLabel() const { return leftLabel_; }
    void setLeftLabel(std::shared_ptr<ui::Label> line) { leftLabel_ = std::move(line); }
    const std::shared_ptr<ui::Label>& rightLabel() const { return rightLabel_; }
    void setRightLabel(std::shared_ptr<ui::Label> line) { rightLabel_ = std::move(line); }
    const std::shared_ptr<ui::Button>& jubaoBtn() const { return jubaoBtn_; }
    void setJubaoBtn(std::shared_ptr<ui::Button> button) { jubaoBtn_ = std::move(button); }

protected:
    using ui::View::View;

private:
    void build();

    std::shared_ptr<ui::Label> nameLabel_;
    std::shared_ptr<ui::Label> timeLabel_;
    std::shared_ptr<ui::Label> contentLabel_;
    std::shared_ptr<ui::Label> leftLabel_;
    std::shared_ptr<ui::Label> rightLabel_;
    std::shared_ptr<ui::Button> jubaoBtn_;
};

// A comment in two labels: the author (bold 16 points, black, at most two
// lines) over the text (13 points, dark grey, as many lines as it needs),
// both on a clear background. The owner places the labels.
class CommentsPreview : public ui::View {
public:
    // initWithFrame: the two labels.
    static std::shared_ptr<CommentsPreview> initWithFrame(const ui::Rect& frame);
    std::string className() const override { return "CommentsPreview"; }

    const std::shared_ptr<ui::Label>& usernameLbl() const { return usernameLbl_; }
    const std::shared_ptr<ui::Label>& commentLbl() const { return commentLbl_; }

protected:
    using ui::View::View;

private:
    void build();

    std::shared_ptr<ui::Label> usernameLbl_;
    std::shared_ptr<ui::Label> commentLbl_;
};
