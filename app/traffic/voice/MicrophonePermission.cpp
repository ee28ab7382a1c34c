#include "app/traffic/voice/MicrophonePermission.h"

#include "platform/media/AudioSession.h"
#include "platform/runloop/Dispatch.h"
#include "platform/ui/alerts/AlertView.h"

namespace traffic_voice {

void askForMicrophone(std::function<void()> granted) {
    // The session answers on a background queue; the screen is the main thread's.
    media::AudioSession::sharedInstance().requestRecordPermission([granted = std::move(granted)](bool allowed) {
        rt::DispatchQueue::main()->async([granted, allowed] {
            if (allowed) {
                granted();
            } else {
                ui::AlertView::create(kMicrophoneOffTitle, kMicrophoneOffMessage, {}, "确定")->show();
            }
        });
    });
}

}  // namespace traffic_voice
