#pragma once

// The base of the rows that carry a voice bubble (the report row and the
// comment row): the bubble's views, the playing display the players'
// callbacks drive, the unread dot, and the bubble's press, which asks the
// row's owner to start or stop and flips the bubble's selection.

#include <memory>

#include "app/traffic/list/TrafficRowParts.h"
#include "platform/ui/table/TableViewCell.h"

namespace ui {
class Button;
class ImageView;
class Label;
class View;
}  // namespace ui

class TrafficVoiceRow : public ui::TableViewCell {
public:
    // The playing display.
    void startPlayVoice();
    void fisnishPlayVoice();
    void stopPlayVoice();
    void cancelPlayVoice();
    // True: the recording was heard, the unread dot hides.
    void setisReaderImage(bool read);
    // The bubble's action.
    void voiceButtonPressed(ui::Button& sender);

    const std::shared_ptr<ui::View>& voiceView() const { return voiceView_; }
    const std::shared_ptr<ui::Button>& voiceButton() const { return voiceButton_; }
    const std::shared_ptr<ui::ImageView>& vMarkImage() const { return vMarkImage_; }
    const std::shared_ptr<ui::Label>& secondsLabel() const { return secondsLabel_; }
    const std::shared_ptr<ui::ImageView>& isReaderImage() const { return isReaderImage_; }

protected:
    using ui::TableViewCell::TableViewCell;

    // Shows the bubble in the row (replacing any earlier one).
    void showVoiceBubble(traffic_row::VoiceBubble bubble);
    // Removes the bubble, or whatever stands in its place.
    void removeVoiceView();
    // Stands a view without a bubble in its place.
    void setVoiceView(std::shared_ptr<ui::View> view);
    bool isRead() const { return read_; }

    // The owner hears the press.
    virtual void askToStart() = 0;
    virtual void askToStop() = 0;

private:
    std::shared_ptr<ui::View> voiceView_;
    std::shared_ptr<ui::Button> voiceButton_;
    std::shared_ptr<ui::ImageView> vMarkImage_;
    std::shared_ptr<ui::Label> secondsLabel_;
    std::shared_ptr<ui::ImageView> isReaderImage_;
    bool read_ = false;
};
