#pragma once

// A top-level comment as a section header: the writer's name and the time
// on one line, the text under them, and a report button and a reply button
// whose tags are the section's index. Both buttons pass themselves on to
// the delegate, which is held weakly.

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

class Disclose_CommentSectionViewDelegate {
public:
    virtual ~Disclose_CommentSectionViewDelegate() = default;
    // The report button; its tag is the section index.
    virtual void jubaoBtnPressed(ui::Button& sender) = 0;
    // The reply button; its tag is the section index.
    virtual void replaceButtonPressed(ui::Button& sender) = 0;
};

class Disclose_CommentSectionView : public ui::View {
public:
    // Where the two buttons go once the text is measured: the detail's
    // narrow pair at the right edge, or the comments screen's, the report
    // button 60 points left of the reply button.
    enum class ButtonPlacement { Detail, CommentsScreen };

    static constexpr const char* kReplyImage = "Disclose_reply_Image.png";
    static constexpr const char* kReportImage = "Comment_jubao_image";
    static constexpr const char* kReportImageOn = "Comment_jubao_imageOn";
    static constexpr const char* kSeparatorImage = "Program_sepLine.png";

    // initWithFrame:addTag: the header for the section `section`.
    static std::shared_ptr<Disclose_CommentSectionView> initWithFrame(const ui::Rect& frame, long section);
    std::string className() const override { return "Disclose_CommentSectionView"; }

    // Shows the comment and lays the text and buttons out for it.
    void showComment(const Disclose_CommentRecord& comment, ButtonPlacement placement);

    void jubaoBtnPressed(ui::Button& sender);
    void buttonPressed(ui::Button& sender);

    std::shared_ptr<Disclose_CommentSectionViewDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<Disclose_CommentSectionViewDelegate> delegate) { delegate_ = std::move(delegate); }
    const std::shared_ptr<ui::Label>& nameLabel() const { return nameLabel_; }
    void setNameLabel(std::shared_ptr<ui::Label> value) { nameLabel_ = std::move(value); }
    const std::shared_ptr<ui::Label>& timeLabel() const { return timeLabel_; }
    void setTimeLabel(std::shared_ptr<ui::Label> value) { timeLabel_ = std::move(value); }
    const std::shared_ptr<ui::Label>& contentLabel() const { return contentLabel_; }
    void setContentLabel(std::shared_ptr<ui::Label> value) { contentLabel_ = std::move(value); }
    const std::shared_ptr<ui::Button>& commentButton() const { return commentButton_; }
    void setCommentButton(std::shared_ptr<ui::Button> value) { commentButton_ = std::move(value); }
    const std::shared_ptr<ui::Button>& jubaoBtn() const { return jubaoBtn_; }
    void setJubaoBtn(std::shared_ptr<ui::Button> value) { jubaoBtn_ = std::move(value); }
    // The line under a comment without replies; nothing otherwise.
    const std::shared_ptr<ui::View>& separator() const { return separator_; }

protected:
    Disclose_CommentSectionView(const ui::Rect& frame, long section) : ui::View(frame), section_(section) {}
    void didCreate() override;

private:
    long section_;
    std::weak_ptr<Disclose_CommentSectionViewDelegate> delegate_;
    std::shared_ptr<ui::Label> nameLabel_;
    std::shared_ptr<ui::Label> timeLabel_;
    std::shared_ptr<ui::Label> contentLabel_;
    std::shared_ptr<ui::Button> commentButton_;
    std::shared_ptr<ui::Button> jubaoBtn_;
    std::shared_ptr<ui::View> separator_;
};
