#pragma once

// The row of the road-report lists: the reporter's avatar with a badge by
// reporter kind, the name, the time, the topic mark, a voice bubble whose
// length grows with the recording's seconds, then a text bubble (with an
// optional thumbnail) or a single photo. It shows the playing state that
// the broadcast and the list's own play buttons drive, and an unread dot.
//
// The lists make a new cell for every row and size the row themselves;
// contentBottom() is where the filled row ends, separator included.

#include <memory>
#include <string>

#include "app/traffic/list/TrafficVoiceRow.h"
#include "app/traffic/models/TrafficReport.h"

namespace ui {
class Button;
class ImageView;
class Label;
class View;
}  // namespace ui

class VoiceListCustomCell;

// The list that owns the rows: told when a row's bubble starts or stops
// its report.
class VoiceListCustomCellDelegate {
public:
    virtual ~VoiceListCustomCellDelegate() = default;
    virtual void startPlayTraffic(const TrafficReport& report, VoiceListCustomCell& cell) = 0;
    virtual void stopPlayTraffic(const TrafficReport& report, VoiceListCustomCell& cell) = 0;
};

class VoiceListCustomCell : public TrafficVoiceRow {
public:
    static constexpr const char* kReuseIdentifier = "VoiceListCustomCell";
    // The bubble's and the text bubble's width.
    static constexpr double kBubbleWidth = traffic_row::VoiceBubble::kWidth;

    // The row with its avatar, badge, name, time, topic mark and separator;
    // the report's own views come with bulidCellInfor.
    static std::shared_ptr<VoiceListCustomCell> initWithStyle(ui::TableViewCellStyle style,
                                                              const std::string& reuseIdentifier);
    // init: the default style.
    static std::shared_ptr<VoiceListCustomCell> create(const std::string& reuseIdentifier = kReuseIdentifier);
    std::string className() const override { return "VoiceListCustomCell"; }

    // How far the bubble's middle grows for a recording of `seconds`.
    static double voiceGrowth(std::int64_t seconds);

    // Fills the row with the report (kept as the row's record).
    void bulidCellInfor(const TrafficReport& report);
    const TrafficReport& modelDic() const { return modelDic_; }

    std::shared_ptr<VoiceListCustomCellDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<VoiceListCustomCellDelegate> delegate) { delegate_ = std::move(delegate); }

    // The bottom of the separator once filled.
    double contentBottom() const;

    const std::shared_ptr<ui::ImageView>& markImage() const { return markImage_; }
    const std::shared_ptr<ui::ImageView>& headerImage() const { return headerImage_; }
    const std::shared_ptr<ui::Label>& nameLabel() const { return nameLabel_; }
    const std::shared_ptr<ui::Label>& timeLabel() const { return timeLabel_; }
    const std::shared_ptr<ui::ImageView>& lineImage() const { return lineImage_; }
    // The text bubble (the table cell's own contentView holds the whole row).
    const std::shared_ptr<ui::View>& textBubble() const { return textBubble_; }
    const std::shared_ptr<ui::View>& singleIView() const { return singleIView_; }
    const std::shared_ptr<ui::ImageView>& diffrentImage() const { return diffrentImage_; }

protected:
    VoiceListCustomCell(ui::TableViewCellStyle style, const std::string& reuseIdentifier);
    void didCreate() override;

private:
    void showReporter(const TrafficReport& report);
    void buildVoiceBubble(const TrafficReport& report);
    void buildTextBubble(const std::string& text, const std::string& thumbnail);
    void buildSinglePhoto(const std::string& thumbnail);
    void placeSeparator(double lastBottom);
    // The press: a start hides the unread dot first.
    void askToStart() override;
    void askToStop() override;

    std::shared_ptr<ui::ImageView> markImage_;
    std::shared_ptr<ui::ImageView> headerImage_;
    std::shared_ptr<ui::Label> nameLabel_;
    std::shared_ptr<ui::Label> timeLabel_;
    std::shared_ptr<ui::ImageView> lineImage_;
    std::shared_ptr<ui::View> textBubble_;
    std::shared_ptr<ui::View> singleIView_;
    TrafficReport modelDic_;
    std::shared_ptr<ui::ImageView> diffrentImage_;
    std::weak_ptr<VoiceListCustomCellDelegate> delegate_;
};
