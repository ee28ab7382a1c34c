#pragma once

// The card of one poll, a page of the vote screen: the poll's picture with
// its summary over a dark strip, the question, the state text, the date and
// a button whose title follows the poll's state. The button asks the screen
// to open the poll panel. Built in code (the card's interface file); its
// picture shows the default picture until the poll's own arrives.

#include <memory>
#include <string>

#include "platform/base/Value.h"
#include "platform/ui/views/View.h"

namespace ui {
class Button;
class Label;
}  // namespace ui
class RBImageView;

class showViewBtnDelegate {
public:
    virtual ~showViewBtnDelegate() = default;
    virtual void showVoteidView() = 0;
};

class VoteidShowView : public ui::View {
public:
    // The title the card's interface file gives its button: too short to act.
    static constexpr const char* kInterfaceButtonTitle = "投票";
    static constexpr const char* kVoteTitle = "请您投票";
    static constexpr const char* kResultsTitle = "查看结果";
    static constexpr const char* kVotedText = "感谢您投票";
    // The card's interface files: the second serves a 568-point-high screen.
    static constexpr const char* kInterfaceFile = "VoteidShowView";
    static constexpr const char* kTallInterfaceFile = "VoteidShowNextView";

    static std::shared_ptr<VoteidShowView> create(const ui::Rect& frame);
    std::string className() const override { return "VoteidShowView"; }

    std::shared_ptr<::showViewBtnDelegate> showViewBtnDelegate() const { return showViewBtnDelegate_.lock(); }
    void setShowViewBtnDelegate(std::weak_ptr<::showViewBtnDelegate> delegate) { showViewBtnDelegate_ = std::move(delegate); }
    // Fills the card from a poll record; an absent record empties the texts,
    // puts the default picture back and keeps the button's title.
    void setVoteidDic(const base::Value* record);
    // After a counted vote: the button reads "查看结果" and the state text
    // "感谢您投票".
    void markVoted();
    void onClickSend();
    // The card is filled by setVoteidDic alone: these take part in the
    // card's interface and change nothing.
    void setView() {}
    void setVoteid(const std::string&) {}
    void getData() {}

    const std::shared_ptr<ui::Button>& showViewBtn() const { return showViewBtn_; }
    const std::shared_ptr<ui::Label>& resultLable() const { return resultLable_; }
    const std::shared_ptr<ui::Label>& questionLable() const { return questionLable_; }
    const std::shared_ptr<ui::View>& decBackImage() const { return decBackImage_; }
    const std::shared_ptr<ui::Label>& decLable() const { return decLable_; }
    const std::shared_ptr<ui::Label>& dateLable() const { return dateLable_; }
    const std::shared_ptr<RBImageView>& imageView() const { return imageView_; }

protected:
    using ui::View::View;
    void didCreate() override;

private:
    std::weak_ptr<::showViewBtnDelegate> showViewBtnDelegate_;
    std::shared_ptr<RBImageView> imageView_;
    std::shared_ptr<ui::View> decBackImage_;
    std::shared_ptr<ui::Label> decLable_;
    std::shared_ptr<ui::Label> questionLable_;
    std::shared_ptr<ui::Label> resultLable_;
    std::shared_ptr<ui::Label> dateLable_;
    std::shared_ptr<ui::Button> showViewBtn_;
};
