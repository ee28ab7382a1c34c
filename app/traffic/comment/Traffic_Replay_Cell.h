#pragma once

// The row of one comment under a road report: the commenter's round
// avatar, name and time, a voice bubble whose middle grows with the
// recording (none when the comment has no voice), then the text box with up
// to three thumbnails, or the single-picture box when there is no text, and
// the abuse-report button. It draws and passes every action to its
// delegate.
//
// A row may be reused for another comment: filling clears what the last
// comment built first, so only the new comment shows.

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/traffic/list/TrafficVoiceRow.h"
#include "platform/base/Value.h"

namespace ui {
class Button;
class GestureRecognizer;
class ImageView;
class Label;
class View;
}  // namespace ui

class Traffic_Replay_Cell;

// The report detail screen: plays comments, opens the picture viewer and
// the abuse report.
class Traffic_Replay_CelllDelegate {
public:
    virtual ~Traffic_Replay_CelllDelegate() = default;
    virtual void startPlayTraffic(const base::Dictionary& comment, Traffic_Replay_Cell& cell) = 0;
    virtual void stopPlayTraffic(const base::Dictionary& comment, Traffic_Replay_Cell& cell) = 0;
    // The comment's full-size picture addresses and the tapped one's index.
    virtual void displayCommentImageWS(const std::vector<std::string>& sources, long index) = 0;
    virtual void sendJubaoCommentWs(const std::string& commentId) = 0;
};

class Traffic_Replay_Cell : public TrafficVoiceRow {
public:
    static constexpr const char* kReuseIdentifier = "Traffic_Replay_Cell";
    static constexpr double kBoxWidth = 249;
    static constexpr double kTextWidth = 230;
    static constexpr double kLeastTextHeight = 30;
    static constexpr double kThumbnailStep = 85;
    static constexpr double kThumbnailSide = 75;

    // The row with its avatar, name and time labels and its abuse-report
    // button; the comment's own views come with bulidCellInfor.
    static std::shared_ptr<Traffic_Replay_Cell> initWithStyle(ui::TableViewCellStyle style,
                                                              const std::string& reuseIdentifier);
    // The default style.
    static std::shared_ptr<Traffic_Replay_Cell> create(const std::string& reuseIdentifier = kReuseIdentifier);
    std::string className() const override { return "Traffic_Replay_Cell"; }

    // Fills the row with the comment, replacing what an earlier comment built.
    void bulidCellInfor(const base::Dictionary& comment);
    const base::Dictionary& modelDic() const { return modelDic_; }
    // Where the filled row's last box ends (the header line's bottom when
    // it has nothing below it).
    double contentBottom() const;
    // The height a row needs for the comment: what it draws and a margin.
    static double rowHeight(const base::Dictionary& comment);

    // Actions (the bubble's is the base's).
    void imageNewDidTouched(ui::GestureRecognizer& tap);
    void jubaoButtonClick(ui::Button& sender);

    std::shared_ptr<Traffic_Replay_CelllDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<Traffic_Replay_CelllDelegate> delegate) { delegate_ = std::move(delegate); }

    const std::shared_ptr<ui::ImageView>& headerImage() const { return headerImage_; }
    const std::shared_ptr<ui::Label>& nameLabel() const { return nameLabel_; }
    const std::shared_ptr<ui::Label>& timeLabel() const { return timeLabel_; }
    // The text box (the platform's cell already has a contentView).
    const std::shared_ptr<ui::View>& commentBox() const { return commentBox_; }
    const std::shared_ptr<ui::Label>& commentLabel() const { return commentLabel_; }
    const std::vector<std::shared_ptr<ui::ImageView>>& thumbnails() const { return thumbnails_; }
    const std::shared_ptr<ui::View>& singleIView() const { return singleIView_; }
    const std::shared_ptr<ui::Button>& jubaoBtn() const { return jubaoBtn_; }
    void setJubaoBtn(std::shared_ptr<ui::Button> value) { jubaoBtn_ = std::move(value); }

protected:
    Traffic_Replay_Cell(ui::TableViewCellStyle style, const std::string& reuseIdentifier);
    void didCreate() override;

private:
    std::string text(std::string_view key) const;
    void clearComment();
    void askToStart() override;
    void askToStop() override;
    // The voice bubble of a comment of `secondsText` seconds (more than 0).
    void buildVoiceView(const std::string& secondsText);
    void buildContentView(const std::string& content);
    void bulidImageSingle();
    std::shared_ptr<ui::ImageView> tappableThumbnail(const ui::Rect& frame, const std::string& address, long tag);
    std::vector<std::string> sourceAddresses() const;

    std::shared_ptr<ui::ImageView> headerImage_;
    std::shared_ptr<ui::Label> nameLabel_;
    std::shared_ptr<ui::Label> timeLabel_;
    std::shared_ptr<ui::View> commentBox_;
    std::shared_ptr<ui::Label> commentLabel_;
    std::vector<std::shared_ptr<ui::ImageView>> thumbnails_;
    base::Dictionary modelDic_;
    std::shared_ptr<ui::View> singleIView_;
    std::shared_ptr<ui::Button> jubaoBtn_;
    std::weak_ptr<Traffic_Replay_CelllDelegate> delegate_;
};
