#include "app/traffic/list/TrafficVoiceRow.h"

#include "platform/ui/views/Button.h"
#include "platform/ui/views/ImageView.h"
#include "platform/ui/views/Label.h"

void TrafficVoiceRow::showVoiceBubble(traffic_row::VoiceBubble bubble) {
    removeVoiceView();
    voiceView_ = std::move(bubble.view);
    secondsLabel_ = std::move(bubble.secondsLabel);
    isReaderImage_ = std::move(bubble.unreadDot);
    vMarkImage_ = std::move(bubble.voiceMark);
    voiceButton_ = std::move(bubble.button);
    voiceButton_->addTarget(sharedFromThis<TrafficVoiceRow>(), &TrafficVoiceRow::voiceButtonPressed,
                            ui::ControlEvent::TouchUpInside);
    contentView()->addSubview(voiceView_);
}

void TrafficVoiceRow::removeVoiceView() {
    traffic_row::removeIfAny(voiceView_);
    secondsLabel_.reset();
    isReaderImage_.reset();
    vMarkImage_.reset();
    voiceButton_.reset();
}

void TrafficVoiceRow::setVoiceView(std::shared_ptr<ui::View> view) {
    removeVoiceView();
    voiceView_ = std::move(view);
    contentView()->addSubview(voiceView_);
}

void TrafficVoiceRow::startPlayVoice() {
    if (vMarkImage_) traffic_row::animateVoiceMark(*vMarkImage_);
}

void TrafficVoiceRow::fisnishPlayVoice() {
    if (voiceButton_) voiceButton_->setSelected(false);
    if (vMarkImage_) vMarkImage_->stopAnimating();
}

void TrafficVoiceRow::stopPlayVoice() {
    if (vMarkImage_) vMarkImage_->stopAnimating();
    if (voiceButton_ && voiceButton_->isSelected()) voiceButton_->setSelected(false);
}

void TrafficVoiceRow::cancelPlayVoice() { stopPlayVoice(); }

void TrafficVoiceRow::setisReaderImage(bool read) {
    read_ = read;
    if (isReaderImage_) isReaderImage_->setHidden(read);
}

void TrafficVoiceRow::voiceButtonPressed(ui::Button& sender) {
    // The owner may rebuild its rows from inside the call.
    auto keep = sharedFromThis<TrafficVoiceRow>();
    if (sender.isSelected()) {
        askToStop();
        if (vMarkImage_) vMarkImage_->stopAnimating();
    } else {
        askToStart();
    }
    // The owners only start or stop the shared player here; what it then
    // reports reaches the row on a later turn.
    sender.setSelected(!sender.isSelected());
}
