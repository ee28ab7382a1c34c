#pragma once

// A row of a live channel's programme guide: the start time ("HH:mm"), the
// programme name and a play button whose look says whether the programme
// is on air ("直播中"), past (it can be played time-shifted) or upcoming
// (hidden).

#include <memory>
#include <string>
#include <utility>

#include "platform/base/Value.h"
#include "platform/ui/table/TableViewCell.h"

namespace ui {
class Button;
class Label;
}  // namespace ui

class LiveDetailCustomCell : public ui::TableViewCell {
public:
    static constexpr const char* kIdentifier = "LiveDetailCustomCell";
    static constexpr const char* kRadioCompleteNotification = "live_Radio_PlayComplete";
    static constexpr const char* kOnAirTitle = "直播中";
    static constexpr const char* kOnAirSelectedTitle = "暂停播放";

    enum class Timing { Past, OnAir, Upcoming };

    // initWithStyle:reuseIdentifier:.
    static std::shared_ptr<LiveDetailCustomCell> initWithStyle(ui::TableViewCellStyle style,
                                                               std::string reuseIdentifier);
    // Plain init: the default style with no reuse identifier, so the table
    // never hands the cell to another row.
    static std::shared_ptr<LiveDetailCustomCell> create();
    ~LiveDetailCustomCell() override;
    std::string className() const override { return "LiveDetailCustomCell"; }

    // When a guide entry is, against `now` (Unix seconds); an entry whose
    // times do not parse counts as upcoming.
    static Timing timingOf(const base::Dictionary& entry, double now);
    // A guide time ("yyyy-MM-dd HH:mm:ss", the device's zone) as Unix seconds.
    static std::optional<double> parseGuideTime(const std::string& text);

    // Shows the entry against the current time; the row and the game id are
    // not used.
    void bulidCellContentWsModel(const base::Dictionary& entry, long row,
                                 const std::optional<std::string>& currentGameID = std::nullopt);
    void changePlayButtonSelect(bool selected);
    // The observer of kRadioCompleteNotification: shows the row stopped.
    void stopNotification();

    const std::shared_ptr<ui::Label>& timeLabel() const { return timeLabel_; }
    const std::shared_ptr<ui::Label>& titleLabel() const { return titleLabel_; }
    // Replaces the stored pointer only; the label shown stays in the row.
    void setTitleLabel(std::shared_ptr<ui::Label> label) { titleLabel_ = std::move(label); }
    const std::shared_ptr<ui::Button>& playButton() const { return playButton_; }
    // The 0.5-point separator line at the row's bottom.
    const std::shared_ptr<ui::Label>& lineLabel() const { return lineLabel_; }
    const base::Dictionary& dicT() const { return dicT_; }
    // Stores the entry without showing it (bulidCellContentWsModel shows one).
    void setDicT(base::Dictionary entry) { dicT_ = std::move(entry); }
    Timing timing() const { return timing_; }

protected:
    LiveDetailCustomCell(ui::TableViewCellStyle style, std::string reuseIdentifier);
    void didCreate() override;

private:
    void showOnAirButton();

    std::shared_ptr<ui::Label> timeLabel_;
    std::shared_ptr<ui::Label> titleLabel_;
    std::shared_ptr<ui::Label> lineLabel_;
    std::shared_ptr<ui::Button> playButton_;
    base::Dictionary dicT_;
    Timing timing_ = Timing::Upcoming;
};
