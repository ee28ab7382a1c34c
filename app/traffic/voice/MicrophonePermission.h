#pragma once

// Asks for the microphone before a voice input. The answer comes back on
// the main queue: granted runs `granted`; refused shows the alert
// "麦克风未开启" / "请到设置中开启授权" / "确定" and nothing else.

#include <functional>

namespace traffic_voice {

inline constexpr const char* kMicrophoneOffTitle = "麦克风未开启";
inline constexpr const char* kMicrophoneOffMessage = "请到设置中开启授权";

void askForMicrophone(std::function<void()> granted);

}  // namespace traffic_voice
