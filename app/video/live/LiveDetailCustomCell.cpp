/*
 * Lays out and colours one programme row of the guide. Creation builds two labels, a button and a
 * separator once; each later call with an entry stores it, works out its timing against the clock
 * and restyles those same views. Selection changes come afterwards, from the screen or from the
 * play-complete notice, and recolour the text from the stored entry. The entry therefore has to be
 * shown before a selection change can tell an ended programme from one still to finish.
 */
#include "app/video/live/LiveDetailCustomCell.h"

#include <utility>

#include "app/kit/frame/FrameMetrics.h"
#include "app/network/NullSafe.h"
#include "platform/base/Text.h"
#include "platform/foundation/DateFormatter.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/runloop/Clock.h"
#include "platform/ui/image/Image.h"
#include "platform/ui/text/Font.h"
#include "platform/ui/views/Button.h"
#include "platform/ui/views/Label.h"

namespace {

const ui::Color kOnAirBlue = ui::Color::rgb255(92, 190, 233);
const ui::Color kGuideGrey = ui::Color::rgb255(128, 128, 128);

}  // namespace

LiveDetailCustomCell::LiveDetailCustomCell(ui::TableViewCellStyle style, std::string reuseIdentifier)
    : ui::TableViewCell(style, std::move(reuseIdentifier)) {}

LiveDetailCustomCell::~LiveDetailCustomCell() = default;

std::shared_ptr<LiveDetailCustomCell> LiveDetailCustomCell::initWithStyle(ui::TableViewCellStyle style,
                                                                          std::string reuseIdentifier) {
    return adopt(new LiveDetailCustomCell(style, std::move(reuseIdentifier)));
}

std::shared_ptr<LiveDetailCustomCell> LiveDetailCustomCell::create() {
    return initWithStyle(ui::TableViewCellStyle::Default, {});
}

// Gives nullopt for text the formatter cannot read, an absent time included, and both callers
// treat that as "not ended". The formatter is static, so it is built on the first call and shared
// by all rows.
std::optional<double> LiveDetailCustomCell::parseGuideTime(const std::string& text) {
    static const fnd::DateFormatter formatter("yyyy-MM-dd HH:mm:ss");
    const auto date = formatter.dateFromString(text);
    if (!date) return std::nullopt;
    return date->timeIntervalSince1970();
}

LiveDetailCustomCell::Timing LiveDetailCustomCell::timingOf(const base::Dictionary& entry, double now) {
    const auto start = parseGuideTime(stringObjectForKey(entry, "start_time"));
    const auto end = parseGuideTime(stringObjectForKey(entry, "end_time"));
    if (!start || !end) return Timing::Upcoming;
    // The start belongs to the programme and the end does not. For 20:00:00 to 21:00:00, a clock
    // at 20:00:00 is on air and one at 21:00:01 is past.
    if (*start <= now && now < *end) return Timing::OnAir;
    if (now > *end) return Timing::Past;
    return Timing::Upcoming;
}

// Registration below needs sharedFromThis, which works only once a shared_ptr owns the cell, so
// this set-up cannot move into the constructor.
void LiveDetailCustomCell::didCreate() {
    ui::TableViewCell::didCreate();
    setSelectionStyle(ui::CellSelectionStyle::None);
    setAccessoryType(ui::CellAccessoryType::None);
    const double width = kit::screenWidth();
    const auto& content = contentView();
    timeLabel_ = ui::Label::create(ui::Rect(10, 4, 70, 40));
    timeLabel_->setName("time");
    // The title ends where the on-air button starts: on a 320-point screen it covers 80 to 220 and
    // the button 220 to 310.
    titleLabel_ = ui::Label::create(ui::Rect(80, 4, width - 180, 40));
    titleLabel_->setName("title");
    for (const auto& label : {timeLabel_, titleLabel_}) {
        label->setFont(ui::Font::systemFontOfSize(15));
        label->setTextColor(ui::Color::blackColor());
        label->setBackgroundColor(ui::Color::clearColor());
        content->addSubview(label);
    }
    playButton_ = ui::Button::create();
    playButton_->setName("play");
    playButton_->setUserInteractionEnabled(false);  // the guide table takes the row taps
    showOnAirButton();
    content->addSubview(playButton_);
    // The line ends at 47.5 + 0.5 = 48, the height the guide table gives a row, so changing one
    // means changing the other.
    lineLabel_ = ui::Label::create(ui::Rect(6, 47.5, width - 12, 0.5));
    lineLabel_->setBackgroundColor(kGuideGrey);
    content->addSubview(lineLabel_);
    // The handler captures a weak pointer, so being registered does not keep the cell alive, and a
    // notice after the cell is gone does nothing.
    std::weak_ptr<LiveDetailCustomCell> weak = sharedFromThis<LiveDetailCustomCell>();
    fnd::NotificationCenter::defaultCenter().addObserver(
        std::weak_ptr<void>(weak.lock()),
        [weak](const fnd::Notification&) {
            if (auto cell = weak.lock()) cell->stopNotification();
        },
        kRadioCompleteNotification);
}

// Every cell registers for the notice when it is made, so this also runs in rows that were not
// playing.
void LiveDetailCustomCell::stopNotification() { changePlayButtonSelect(false); }

// The play button of a programme on air, which is also how a new cell's
// button starts out.
void LiveDetailCustomCell::showOnAirButton() {
    playButton_->setFrame(ui::Rect(kit::screenWidth() - 100, 9, 90, 30));
    playButton_->setBackgroundColor(kOnAirBlue);
    playButton_->setTitle(std::string(kOnAirTitle), ui::ControlState::Normal);
    playButton_->setTitle(std::string(kOnAirSelectedTitle), ui::ControlState::Selected);
    playButton_->titleLabel()->setFont(ui::Font::systemFontOfSize(15));
    playButton_->setTitleColor(ui::Color::whiteColor(), ui::ControlState::Normal);
}

void LiveDetailCustomCell::bulidCellContentWsModel(const base::Dictionary& entry, long,
                                                   const std::optional<std::string>&) {
    const double now = rt::now().timeIntervalSince1970();
    // Kept because changePlayButtonSelect reads the end time again later, when the programme may
    // have finished since the row was drawn.
    dicT_ = entry;
    const std::string start = stringObjectForKey(entry, "start_time");
    // The "HH:mm" of "yyyy-MM-dd HH:mm:ss": 5 characters (not bytes) from 11.
    timeLabel_->setText(base::text::utf16Length(start) >= 16 ? base::text::substring(start, base::Range{11, 5})
                                                             : std::string());
    titleLabel_->setText(stringObjectForKey(entry, "name"));
    timing_ = timingOf(entry, now);
    const double width = kit::screenWidth();
    if (timing_ == Timing::OnAir) {
        titleLabel_->setFrame(ui::Rect(80, 4, width - 180, 40));
        playButton_->setHidden(false);
        // A cell that showed a past programme still carries its pictures; they are cleared so that
        // the button shows its titles.
        playButton_->setImage(nullptr, ui::ControlState::Normal);
        playButton_->setImage(nullptr, ui::ControlState::Selected);
        showOnAirButton();
        timeLabel_->setTextColor(kOnAirBlue);
        titleLabel_->setTextColor(kOnAirBlue);
        lineLabel_->setBackgroundColor(kOnAirBlue);
        return;
    }
    // The button keeps the titles it was made with: beside a picture that
    // fills its 24 points they take no room.
    titleLabel_->setFrame(ui::Rect(80, 4, width - 120, 40));
    // Removes the blue left by showOnAirButton, which every new cell starts with, so that only the
    // picture is seen.
    playButton_->setBackgroundColor(ui::Color::clearColor());
    lineLabel_->setBackgroundColor(kGuideGrey);
    if (timing_ == Timing::Past) {
        playButton_->setHidden(false);
        // The wider title stops where this picture starts: on a 320-point screen the title covers
        // 80 to 280 and the picture 280 to 304.
        playButton_->setFrame(ui::Rect(width - 40, 12, 24, 24));
        playButton_->setImage(ui::Image::imageNamed("Live_VideoMark_Image_2"), ui::ControlState::Normal);
        playButton_->setImage(ui::Image::imageNamed("Live_VideoMark_Image_2"), ui::ControlState::Disabled);
        playButton_->setImage(ui::Image::imageNamed("Live_AudioStop_Image"), ui::ControlState::Selected);
        timeLabel_->setTextColor(ui::Color::blackColor());
        titleLabel_->setTextColor(ui::Color::blackColor());
        return;
    }
    playButton_->setHidden(true);
    timeLabel_->setTextColor(kGuideGrey);
    titleLabel_->setTextColor(kGuideGrey);
}

// Changes colours and the button state only; timing_, frames and pictures stay as the last shown
// entry left them. A row deselected at 20:30 reads grey if its programme ends at 21:00 and black
// if it ended at 20:00; an end time that does not parse also gives grey.
void LiveDetailCustomCell::changePlayButtonSelect(bool selected) {
    playButton_->setSelected(selected);
    // Unselected, a programme whose end has passed by now reads black.
    const auto end = parseGuideTime(stringObjectForKey(dicT_, "end_time"));
    const bool ended = end && rt::now().timeIntervalSince1970() > *end;
    const ui::Color colour = selected ? kOnAirBlue : ended ? ui::Color::blackColor() : kGuideGrey;
    timeLabel_->setTextColor(colour);
    titleLabel_->setTextColor(colour);
}
